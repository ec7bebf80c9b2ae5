#pragma once
// AVPlayerService: the tap feedback that button handlers give before their own work:
// a light vibration (when the user allows vibration) and the tap sound, which may
// overlap itself on quick taps.
//
//   hv::ServiceLocator::Get<hv::AVPlayerService>()->Tap();
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class AVPlayerService final : public Service<AVPlayerService> {
 public:
  void Tap();
};

}  // namespace hv
