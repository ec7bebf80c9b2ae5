#include "Core/CoreServiceBindings.h"

#include "Core/Bindings/PlayerBindings.h"
#include "Core/Service/ScreenShot/DeviceGallery.h"
#include "Core/Service/ScreenShot/ScreenCapture.h"
#include "Core/Service/VoiceChat/VoiceChatBindings.h"

namespace hv {

void BindCoreServices() {
  BindPlayerServices();
  BindVoiceChatServices();
  // The screen as the screenshot mode reads it: the frame loop's GL renderer.
  ServiceLocator::Bind<IScreenCapture, RendererScreenCapture>();
  // The device gallery of this desktop: the album folder under the user's pictures.
  ServiceLocator::Bind<IDeviceGallery, FolderGallery>();
}

}  // namespace hv
