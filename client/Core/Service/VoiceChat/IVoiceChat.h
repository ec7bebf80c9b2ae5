#pragma once
// IVoiceChat: voice chat's model and engine, initialised at start-up. Not built yet:
// the app shell binds a stand-in (BindShellStandIns). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IVoiceChat : public virtual IServiceBase {
 public:
  virtual void InitModel() = 0;
  virtual void InitAgora() = 0;
};

}  // namespace hv
