#pragma once
// ParseDecimalInt32: the ids of world node options that must be numbers (matching
// rooms, sheep pens and spawn points): a decimal integer with optional white space
// around an optional sign.
//
//   int32_t room = hv::ParseDecimalInt32(" 12 ");   // 12; "room-7" throws
//
// Pure function, any thread.

#include <cstdint>
#include <string_view>

namespace hv {

// Anything else throws engine::FormatException, a value outside 32 bits
// engine::OverflowException.
int32_t ParseDecimalInt32(std::string_view text);

}  // namespace hv
