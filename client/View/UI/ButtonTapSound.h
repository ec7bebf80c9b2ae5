#pragma once
// ButtonTapSound: the tap sound at every click of the button on its object, which the
// dialog templates give every button they make. A view that gives the whole tap
// feedback at the same click adds no second sound (TapFeedback).
//
//   button->object().AddComponent<hv::ButtonTapSound>();

#include "engine/Scene/Component.h"

namespace hv {

class ButtonTapSound : public engine::Behaviour {
 public:
  HV_CLONEABLE(ButtonTapSound)

 protected:
  void OnStart() override;
};

}  // namespace hv
