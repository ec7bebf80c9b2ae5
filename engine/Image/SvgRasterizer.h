#pragma once
// SvgRasterizer: SVG text to pixels (librsvg), for sprites made from SVG files.
//
//   engine::SvgImage svg = engine::RasterizeSvg(text);          // throws FormatException
//   auto texture = engine::Texture2D::FromImage(svg.image);    // main thread
//   // svg.origin: where the document's (0, 0) lies, in pixels from the bottom-left
//
// The document is drawn into its viewport at its own size in pixels: width and height
// as given; where they are percentages or missing, the viewBox's size, else that share
// of a 256 x 256 window; or at a size the caller asks for, or scaled down to a pixel bound. Nothing outside the text is ever loaded: no file,
// no network address (images, <use>, XInclude and external entities that point out of
// the document are left out or refused); only "data:" addresses inside the text are
// read. Text that does not parse throws FormatException with the parser's message;
// a size beyond ImageLimits throws ImageDecodeException.
//
// Work is bounded only by RasterizeSvgWithin: a document's filters can cost far more
// than its pixels suggest, so documents from outside go through it.
//
// Thread-safe: any thread may rasterise (each call has its own parser).

#include "engine/Image/ImageDecoder.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct SvgImage {
  // RGBA, straight alpha, bottom row first.
  DecodedImage image;
  // The viewport in the document's user units (the viewBox, else 0, 0 and the size).
  Rect viewport;
  // The document's origin (user-space 0, 0) in image pixels, x to the right and y up
  // from the bottom row.
  Vector2 origin;
};

struct SvgRasterOptions {
  // Pixels to draw; none: the document's own size.
  std::optional<int> width;
  std::optional<int> height;
  // More than 0: a document whose own size has more pixels is drawn scaled down to fit
  // them, its shape kept (a size asked for above is taken as it is).
  int64_t maxPixels = 0;
};

SvgImage RasterizeSvg(std::string_view svgText, SvgRasterOptions options = {});

struct SvgWorkBudget {
  // Processor time the drawing may take. Time it waits for a core on a busy machine is
  // not counted; a drawing that neither works nor ends is stopped after ten times it.
  double seconds = 3.0;
};

// RasterizeSvg in the drawing program (kSvgDrawingProgram, beside this program), which
// is killed once it overruns the budget, so a document whose filters would keep a core
// busy for minutes costs at most that much of it, and what it allocated goes with the
// process. Blocks: call it on a worker thread. Throws as RasterizeSvg does, and
// ImageDecodeException when the budget runs out, the text is past kMostSvgTextBytes or
// the program cannot be started.
SvgImage RasterizeSvgWithin(std::string_view svgText, SvgWorkBudget budget, SvgRasterOptions options = {});

inline constexpr const char* kSvgDrawingProgram = "hv-svg-draw";
inline constexpr size_t kMostSvgTextBytes = size_t{32} << 20;

// The drawing program's main: WIDTH HEIGHT MAX_PIXELS SECONDS as arguments (0 for no
// size), the text on standard input, the answer RasterizeSvgWithin reads on standard
// output.
[[noreturn]] void RunSvgDrawingProgram(int argc, char** argv);

}  // namespace engine
