/*
 * Binds the voice chat's interfaces to the classes that serve them, so that users name only the
 * interface.
 */
#include "Core/UI/VoiceChat/VoiceChatBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/UI/VoiceChat/DevVoiceSdk.h"
#include "Core/UI/VoiceChat/IOnlineAuthentication.h"
#include "Core/UI/VoiceChat/IVoicePermissions.h"
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"

namespace hv {

// The sign-in takes two of these: IOnlineServices leads to VanduSettingsSetupService, which in
// turn depends on IOnlineAuthentication, here the local one.
void BindVoiceChatServices() {
  ServiceLocator::Bind<IVoiceChat, VoiceChatService>();
  ServiceLocator::Bind<IOnlineServices, VanduSettingsSetupService>();
  ServiceLocator::Bind<IOnlineAuthentication, LocalOnlineAuthentication>();
  ServiceLocator::Bind<IVoicePermissions, DesktopVoicePermissions>();
  ServiceLocator::Bind<IVoiceSdk, DevVoiceSdk>();
  ServiceLocator::Bind<ISpatialVoiceVolume, SpatialAudioService>();
}

}  // namespace hv
