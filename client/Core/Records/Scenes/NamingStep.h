#pragma once
// NamingStep: the steps of the naming scene.

#include <cstdint>

namespace hv {

enum class NamingStep : int32_t {
  Naming = 0,
  Year = 1,
  Month = 2,
  Completed = 3,
};

}  // namespace hv
