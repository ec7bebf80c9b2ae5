/*
 * Keeps the live count right however a texture ends: Destroy() and the destructor both call
 * Unlive(), and counted_ lets only the first call subtract.
 */
#include "engine/Render/Texture.h"

namespace engine {

Texture::Texture() { ++live_; }

Texture::Texture(const Texture& other)
    : EngineObject(other),
      width_(other.width_),
      height_(other.height_),
      name_(other.name_),
      filterMode_(other.filterMode_),
      wrapMode_(other.wrapMode_) {
  ++live_;
}

Texture::~Texture() { Unlive(); }

void Texture::Destroy() {
  if (!IsAlive()) return;
  ReleaseStorage();
  MarkDestroyed();
  Unlive();
}

void Texture::Unlive() {
  if (counted_) {
    counted_ = false;
    --live_;
  }
}

}  // namespace engine
