/*
 * Reads the device's own clock, so its error carries over.
 */
#include "Core/Service/Download/IUnixtimeService.h"

#include <ctime>

namespace hv {

int64_t StandInUnixtimeService::UnixtimeSecOnServer() const { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace hv
