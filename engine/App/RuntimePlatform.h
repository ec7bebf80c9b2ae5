#pragma once
// RuntimePlatform: the kind of device the app runs on, as a number that player records
// carry to peers (so a player's platform can be shown or told apart).
//
//   engine::RuntimePlatform p = engine::RuntimePlatform::Android;
//   int32_t onTheWire = static_cast<int32_t>(p);     // 1
//
// The numbers are data sent to other clients: never renumber. Plain values; any thread.

#include <cstdint>

namespace engine {

enum class RuntimePlatform : int32_t {
  Unknown = 0,
  Android = 1,
  IPhone = 2,
  Windows = 3,
  MacOS = 4,
  Linux = 5,
  WebBrowser = 6,
};

}  // namespace engine
