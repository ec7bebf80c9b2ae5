/*
 * Keeps a GL texture per engine texture, keyed by instance id, and brings it up to date lazily
 * when NameFor is asked for it. NameFor compares what the entry recorded at its last upload with
 * the texture as it is now; a difference in pixels or shape leads to an upload, a difference in
 * filter or wrap just to new parameters. SetSizeLimit works through the same comparison by
 * spoiling the recorded counts. ReleaseGone and the destructor delete GL names explicitly, since
 * an Entry does not free its own.
 */
#include "engine/Render/GL/GlTextureCache.h"

#include "engine/Core/Debug.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {

namespace {
// Uploads go through a unit no draw uses, so that the caller's bindings stay.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 15;
}  // namespace

struct GlTextureCache::Entry {
  // Weak, so that the cache does not keep a texture alive; ReleaseGone finds out through it that
  // the last owner let go.
  std::weak_ptr<Texture2D> texture;
  GLuint name = 0;
  // -1 marks a copy as out of date, which is also how SetSizeLimit asks for a new upload.
  int applyCount = -1;
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  bool mips = false;
  bool paramsSet = false;
};

GlTextureCache::GlTextureCache(GlContext& context) : context_(context) {}

GlTextureCache::~GlTextureCache() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e->name);
}

unsigned GlTextureCache::NameFor(const std::shared_ptr<Texture2D>& tex) {
  if (!tex || !tex->IsAlive()) return 0;
  std::unique_ptr<Entry>& slot = entries_[tex->GetInstanceID()];
  if (!slot) slot = std::make_unique<Entry>();
  Entry& e = *slot;
  const bool mips = tex->mipmapCount() > 1;
  // The GL name is kept across uploads, so a changed texture gets new storage under the same name.
  const bool stale = !e.name || e.applyCount != tex->applyCount() || e.width != tex->width() ||
                     e.height != tex->height() || e.format != tex->format() || e.mips != mips;
  // Tells the parameter step below whether the upload already bound the texture, and the end
  // whether the active unit was moved.
  bool bound = false;
  if (stale) {
    e.texture = tex;
    if (!e.name) glGenTextures(1, &e.name);
    e.applyCount = tex->applyCount();
    e.width = tex->width();
    e.height = tex->height();
    e.format = tex->format();
    e.mips = mips;
    // The min filter depends on whether there are mipmaps, so an upload has the parameters set
    // again even if filter and wrap stayed the same.
    e.paramsSet = false;
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, e.name);
    bound = true;
    // Rows are tightly packed. An RGB24 row 3 pixels wide has 9 bytes, while GL's default
    // alignment of 4 would step 12 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int device = context_.maxTextureSize();
    // The smaller of the two limits, where a value of 0 or less counts as no limit: 2048 set on a
    // device with 16384 gives 2048, and 0 set gives 16384.
    const int max = sizeLimit_ > 0 && (device <= 0 || sizeLimit_ < device) ? sizeLimit_ : device;
    std::shared_ptr<const Texture2D> source = tex;
    if (max > 0 && (tex->width() > max || tex->height() > max)) {
      // The longer side sets the scale for both, which keeps the proportions: 4096x1024 under a
      // limit of 2048 has scale 0.5 and becomes 2048x512. A very thin texture such as 4096x1 would
      // round down to height 0, hence the minimum of 1.
      const double scale = static_cast<double>(max) / std::max(tex->width(), tex->height());
      const int w = std::max(1, static_cast<int>(tex->width() * scale));
      const int h = std::max(1, static_cast<int>(tex->height() * scale));
      if (loggedOversize_.insert(tex->GetInstanceID()).second) {
        Debug::LogWarning("texture '{}' is {}x{}, more than the limit of {}: drawn scaled to {}x{}", tex->name(),
                          tex->width(), tex->height(), max, w, h);
      }
      source = tex->Resized(w, h);
    }
    GLint internal = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    // Goes by the format of the source, the pixels really uploaded, which may be the resized copy.
    switch (source->format()) {
      case TextureFormat::RGBA32:
        break;
      case TextureFormat::RGB24:
        internal = GL_RGB8;
        format = GL_RGB;
        break;
      case TextureFormat::R8:
        internal = GL_R8;
        format = GL_RED;
        break;
      case TextureFormat::Alpha8:
        internal = GL_R8;
        format = GL_RED;
        // The single channel is stored as red; the swizzle makes shaders read it as white with
        // that value as alpha.
        swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE;
        swizzle[3] = GL_RED;
        break;
    }
    // Short pixel data (never a well-formed texture) gets storage without contents
    // rather than a read past its end.
    const auto& data = source->GetRawTextureData();
    const size_t want = static_cast<size_t>(source->width()) * static_cast<size_t>(source->height()) *
                        static_cast<size_t>(BytesPerPixel(source->format()));
    glTexImage2D(GL_TEXTURE_2D, 0, internal, source->width(), source->height(), 0, format, GL_UNSIGNED_BYTE,
                 data.size() >= want ? data.data() : nullptr);
    // The swizzle stays with the texture object, so it is set on every upload; otherwise a texture
    // that changed from Alpha8 to RGBA32 would still read as white.
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // The smaller levels are made by GL from level 0, so they match it even when it was scaled
    // down.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    ++uploads_;
  }
  if (!e.paramsSet || e.filter != tex->filterMode() || e.wrap != tex->wrapMode()) {
    e.filter = tex->filterMode();
    e.wrap = tex->wrapMode();
    e.paramsSet = true;
    if (!bound) {
      glActiveTexture(kScratchUnit);
      glBindTexture(GL_TEXTURE_2D, e.name);
      bound = true;
    }
    // A mipmap min filter on a texture without mipmaps makes it incomplete in GL, so each mode has
    // a plain variant. Magnification has no mipmap variants.
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (e.filter) {
      case FilterMode::Point:
        minFilter = e.mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        magFilter = GL_NEAREST;
        break;
      case FilterMode::Bilinear:
        minFilter = e.mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        break;
      case FilterMode::Trilinear:
        minFilter = e.mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        break;
    }
    const GLint wrap = e.wrap == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                       : e.wrap == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                           : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  if (bound) glActiveTexture(GL_TEXTURE0);
  return e.name;
}

void GlTextureCache::SetSizeLimit(int pixels) {
  sizeLimit_ = std::max(0, pixels);
  for (auto& [id, e] : entries_) e->applyCount = -1;
}

void GlTextureCache::ReleaseGone() {
  // Covers both ways to go: the weak pointer has expired, or somebody still holds the texture but
  // it was destroyed.
  std::erase_if(entries_, [](auto& kv) {
    auto t = kv.second->texture.lock();
    if (t && t->IsAlive()) return false;
    glDeleteTextures(1, &kv.second->name);
    return true;
  });
}

}  // namespace engine::gl
