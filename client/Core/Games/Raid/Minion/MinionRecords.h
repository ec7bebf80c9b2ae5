#pragma once
// MinionRecords: the room-channel texts of the minions one client simulates: each
// record a WSSyncData envelope under the minion's uid with "time" 0, and the frames
// that carry them, WSSyncDataList batches of at most 20 texts in the order recorded.
// ReadMinionBatch is the receiving side's view of such a frame: the records whose
// header reads, each with its kind and uid (what the receiver dispatches on).
//
//   std::string text = hv::MinionRecordText(hv::WSDataType::Change_HP, uid, hpData);
//   for (std::string& frame : hv::MinionBatches(buffer, 20)) channel->Send(room, "0", frame).Forget();
//   auto records = hv::ReadMinionBatch(frame);     // none: not a batch of records
//
// Pure functions, thread-safe.

#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

template <class T>
std::string MinionRecordText(WSDataType kind, uint32_t uid, const T& payload) {
  return engine::RecordJson::ToJson(WSSyncData<T>{kind, uid, 0, payload});
}

// The frames of `records`, in order, `perFrame` (at least 1) texts to a frame.
std::vector<std::string> MinionBatches(std::span<const std::string> records, std::size_t perFrame);

struct MinionRecordRead {
  WSDataType ua = WSDataType::None;
  uint32_t uid = 0;
  std::string text;
};

// The records of a frame (one record or a batch); those whose header does not read or
// whose kind is unknown are left out. None when the frame is not a JSON object.
std::optional<std::vector<MinionRecordRead>> ReadMinionBatch(std::string_view frame);

}  // namespace hv
