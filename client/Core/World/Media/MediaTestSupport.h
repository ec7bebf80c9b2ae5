#pragma once
// PNG files made in memory for the media tests.
//
//   auto png = hv::testing::PngOf(2, 2, 1, {10, 10, 200, 200});   // rows top first
//   auto grey = hv::testing::SolidPng(3, 2, 1, 70);

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace hv::testing {

// A w x h PNG of `comp` channels from pixels stored top row first.
inline std::vector<uint8_t> PngOf(int w, int h, int comp, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, comp, pixels.data(), w * comp);
  return out;
}

// Every byte `value`.
inline std::vector<uint8_t> SolidPng(int w, int h, int comp, uint8_t value) {
  return PngOf(w, h, comp, std::vector<uint8_t>(static_cast<size_t>(w) * h * comp, value));
}

}  // namespace hv::testing
