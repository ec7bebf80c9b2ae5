#pragma once
// SvgRasterizerModule: the entry of the SVG drawing's shared module
// (libhv_svg_rasterizer.so, beside the program, on librsvg and cairo). RasterizeSvg
// loads it at its first call (ProgramModule.h).

#include "engine/Image/SvgRasterizer.h"

#include <string_view>

namespace engine {

struct SvgRasterizerModule {
  SvgImage (*rasterize)(std::string_view svgText, SvgRasterOptions options);
};

inline constexpr const char* kSvgRasterizerModuleFile = "libhv_svg_rasterizer.so";
inline constexpr const char* kSvgRasterizerModuleEntry = "hv_svg_rasterizer_module";

}  // namespace engine
