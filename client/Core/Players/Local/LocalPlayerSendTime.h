#pragma once
// The server clock (Unix ms) that the local player's records are stamped with: the
// room channel's own, so a record's `tms` and its envelope's `time` agree.

#include "Core/Room/Socket/IRoomChannel.h"

#include <cstdint>

namespace hv {

inline int64_t LocalPlayerServerNowMs(const IRoomChannel& room) { return room.ServerTimeMs(); }

}  // namespace hv
