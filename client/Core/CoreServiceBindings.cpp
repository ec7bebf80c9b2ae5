#include "Core/CoreServiceBindings.h"

#include "Core/Bindings/PlayerBindings.h"
#include "Core/Service/VoiceChat/VoiceChatBindings.h"

namespace hv {

void BindCoreServices() {
  BindPlayerServices();
  BindVoiceChatServices();
}

}  // namespace hv
