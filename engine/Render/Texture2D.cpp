/*
 * Stores a texture as one packed byte array whose length follows from width, height and format, so
 * these change together. Pixel access finds its place through Offset() and converts between the
 * stored format and Color8, while the raw methods move bytes unconverted. PNG writing and resizing
 * work on a temporary copy, widened to RGBA where needed. Pixel methods check first that the
 * texture is alive, because destroying it empties the array but leaves the size in place.
 */
#include "engine/Render/Texture2D.h"

#include "engine/Core/Exception.h"
#include "engine/Image/ImageDecoder.h"

#include <fmt/format.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

int BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
    case TextureFormat::R8: return 1;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::RGBA32: return 4;
  }
  return 4;
}

namespace {

void CheckSize(int width, int height) {
  // At the upper limit an RGBA32 texture takes 16384 * 16384 * 4 bytes, which is 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw ArgumentOutOfRangeException(fmt::format("texture size {}x{} is out of range", width, height));
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : format_(format), mipChain_(mipChain), linear_(linear) {
  // Must come before the allocation, where a negative size would turn into a huge unsigned one.
  CheckSize(width, height);
  width_ = width;
  height_ = height;
  data_.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const DecodedImage& image, bool mipChain, bool linear) {
  TextureFormat format;
  switch (image.channels) {
    case 1: format = TextureFormat::R8; break;
    case 3: format = TextureFormat::RGB24; break;
    case 4: format = TextureFormat::RGBA32; break;
    default:
      // Two-channel images end up here too.
      throw ArgumentException(fmt::format("an image of {} channels has no texture format", image.channels));
  }
  auto texture = Create(image.width, image.height, format, mipChain, linear);
  // Throws unless the image holds exactly width * height * channels bytes.
  texture->LoadRawTextureData(image.pixels);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const uint8_t> bytes, bool mipChain, bool linear) {
  // The 1x1 RGBA32 texture is only a placeholder: LoadImage replaces its size, format and pixels.
  auto tex = Create(1, 1, TextureFormat::RGBA32, mipChain, linear);
  if (!tex->LoadImage(bytes)) return nullptr;
  return tex;
}

int Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  int n = 1;
  // Halving rounds down: 300x200 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, which gives 9 levels.
  for (int s = std::max(width_, height_); s > 1; s /= 2) ++n;
  return n;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  CheckAlive();
  CheckSize(width, height);
  width_ = width;
  height_ = height;
  format_ = format;
  mipChain_ = mipChain;
  // Old pixels are not carried over; every byte is zero afterwards.
  data_.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
}

void Texture2D::CheckAlive() const {
  if (!IsAlive()) throw InvalidOperationException(fmt::format("texture '{}' has been destroyed", name()));
}

size_t Texture2D::Offset(int x, int y) const {
  // Reads outside the texture get the nearest edge pixel: x = 9 in a texture 4 wide reads column
  // 3.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In an RGB24 texture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
  return (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_);
}

Color8 Texture2D::GetPixel32(int x, int y) const {
  CheckAlive();
  const uint8_t* p = data_.data() + Offset(x, y);
  switch (format_) {
    // Channels the format lacks are filled in: alpha-only reads as white, red-only as opaque red.
    case TextureFormat::Alpha8: return {255, 255, 255, p[0]};
    case TextureFormat::R8: return {p[0], 0, 0, 255};
    case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
    case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
  }
  return {};
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel(int x, int y, Color c) {
  CheckAlive();
  // Has to precede Offset(), whose clamping would make a stray write land on an edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const Color8 v = c.ToColor8();
  uint8_t* p = data_.data() + Offset(x, y);
  switch (format_) {
    case TextureFormat::Alpha8: p[0] = v.a; break;
    case TextureFormat::R8: p[0] = v.r; break;
    case TextureFormat::RGB24: p[0] = v.r, p[1] = v.g, p[2] = v.b; break;
    case TextureFormat::RGBA32: p[0] = v.r, p[1] = v.g, p[2] = v.b, p[3] = v.a; break;
  }
}

std::vector<Color8> Texture2D::GetPixels32() const {
  CheckAlive();
  std::vector<Color8> out;
  out.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel32(x, y));
  return out;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  for (auto c : GetPixels32()) out.push_back(c.ToColor());
  return out;
}

void Texture2D::SetPixels32(std::span<const Color8> pixels) {
  CheckAlive();
  if (pixels.size() != static_cast<size_t>(width_) * height_)
    throw ArgumentException(fmt::format("{} pixels given for a {}x{} texture", pixels.size(), width_, height_));
  for (size_t i = 0; i < pixels.size(); ++i) {
    // SetPixel converts to the stored format and drops channels it lacks. In a texture 3 wide,
    // pixel 7 goes to x = 1, y = 2.
    SetPixel(static_cast<int>(i % width_), static_cast<int>(i / width_), pixels[i].ToColor());
  }
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
  std::vector<Color8> bytes;
  bytes.reserve(pixels.size());
  for (auto c : pixels) bytes.push_back(c.ToColor8());
  // The count is checked there, so a wrong number of colours throws before anything is written.
  SetPixels32(bytes);
}

const std::vector<uint8_t>& Texture2D::GetRawTextureData() const {
  CheckAlive();
  return data_;
}

void Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
  CheckAlive();
  if (bytes.size() != data_.size())
    throw ArgumentException(fmt::format("{} bytes given, the texture holds {}", bytes.size(), data_.size()));
  std::copy(bytes.begin(), bytes.end(), data_.begin());
}

