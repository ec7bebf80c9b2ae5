#pragma once
// SceneLoader: the area change most features start (maps, web pages, custom games,
// reloads, warp gates): refresh the user detail, send a user who has not finished the
// tutorial into it, fetch the world of the area (an area name is its world's id), make
// the address current and reset the per-area caches, then replace the area scene —
// unless the server reports maintenance, which sends the app back to "Title" instead.
// An area whose world the server does not know is refused (logged, a failed task)
// before the address or any cache changes: the user stays where they are.
//
//   co_await SceneLoader::SetCurrentAddress(address, DestroyToken());
//   auto* loader = hv::ServiceLocator::Get<hv::SceneLoader>();
//   auto replacing = loader->ReplaceAreaAsync(std::make_shared<const hv::Address>(address), std::nullopt);
//   co_await replacing;
//
// The current address is set before the scene changes and stays set when the change
// stops for maintenance or a later step fails; a failing step ends the task with its
// error. Two
// changes started at once are not serialised. Main thread only.

#include "Core/Records/Address/Address.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/User/UserProfileService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Core/World/Gimmick/Shared/TimerService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Core/TypeName.h"
#include "engine/Async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class SceneService;

class SceneLoader final : public Service<SceneLoader>, public IAreaSceneLoader {
 public:
  static constexpr std::string_view TutorialRedirectKeyword = "novim-skyland";
  static constexpr std::string_view TutorialAreaName = "novim-skyland-tutorial";
  static constexpr std::string_view TutorialSceneName = "Tutorial";

  using Dependencies = engine::Deps<AppService<DomainService>, AppService<TutorialService>,
                                    AppService<UserRepositorySlot>, AppService<IAreaSceneReplacer>,
                                    AppService<TimerService>, AppService<UserProfileService>,
                                    DeferredAppService<SceneService>>;
  // The scene service, which makes the scenes' loaders, is made at the first maintenance stop.
  SceneLoader(DomainService* domains, TutorialService* tutorial, UserRepositorySlot* users,
              IAreaSceneReplacer* replacer, TimerService* timer, UserProfileService* profiles,
              DeferredAppService<SceneService> scenes)
      : domains_(domains),
        tutorial_(tutorial),
        users_(users),
        replacer_(replacer),
        timer_(timer),
        profiles_(profiles),
        scenes_(scenes) {}

  // `address` none: the default address. `sceneAddress` names the scene to load by
  // area name; none loads the area into "Base".
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address,
                                      std::optional<std::string> sceneAddress) override;

  // Waits, a frame at a time, for the user repository, then makes `address` current.
  // Cancelled through ct, it ends without setting the address.
  static engine::Task<void> SetCurrentAddress(Address address, engine::CancellationToken ct);

 private:
  static void ResetCaches(TimerService* timer, UserProfileService* profiles);
  static engine::Task<bool> CheckMaintenance(DeferredAppService<SceneService> scenes);

  DomainService* domains_;
  TutorialService* tutorial_;
  UserRepositorySlot* users_;
  IAreaSceneReplacer* replacer_;
  TimerService* timer_;
  UserProfileService* profiles_;
  DeferredAppService<SceneService> scenes_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::SceneLoader, "Halvern.OvraCore.SceneLoader", "SceneLoader")
