#pragma once
// The payloads of the room channel's voice records (VoiceState carries a plain decimal
// text): the operators' commands, the speaker invitation and the operators' message.
//
//   auto mute = hv::WSSyncData<hv::SyncChangeMuteCommandData>::ConvertTo(record.GetRawData());
//
// Plain values.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>

namespace hv {

// Change_Mute: mutes or unmutes a speaker.
struct SyncChangeMuteCommandData {
  bool isMute = false;
};
HV_RECORD(SyncChangeMuteCommandData, isMute)

// Change_VoiceRole: "host" or "audience".
struct SyncChangeVoiceRoleCommandData {
  std::string role;
};
HV_RECORD(SyncChangeVoiceRoleCommandData, role)

// Change_MicMode: a mic-mode text.
struct SyncChangeMicModeCommandData {
  std::string micMode;
};
HV_RECORD(SyncChangeMicModeCommandData, micMode)

// Change_MicVolume: the mic volume on the x400 scale.
struct SyncChangeMicVolumeData {
  int32_t micVolume = 0;
};
HV_RECORD(SyncChangeMicVolumeData, micVolume)

// SpeakerRequest: the inviting player's display name.
struct SyncSpeakerRequestData {
  std::string invitingPlayerName;
};
HV_RECORD(SyncSpeakerRequestData, invitingPlayerName)

// Admin_Message: shown unchanged.
struct SyncAdminMessageData {
  std::string adminMessage;
};
HV_RECORD(SyncAdminMessageData, adminMessage)

}  // namespace hv
