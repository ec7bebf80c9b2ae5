/*
 * Keeps the newest kKeptLogs diagnostics; the 65th push drops the first.
 */
#include "Core/Players/Avatar/AvatarDebugService.h"

namespace hv {

void AvatarDebugService::Log(std::string log) {
  logs_.push_back(std::move(log));
  if (logs_.size() > kKeptLogs) logs_.pop_front();
}

}  // namespace hv
