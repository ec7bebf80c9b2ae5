#pragma once
// WordCheckDialog: the dialog of a word-check gimmick: the player types a word; the
// word of the world's "word-check" entry, typed exactly, turns the gimmick's switch
// on and shows the success feedback (closing it closes this dialog too); anything
// else turns the switch off and shows the failure feedback, for another try.
//
// The word only decides the puzzle's own switch: it gates nothing else.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/OptionMasterData.h"

#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class WordCheckDialog : public Dialog {
 public:
  // Destroys the dialog, unshown, when the area has no such entry.
  engine::Task<void> Init(std::shared_ptr<const AreaMasterData> areaMasterData, std::string id, std::string switchId);
  // The first "word-check" entry of that id, compared exactly; none otherwise.
  std::optional<OptionMasterData::Info> GetInfo(const std::string& id) const;
  engine::Task<void> SetTexture(OptionMasterData::Info info);
  // The image at the URL (resolved against the world folder); none when it cannot be had.
  engine::Task<std::shared_ptr<engine::Texture2D>> GetTexture(std::string url);
  void OnClickConfirmButton();
  engine::Task<void> IncorrectPassword();
  void OnClickCloseButton() { Close(); }

  // The typed word against the entry's: every character counts, nothing is trimmed
  // or folded; an empty word matches an empty answer only.
  static bool IsCorrect(const std::string& typed, const std::string& correct) { return typed == correct; }

  /* TEMPLATE PARTS */
  void SetImage(engine::RawImage* image) { image_ = image; }
  void SetTitleLabel(engine::Label* label) { titleLabel_ = label; }
  void SetInputField(engine::InputField* field) { inputField_ = field; }
  void SetMessageLabel(engine::Label* label) { messageLabel_ = label; }
  void SetConfirmButton(engine::Button* button) { confirmButton_ = button; }
  void SetConfirmButtonLabel(engine::Label* label) { confirmButtonLabel_ = label; }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  engine::InputField* InputField() const { return inputField_.Get(); }
  engine::Button* ConfirmButton() const { return confirmButton_.Get(); }
  const std::string& SwitchId() const { return switchId_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> ShowFeedback(OptionMasterData::Feedback::Data feedback, bool closeWithIt);
  void Own(std::shared_ptr<engine::Texture2D> texture);

  std::optional<OptionMasterData::Info> info_;
  std::string switchId_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
  std::vector<std::shared_ptr<engine::Texture2D>> textures_;
  engine::Ref<engine::RawImage> image_;
  engine::Ref<engine::Label> titleLabel_;
  engine::Ref<engine::InputField> inputField_;
  engine::Ref<engine::Label> messageLabel_;
  engine::Ref<engine::Button> confirmButton_;
  engine::Ref<engine::Label> confirmButtonLabel_;
  engine::Ref<engine::Button> closeButton_;
};

}  // namespace hv
