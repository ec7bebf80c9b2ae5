#pragma once
// Texture2D: a 2D texture whose pixels live in main memory, in the formats the app
// uses, with PNG/JPEG/GIF load, PNG encode, copy, crop and resize.
//
//   auto tex = engine::Texture2D::Decode(pngBytes);        // null when it does not decode
//   if (tex) {
//     engine::Color8 c = tex->GetPixel32(0, 0);            // row 0 is the bottom row
//     auto small = tex->Resized(64, 64);                   // a new RGBA32 texture
//     auto png = small->EncodeToPNG();
//   }
//
// Rows are counted from the bottom, as the pixel operations of the app expect; files
// are flipped on load and encode. Loaded images become RGBA32 when the file has an
// alpha channel (a GIF always does), else RGB24 (grey is widened to RGB). To decode
// off the main thread, use engine::DecodeImage (engine/Image/ImageDecoder.h) on the
// worker and FromImage on the main thread. Every operation that makes a texture
// returns a new one; the source is unchanged. Reading a destroyed texture throws
// InvalidOperationException. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct DecodedImage;

enum class TextureFormat { Alpha8, R8, RGB24, RGBA32 };
int BytesPerPixel(TextureFormat format);

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false,
            bool linear = false);
  Texture2D(const Texture2D& other) = default;
  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = false, bool linear = false) {
    return std::make_shared<Texture2D>(width, height, format, mipChain, linear);
  }
  // A texture from PNG, JPEG or GIF bytes; null when they do not decode.
  static std::shared_ptr<Texture2D> Decode(std::span<const uint8_t> bytes, bool mipChain = false,
                                           bool linear = false);
  // A texture holding decoded pixels as they are (rows bottom first): one channel R8,
  // three RGB24, four RGBA32; two channels (grey and alpha) have no texture format
  // here and throw ArgumentException.
  static std::shared_ptr<Texture2D> FromImage(const DecodedImage& image, bool mipChain = false, bool linear = false);

  /* FORMAT */
  TextureFormat format() const { return format_; }
  bool isLinear() const { return linear_; }
  // 1 without a mip chain, else the full chain down to 1x1.
  int mipmapCount() const;
  bool isReadable() const { return IsAlive(); }
  // Changes size and format; the pixels become transparent black.
  void Reinitialize(int width, int height, TextureFormat format, bool mipChain);

  /* PIXELS (x to the right, y up from the bottom row) */
  // Out-of-range coordinates are clamped to the edge.
  Color GetPixel(int x, int y) const;
  Color8 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  std::vector<Color> GetPixels() const;
  std::vector<Color8> GetPixels32() const;
  // Throws ArgumentException when the count is not width × height.
  void SetPixels(std::span<const Color> pixels);
  void SetPixels32(std::span<const Color8> pixels);
  const std::vector<uint8_t>& GetRawTextureData() const;
  void LoadRawTextureData(std::span<const uint8_t> bytes);
  // The same without a copy: the texture takes `bytes` and hands its earlier pixels
  // back in it. Throws ArgumentException, changing nothing, when the size differs.
  void SwapRawTextureData(std::vector<uint8_t>& bytes);
  // Marks the CPU pixels as uploaded; counted for tests of code that must apply.
  void Apply() { ++applyCount_; }
  int applyCount() const { return applyCount_; }

  /* FILES */
  // Replaces size, format and pixels with the decoded image; false (texture
  // unchanged) when the bytes are not a PNG, JPEG or GIF image or are broken.
  bool LoadImage(std::span<const uint8_t> bytes);
  std::vector<uint8_t> EncodeToPNG() const;

  /* NEW TEXTURES */
  std::shared_ptr<Texture2D> Copy(bool linear) const;
  // The rectangle (x, y from the bottom-left, width, height) in the source's format;
  // throws ArgumentOutOfRangeException when it leaves the texture.
  std::shared_ptr<Texture2D> Crop(int x, int y, int width, int height) const;
  // Scaled to width × height with filtering, as RGBA32.
  std::shared_ptr<Texture2D> Resized(int width, int height, bool linear = false) const;

 protected:
  void ReleaseStorage() override;

 private:
  void CheckAlive() const;
  size_t Offset(int x, int y) const;
  TextureFormat format_;
  bool mipChain_;
  bool linear_;
  int applyCount_ = 0;
  std::vector<uint8_t> data_;
};

}  // namespace engine
