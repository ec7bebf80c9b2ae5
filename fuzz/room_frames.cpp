// The room channel's frame readers (devserver/RoomFrames): a frame is read, and its
// "data" sealed for a sender, whatever the text. The input's first byte picks the
// sender's uid; the rest is the text.

#include "FuzzCheck.h"

#include "devserver/transport/BoundedJson.h"
#include "devserver/rooms/RoomFrames.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using hv::devserver::JsonHasRepeatedKeys;

// What every sealed record must be: one object, no key twice, the sender's uid.
void CheckSealed(const std::string& record, std::uint32_t uid) {
  const auto parsed = nlohmann::json::parse(record, nullptr, false);
  HV_FUZZ_CHECK(parsed.is_object());
  HV_FUZZ_CHECK(!JsonHasRepeatedKeys(record));
  const auto found = parsed.find("uid");
  HV_FUZZ_CHECK(found != parsed.end() && found->is_number_unsigned() && found->get<std::uint64_t>() == uid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint32_t uid = 1000u + data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const auto frame = hv::devserver::ParseRoomFrame(text);
  if (frame.result == hv::devserver::RoomFrameRead::Ok) {
    HV_FUZZ_CHECK(frame.frame.is_object());
    HV_FUZZ_CHECK(frame.frame.at("action").get<std::string>() == frame.action);
    // What the server writes back out reads again as the same frame.
    const auto again = hv::devserver::ParseRoomFrame(hv::devserver::WriteRoomFrame(frame.frame));
    HV_FUZZ_CHECK(again.result == hv::devserver::RoomFrameRead::Ok && again.action == frame.action);
  }
  hv::devserver::RecordFault fault{};
  if (const auto sealed = hv::devserver::SealRecord(text, uid, fault)) CheckSealed(*sealed, uid);
  const auto payload = hv::devserver::ParseRelayPayload(text, uid);
  for (const std::string& record : payload.records) CheckSealed(record, uid);
  return 0;
}
