#include "Core/Players/Motion/IMotionControllerSource.h"

#include "Core/Players/Motion/MotionResourceService.h"

namespace hv {

engine::Task<std::shared_ptr<engine::AnimatorOverrideController>> MotionResourceControllerSource::LoadAsync(
    std::string motionId) {
  auto loading = ServiceLocator::Get<MotionResourceService>()->DownloadAnimatorOverrideControllerAsync(motionId);
  co_return co_await loading;
}

}  // namespace hv