void Texture2D::SwapRawTextureData(std::vector<uint8_t>& bytes) {
  CheckAlive();
  if (bytes.size() != data_.size())
    throw ArgumentException(fmt::format("{} bytes given, the texture holds {}", bytes.size(), data_.size()));
  // Trades buffers without copying: the caller's vector now holds the previous pixels, ready to be
  // filled again.
  data_.swap(bytes);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  CheckAlive();
  std::optional<DecodedImage> image;
  try {
    // Decodes into a local first, so a failed decode leaves the texture as it was. Only
    // ImageDecodeException becomes false; other exceptions reach the caller.
    image = DecodeImage(bytes, {.greyAsRgb = true});
  } catch (const ImageDecodeException&) {
    return false;
  }
  if (!image) return false;
  width_ = image->width;
  height_ = image->height;
  // Any channel count but four is taken as RGB24, so this counts on greyAsRgb to deliver grey
  // images as three bytes per pixel.
  format_ = image->channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  data_ = std::move(image->pixels);
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  CheckAlive();
  // PNG has no alpha-only or red-only layout; widen those to RGBA.
  std::vector<uint8_t> rows;
  int comp = 0;
  if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::RGBA32) {
    rows = data_;
    comp = BytesPerPixel(format_);
  } else {
    comp = 4;
    for (auto c : GetPixels32()) rows.insert(rows.end(), {c.r, c.g, c.b, c.a});
  }
  // Texture rows run bottom first and PNG rows top first. The flip is done in place, which is why
  // rows is a copy and not data_ itself.
  detail::FlipRows(rows.data(), width_, height_, comp);
  std::vector<uint8_t> out;
  // stb takes a plain function pointer, so the lambda captures nothing and gets the output vector
  // through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    auto* b = static_cast<uint8_t*>(data);
    v->insert(v->end(), b, b + size);
  };
  if (!stbi_write_png_to_func(sink, &out, width_, height_, comp, rows.data(), width_ * comp))
    throw InvalidOperationException("PNG encoding failed");
  return out;
}

std::shared_ptr<Texture2D> Texture2D::Copy(bool linear) const {
  CheckAlive();
  auto copy = std::make_shared<Texture2D>(*this);
  copy->linear_ = linear;
  copy->applyCount_ = 0;
  return copy;
}

std::shared_ptr<Texture2D> Texture2D::Crop(int x, int y, int width, int height) const {
  CheckAlive();
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_)
    throw ArgumentOutOfRangeException(
        fmt::format("crop ({}, {}, {}, {}) leaves the {}x{} texture", x, y, width, height, width_, height_));
  auto out = Create(width, height, format_, mipChain_, linear_);
  const int bpp = BytesPerPixel(format_);
  for (int row = 0; row < height; ++row) {
    // One row at a time, because the two strides differ: the source steps by the full texture
    // width, the target by the crop width.
    std::memcpy(out->data_.data() + static_cast<size_t>(row) * width * bpp, data_.data() + Offset(x, y + row),
                static_cast<size_t>(width) * bpp);
  }
  return out;
}

std::shared_ptr<Texture2D> Texture2D::Resized(int width, int height, bool linear) const {
  CheckAlive();
  CheckSize(width, height);
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(width_) * height_ * 4);
  // Widening to RGBA lets one four-channel resize serve every format; the result is RGBA32
  // whatever the source was.
  for (auto c : GetPixels32()) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  auto out = Create(width, height, TextureFormat::RGBA32, mipChain_, linear);
  // A stride of 0 tells stb that the rows are packed without padding.
  if (!stbir_resize_uint8(rgba.data(), width_, height_, 0, out->data_.data(), width, height, 0, 4))
    throw InvalidOperationException("texture resize failed");
  return out;
}

void Texture2D::ReleaseStorage() {
  data_.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back.
  data_.shrink_to_fit();
}

}  // namespace engine
