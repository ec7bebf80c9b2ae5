#pragma once
// EmoteCellController: the emote list of the in-world interface — one row per emote
// the user can perform: first those that come with the worn skin and items, then the
// emotes the user owns. The owned ones are read once when the list starts; the
// avatar's are replaced at the front on every skin or item change; names follow the
// language; the shops add bought emotes (AddEmoteData, ForceReload).
//
//   auto* emotes = panel->AddComponent<hv::EmoteCellController>();
//   emotes->SetScroller(list, rowTemplate);   // rows: EmoteCell with model, view, presenter
//   emotes->Construct(avatars, ..., emoteController);   // by the interface's scope
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/UI/Emote/CellControllerBase.h"
#include "Core/Players/Emote/UsableEmoteProvider.h"
#include "Core/Players/Player/EmoteController.h"
#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"
#include "Localize/LocalizationService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class EmoteCellControllerBase : public CellControllerBase {
 public:
  EmoteCellControllerBase() = default;
  EmoteCellControllerBase(const EmoteCellControllerBase& other) : CellControllerBase(other) {}

  float GetCellViewSize(int) override { return 100.f; }
  virtual void AddEmoteData(std::string emoteId, std::optional<std::string> emoteName) = 0;
  virtual void ClearAvatarEmote() = 0;
  virtual void AddAvatarEmoteData(std::string emoteId) = 0;
  virtual void AddAvatarEmoteToList() = 0;
  virtual std::vector<std::string> GetUsableEmoteList() const = 0;
  virtual void UpdateEmoteDataNames() = 0;

  void ForceReload();
  // The owned emotes, none before the list started.
  const std::vector<UsableEmoteData>* GetUsableEmoteDataList() const;
  // Starts loading the emote's thumbnail and name so they are cached when rows show.
  void PreLoadData(const std::string& emoteId);
  bool isInitialized() const { return isInitialized_; }

 protected:
  void OnStart() override;

  // Handed in by the derived list's Construct, before it starts.
  AvatarRepository* avatars_ = nullptr;
  LocalizationService* localization_ = nullptr;
  AvatarMasterDataService* masterData_ = nullptr;
  EmoteResourceService* resources_ = nullptr;
  ILocalizationService* texts_ = nullptr;  // the owned emotes' names

 private:
  engine::Task<void> InitializeAsync();
  engine::Task<void> UpdateAvatarEmoteAsync();
  engine::Task<void> AddEmotesOfAsync(std::string address);
  engine::Task<void> UpdateNamesAsync();

  std::unique_ptr<UsableEmoteProvider> usableEmoteProvider_;
  bool isInitialized_ = false;
};

class EmoteCellController : public EmoteCellControllerBase, public engine::Injectable {
 public:
  EmoteCellController() = default;
  EmoteCellController(const EmoteCellController& other) : EmoteCellControllerBase(other) {}
  HV_CLONEABLE(EmoteCellController)

  HV_INJECT(AppService<AvatarRepository>, AppService<LocalizationService>, AppService<AvatarMasterDataService>,
            AppService<EmoteResourceService>, AppService<LanguageService>, EmoteController,
            AppService<ILocalizationService>, AppService<InputSettingsRepository>)
  // The emote controller is the local player's; handed to every row the list makes,
  // with the emote resources and the language.
  void Construct(AvatarRepository* avatars, LocalizationService* localization, AvatarMasterDataService* masterData,
                 EmoteResourceService* resources, LanguageService* language, EmoteController* emoteController,
                 ILocalizationService* texts, InputSettingsRepository* input) {
    avatars_ = avatars;
    localization_ = localization;
    masterData_ = masterData;
    resources_ = resources;
    language_ = language;
    emoteController_ = emoteController;
    texts_ = texts;
    SetZoomInput(input);
  }

  int GetNumberOfCells() override { return static_cast<int>(dataList_.size()); }
  float GetCellViewSize(int) override { return 60.f; }
  engine::RectTransform* GetCellView(engine::RecyclingListView& list, int dataIndex) override;

  void AddEmoteData(std::string emoteId, std::optional<std::string> emoteName) override;
  void ClearAvatarEmote() override;
  void AddAvatarEmoteData(std::string emoteId) override;
  void AddAvatarEmoteToList() override;
  std::vector<std::string> GetUsableEmoteList() const override;
  void UpdateEmoteDataNames() override;

  const std::vector<EmoteData>& dataList() const { return dataList_; }

 private:
  std::vector<EmoteData> dataList_;
  std::vector<EmoteData> avatarEmoteData_;
  size_t avatarRowsInList_ = 0;  // the avatar's rows at the front of dataList_
  LanguageService* language_ = nullptr;
  engine::Ref<EmoteController> emoteController_;
};

}  // namespace hv
