#pragma once
// OpenWordCheckDialogGimmick: after a character has stood 0.5 s on the node, opens
// the word-check dialog of option entry `ID` and judges what is typed there: the
// entry's word, typed exactly, turns switch `Tag` on and shows the success feedback
// (closing it closes the dialog too); anything else turns the switch off and shows
// the failure feedback, for another try. No entry of that id: no dialog. The word
// decides only the puzzle's own switch. Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/OptionMasterData.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Text/StandToOpenDialogGimmick.h"
#include "Core/World/Media/NFTService.h"

#include "engine/Render/Texture2D.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class WordCheckDialog;

class OpenWordCheckDialogGimmick : public StandToOpenDialogGimmick {
 public:
  OpenWordCheckDialogGimmick() = default;
  OpenWordCheckDialogGimmick(const OpenWordCheckDialogGimmick& other)
      : StandToOpenDialogGimmick(other),
        id_(other.id_),
        tag_(other.tag_),
        areaMasterData_(other.areaMasterData_),
        nft_(other.nft_),
        switches_(other.switches_) {}
  HV_CLONEABLE(OpenWordCheckDialogGimmick)

  HV_INJECT(AppService<DialogService>, AppService<NFTService>, AppService<SwitchGimmickManager>)
  void Construct(DialogService* dialogs, NFTService* nft, SwitchGimmickManager* switches);

  const std::string& ID() const { return id_; }
  void SetID(std::string id) { id_ = std::move(id); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  const std::shared_ptr<const AreaMasterData>& GetAreaMasterData() const { return areaMasterData_; }
  void SetAreaMasterData(std::shared_ptr<const AreaMasterData> data) { areaMasterData_ = std::move(data); }

  // The first "word-check" entry of that id, compared exactly; none otherwise.
  static std::optional<OptionMasterData::Info> FindEntry(const AreaMasterData* area, const std::string& id);
  // Every character counts, nothing is trimmed or folded; an empty word matches an
  // empty answer only.
  static bool IsCorrect(const std::string& typed, const std::string& correct) { return typed == correct; }

 protected:
  engine::Task<void> OpenDialog() override;

 private:
  void Judge(engine::Ref<WordCheckDialog> dialog, const OptionMasterData::Info& entry, const std::string& typed);
  engine::Task<void> ShowFeedback(engine::Ref<WordCheckDialog> dialog, OptionMasterData::Feedback::Data feedback,
                                  bool closeWithIt);
  // The image at the URL (resolved against the world folder); none when it cannot be had.
  engine::Task<std::shared_ptr<engine::Texture2D>> LoadTexture(std::string url);

  std::string id_;
  std::string tag_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
  NFTService* nft_ = nullptr;
  SwitchGimmickManager* switches_ = nullptr;
};

}  // namespace hv
