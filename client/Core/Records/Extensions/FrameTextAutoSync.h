#pragma once
// FrameTextAutoSync: keeps a frame label's text equal to an inner label's, checked
// every frame (outlined texts drawn as two labels). Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

namespace hv {

class FrameTextAutoSync : public engine::Behaviour {
 public:
  FrameTextAutoSync() = default;
  FrameTextAutoSync(const FrameTextAutoSync& other) = default;
  HV_CLONEABLE(FrameTextAutoSync)

  engine::Ref<engine::Label> innerText;
  engine::Ref<engine::Label> frameText;

 protected:
  void OnUpdate() override {
    if (innerText && frameText && frameText->text() != innerText->text()) frameText->SetText(innerText->text());
  }
};

}  // namespace hv
