#pragma once
// AvatarDebugService: where the avatar services send their diagnostics. The texts are
// kept in memory (the last few), so that a debug view or a test can show them; nothing
// is written anywhere. Main thread only.

#include "Base/ServiceLocator.h"

#include <deque>
#include <string>

namespace hv {

class AvatarDebugService : public Service<AvatarDebugService> {
 public:
  static constexpr size_t kKeptLogs = 64;

  bool isDebug = false;

  void Log(std::string log);
  const std::deque<std::string>& Logs() const { return logs_; }

 private:
  std::deque<std::string> logs_;
};

}  // namespace hv
