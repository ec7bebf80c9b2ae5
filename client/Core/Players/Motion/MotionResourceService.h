#pragma once
// MotionResourceService: turns a motion id into its motion set, the animator override
// controller that replaces a character's standard animations. It reads the motion list
// of the resource storage once per run; the controllers are loaded by address from the
// asset catalog at each request, and none is kept.
//
//   auto* motions = hv::ServiceLocator::Get<hv::MotionResourceService>();
//   auto loading = motions->DownloadAnimatorOverrideControllerAsync("sword");
//   std::shared_ptr<engine::AnimatorOverrideController> set = co_await loading;   // none: logged
//
// List reads behave as the emote service's (EmoteResourceService.h): serialised, kept
// once a list was read, read again after a read that gave none, errors passed on; with
// no list, IsExistsAsync and the controller request fail with InvalidOperationException.
// An unknown motion, or a controller that fails to load, gives none and, outside the
// production environment, an error log. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Players/Motion/MotionRecords.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class MotionResourceService final : public Service<MotionResourceService>, public IDisposable {
 public:
  using IdList = std::shared_ptr<const std::vector<std::string>>;

  using Dependencies = engine::Deps<AppService<DomainService>>;
  explicit MotionResourceService(DomainService* domains);

  engine::Task<IdList> DownloadMotionIdListAsync();
  engine::Task<bool> IsExistsAsync(std::string motionId);
  engine::Task<std::shared_ptr<engine::AnimatorOverrideController>> DownloadAnimatorOverrideControllerAsync(
      std::string motionId);
  // The cached entry, without reading the list; none when not cached.
  std::optional<MotionJsonData> GetMotionMasterData(const std::string& motionId) const;

  void Dispose() override { lifetime_.Cancel(); }

 private:
  DomainService* domains_;
  struct State {
    std::map<std::string, MotionJsonData> motionMasterDataCache;
    IdList motionIdListCache;
    bool isDownloadingMotionIdList = false;
  };
  static engine::Task<IdList> ReadListAsync(std::shared_ptr<State> state, engine::CancellationToken lifetime);
  static engine::Task<bool> ExistsAsync(std::shared_ptr<State> state, std::string motionId,
                                        engine::CancellationToken lifetime);

  std::shared_ptr<State> state_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
