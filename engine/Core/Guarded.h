#pragma once
// RunGuarded: runs a callback of app code and logs what it throws instead of
// letting it take the frame down, the way an engine treats a throwing script.
//
//   engine::RunGuarded("OnUpdate", [&] { behaviour->OnUpdate(); });
//
// Returns true when the callback returned normally. Main thread or any thread.

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace engine {

template <class F>
bool RunGuarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    Debug::LogError("exception in {}: {}", what, DescribeException(std::current_exception()));
    return false;
  }
}

}  // namespace engine
