#pragma once
// The frame-rate overlay: FpsPresenter averages time scale / frame time over each half
// second and shows the integer part in its FpsView; the first frame already shows one.
//
// Main thread only.

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

namespace hv {

class FpsView : public engine::Behaviour {
 public:
  FpsView() = default;
  FpsView(const FpsView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(FpsView)

  void SetFpsLabel(engine::Label* label) { fpsText_ = label; }
  void SetFpsText(int fps) {
    if (auto* label = fpsText_.Get()) label->SetText(std::to_string(fps));
  }

 private:
  engine::Ref<engine::Label> fpsText_;
};

class FpsPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float UpdateInterval = 0.5f;

  HV_INJECT(FpsView)
  void Construct(FpsView* view) { fpsView_ = view; }

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<FpsView> fpsView_;
  float accumTime_ = 0;
  float leftTime_ = 0;
  int frames_ = 0;
};

}  // namespace hv
