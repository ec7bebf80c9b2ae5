/*
 * Combines a scene component, a pointer-down receiver and an injection target in one class.
 * Construct stores the service that OnPointerDown calls, so injection has to come before the first
 * press.
 */
#pragma once
// PointerDownVibration: vibrates at every press on its object.

#include "AV/IVibrationService.h"
#include "AV/VibrationType.h"
#include "Base/AppService.h"

#include "engine/Scene/Component.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class PointerDownVibration : public engine::Behaviour, public engine::PointerDownReceiver, public engine::Injectable {
 public:
  PointerDownVibration() = default;
  PointerDownVibration(const PointerDownVibration& other) = default;
  HV_CLONEABLE(PointerDownVibration)
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }

  void SetVibrationType(VibrationType type) { vibrationType_ = type; }
  void OnPointerDown(engine::PointerEventData& e) override;

 private:
  // Borrowed, never deleted here; null until Construct runs.
  IVibrationService* vibration_ = nullptr;
  VibrationType vibrationType_ = VibrationType::ImpactLight;
};

}  // namespace hv
