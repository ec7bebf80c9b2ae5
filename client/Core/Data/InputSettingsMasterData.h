#pragma once
// InputSettingsMasterData: the input settings asset of a world scene and the kinds of
// input handler the character controller knows. Only the handler kind is defined; on
// this platform the input settings answer Mobile whatever the asset holds.

#include <cstdint>

namespace hv {

enum class VAZInputHandlerType : std::int32_t {
  Mobile = 0,
  PCCursor = 1,
  PCDrag = 2,
  PCHybrid = 3,
  PCVRLeftHandController = 4,
};

struct InputSettingsMasterData {
  VAZInputHandlerType inputHandlerType = VAZInputHandlerType::Mobile;
};

}  // namespace hv
