/*
 * Guards the size and created state of a render texture and reads back what was drawn: from the
 * attached surface if it yields pixels, otherwise as a blank texture of the same size.
 */
#include "engine/Render/RenderTexture.h"

#include "engine/Core/Exception.h"
#include "engine/Render/Texture2D.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : depthBits_(depthBits), format_(format) {
  SetSize(width, height);
}

void RenderTexture::SetSize(int width, int height) {
  if (created_) throw InvalidOperationException("a created render texture cannot change size; Release() it first");
  if (width <= 0 || height <= 0) throw ArgumentOutOfRangeException("render texture size must be positive");
  width_ = width;
  height_ = height;
}

bool RenderTexture::Create() {
  if (!IsAlive()) return false;
  created_ = true;
  return true;
}

std::shared_ptr<Texture2D> RenderTexture::ReadPixels() const {
  if (!IsAlive()) throw InvalidOperationException("the render texture has been destroyed");
  if (surface_) {
    // Null from the surface falls through to the blank texture below, so a lost backend never
    // hands the caller a null.
    if (auto pixels = surface_->ReadPixels()) return pixels;
  }
  // A new Texture2D starts transparent black.
  return Texture2D::Create(width_, height_, TextureFormat::RGBA32);
}

}  // namespace engine
