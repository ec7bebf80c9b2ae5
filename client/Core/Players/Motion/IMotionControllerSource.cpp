/*
 * Passes each motion set request to the motion service and returns its result or exception
 * unchanged.
 */
#include "Core/Players/Motion/IMotionControllerSource.h"

namespace hv {

engine::Task<std::shared_ptr<engine::AnimatorOverrideController>> MotionResourceControllerSource::LoadAsync(
    std::string motionId) {
  auto loading = motions_->DownloadAnimatorOverrideControllerAsync(motionId);
  co_return co_await loading;
}

}  // namespace hv
