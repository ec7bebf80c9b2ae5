#pragma once
// GFATTService: tracking authorisation. This platform asks for none, so the service
// only keeps the shape the start-up phases call.
//
//   hv::ServiceLocator::Get<hv::GFATTService>()->Initialize();

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

namespace hv {

class GFATTService : public Service<GFATTService> {
 public:
  void Initialize();
  // Waits one frame; requests nothing.
  engine::Task<void> InitializeForATTAuthorizationAsync();
  int GetConversionValue() const { return 0; }
  void IncrementConversionValue() {}
};

}  // namespace hv
