/*
 * Follows the debug menu's clicks and runs the matching clearing method for each. Start makes the
 * subscriptions, whose handlers hold a bare this, so Dispose has to end them before the manager
 * goes away. The preferences and the avatar folder are cleared within the call, while the file
 * cache is cleared through a task that the caller may wait for or let go.
 */
#include "Core/Players/InGame/CacheManager.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Debug/ICacheDebugMenuClicks.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"

#include <filesystem>
#include <system_error>

namespace hv {

std::string CacheManager::AvatarCachePath() {
  return engine::Application::Instance().PersistentDataPath().generic_string() + "/Customize/";
}

SaveDataService* CacheManager::GetSaveDataService() const { return saveData_; }

void CacheManager::Start() {
  // Release builds have no debug menu, and nothing to follow.
  ICacheDebugMenuClicks* menu = menu_;
  if (!menu) return;
  menu->OnClickClearAvatarCache().Subscribe([this](engine::Unit) { ClearAvatarCache(); }).AddTo(disposableList_);
  // A click handler has nobody to wait for the task, so it is let go here; direct callers of
  // ClearBuildingCache can still await it.
  menu->OnClickClearBuildingCache()
      .Subscribe([this](engine::Unit) { ClearBuildingCache().Forget(); })
      .AddTo(disposableList_);
  menu->OnClickClearFirstPlayFlag().Subscribe([this](engine::Unit) { ClearFirstPlayFlag(); }).AddTo(disposableList_);
  menu->OnClickClearUserID().Subscribe([this](engine::Unit) { ClearPlayerName(); }).AddTo(disposableList_);
  menu->OnClickClearAllCache().Subscribe([this](engine::Unit) { ClearAllCache().Forget(); }).AddTo(disposableList_);
}

void CacheManager::ClearAvatarCache() {
  // With an error code, remove_all reports a file system failure here instead of throwing into the
  // click handler; a missing folder is not an error.
  std::error_code error;
  std::filesystem::remove_all(AvatarCachePath(), error);
  if (error) engine::Debug::LogWarning("avatar cache not cleared: {}", error.message());
}

engine::Task<void> CacheManager::ClearBuildingCache() { return cache_->DeleteAllCache(); }

void CacheManager::ClearFirstPlayFlag() { GetSaveDataService()->DeleteKey(UserDataKey::GetIsFirstPlayKey()); }

void CacheManager::ClearPlayerName() {
  // The key goes first, so that the repository finds no name when it is read again.
  GetSaveDataService()->DeleteKey(UserDataKey::GetUsernameKey());
  UserRepository::Init();
}

engine::Task<void> CacheManager::ClearAllCache() {
  // The preferences and the avatar folder go at once; the file cache's list is
  // rewritten on a worker and ends with the returned task.
  engine::Task<void> clearing = ClearBuildingCache();
  GetSaveDataService()->DeleteAll();
  ClearAvatarCache();
  return clearing;
}

}  // namespace hv
