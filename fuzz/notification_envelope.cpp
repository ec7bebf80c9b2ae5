// The notification texts of the room channel and of push messages
// (client/Core/Services/Notification): the envelope parse with its parameters, and the
// development push frame. The first byte picks the parser ('p': push frame for the
// token "t", anything else: envelope), the rest is the text.
//
// Properties: an envelope that parses formats and parses back to the same text; its
// parameters are exactly customData's members; a push frame's message names no
// nested value.

#include "FuzzCheck.h"

#include "Core/Services/Notification/NotificationEnvelope.h"
#include "Core/Services/Notification/PushFrame.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 'p') {
    if (auto message = hv::PushFrame::Parse(text, "t")) {
      for (const auto& [key, value] : message->data) HV_FUZZ_CHECK(key.size() + value.size() <= text.size());
    }
    return 0;
  }
  auto envelope = hv::NotificationEnvelope::Parse(text);
  if (!envelope) return 0;
  const engine::FormatParameters parameters = hv::NotificationEnvelope::Parameters(envelope->customdata());
  HV_FUZZ_CHECK(parameters.size() == envelope->customdata().fields().size());
  std::string formatted;
  try {
    formatted = engine::ProtoJson::Format(*envelope);
  } catch (const engine::FormatException&) {
    return 0;  // a value the JSON form cannot hold (a timestamp past year 9999)
  }
  auto again = hv::NotificationEnvelope::Parse(formatted);
  HV_FUZZ_CHECK(again.has_value());
  HV_FUZZ_CHECK(engine::ProtoJson::Format(*again) == formatted);
  return 0;
}
