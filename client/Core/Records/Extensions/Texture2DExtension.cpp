#include "Core/Records/Extensions/Texture2DExtension.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Scalar.h"

#include <fmt/format.h>

#include <vector>

namespace hv {

namespace {

bool HasMipChain(const engine::Texture2D& texture) { return texture.mipmapCount() > 1; }

}  // namespace

std::shared_ptr<engine::Texture2D> Texture2DExtension::CreateTextureCopy(const engine::Texture2D& origin,
                                                                         bool linear) {
  auto copy = engine::Texture2D::Create(origin.width(), origin.height(), origin.format(), HasMipChain(origin), linear);
  copy->LoadRawTextureData(origin.GetRawTextureData());
  copy->Apply();
  return copy;
}

std::shared_ptr<engine::Texture2D> Texture2DExtension::GetResized(const engine::Texture2D& texture, int width,
                                                                  int height, bool linear) {
  // The engine scales on the CPU side, so no render target is borrowed or switched.
  auto scaled = texture.Resized(width, height, linear);
  auto result = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, HasMipChain(texture), linear);
  result->LoadRawTextureData(scaled->GetRawTextureData());
  result->Apply();
  return result;
}

std::shared_ptr<engine::Texture2D> Texture2DExtension::GetTrimming(const engine::Texture2D& texture, RectInt rect,
                                                                   bool linear) {
  const std::vector<engine::Color8> source = texture.GetPixels32();
  const size_t count = static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height);
  std::vector<engine::Color8> pixels(count);
  for (size_t i = 0; i < count; ++i) {
    const long row = rect.y + static_cast<long>(i / rect.width);
    const long column = rect.x + static_cast<long>(i % rect.width);
    const long index = row * texture.width() + column;
    if (index < 0 || index >= static_cast<long>(source.size()))
      throw engine::ArgumentOutOfRangeException(
          fmt::format("pixel ({}, {}) is outside the {}x{} texture", column, row, texture.width(), texture.height()));
    pixels[i] = source[static_cast<size_t>(index)];
  }
  auto result = engine::Texture2D::Create(rect.width, rect.height, texture.format(), HasMipChain(texture), linear);
  result->SetPixels32(pixels);
  result->Apply();
  return result;
}

std::shared_ptr<engine::Texture2D> Texture2DExtension::GammaToLinearSpace(const engine::Texture2D& texture,
                                                                          bool linear) {
  auto copy = CreateTextureCopy(texture, linear);
  std::vector<engine::Color> pixels = copy->GetPixels();
  for (auto& c : pixels) {
    c = {engine::math::GammaToLinearSpace(c.r), engine::math::GammaToLinearSpace(c.g),
         engine::math::GammaToLinearSpace(c.b), engine::math::GammaToLinearSpace(c.a)};
  }
  copy->SetPixels(pixels);
  copy->Apply();
  return copy;
}

engine::Task<void> Texture2DExtension::LinearToGammaAsync(std::shared_ptr<engine::Texture2D> texture,
                                                          float framePerSeconds) {
  std::vector<engine::Color> pixels = texture->GetPixels();
  double noted = engine::Time::realtimeSinceStartup();
  for (auto& c : pixels) {
    c = {engine::math::LinearToGammaSpace(c.r), engine::math::LinearToGammaSpace(c.g),
         engine::math::LinearToGammaSpace(c.b), c.a};
    if (framePerSeconds < engine::Time::realtimeSinceStartup() - noted) {
      auto next = engine::NextFrame();
      co_await next;
      noted = engine::Time::realtimeSinceStartup();
    }
  }
  texture->SetPixels(pixels);
  texture->Apply();
}

}  // namespace hv
