#pragma once
// TitleModel: the title's world entry and its copies of the user's profile and wallet.
// One instance sits in the model registry, made by the title with the services it uses.
//
//   auto model = std::make_shared<hv::TitleModel>(services);
//   co_await model->LoadAreaAsync("novim-skyland");   // the world scene "Base"
//   co_await model->LoadTutorialAsync();              // "Tutorial", with the fade
//
// Main thread only.

#include "App/Scenes/SequentialSceneService.h"
#include "App/Startup/StartupSteps.h"
#include "Core/Players/Avatar/IAvatarRepository.h"
#include "Core/Records/Address/Address.h"
#include "Core/Services/ModelLocator/ModelBase.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/UserRepository.h"
#include "View/Scenes/SceneService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class TitleModel : public ModelBase {
 public:
  static inline const std::string TutorialAreaName = "novim-skyland-tutorial";

  // App services, so they outlive every entry the model starts.
  struct Services {
    IAvatarRepository* avatars = nullptr;
    StartupSteps* steps = nullptr;
    SequentialSceneService* areas = nullptr;
    SceneService* scenes = nullptr;
    SaveDataService* saveData = nullptr;
    QKUserDataService* wallet = nullptr;
    UserRepositorySlot* user = nullptr;
  };
  explicit TitleModel(Services services) : services_(services) {}

  // The "skin" and "item" collections side by side; then, unless cancelled meanwhile,
  // the usable avatar lists are rebuilt.
  engine::Task<void> UnlockAllDefaultAvatars(engine::CancellationToken ct);
  engine::Task<void> LoadAreaAsync(std::string areaName);
  engine::Task<void> LoadTutorialAsync();
  static void FixedLandscapeMode();
  void GetProfileAsync();
  void GetWalletInfoAsync();

 private:
  static engine::Task<void> UnlockAllDefaultAvatars(IAvatarRepository* avatars, engine::CancellationToken ct);
  static engine::Task<void> LoadAreaAsync(Services services, std::string areaName);
  static engine::Task<void> LoadTutorialAsync(Services services);

  Services services_;
};

}  // namespace hv
