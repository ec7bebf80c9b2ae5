/*
 * Steps an eyelid state from frame time and writes it to the avatar's model as an expression
 * weight. The update advances the state even when no blink is shown, while a separate loop draws
 * random values that raise the flag letting the late update write. Reaching Open writes 0 and
 * lowers the flag, so another blink needs another draw. The controller needs Construct before its
 * start, or it neither supplies a model nor follows skin changes.
 */
#include "Core/Players/Face/Blink.h"

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Random.h"

#include <cmath>

namespace hv {

/* VRM BLINK */

void VRMBlink::OnStart() {
  timerStarted_ = false;
  timeRemining_ = timeBlink;
  auto loop = DrawLoop();
  loop.Forget();
}

void VRMBlink::ResetTimer() {
  timerStarted_ = false;
  timeRemining_ = timeBlink;
}

engine::Task<void> VRMBlink::DrawLoop() {
  for (;;) {
    Draw(engine::Random::value());
    DestroyToken().ThrowIfCancellationRequested();
    auto wait = engine::Delay(static_cast<int>(std::lround(interval * 1000.f)), DestroyToken());
    co_await wait;
  }
}

void VRMBlink::Draw(float value) {
  // The comparison is strict, and a draw during a blink changes nothing.
  if (!isBlink_ && value > threshold) isBlink_ = true;
}

void VRMBlink::OnUpdate() { UpdateCycle(static_cast<float>(engine::Time::deltaTime())); }

void VRMBlink::UpdateCycle(float dt) {
  if (!timerStarted_) {
    eyeStatus_ = Status::Close;
    timerStarted_ = true;
  }
  timeRemining_ -= dt;
  if (timeRemining_ <= 0) {
    timerStarted_ = false;
    eyeStatus_ = Status::Open;
    // The overshoot is dropped, and Open lasts one frame because the next update starts over at
    // Close.
    timeRemining_ = timeBlink;
  } else if (timeRemining_ <= kHalfCloseShare * timeBlink) {
    eyeStatus_ = Status::HalfClose;
  }
}

void VRMBlink::OnLateUpdate() { ApplyStatus(); }

void VRMBlink::ApplyStatus() {
  if (!vrm10Instance_ || !isActive || !isBlink_) return;
  switch (eyeStatus_) {
    case Status::Close:
      SetCloseEyes();
      break;
    case Status::HalfClose:
      SetHalfCloseEyes();
      break;
    case Status::Open:
      SetOpenEyes();
      isBlink_ = false;
      break;
  }
}

void VRMBlink::SetBlinkWeight(float weight) {
  if (auto* vrm = vrm10Instance_.Get()) vrm->SetExpressionWeight(kBlinkExpression, weight);
}

/* BLINK CONTROLLER */

void BlinkController::Construct(PlayerCustomize* playerCustomize) {
  customize_ = playerCustomize;
  // This reference is what gets tested before the typed pointer is used.
  playerCustomize_ = engine::Ref<engine::Component>(playerCustomize);
}

void BlinkController::OnStart() {
  Setup();
  if (!playerCustomize_) return;
  customize_->OnSkinChangedObservable().Subscribe([this](const std::string&) { Setup(); }).AddTo(this);
}

void BlinkController::Setup() {
  auto* blink = vrmBlink.Get();
  if (!blink || !playerCustomize_) return;
  blink->SetVrm10Instance(customize_->Vrm10Instance());
}

}  // namespace hv
