#pragma once
// GlTextureCache: the one GL copy of each engine texture on a context. The renderer
// owns it and hands it to the UI pass, so that a texture drawn by the world and by the
// UI is uploaded once and changed once.
//
//   GlTextureCache& textures = *renderer.textureCache();
//   glBindTexture(GL_TEXTURE_2D, textures.NameFor(texture));   // uploads when new or changed
//   textures.ReleaseGone();                                     // once a frame: copies of gone textures go
//
// A texture is uploaded again when its pixels were applied since (Texture2D's Apply
// count) or its size, format or mip count changed. The texture object's own sampling
// (filter, wrap, mipmaps) follows the engine texture; a pass that samples otherwise
// (the UI draws every texture bilinear and clamped) binds a sampler object of its own.
// The copy of a texture is freed by the first ReleaseGone after the texture was
// destroyed or let go. Main thread only, with the context current; the context must
// outlive the cache.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace engine::gl {

class GlContext;

class GlTextureCache {
 public:
  explicit GlTextureCache(GlContext& context);
  ~GlTextureCache();  // frees every copy
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL name of the texture's copy, uploaded first where it is new or stale; 0 for
  // null or a destroyed texture. An upload binds through unit 15, which no pass draws
  // with, and leaves unit 0 active.
  unsigned NameFor(const std::shared_ptr<Texture2D>& texture);

  // Textures wider or taller than this (or than the device allows, whichever is less)
  // are uploaded scaled down to fit, logged once each; 0 leaves the device's limit.
  // Every copy is uploaded again at its next use.
  void SetSizeLimit(int pixels);

  // Frees the copies of textures that were destroyed or are no longer held.
  void ReleaseGone();

  // Uploads since the cache was made, and the copies it holds now.
  int64_t uploads() const { return uploads_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry;
  GlContext& context_;
  std::unordered_map<int64_t, std::unique_ptr<Entry>> entries_;  // by the texture's instance id
  int sizeLimit_ = 0;
  int64_t uploads_ = 0;
  std::set<int64_t> loggedOversize_;
};

}  // namespace engine::gl
