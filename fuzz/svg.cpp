// SVG rasterising (engine/Image/SvgRasterizer): any text parses into a picture of the
// size asked for, or throws FormatException; nothing else escapes.

#include "FuzzCheck.h"

#include "engine/Image/SvgRasterizer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    // A small picture, so that a document claiming a huge size costs nothing to draw.
    engine::SvgImage svg = engine::RasterizeSvg(text, {.width = 16, .height = 16});
    HV_FUZZ_CHECK(svg.image.width == 16 && svg.image.height == 16 && svg.image.channels == 4);
    HV_FUZZ_CHECK(svg.image.pixels.size() == 16u * 16u * 4u);
  } catch (const engine::FormatException&) {
  }
  return 0;
}
