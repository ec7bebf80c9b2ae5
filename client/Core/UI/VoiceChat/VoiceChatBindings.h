#pragma once
// The voice chat's bindings, part of BindCoreServices: the service as the start-up's
// IVoiceChat, the sign-in as IOnlineServices, and the desktop's SDK, sign-in and
// permissions.

namespace hv {

void BindVoiceChatServices();

}  // namespace hv
