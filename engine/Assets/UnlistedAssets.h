#pragma once
// UnlistedAssets: the addresses no catalog lists that were told so in this frame loop's
// run. A build without some catalog (a headless benchmark has no interface art) would
// otherwise warn at every object that asks for them.
//
//   if (!assets.HasKey(address) && engine::UnlistedAssets::Current().FirstTime(address))
//     engine::Debug::LogWarning("no sprite at '{}'", address);
//
// Main thread only.

#include "engine/Core/FrameLoop.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

class UnlistedAssets {
 public:
  explicit UnlistedAssets(FrameLoop&) {}
  static UnlistedAssets& Current() { return FrameLoop::Current().Service<UnlistedAssets>(); }
  // True the first time `address` is asked about in this run.
  bool FirstTime(std::string_view address) { return told_.emplace(address).second; }

 private:
  std::unordered_set<std::string> told_;
};

}  // namespace engine
