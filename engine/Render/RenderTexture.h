#pragma once
// RenderTexture: a texture a camera draws into (size, depth buffer, format, created
// state), and the read-back of what was drawn.
//
//   auto target = std::make_shared<engine::RenderTexture>(512, 512, 24);
//   camera->SetTargetTexture(target);     // the camera now draws off screen
//   auto pixels = target->ReadPixels();   // a Texture2D of what it drew last
//   target->Release();                    // frees the surface; Create() makes it again
//
// The drawing backend (engine/Render/GL) attaches a surface to each render texture it
// draws into; without one (headless) the texture reads back transparent black.
// Shared by std::shared_ptr like every texture; Destroy() makes it read as gone.
// Main thread only.

#include "engine/Render/Texture.h"

#include <memory>

namespace engine {

class Texture2D;

// What a drawing backend keeps for a render texture it draws into.
class RenderTextureSurface {
 public:
  virtual ~RenderTextureSurface() = default;
  // The drawn pixels as a new RGBA32 texture (rows bottom first); null when the
  // backend is gone.
  virtual std::shared_ptr<Texture2D> ReadPixels() = 0;
};

enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth, R8 };

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int depth() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  int antiAliasing() const { return antiAliasing_; }
  void SetAntiAliasing(int samples) { antiAliasing_ = samples; }
  // Width and height may change only while the surface is not created.
  void SetSize(int width, int height);

  bool IsCreated() const { return created_; }
  // Makes the surface (at once in this model); false once destroyed.
  bool Create();
  void Release() {
    created_ = false;
    surface_.reset();
  }

  // What a camera drew into it last, as a new RGBA32 texture of its size; transparent
  // black when nothing has drawn it (no backend, or released since). Throws
  // InvalidOperationException once destroyed.
  std::shared_ptr<Texture2D> ReadPixels() const;

  /* BACKEND */
  RenderTextureSurface* surface() const { return surface_.get(); }
  void SetSurface(std::shared_ptr<RenderTextureSurface> surface) { surface_ = std::move(surface); }

 protected:
  void ReleaseStorage() override {
    created_ = false;
    surface_.reset();
  }

 private:
  int depthBits_;
  RenderTextureFormat format_;
  int antiAliasing_ = 1;
  bool created_ = false;
  std::shared_ptr<RenderTextureSurface> surface_;
};

}  // namespace engine
