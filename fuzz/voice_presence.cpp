// The client's reader of the development server's voice-presence frames
// (client/Core/UI/VoiceChat/VoicePresenceFrames): whatever the text, none or an
// event whose members keep the documented bounds.

#include "FuzzCheck.h"

#include "Core/UI/VoiceChat/VoicePresenceFrames.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto event = hv::VoicePresenceFrames::Read(text);
  if (!event) return 0;
  using Kind = hv::VoicePresenceEvent::Kind;
  if (event->kind != Kind::LoginAnswer) HV_FUZZ_CHECK(!event->channel.empty());
  if (event->kind == Kind::Joined) HV_FUZZ_CHECK(!event->participants.empty());
  if (event->kind == Kind::Added || event->kind == Kind::Updated) HV_FUZZ_CHECK(event->participants.size() == 1);
  if (event->kind == Kind::Removed) HV_FUZZ_CHECK(!event->participantId.empty());
  for (const auto& p : event->participants) {
    HV_FUZZ_CHECK(!p.id.empty());
    HV_FUZZ_CHECK(p.energy >= 0.0 && p.energy <= 1.0);
  }
  return 0;
}
