/*
 * Resolves a motion id in two stages: the motion list gives the entry, and the entry's address
 * gives the controller from the asset registry. The public calls are thin wrappers over static
 * coroutines that work on a shared state block, holding the id list, the entries by id and a
 * download flag. The existence check reads the list first if it is not cached, and the controller
 * request builds on that check. Disposing the service cancels the token that these calls carry.
 */
#include "Core/Players/Motion/MotionResourceService.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/Players/Motion/AnimationMotionMotionListRequest.h"

#include "engine/Animation/AnimationAssets.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <algorithm>

namespace hv {
namespace {

// The logs are for developers and testers; production builds stay quiet.
bool IsProduction(const DomainService& domains) {
  return domains.Domain().Environment() == AppEnvironment::Production;
}

}  // namespace

MotionResourceService::MotionResourceService(DomainService* domains) : domains_(domains), state_(std::make_shared<State>()) {}

// Static, with the state held by shared pointer: the list request takes no cancellation token, so
// it can finish after the service is gone and still needs valid state to write to.
engine::Task<MotionResourceService::IdList> MotionResourceService::ReadListAsync(std::shared_ptr<State> state,
                                                                                engine::CancellationToken lifetime) {
  if (state->isDownloadingMotionIdList) {
    auto idle = engine::WaitWhile([state] { return state->isDownloadingMotionIdList; }, lifetime);
    co_await idle;
  }
  // Checked after the wait, so a caller that waited for another's download takes that result. If
  // that download gave nothing, the cache is still empty and this call requests the list itself.
  if (state->motionIdListCache) co_return state->motionIdListCache;

  state->isDownloadingMotionIdList = true;
  try {
    auto request = AnimationMotionMotionListRequest::Get();
    auto requesting = request->RequestAsync();
    co_await requesting;
    const std::shared_ptr<MotionIdData>& data = request->Result()->Data;
    if (!data || !data->motions) {
      // Nothing is cached here, so a later call requests the list again.
      state->isDownloadingMotionIdList = false;
      co_return nullptr;
    }
    auto ids = std::make_shared<std::vector<std::string>>();
    ids->reserve(data->motions->size());
    // Entries are collected locally first, so a record that fails to parse leaves the shared cache
    // untouched. With the ids a, b, a the list keeps all three in file order, while the map holds
    // two entries, the last a winning.
    std::map<std::string, MotionJsonData> entries;
    for (const nlohmann::json& entry : *data->motions) {
      MotionJsonData motion = engine::RecordJson::FromJson<MotionJsonData>(entry.dump());
      ids->push_back(motion.id);
      entries.insert_or_assign(motion.id, std::move(motion));
    }
    for (auto& [id, motion] : entries) state->motionMasterDataCache.insert_or_assign(id, std::move(motion));
    state->motionIdListCache = std::move(ids);
  } catch (...) {
    // Without this reset, later callers would keep waiting for a download that has already ended.
    state->isDownloadingMotionIdList = false;
    throw;
  }
  state->isDownloadingMotionIdList = false;
  co_return state->motionIdListCache;
}

engine::Task<bool> MotionResourceService::ExistsAsync(std::shared_ptr<State> state, std::string motionId,
                                                      engine::CancellationToken lifetime) {
  auto reading = ReadListAsync(state, lifetime);
  IdList list = co_await reading;
  if (!list) throw engine::InvalidOperationException("MotionResourceService: the motion list is unavailable.");
  // The map lookup also guarantees that the at() call in the controller request finds its entry.
  co_return std::find(list->begin(), list->end(), motionId) != list->end() &&
      state->motionMasterDataCache.count(motionId) > 0;
}

engine::Task<MotionResourceService::IdList> MotionResourceService::DownloadMotionIdListAsync() {
  return ReadListAsync(state_, lifetime_.Token());
}

engine::Task<bool> MotionResourceService::IsExistsAsync(std::string motionId) {
  return ExistsAsync(state_, std::move(motionId), lifetime_.Token());
}

engine::Task<std::shared_ptr<engine::AnimatorOverrideController>>
MotionResourceService::DownloadAnimatorOverrideControllerAsync(std::string motionId) {
  // Everything needed after a suspension is taken from the members here, so the rest of the
  // coroutine does not touch the service itself.
  const std::shared_ptr<State> state = state_;
  const engine::CancellationToken lifetime = lifetime_.Token();
  const DomainService& domains = *domains_;
  // A missing list is the caller's error; only the loading step below is caught.
  auto exists = ExistsAsync(state, motionId, lifetime);
  if (!co_await exists) {
    if (!IsProduction(domains)) engine::Debug::LogError("MotionResourceService: Motion({}) is not found.", motionId);
    co_return nullptr;
  }
  std::shared_ptr<engine::AnimatorOverrideController> controller;
  // Stays empty when loading ends without an exception but gives no controller; both cases share
  // the log and the null result below.
  std::string failure;
  try {
    auto& assets = engine::AssetRegistry::Instance();
    engine::AnimationAssets::RegisterLoaders(assets);
    auto loading = assets.LoadAsync<engine::AnimatorOverrideController>(
        state->motionMasterDataCache.at(motionId).aas_aoc, lifetime);
    controller = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    throw;  // the service is going: nobody is left to tell
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!controller) {
    if (!IsProduction(domains)) {
      engine::Debug::LogError("MotionResourceService: Failed to load AnimatorOverrideController({}). {}", motionId,
                              failure);
    }
    co_return nullptr;
  }
  co_return controller;
}

// Returns a copy, and gives none for every id until a list has been read successfully.
std::optional<MotionJsonData> MotionResourceService::GetMotionMasterData(const std::string& motionId) const {
  auto it = state_->motionMasterDataCache.find(motionId);
  if (it == state_->motionMasterDataCache.end()) return std::nullopt;
  return it->second;
}

}  // namespace hv
