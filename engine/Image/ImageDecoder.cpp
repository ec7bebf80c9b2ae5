#include "engine/Image/ImageDecoder.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_resize.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t ReadBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// stb_image trusts two things of a JPEG's Huffman tables that a broken file need not
// keep: a table's code counts (more than 256 codes make it write past its tables) and
// that a scan uses only tables defined before it (an undefined one is read from
// uninitialised memory, which trips stb's assertions, aborting the process, or decodes
// garbage). The tables are looked at here first, segment by segment as the decoder
// reads them (bytes past the end read as 0, as there); entropy-coded data between the
// segments is skipped. Returns the fault, or null.
const char* JpegHuffmanFault(std::span<const uint8_t> b) {
  // The start-of-image marker, after any number of fill bytes as the decoder takes it.
  size_t i = 0;
  while (i < b.size() && b[i] == 0xFF) ++i;
  if (i == 0 || i == b.size() || b[i] != 0xD8) return nullptr;  // no JPEG
  ++i;
  const auto at = [&](size_t k) -> size_t { return k < b.size() ? b[k] : 0; };
  bool defined[2][4] = {};  // DC and AC tables 0 to 3
  bool progressive = false;
  while (i + 1 < b.size()) {
    const uint8_t marker = b[i + 1];
    if (b[i] != 0xFF || marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // stuffing, TEM, RSTn
      i += 2;
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    const size_t length = (at(i + 2) << 8) | at(i + 3);
    if (marker == 0xC2) progressive = true;
    if (marker == 0xC4) {
      const size_t end = i + 2 + length;
      for (size_t table = i + 4; table < end;) {
        size_t codes = 0;
        for (size_t k = 1; k <= 16; ++k) codes += at(table + k);
        if (codes > 256) return "the JPEG data has a Huffman table of more than 256 codes";
        const size_t kind = at(table) >> 4, id = at(table) & 15;
        if (kind < 2 && id < 4) defined[kind][id] = true;  // other values stb refuses itself
        table += 17 + codes;
      }
    }
    if (marker == 0xDA) {
      const size_t count = at(i + 4);
      // A progressive scan reads DC tables only in its first band (Ss 0), AC tables in the others.
      const bool dc = !progressive || at(i + 5 + 2 * count) == 0;
      const bool ac = !progressive || !dc;
      for (size_t c = 0; c < count; ++c) {
        const size_t tables = at(i + 6 + 2 * c);
        if ((dc && (tables >> 4 > 3 || !defined[0][tables >> 4])) || (ac && ((tables & 15) > 3 || !defined[1][tables & 15])))
          return "the JPEG data uses a Huffman table it does not define";
      }
    }
    i += 2 + std::max<size_t>(length, 2);
  }
  return nullptr;
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

DecodedImage DecodeWithStb(std::span<const uint8_t> bytes, ImageFileKind kind) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ImageDecodeException("the image file is too large");
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    throw ImageDecodeException(fmt::format("the image header does not decode: {}", stbi_failure_reason()));
  }
  ImageLimits::Check(w, h);
  std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 0));
  if (!pixels) {
    const std::string_view what = kind == ImageFileKind::Png ? "PNG" : kind == ImageFileKind::Jpeg ? "JPEG" : "image";
    throw ImageDecodeException(fmt::format("the {} data does not decode: {}", what, stbi_failure_reason()));
  }
  DecodedImage out{w, h, channels, {}};
  out.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * channels);
  return out;
}

// True when stb takes the bytes for one of its other formats (BMP, TGA, PSD, ...).
bool StbKnows(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) != 0;
}

}  // namespace

void ImageLimits::Check(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) throw ImageDecodeException(fmt::format("the image size {}x{} is empty", width, height));
  if (width > MaxDimension || height > MaxDimension || width * height > MaxPixels) {
    throw ImageDecodeException(fmt::format("the image size {}x{} is beyond the limit of {} per side and {} pixels",
                                           width, height, MaxDimension, MaxPixels));
  }
}

ImageFileKind DetectImageFileKind(std::span<const uint8_t> b) {
  if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0) return ImageFileKind::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFileKind::Jpeg;
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
    return ImageFileKind::Gif;
  return ImageFileKind::Unknown;
}

