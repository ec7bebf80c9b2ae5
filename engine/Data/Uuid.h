#pragma once
// Uuid: random (version 4) UUIDs in their 36-character text form, lower-case
// hexadecimal in groups of 8-4-4-4-12 joined by hyphens, from the secure random source.
//
//   std::string ticket = engine::Uuid::NewV4();   // "3f2b8c1e-9d4a-4e7b-a1c2-..."
//
// Thread-safe.

#include <string>

namespace engine {

class Uuid {
 public:
  Uuid() = delete;
  static std::string NewV4();
};

}  // namespace engine
