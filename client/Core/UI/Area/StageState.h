#pragma once
// StageState: how far an area scene's stage has come; the scene's features wait on it
// through the StageModel.

#include <cstdint>

namespace hv {

enum class StageState : std::int32_t {
  None = 0,
  Initialized = 1,
  Ready = 2,
  Playing = 3,
  Finished = 4,
};

}  // namespace hv
