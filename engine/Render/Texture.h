#pragma once
// Texture: what every texture shares (size, name, sampling settings, destroy and
// is-alive), and the live-texture count that leak tests read.
//
//   auto tex = engine::Texture2D::Create(64, 64);
//   int before = engine::Texture::LiveCount();
//   tex->Destroy();                       // pixels freed now; IsAlive() is false
//   EXPECT_EQ(engine::Texture::LiveCount(), before - 1);
//
// Textures are shared assets held by std::shared_ptr; Destroy() releases the pixel
// memory at once and makes the texture read as gone while pointers to it remain.
// Main thread only (the live count itself is atomic).

#include "engine/Scene/Ref.h"

#include <atomic>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture : public EngineObject {
 public:
  Texture();
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; }

  // Frees the texture's memory now; afterwards IsAlive() is false. Idempotent.
  void Destroy();
  // Textures made and neither destroyed nor freed, across all kinds.
  static int LiveCount() { return live_.load(); }

 protected:
  virtual void ReleaseStorage() {}
  int width_ = 0;
  int height_ = 0;

 private:
  void Unlive();
  std::string name_;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  bool counted_ = true;
  static inline std::atomic<int> live_{0};
};

}  // namespace engine
