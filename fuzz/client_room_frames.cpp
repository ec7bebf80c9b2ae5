// The client's readers of room-channel frames (client/Core/Records/Socket,
// client/Core/Room/ServerClock): the action search, the one-pass read of relayed
// frames, the protobuf reads of echo, time and batch replies, the lobby's matching
// payloads and the clock reply with its offset. Whatever the text: only the documented
// errors, and what is found is what the text holds.

#include "FuzzCheck.h"

#include "Core/Records/Socket/RoomChannelFrames.h"
#include "Core/Records/Socket/RoomMatchingData.h"
#include "Core/Room/ServerClock/ServerClockMath.h"
#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include "socket-message.pb.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

template <class T>
void ReadProto(std::string_view text) {
  try {
    (void)hv::RoomChannelFrames::Read<T>(text);
  } catch (const engine::FormatException&) {
  }
}

template <class T>
void ReadRecord(std::string_view text) {
  try {
    const T record = engine::RecordJson::FromJson<T>(text);
    const std::string written = engine::RecordJson::ToJson(record);
    HV_FUZZ_CHECK(engine::RecordJson::ToJson(engine::RecordJson::FromJson<T>(written)) == written);
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto action = hv::RoomChannelFrames::FindAction(text)) {
    HV_FUZZ_CHECK(!action->empty() && action->find('"') == std::string_view::npos);
    HV_FUZZ_CHECK(text.find("\"action\":\"" + std::string(*action) + "\"") != std::string_view::npos);
  }
  if (const auto top = hv::RoomChannelFrames::ReadTopLevelAction(text)) {
    HV_FUZZ_CHECK(nlohmann::json::parse(text.begin(), text.end(), nullptr, false).at("action") == *top);
  }
  for (bool list : {true, false}) {
    if (const auto frame = hv::RoomChannelFrames::ReadRelayed(text, list)) {
      HV_FUZZ_CHECK(list || frame->data.size() == 1);
    }
  }
  ReadProto<socket::EchoResponse>(text);
  ReadProto<socket::TimeResponse>(text);
  ReadProto<socket::BatchMessageResponse>(text);
  ReadRecord<hv::SendData>(text);
  ReadRecord<hv::GroupMatchingData::Data>(text);
  ReadRecord<hv::RoomMatchingData::Data>(text);

  if (const auto reply = hv::ServerClockMath::ParseTimeReply(text)) {
    // Any now: the offset is a value or none, never an overflow.
    for (int64_t now : {reply->clientMs, reply->serverMs, INT64_MAX, INT64_MIN, int64_t{0}}) {
      (void)hv::ServerClockMath::ComputeOffset(reply->clientMs, reply->serverMs, now);
    }
    (void)hv::ServerClockMath::Median({reply->clientMs, reply->serverMs});
  }
  return 0;
}
