/*
 * Chooses the implementation behind each of the six interfaces that voice chat uses, so replacing
 * the development, local or desktop class means changing its line here.
 */
#include "Core/Service/VoiceChat/VoiceChatBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/VoiceChat/DevVoiceSdk.h"
#include "Core/Service/VoiceChat/IOnlineAuthentication.h"
#include "Core/Service/VoiceChat/IVoicePermissions.h"
#include "Core/Service/VoiceChat/VanduSettingsSetupService.h"
#include "Core/Service/VoiceChat/VoiceChatService.h"

namespace hv {

// SpatialAudioService asks the locator for VoiceChatService by its own class, so that lookup does
// not go through the IVoiceChat binding.
void BindVoiceChatServices() {
  ServiceLocator::Bind<IVoiceChat, VoiceChatService>();
  ServiceLocator::Bind<IOnlineServices, VanduSettingsSetupService>();
  ServiceLocator::Bind<IOnlineAuthentication, LocalOnlineAuthentication>();
  ServiceLocator::Bind<IVoicePermissions, DesktopVoicePermissions>();
  ServiceLocator::Bind<IVoiceSdk, DevVoiceSdk>();
  ServiceLocator::Bind<ISpatialVoiceVolume, SpatialAudioService>();
}

}  // namespace hv
