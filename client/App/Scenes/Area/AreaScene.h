#pragma once
// The area scenes "Base" and "Tutorial": the scene an area is loaded into. Its builder
// lays out the scene's objects (the room channel, the local character and its camera,
// the loading screen, the importers, the stage manager, the spawn-point template) and
// adds the scopes that wire them; AreaBuilder, the scene's own builder component, then
// builds the area of the current address when the scene starts.
//
//   hv::AreaScene::RegisterScenes();        // once, with the app's other scenes
//
// A build that fails hides the loading screen and opens a dialog whose buttons retry
// the area or go back to "Title". Main thread only.

#include "Core/Records/Avatar/Constants.h"
#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Localize/ILocalizationService.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Stage/StageImporter.h"
#include "Core/UI/Area/AreaBaseLifetimeScopeBase.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class CustomizableCommonDialog;
class LoadingScreenPresenter;

class AreaScene {
 public:
  static void RegisterScenes();
  // The area scene's objects under `root` (exposed for tests that build a scene by hand).
  static void Compose(engine::SceneObject* root, const std::string& sceneName);
};

// The area scene's own builder: runs the build when it starts, then waits one frame.
class AreaBuilder : public AreaBuilderBase {
 public:
  static constexpr const char* FailureTitleKey = "AREA_LOAD_FAILED_TITLE";

  // From the area's scope: the build's, then the failure dialog's.
  HV_INJECT(AppService<UserRepositorySlot>, AppService<IAreaMasterDataService>, AppService<CacheService>,
            AppService<DialogService>, AppService<ILocalizationService>, AppService<IAreaSceneReplacer>,
            AppService<SceneService>, AppService<Avatar::Constants>)
  void Construct(UserRepositorySlot* users, IAreaMasterDataService* masterData, CacheService* cache,
                 DialogService* dialogs, ILocalizationService* texts, IAreaSceneReplacer* replacer, SceneService* scenes,
                 Avatar::Constants* avatarConstants) {
    AreaBuilderBase::Construct(users, masterData, cache);
    avatarConstants_ = avatarConstants;
    dialogs_ = dialogs;
    texts_ = texts;
    replacer_ = replacer;
    scenes_ = scenes;
  }

  void SetLoadingScreenPresenter(LoadingScreenPresenter* presenter) { loadingScreenPresenter_ = presenter; }
  // Who gets the effect table before the build imports the world: the importers, and
  // the pick-up handler, whose aura is made under `auraParent` (the local player).
  void SetEffectUsers(GimmickImporter* gimmicks, StageImporter* stage, GetItemHandler* items,
                      engine::SceneObject* auraParent) {
    gimmickImporter_ = gimmicks;
    stageImporter_ = stage;
    getItemHandler_ = items;
    auraParent_ = auraParent;
  }
  // Builds that failed in this scene (0 or 1: a retry loads the scene anew).
  bool HasFailed() const { return failed_; }
  // The failure dialog while it is open.
  CustomizableCommonDialog* FailureDialog() const { return failureDialog_.Get(); }
  // True once the build and its frame have passed.
  bool IsStarted() const { return started_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunAsync();
  engine::Task<void> OfferRetryAsync(std::string reason);
  engine::Task<void> LoadEffectsAsync();

  Avatar::Constants* avatarConstants_ = nullptr;
  DialogService* dialogs_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  IAreaSceneReplacer* replacer_ = nullptr;
  SceneService* scenes_ = nullptr;
  engine::Ref<LoadingScreenPresenter> loadingScreenPresenter_;
  engine::Ref<CustomizableCommonDialog> failureDialog_;
  engine::Ref<GimmickImporter> gimmickImporter_;
  engine::Ref<StageImporter> stageImporter_;
  engine::Ref<GetItemHandler> getItemHandler_;
  engine::Ref<engine::SceneObject> auraParent_;
  bool failed_ = false;
  bool started_ = false;
};

}  // namespace hv
