#include "Core/UI/DevOverlay/FpsPresenter.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

void FpsPresenter::OnUpdate() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  leftTime_ -= dt;
  // A frame of no time (a paused clock) says nothing of the rate.
  if (dt > 0) accumTime_ += static_cast<float>(engine::Time::timeScale()) / dt;
  ++frames_;
  if (leftTime_ > 0) return;
  if (auto* view = fpsView_.Get()) view->SetFpsText(static_cast<int>(accumTime_ / static_cast<float>(frames_)));
  frames_ = 0;
  accumTime_ = 0;
  leftTime_ = UpdateInterval;
}

}  // namespace hv
