// Image decoding (engine/Image/ImageDecoder, engine/Render/Texture2D): PNG, JPEG and GIF
// from any bytes decode, give none or throw ImageDecodeException, and what decodes
// holds exactly its pixels within the decoder's limits.

#include "FuzzCheck.h"

#include "engine/Image/ImageDecoder.h"
#include "engine/Render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    if (auto image = engine::DecodeImage(bytes)) {
      HV_FUZZ_CHECK(image->width > 0 && image->height > 0);
      HV_FUZZ_CHECK(image->channels >= 1 && image->channels <= 4);
      HV_FUZZ_CHECK(int64_t{image->width} * image->height <= engine::ImageLimits::MaxPixels);
      HV_FUZZ_CHECK(image->pixels.size() == static_cast<size_t>(image->width) * image->height * image->channels);
    }
  } catch (const engine::ImageDecodeException&) {
  }
  if (auto texture = engine::Texture2D::Decode(bytes)) {
    HV_FUZZ_CHECK(texture->width() > 0 && texture->height() > 0);
  }
  auto texture = engine::Texture2D::Create(2, 2);
  (void)texture->LoadImage(bytes);
  return 0;
}
