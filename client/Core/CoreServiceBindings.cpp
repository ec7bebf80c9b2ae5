#include "Core/CoreServiceBindings.h"

#include "Core/Bindings/PlayerBindings.h"
#include "Core/Service/ScreenShot/ScreenCapture.h"
#include "Core/Service/VoiceChat/VoiceChatBindings.h"

namespace hv {

void BindCoreServices() {
  BindPlayerServices();
  BindVoiceChatServices();
  // The screen as the screenshot mode reads it: the frame loop's GL renderer.
  ServiceLocator::Bind<IScreenCapture, RendererScreenCapture>();
}

}  // namespace hv
