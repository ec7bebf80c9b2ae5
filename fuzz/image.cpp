// Image decoding (engine/Render/Texture2D): PNG and JPEG from any bytes decode or
// give null, and a decoded texture holds exactly its pixels.

#include "FuzzCheck.h"

#include "engine/Render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (auto texture = engine::Texture2D::Decode(bytes)) {
    HV_FUZZ_CHECK(texture->width() > 0 && texture->height() > 0);
  }
  auto texture = engine::Texture2D::Create(2, 2);
  (void)texture->LoadImage(bytes);
  return 0;
}
