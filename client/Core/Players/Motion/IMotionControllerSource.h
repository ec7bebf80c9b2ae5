#pragma once
// IMotionControllerSource: where a player's motion sets come from, by motion id.
// BindPlayerServices binds it to MotionResourceControllerSource (the motion content of
// the resource storage); tests put a fake under it.
//
//   auto loading = ServiceLocator::Get<hv::IMotionControllerSource>()->LoadAsync("sword");
//   std::shared_ptr<engine::AnimatorOverrideController> set = co_await loading;   // none: unknown
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Players/Motion/MotionResourceService.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class IMotionControllerSource : public virtual IServiceBase {
 public:
  // None for a motion id the content does not know or a controller that does not load.
  virtual engine::Task<std::shared_ptr<engine::AnimatorOverrideController>> LoadAsync(std::string motionId) = 0;
};

class MotionResourceControllerSource final : public IMotionControllerSource,
                                             public Service<MotionResourceControllerSource> {
 public:
  using Dependencies = engine::Deps<AppService<MotionResourceService>>;
  explicit MotionResourceControllerSource(MotionResourceService* motions) : motions_(motions) {}

  engine::Task<std::shared_ptr<engine::AnimatorOverrideController>> LoadAsync(std::string motionId) override;

 private:
  MotionResourceService* motions_;
};

}  // namespace hv
