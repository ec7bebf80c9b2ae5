/*
 * Poses the enabled rig cameras, picks one of them and writes its pose, or a blend towards it, to
 * the director's own transform and Camera. UpdateNow runs the whole frame in a fixed order: rig
 * poses, choice, start of a blend, mix, shake. output_ keeps the steady pose between frames, and a
 * blend that gets interrupted hands it on as the next starting point.
 */
#include "engine/CameraRig/CameraDirector.h"

#include "engine/CameraRig/CameraImpulse.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"

#include <algorithm>

namespace engine {

namespace {
CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
  return {Vector3::LerpUnclamped(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}
}  // namespace

void CameraDirector::OnLateUpdate() {
  UpdateNow(static_cast<float>(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

RigCamera* CameraDirector::Choose() const {
  RigCamera* best = nullptr;
  auto* registry = FrameLoop::Current().FindService<detail::RigCameraRegistry>();
  if (!registry) return nullptr;
  for (RigCamera* c : registry->Enabled()) {
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->enableOrder() > best->enableOrder()))
      best = c;
  }
  return best;
}

void CameraDirector::UpdateNow(float dt) {
  if (auto* registry = FrameLoop::Current().FindService<detail::RigCameraRegistry>()) {
    for (RigCamera* c : registry->Enabled()) c->UpdateState(dt);
  }
  // Time advances before the choice, so a blend started below resets it to 0 and shows exactly the
  // outgoing pose in its first frame.
  if (blending_) elapsed_ += dt;
  RigCamera* chosen = Choose();
  if (chosen != live_.Get()) {
    const bool hadOne = live_.Get() != nullptr || blending_;
    if (hadOne && defaultBlend.style != CameraBlendStyle::Cut && defaultBlend.time > 0) {
      // From what was shown: the outgoing camera, or the blend in progress frozen.
      if (blending_) {
        // With from_ empty, the refresh further down cannot overwrite the frozen pose.
        from_ = Ref<RigCamera>();
        fromPose_ = output_;
      } else {
        from_ = live_;
        fromPose_ = live_.Get() ? live_->state() : output_;
      }
      blend_ = defaultBlend;
      blending_ = true;
      elapsed_ = 0;
    } else {
      blending_ = false;
    }
    live_ = Ref<RigCamera>(chosen);
  }
  // With no camera to show, the transform and output_ keep their last values, and the next camera
  // cuts in because neither live_ nor blending_ is set.
  if (!live_.Get()) {
    blending_ = false;
    return;
  }
  CameraPose target = live_->state();
  if (blending_) {
    if (RigCamera* f = from_.Get()) fromPose_ = f->state();
    // blend_ was copied only when its time was above 0, so the division holds, and later edits to
    // defaultBlend leave a running blend alone.
    float t = std::clamp(elapsed_ / blend_.time, 0.f, 1.f);
    if (t >= 1.f) {
      blending_ = false;
    } else {
      if (blend_.style == CameraBlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
      target = Mix(fromPose_, target, t);
    }
  }
  output_ = target;
  // A shake moves what is shown only: the next blend starts from the steady pose.
  Vector3 shown = output_.position;
  if (auto* impulses = FrameLoop::Current().FindService<detail::CameraImpulses>(); impulses && impulses->IsShaking()) {
    shown += output_.rotation * impulses->Displacement(Time::time());
  }
  transform().SetPositionAndRotation(shown, output_.rotation);
  if (auto* cam = GetComponent<Camera>()) cam->SetFieldOfView(output_.fieldOfView);
}

}  // namespace engine
