#pragma once
// PointerDownVibration: vibrates at every press on its object.

#include "AV/VibrationType.h"

#include "engine/Scene/Component.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class PointerDownVibration : public engine::Behaviour, public engine::PointerDownReceiver {
 public:
  PointerDownVibration() = default;
  PointerDownVibration(const PointerDownVibration& other) = default;
  HV_CLONEABLE(PointerDownVibration)

  void SetVibrationType(VibrationType type) { vibrationType_ = type; }
  void OnPointerDown(engine::PointerEventData& e) override;

 private:
  VibrationType vibrationType_ = VibrationType::ImpactLight;
};

}  // namespace hv
