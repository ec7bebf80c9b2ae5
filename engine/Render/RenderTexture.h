#pragma once
// RenderTexture: a texture a camera draws into, as data until a drawing backend
// exists (size, depth buffer, format, created state).
//
//   auto target = std::make_shared<engine::RenderTexture>(512, 512, 24);
//   camera->SetTargetTexture(target);     // the camera now draws off screen
//   target->Release();                    // frees the surface; Create() makes it again
//
// Shared by std::shared_ptr like every texture; Destroy() makes it read as gone.
// Main thread only.

#include "engine/Render/Texture.h"

#include <memory>

namespace engine {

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
  void Release() { created_ = false; }

 protected:
  void ReleaseStorage() override { created_ = false; }

 private:
  int depthBits_;
  RenderTextureFormat format_;
  int antiAliasing_ = 1;
  bool created_ = false;
};

}  // namespace engine
