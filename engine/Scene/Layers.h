#pragma once
// Named layers (0..31) and layer masks. The app names its layers once at start;
// masks are built from names.
//
//   engine::Layers::SetName(8, "Player");
//   int player = engine::Layers::NameToLayer("Player");       // 8, or -1 when unknown
//   uint32_t mask = engine::Layers::GetMask({"Default", "Player"});
//
// Main thread only.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct Layers {
  static constexpr int kCount = 32;
  static void SetName(int layer, std::string name);
  static std::string LayerToName(int layer);
  static int NameToLayer(std::string_view name);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static bool Contains(uint32_t mask, int layer) { return layer >= 0 && layer < kCount && (mask >> layer) & 1u; }
};

}  // namespace engine
