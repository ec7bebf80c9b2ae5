#include "engine/Render/Texture2D.h"

#include "engine/Core/Exception.h"

#include <fmt/format.h>
#include <stb_image.h>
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

// stb_image takes a JPEG Huffman table's code counts as they are, and a table of more
// than 256 codes (invalid JPEG) makes it write past its tables. The tables are looked
// at here first, segment by segment as the decoder reads them (bytes past the end
// read as 0, as there); entropy-coded data between the segments is skipped.
bool HasOversizedHuffmanTable(std::span<const uint8_t> b) {
  // The start-of-image marker, after any number of fill bytes as the decoder takes it.
  size_t i = 0;
  while (i < b.size() && b[i] == 0xFF) ++i;
  if (i == 0 || i == b.size() || b[i] != 0xD8) return false;  // no JPEG
  ++i;
  const auto at = [&](size_t k) -> size_t { return k < b.size() ? b[k] : 0; };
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
    if (marker == 0xC4) {
      const size_t end = i + 2 + length;
      for (size_t table = i + 4; table < end;) {
        size_t codes = 0;
        for (size_t k = 1; k <= 16; ++k) codes += at(table + k);
        if (codes > 256) return true;
        table += 17 + codes;
      }
    }
    i += 2 + std::max<size_t>(length, 2);
  }
  return false;
}

void CheckSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw ArgumentOutOfRangeException(fmt::format("texture size {}x{} is out of range", width, height));
}

// Swaps the rows of a tightly packed image (files are top-down, textures bottom-up).
void FlipRows(uint8_t* data, int width, int height, int bpp) {
  const size_t row = static_cast<size_t>(width) * bpp;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = data + row * y;
    uint8_t* b = data + row * (height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : format_(format), mipChain_(mipChain), linear_(linear) {
  CheckSize(width, height);
  width_ = width;
  height_ = height;
  data_.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const uint8_t> bytes, bool mipChain, bool linear) {
  auto tex = Create(1, 1, TextureFormat::RGBA32, mipChain, linear);
  if (!tex->LoadImage(bytes)) return nullptr;
  return tex;
}

int Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  int n = 1;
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
  data_.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
}

void Texture2D::CheckAlive() const {
  if (!IsAlive()) throw InvalidOperationException(fmt::format("texture '{}' has been destroyed", name()));
}

size_t Texture2D::Offset(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_);
}

Color8 Texture2D::GetPixel32(int x, int y) const {
  CheckAlive();
  const uint8_t* p = data_.data() + Offset(x, y);
  switch (format_) {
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
    SetPixel(static_cast<int>(i % width_), static_cast<int>(i / width_), pixels[i].ToColor());
  }
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
  std::vector<Color8> bytes;
  bytes.reserve(pixels.size());
  for (auto c : pixels) bytes.push_back(c.ToColor8());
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

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  CheckAlive();
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  if (HasOversizedHuffmanTable(bytes)) return false;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  const bool alpha = channels == 2 || channels == 4;
  const int want = alpha ? 4 : 3;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, want);
  if (!pixels) return false;
  width_ = w;
  height_ = h;
  format_ = alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  data_.assign(pixels, pixels + static_cast<size_t>(w) * h * want);
  stbi_image_free(pixels);
  FlipRows(data_.data(), w, h, want);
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
  FlipRows(rows.data(), width_, height_, comp);
  std::vector<uint8_t> out;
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
  for (auto c : GetPixels32()) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  auto out = Create(width, height, TextureFormat::RGBA32, mipChain_, linear);
  if (!stbir_resize_uint8(rgba.data(), width_, height_, 0, out->data_.data(), width, height, 0, 4))
    throw InvalidOperationException("texture resize failed");
  return out;
}

void Texture2D::ReleaseStorage() {
  data_.clear();
  data_.shrink_to_fit();
}

}  // namespace engine
