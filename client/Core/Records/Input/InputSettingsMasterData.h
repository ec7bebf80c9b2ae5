#pragma once
// InputSettingsMasterData: the input settings asset of a world scene and the kinds of
// input handler the character controller knows. Only the handler kind is defined; on
// this platform the input settings answer Mobile whatever the asset holds.

#include "Core/Records/Input/VAZInputHandlerType.h"

namespace hv {

struct InputSettingsMasterData {
  VAZInputHandlerType inputHandlerType = VAZInputHandlerType::Mobile;
};

}  // namespace hv
