// The SVG drawing's shared module (SvgRasterizerModule.h): the one file that includes
// librsvg (and through it glib and cairo), which are slow to compile against and cost
// every start of a program linking them the mapping and binding of some thirty
// libraries. The program calls it through the entry's table.
#include "engine/Image/SvgRasterizerModule.h"

#include "engine/Core/Exception.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr double kWindow = 256;  // what percentages of the document's size refer to

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string TakeMessage(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// One side of the document when librsvg cannot give it in pixels: a percentage, which
// is also what a missing width or height reads as (100%).
double Side(const RsvgLength& length, bool hasViewBox, double viewBoxSide) {
  if (hasViewBox) return length.unit == RSVG_UNIT_PX ? length.length : viewBoxSide;
  if (length.unit == RSVG_UNIT_PERCENT) return length.length * kWindow;
  if (length.unit == RSVG_UNIT_PX) return length.length;
  return kWindow;
}

int ToPixels(double side) {
  if (!std::isfinite(side) || side <= 0) return 0;
  return static_cast<int>(std::min(std::ceil(side - 1e-6), 1e9));
}


// Under a name of its own: one named as the program's RasterizeSvg would bind to the
// program's copy, which calls back here.
SvgImage Draw(std::string_view svgText, SvgRasterOptions options) {
  // No base file or address: librsvg then refuses every reference but "data:", which
  // is what keeps files and the network out of reach of the document.
  if (svgText.empty()) throw FormatException("the SVG text does not parse: it is empty");
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, GObjectUnref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error));
  if (!handle) throw FormatException(fmt::format("the SVG text does not parse: {}", TakeMessage(error)));

  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;  // the first two always end TRUE
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  hasViewBox = hasViewBox && viewBox.width > 0 && viewBox.height > 0;
  double naturalW = 0, naturalH = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &naturalW, &naturalH)) {
    naturalW = Side(width, hasViewBox, viewBox.width);
    naturalH = Side(height, hasViewBox, viewBox.height);
  }
  int w = options.width ? *options.width : ToPixels(naturalW);
  int h = options.height ? *options.height : ToPixels(naturalH);
  if (options.maxPixels > 0 && !options.width && !options.height && w > 0 && h > 0 &&
      int64_t{w} * h > options.maxPixels) {
    // Drawn smaller, the filters' work shrinks with the canvas.
    const double scale = std::sqrt(static_cast<double>(options.maxPixels) / (static_cast<double>(w) * h));
    w = std::max(1, static_cast<int>(std::floor(w * scale + 1e-6)));
    h = std::max(1, static_cast<int>(std::floor(h * scale + 1e-6)));
  }
  ImageLimits::Check(w, h);

  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw ImageDecodeException(fmt::format("no {}x{} surface for the SVG image", w, h));
  {
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
    const RsvgRectangle target{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &target, &error))
      throw FormatException(fmt::format("the SVG document does not render: {}", TakeMessage(error)));
  }
  cairo_surface_flush(surface.get());

  SvgImage out;
  out.image = DecodedImage{w, h, 4, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  const uint8_t* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int row = 0; row < h; ++row) {
    // Cairo's rows run top-down, premultiplied, one native-endian 0xAARRGGBB word each.
    const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
    uint8_t* dst = &out.image.pixels[static_cast<size_t>(h - 1 - row) * w * 4];
    for (int x = 0; x < w; ++x, dst += 4) {
      const uint32_t p = src[x];
      const uint32_t a = p >> 24;
      const auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0); };
      dst[0] = straight((p >> 16) & 0xFF);
      dst[1] = straight((p >> 8) & 0xFF);
      dst[2] = straight(p & 0xFF);
      dst[3] = static_cast<uint8_t>(a);
    }
  }

  // Where user space lands in the picture: the viewBox fitted as the default
  // preserveAspectRatio (xMidYMid meet) fits it, else user units are the document's
  // pixels scaled to the picture.
  if (hasViewBox) {
    out.viewport = Rect(static_cast<float>(viewBox.x), static_cast<float>(viewBox.y), static_cast<float>(viewBox.width),
                        static_cast<float>(viewBox.height));
    const double scale = std::min(w / viewBox.width, h / viewBox.height);
    const double tx = (w - viewBox.width * scale) / 2 - viewBox.x * scale;
    const double ty = (h - viewBox.height * scale) / 2 - viewBox.y * scale;
    out.origin = Vector2(static_cast<float>(tx), static_cast<float>(h - ty));
  } else {
    out.viewport = Rect(0, 0, static_cast<float>(naturalW > 0 ? naturalW : w), static_cast<float>(naturalH > 0 ? naturalH : h));
    out.origin = Vector2(0, static_cast<float>(h));
  }
  return out;
}

}  // namespace
}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::SvgRasterizerModule* hv_svg_rasterizer_module() {
  static const engine::SvgRasterizerModule module{&engine::Draw};
  return &module;
}
