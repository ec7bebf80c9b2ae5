#pragma once
// Microphones: the names of the recording devices the device reports, in its order,
// one list per frame loop. Empty until a backend or a test fills it (a desktop without
// capture devices stays empty).
//
//   engine::Microphones::Current().SetDevices({"Built-in", "Headset"});
//   for (const auto& name : engine::Microphones::Current().devices()) { ... }
//
// Main thread only.

#include "engine/Core/FrameLoop.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class Microphones {
 public:
  explicit Microphones(FrameLoop&) {}
  static Microphones& Current() { return FrameLoop::Current().Service<Microphones>(); }
  const std::vector<std::string>& devices() const { return devices_; }
  void SetDevices(std::vector<std::string> devices) { devices_ = std::move(devices); }

 private:
  std::vector<std::string> devices_;
};

}  // namespace engine
