#include "Core/UI/CoreServiceBindings.h"

#include "Core/Players/PlayerBindings.h"
#include "Core/UI/ScreenShot/DeviceGallery.h"
#include "Core/UI/ScreenShot/ScreenCapture.h"
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "Core/UI/VoiceChat/VoiceChatBindings.h"

namespace hv {

void BindCoreServices() {
  BindPlayerServices();
  BindVoiceChatServices();
  // The screen as the screenshot mode reads it: the frame loop's GL renderer.
  ServiceLocator::Bind<IScreenCapture, RendererScreenCapture>();
  // The device gallery of this desktop: the album folder under the user's pictures.
  ServiceLocator::Bind<IDeviceGallery, FolderGallery>();
  ServiceLocator::Bind<ICameraGazeOption, ScreenshotOptionService>();
}

}  // namespace hv
