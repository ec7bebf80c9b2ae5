// The first frame of a GIF on giflib, read record by record (DGifSlurp would read and
// keep every frame of an animation only to use the first).

#include "engine/Image/ImageDecoder.h"

#include <fmt/format.h>
#include <gif_lib.h>

#include <cstring>
#include <memory>

namespace engine::detail {

namespace {

// Read position over the caller's bytes, which must outlive the giflib handle. ReadFromSource
// keeps at no larger than bytes.size(), so the remaining count cannot wrap.
struct Source {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

// Near the end it copies what is left and returns that smaller count; giflib takes a short read as
// an error, which surfaces in the caller as Fail.
int ReadFromSource(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<Source*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), source->bytes.size() - source->at);
  std::memcpy(out, source->bytes.data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// GifErrorString gives null for a code it does not know, hence the fallback text.
[[noreturn]] void Fail(std::string_view what, int error) {
  throw ImageDecodeException(fmt::format("the GIF data {}: {}", what, GifErrorString(error) ? GifErrorString(error) : "unknown error"));
}

}  // namespace

// Walks the records until the first image descriptor, remembering the transparent index on the
// way, then paints that one frame and returns.
DecodedImage DecodeGifFirstFrame(std::span<const uint8_t> bytes) {
  Source source{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadFromSource, &error));
  if (!gif) Fail("does not open", error);
  // Has to precede the pixel allocation, whose size comes straight from the header.
  ImageLimits::Check(gif->SWidth, gif->SHeight);

  // The screen starts transparent; the background colour index is not painted, as
  // browsers do.
  DecodedImage image{gif->SWidth, gif->SHeight, 4, {}};
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  // This value is -1, which no pixel index equals, so without a graphics control block nothing is
  // keyed out.
  int transparent = NO_TRANSPARENT_COLOR;

  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) Fail("is broken", gif->Error);
    if (record == TERMINATE_RECORD_TYPE) throw ImageDecodeException("the GIF data holds no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) Fail("has a broken extension", gif->Error);
      // block[0] is the sub-block's length and its data starts at block + 1; a control block needs
      // four bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      // The remaining sub-blocks must be drained until giflib hands back null, or the next record
      // type would be read from the middle of extension data.
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) Fail("has a broken extension", gif->Error);
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail("has a broken image descriptor", gif->Error);
    const GifImageDesc& frame = gif->Image;
    // paint relies on this check to stay inside image.pixels. A 3x3 frame at (2, 2) on a 4x4
    // screen fails, as 2 + 3 is 5. The sums are 64-bit so that they cannot overflow.
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 ||
        int64_t{frame.Left} + frame.Width > image.width || int64_t{frame.Top} + frame.Height > image.height) {
      throw ImageDecodeException(fmt::format("the GIF frame {}x{} at ({}, {}) lies outside its {}x{} screen",
                                             frame.Width, frame.Height, frame.Left, frame.Top, image.width,
                                             image.height));
    }
    // A frame's own colour table takes precedence over the screen's.
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colors || !colors->Colors) throw ImageDecodeException("the GIF frame has no colour table");

    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    const auto paint = [&](int row) {
      // With a 4-pixel-wide screen and a frame at (1, 1), row 0 starts at byte (1 * 4 + 1) * 4 =
      // 20.
      uint8_t* out = &image.pixels[(static_cast<size_t>(frame.Top + row) * image.width + frame.Left) * 4];
      for (int x = 0; x < frame.Width; ++x, out += 4) {
        const int index = line[x];
        // An index past the table is drawn transparent, as an unset pixel.
        if (index == transparent || index >= colors->ColorCount) continue;
        const GifColorType& c = colors->Colors[index];
        out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue, out[3] = 255;
      }
    };
    const auto readRow = [&](int row) {
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) Fail("ends inside its first frame", gif->Error);
      paint(row);
    };
    // Interlaced rows arrive in four passes and giflib returns them in file order, so the target
    // row is worked out here. For 11 rows that is 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9.
    if (frame.Interlace) {
      static constexpr int kStart[4] = {0, 4, 2, 1};
      static constexpr int kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) readRow(row);
    } else {
      for (int row = 0; row < frame.Height; ++row) readRow(row);
    }
    return image;
  }
}

}  // namespace engine::detail
