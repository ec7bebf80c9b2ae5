#pragma once
// The kinds of pointer input a player can use; a master-data value (as an integer).

#include <cstdint>

namespace hv {

enum class VAZInputHandlerType : std::int32_t {
  Mobile = 0,
  PCCursor = 1,
  PCDrag = 2,
  PCHybrid = 3,
  PCVRLeftHandController = 4,
};

}  // namespace hv
