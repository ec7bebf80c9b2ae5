#pragma once
// Gauge: an image used as a gauge. It fills from the left by its fill amount (0..1),
// which is the value it shows; its sprite and colour are the scene's.
//
//   auto* gauge = object->AddComponent<hv::Gauge>();
//   gauge->SetFillAmount(0.25f);
//
// Main thread only.

#include "engine/UI/Image.h"

namespace hv {

class Gauge : public engine::Image {
 public:
  Gauge() {
    SetType(Type::Filled);
    SetFillMethod(FillMethod::Horizontal);
  }
  Gauge(const Gauge& other) = default;
  HV_CLONEABLE(Gauge)
};

}  // namespace hv
