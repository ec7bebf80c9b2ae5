#include "engine/Render/RenderTexture.h"

#include "engine/Core/Exception.h"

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

}  // namespace engine
