// The development server's room frames (devserver/RoomChannel::HandleFrame): the
// input is a run of frames, one per line, sent in turn by three connections of one
// channel. Every frame is handled or refused, and whatever the server sends back is
// one JSON object per frame; the records of an AI frame keep uids of their own.

#include "FuzzCheck.h"

#include "devserver/rooms/RoomChannel.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Peer : public hv::devserver::RoomPeer {
 public:
  void SendText(std::string text) override {
    const auto frame = nlohmann::json::parse(text, nullptr, false);
    HV_FUZZ_CHECK(frame.is_object());
    // AI records keep their own uid, never the sender's and never 0.
    if (frame.value("ai", false)) {
      const std::string hn = frame.value("hn", "");
      const auto& data = frame["data"];
      std::vector<std::string> records;
      if (data.is_array()) {
        for (const auto& r : data) records.push_back(r.get<std::string>());
      } else {
        const auto batch = nlohmann::json::parse(data.get<std::string>(), nullptr, false);
        if (batch.is_object() && batch.contains("data") && batch["data"].is_array()) {
          for (const auto& r : batch["data"]) records.push_back(r.get<std::string>());
        } else {
          records.push_back(data.get<std::string>());
        }
      }
      for (const std::string& r : records) {
        const auto record = nlohmann::json::parse(r, nullptr, false);
        HV_FUZZ_CHECK(record.is_object() && record["uid"].is_number_integer());
        const auto uid = record["uid"].get<std::int64_t>();
        HV_FUZZ_CHECK(uid >= 1 && uid <= 0xFFFFFFFFll && std::to_string(uid) != hn);
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  hv::devserver::RoomChannel channel;
  Peer peers[3];
  // Three accounts, one connection each.
  for (int i = 0; i < 3; ++i) channel.Connect(peers[i], i + 1);
  std::int64_t now = 1'700'000'000'000;
  for (std::size_t turn = 0; !rest.empty(); ++turn) {
    const std::size_t nl = rest.find('\n');
    const std::string_view frame = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    Peer& from = peers[turn % 3];
    if (channel.HandleFrame(from, frame, now += 16) == hv::devserver::FrameVerdict::Invalid) {
      // The session closes such a connection; it comes back as a new one.
      channel.Disconnect(from);
      channel.Connect(from, static_cast<std::int64_t>(turn % 3) + 1);
    }
  }
  for (Peer& peer : peers) channel.Disconnect(peer);
  return 0;
}
