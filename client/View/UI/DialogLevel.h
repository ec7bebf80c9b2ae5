#pragma once
// DialogLevel: the band of the dialog stack a dialog lies in; every dialog of a higher
// level lies above every dialog of a lower level of the same UI root.

#include <cstdint>

namespace hv {

enum class DialogLevel : int32_t {
  Normal = 0,
  Warning = 1,
  Critical = 2,
};

}  // namespace hv
