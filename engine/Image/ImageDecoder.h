#pragma once
// ImageDecoder: image file bytes to pixels, without a texture, so that decoding can
// run on a worker thread and only the texture is made on the main thread.
//
//   auto work = engine::RunOnThreadPool([bytes] { return engine::DecodeImage(bytes); }, ct);
//   std::optional<engine::DecodedImage> image = co_await work;   // none: not an image
//   if (image) texture->LoadRawTextureData(image->pixels);       // on the main thread
//
// PNG and JPEG decode on stb, GIF (its first frame) on giflib; the other raster
// formats stb reads are taken as before. Bytes of no known image format give none;
// bytes that announce a format but are broken (a PNG chunk with a bad CRC, a
// truncated file, a GIF frame outside its screen) or an image larger than the limits
// below throw ImageDecodeException with the reason, so that a hostile header never
// makes the decoder allocate gigabytes.
//
// Thread-safe: no shared state; any thread may decode.

#include "engine/Core/Exception.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

HV_ENGINE_EXCEPTION(ImageDecodeException, FormatException)

struct ImageLimits {
  // Per side, as for textures.
  static constexpr int MaxDimension = 16384;
  // 32 Mi pixels: 128 MiB at four channels.
  static constexpr int64_t MaxPixels = int64_t{1} << 25;
  // Throws ImageDecodeException when the size is empty or beyond the limits.
  static void Check(int64_t width, int64_t height);
};

// Pixels packed row after row, `channels` bytes each (1 grey, 2 grey and alpha, 3 RGB,
// 4 RGBA, straight alpha).
struct DecodedImage {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> pixels;
};

struct ImageDecodeOptions {
  // Bottom row first, as textures store it.
  bool flipVertically = true;
  // 0: the file's own channel count; 1 to 4: converted to that many.
  int channels = 0;
  // With channels 0: grey files become RGB and grey-and-alpha files RGBA, the layouts
  // of textures loaded from files.
  bool greyAsRgb = false;
  // More than 0: an image whose header announces more pixels is refused before its
  // pixels are decoded (a tighter bound than ImageLimits for small pictures).
  int64_t maxPixels = 0;
};

struct ImageSize {
  int width = 0;
  int height = 0;
};

enum class ImageFileKind { Unknown, Png, Jpeg, Gif };
// The kind its signature names.
ImageFileKind DetectImageFileKind(std::span<const uint8_t> bytes);

// The size the header announces, without decoding pixels; none when no known format
// reads it.
std::optional<ImageSize> ProbeImageSize(std::span<const uint8_t> bytes);

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, ImageDecodeOptions options = {});

// `image` filtered to width × height, its channels kept; any thread. Throws
// ImageDecodeException for an empty image or size.
DecodedImage ResizeImage(const DecodedImage& image, int width, int height);

// Throws ImageDecodeException for a truncated chunk or one whose CRC does not match;
// stb does not look at the CRCs. Bytes that are not a PNG pass.
void CheckPngChunks(std::span<const uint8_t> bytes);

namespace detail {
// The first frame of a GIF composited into its logical screen as RGBA, rows top first
// (ImageDecoder applies flip and channel conversion). Throws ImageDecodeException.
DecodedImage DecodeGifFirstFrame(std::span<const uint8_t> bytes);
// Converts packed pixels between channel counts (grey is the mean of RGB).
std::vector<uint8_t> ConvertChannels(const std::vector<uint8_t>& pixels, int from, int to);
void FlipRows(uint8_t* data, int width, int height, int channels);
}  // namespace detail

}  // namespace engine
