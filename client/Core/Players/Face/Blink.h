#pragma once
// Eyelid blinking of an avatar:
//
// - VRMBlink runs the eyelid cycle (closed, half closed for the last 30 % of the cycle,
//   open) all the time, and every `interval` seconds draws whether to show the next
//   cycle: a blink then shows the cycle from wherever it is until the next Open, so it
//   lasts at most one cycle (0.4 s by default) and, with the defaults, starts with
//   probability 0.7 every 3 s.
// - BlinkController hands the current skin's VRM instance to its VRMBlink at start and
//   at every skin change.
//
//   auto* blink = pivot->AddComponent<hv::VRMBlink>();
//   blink->SetVrm10Instance(vrm);
//
// The weight is applied after the animation (late update), so an animated face does
// not overwrite it. Main thread only.

#include "engine/Async/Task.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>

namespace hv {

class PlayerCustomize;

class VRMBlink : public engine::Behaviour {
 public:
  enum class Status : int32_t { Close = 0, HalfClose = 1, Open = 2 };
  static constexpr const char* kBlinkExpression = "blink";
  // The share of the cycle, at its end, shown half closed.
  static constexpr float kHalfCloseShare = 0.3f;

  VRMBlink() = default;
  // A copy keeps the settings, not the model or a blink under way.
  VRMBlink(const VRMBlink& other)
      : engine::Behaviour(other),
        isActive(other.isActive),
        timeBlink(other.timeBlink),
        threshold(other.threshold),
        interval(other.interval) {}
  HV_CLONEABLE(VRMBlink)

  /* SETTINGS (per template) */
  bool isActive = true;
  float timeBlink = 0.4f;
  float threshold = 0.3f;
  float interval = 3.f;

  engine::VrmInstance* Vrm10Instance() const { return vrm10Instance_.Get(); }
  void SetVrm10Instance(engine::VrmInstance* instance) { vrm10Instance_ = engine::Ref<engine::VrmInstance>(instance); }

  void ResetTimer();
  void SetCloseEyes() { SetBlinkWeight(1.f); }
  void SetHalfCloseEyes() { SetBlinkWeight(0.5f); }
  void SetOpenEyes() { SetBlinkWeight(0.f); }

  /* STATE (read by tests and tools) */
  bool timerStarted() const { return timerStarted_; }
  float timeRemining() const { return timeRemining_; }
  bool isBlink() const { return isBlink_; }
  Status eyeStatus() const { return eyeStatus_; }

  // One frame of the eyelid cycle, and the weight after animation (the frame
  // callbacks call them; public for benchmarks driving many avatars).
  void UpdateCycle(float dt);
  void ApplyStatus();
  // One draw of the loop.
  void Draw(float value);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  engine::Task<void> DrawLoop();
  void SetBlinkWeight(float weight);

  engine::Ref<engine::VrmInstance> vrm10Instance_;
  bool timerStarted_ = false;
  float timeRemining_ = 0.4f;
  bool isBlink_ = false;
  Status eyeStatus_ = Status::Close;
};

class BlinkController : public engine::Behaviour {
 public:
  BlinkController() = default;
  // A copy (a template's instance) is given its own blink and customizer.
  BlinkController(const BlinkController& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(BlinkController)

  /* SETTINGS (per template) */
  engine::Ref<VRMBlink> vrmBlink;
  void Construct(PlayerCustomize* playerCustomize);

  void Setup();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Component> playerCustomize_;
  PlayerCustomize* customize_ = nullptr;
};

}  // namespace hv
