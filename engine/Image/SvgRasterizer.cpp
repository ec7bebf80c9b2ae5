// The one file that includes librsvg (and through it glib and cairo), which are slow to
// compile against.

#include "engine/Image/SvgRasterizer.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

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

}  // namespace

SvgImage RasterizeSvg(std::string_view svgText, SvgRasterOptions options) {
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

namespace {

// What the drawing process sends back: this header, then the message or the pixels.
struct ChildAnswer {
  enum Status : int32_t { Drawn, NotParsed, TooLarge, Failed };
  int32_t status = Failed;
  int32_t width = 0;
  int32_t height = 0;
  float viewport[4] = {};
  float origin[2] = {};
  uint32_t messageSize = 0;
};

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void DrawInChild(int fd, std::string_view svgText, SvgRasterOptions options, double seconds) {
  // A backstop should the parent be gone: the kernel stops a drawing that spins.
  const rlim_t cpu = static_cast<rlim_t>(std::ceil(seconds)) + 1;
  const rlimit limit{cpu, cpu};
  setrlimit(RLIMIT_CPU, &limit);
  ChildAnswer answer;
  std::string message;
  SvgImage svg;
  try {
    svg = RasterizeSvg(svgText, options);
    answer.status = ChildAnswer::Drawn;
  } catch (const ImageDecodeException& e) {
    answer.status = ChildAnswer::TooLarge;
    message = e.what();
  } catch (const FormatException& e) {
    answer.status = ChildAnswer::NotParsed;
    message = e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  answer.width = svg.image.width;
  answer.height = svg.image.height;
  answer.viewport[0] = svg.viewport.x, answer.viewport[1] = svg.viewport.y;
  answer.viewport[2] = svg.viewport.width, answer.viewport[3] = svg.viewport.height;
  answer.origin[0] = svg.origin.x, answer.origin[1] = svg.origin.y;
  answer.messageSize = static_cast<uint32_t>(message.size());
  const bool sent = WriteAll(fd, &answer, sizeof answer) &&
                    (answer.status == ChildAnswer::Drawn ? WriteAll(fd, svg.image.pixels.data(), svg.image.pixels.size())
                                                         : WriteAll(fd, message.data(), message.size()));
  // No exit handlers: they belong to the parent's process.
  _exit(sent ? 0 : 1);
}

// The processor time a child has used so far, in seconds; negative when unknown.
double ProcessorSecondsOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char line[1024];
  const ssize_t n = read(fd, line, sizeof line - 1);
  close(fd);
  if (n <= 0) return -1;
  line[n] = '\0';
  // The name in parentheses may hold spaces: the fields after it are counted from its end.
  const char* rest = std::strrchr(line, ')');
  if (rest == nullptr) return -1;
  unsigned long long user = 0, system = 0;
  // State, parent, group, session, terminal, its group, flags, four fault counts, then
  // the user and system times in clock ticks.
  if (std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return -1;
  static const long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? static_cast<double>(user + system) / static_cast<double>(ticks) : -1;
}

}  // namespace

SvgImage RasterizeSvgWithin(std::string_view svgText, SvgWorkBudget budget, SvgRasterOptions options) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget.seconds * 10);
  int fds[2] = {-1, -1};
  pid_t pid = -1;
  {
    // Pipe, fork and the close of the parent's write end as one step: a drawing forked
    // meanwhile would otherwise hold that end open and hide the child's exit.
    static std::mutex forking;
    std::lock_guard lock(forking);
    if (pipe2(fds, O_CLOEXEC) != 0) throw ImageDecodeException("no pipe for the SVG drawing");
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      DrawInChild(fds[1], svgText, options, budget.seconds);
    }
    close(fds[1]);
  }
  if (pid < 0) {
    close(fds[0]);
    throw ImageDecodeException("no process for the SVG drawing");
  }
  const auto finish = [&](bool kill) {
    if (kill) ::kill(pid, SIGKILL);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  };
  // Reads exactly `size` bytes before the deadline; false when time or the data ran out.
  const auto readAll = [&](void* data, size_t size) {
    auto* p = static_cast<uint8_t*>(data);
    while (size > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      if (ProcessorSecondsOf(pid) > budget.seconds) return false;
      pollfd watch{fds[0], POLLIN, 0};
      const int ready = poll(&watch, 1, static_cast<int>(std::min<int64_t>(left.count(), 50)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return false;
      if (ready == 0) continue;
      const ssize_t n = read(fds[0], p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  };
  const auto overrun = [&] {
    finish(true);
    return ImageDecodeException(fmt::format("the SVG drawing did not end within its budget of {} s", budget.seconds));
  };

  ChildAnswer answer;
  if (!readAll(&answer, sizeof answer)) throw overrun();
  if (answer.status != ChildAnswer::Drawn) {
    std::string message(std::min<uint32_t>(answer.messageSize, 4096), '\0');
    if (!readAll(message.data(), message.size())) message = "the SVG drawing failed";
    finish(true);
    if (answer.status == ChildAnswer::NotParsed) throw FormatException(message);
    throw ImageDecodeException(message);
  }
  ImageLimits::Check(answer.width, answer.height);
  SvgImage out;
  out.image = DecodedImage{answer.width, answer.height, 4,
                           std::vector<uint8_t>(static_cast<size_t>(answer.width) * answer.height * 4)};
  if (!readAll(out.image.pixels.data(), out.image.pixels.size())) throw overrun();
  finish(false);
  out.viewport = Rect(answer.viewport[0], answer.viewport[1], answer.viewport[2], answer.viewport[3]);
  out.origin = Vector2(answer.origin[0], answer.origin[1]);
  return out;
}

}  // namespace engine
