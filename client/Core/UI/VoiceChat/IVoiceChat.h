#pragma once
// IVoiceChat: voice chat's model and engine as start-up initialises them: the voice
// model in the "Setup" scene's first step, the Agora engine at its end. VoiceChatService
// is bound under it (BindVoiceChatServices). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IVoiceChat : public virtual IServiceBase {
 public:
  virtual void InitModel() = 0;
  virtual void InitAgora() = 0;
};

}  // namespace hv
