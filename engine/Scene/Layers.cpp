/*
 * Keeps one table of layer names, built on first use with two names preset, and searches it to
 * turn names into indices and bit masks.
 */
#include "engine/Scene/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& names() {
  static std::array<std::string, Layers::kCount> n = [] {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names()[layer] = std::move(name);
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < kCount ? names()[layer] : std::string(); }

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match slot 1.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names()[i] == name) return i;
  }
  return -1;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> list) {
  uint32_t mask = 0;
  for (auto n : list) {
    int l = NameToLayer(n);
    // Unknown names add no bit. {"Default", "UI"} gives 1 | 32 = 33.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
