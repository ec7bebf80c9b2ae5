#pragma once
// CacheManager: the debug menu's cache-clearing buttons in the area scene: the avatar
// cache folder, the downloaded models, the first-play flag, the user name (with the
// user repository read again) or everything. An entry point of the area scene's scope.
//
//   b.AddEntryPoint<hv::CacheManager>();
//
// Without a debug menu (release builds) it does nothing. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Debug/ICacheDebugMenuClicks.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Async/Task.h"
#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"

#include <string>

namespace hv {

class CacheManager : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  // The debug menu is optional: release builds have none.
  using Dependencies = engine::Deps<hv::AppService<SaveDataService>, hv::AppService<CacheService>,
                                    hv::OptionalAppService<ICacheDebugMenuClicks>>;
  CacheManager(SaveDataService* saveData, CacheService* cache, ICacheDebugMenuClicks* menu)
      : saveData_(saveData), cache_(cache), menu_(menu) {}

  void Start() override;
  void Dispose() override { disposableList_.Dispose(); }

  // The avatar cache folder: the persistent data directory + "/Customize/".
  static std::string AvatarCachePath();
  SaveDataService* GetSaveDataService() const;

  // Deleting a folder that is not there does nothing.
  void ClearAvatarCache();
  // The file cache's clearing, started (the click does not wait for it).
  engine::Task<void> ClearBuildingCache();
  void ClearFirstPlayFlag();
  void ClearPlayerName();
  engine::Task<void> ClearAllCache();

 private:
  SaveDataService* saveData_;
  CacheService* cache_;
  ICacheDebugMenuClicks* menu_;
  engine::CompositeDisposable disposableList_;
};

}  // namespace hv