void CheckPngChunks(std::span<const uint8_t> b) {
  if (DetectImageFileKind(b) != ImageFileKind::Png) return;
  size_t at = 8;
  while (at < b.size()) {
    if (b.size() - at < 12) throw ImageDecodeException("the PNG data ends inside a chunk header");
    const uint32_t length = ReadBE32(&b[at]);
    const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
    if (length > 0x7FFFFFFFu) throw ImageDecodeException(fmt::format("the PNG chunk {} has an invalid length", type));
    if (b.size() - at - 12 < length) throw ImageDecodeException(fmt::format("the PNG chunk {} is truncated", type));
    // The CRC covers the type and the data.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), &b[at + 4], static_cast<uInt>(length + 4));
    if (crc != ReadBE32(&b[at + 8 + length]))
      throw ImageDecodeException(fmt::format("the PNG chunk {} has a bad CRC", type));
    at += 12 + length;
    if (type == "IEND") return;  // what follows is no part of the image
  }
}

std::optional<ImageSize> ProbeImageSize(std::span<const uint8_t> bytes) {
  if (DetectImageFileKind(bytes) == ImageFileKind::Gif) {
    // The logical screen, which the first frame is composited into.
    if (bytes.size() < 10) return std::nullopt;
    return ImageSize{bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8)};
  }
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return std::nullopt;
  return ImageSize{w, h};
}

DecodedImage ResizeImage(const DecodedImage& image, int width, int height) {
  if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0 || image.channels < 1 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels) {
    throw ImageDecodeException(fmt::format("cannot resize a {}x{} image to {}x{}", image.width, image.height,
                                           width, height));
  }
  DecodedImage out{width, height, image.channels,
                   std::vector<uint8_t>(static_cast<size_t>(width) * height * image.channels)};
  if (!stbir_resize_uint8(image.pixels.data(), image.width, image.height, 0, out.pixels.data(), width, height, 0,
                          image.channels)) {
    throw ImageDecodeException("image resize failed");
  }
  return out;
}

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, ImageDecodeOptions options) {
  if (options.channels < 0 || options.channels > 4)
    throw ArgumentOutOfRangeException(fmt::format("{} channels asked for; 0 to 4 are possible", options.channels));
  if (options.maxPixels > 0) {
    if (auto size = ProbeImageSize(bytes); size && int64_t{size->width} * size->height > options.maxPixels) {
      throw ImageDecodeException(fmt::format("the image size {}x{} is beyond the {} pixels allowed here", size->width,
                                             size->height, options.maxPixels));
    }
  }
  const ImageFileKind kind = DetectImageFileKind(bytes);
  DecodedImage image;
  switch (kind) {
    case ImageFileKind::Gif: image = detail::DecodeGifFirstFrame(bytes); break;
    case ImageFileKind::Png:
      CheckPngChunks(bytes);
      image = DecodeWithStb(bytes, kind);
      break;
    case ImageFileKind::Jpeg:
      if (const char* fault = JpegHuffmanFault(bytes)) throw ImageDecodeException(fault);
      image = DecodeWithStb(bytes, kind);
      break;
    case ImageFileKind::Unknown:
      // A file of another format stb reads. stb also takes JPEGs with fill bytes before
      // the start marker, and reads their tables already to tell the format: the
      // check comes first.
      if (const char* fault = JpegHuffmanFault(bytes)) throw ImageDecodeException(fault);
      if (!StbKnows(bytes)) return std::nullopt;
      image = DecodeWithStb(bytes, kind);
      break;
  }
  int channels = options.channels;
  if (channels == 0 && options.greyAsRgb && image.channels <= 2) channels = image.channels + 2;
  if (channels != 0 && channels != image.channels) {
    image.pixels = detail::ConvertChannels(image.pixels, image.channels, channels);
    image.channels = channels;
  }
  if (options.flipVertically) detail::FlipRows(image.pixels.data(), image.width, image.height, image.channels);
  return image;
}

namespace detail {

std::vector<uint8_t> ConvertChannels(const std::vector<uint8_t>& in, int from, int to) {
  const size_t count = in.size() / static_cast<size_t>(from);
  std::vector<uint8_t> out(count * static_cast<size_t>(to));
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = &in[i * from];
    uint8_t r, g, b, a = 255;
    switch (from) {
      case 1: r = g = b = s[0]; break;
      case 2: r = g = b = s[0], a = s[1]; break;
      case 3: r = s[0], g = s[1], b = s[2]; break;
      default: r = s[0], g = s[1], b = s[2], a = s[3]; break;
    }
    uint8_t* d = &out[i * to];
    const auto grey = static_cast<uint8_t>((r + g + b + 1) / 3);
    switch (to) {
      case 1: d[0] = grey; break;
      case 2: d[0] = grey, d[1] = a; break;
      case 3: d[0] = r, d[1] = g, d[2] = b; break;
      default: d[0] = r, d[1] = g, d[2] = b, d[3] = a; break;
    }
  }
  return out;
}

void FlipRows(uint8_t* data, int width, int height, int channels) {
  const size_t row = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = data + row * y;
    uint8_t* b = data + row * (height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace detail

}  // namespace engine
