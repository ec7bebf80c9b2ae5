#pragma once
// Sprite and SpriteAtlas: named regions of a texture, and packed sheets of them
// looked up by name. SpriteAtlasRegistry answers "which atlas has this tag": an
// atlas not loaded yet is requested from whoever listens (the app's atlas service),
// which answers later through a callback (late binding).
//
//   auto& atlases = engine::SpriteAtlasRegistry::Current();
//   atlases.atlasRequested.AddListener([](const std::string& tag, engine::SpriteAtlasRegistry::Answer answer) {
//     LoadAtlasAsync(tag, std::move(answer));           // calls answer(atlas) when loaded
//   });
//   image->SetSprite("Icons", "coin");                   // shown once "Icons" arrives
//
// Sprites and atlases are shared, immutable once built, and held by shared_ptr.
// A sprite name missing from its atlas is reported once per atlas and name, and
// shows as no sprite. The registry belongs to the current frame loop; answers must
// come on the main thread. Main thread only.

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector4.h"
#include "engine/Reactive/Callbacks.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FrameLoop;
class Texture2D;

class Sprite {
 public:
  Sprite(std::string name, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
         Vector4 border = {}, std::shared_ptr<Texture2D> texture = nullptr)
      : name_(std::move(name)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit), border_(border),
        texture_(std::move(texture)) {}

  const std::string& name() const { return name_; }
  // Pixels of the texture.
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Nine-slice borders in pixels: left, bottom, right, top.
  Vector4 border() const { return border_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 private:
  std::string name_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
  std::shared_ptr<Texture2D> texture_;
};

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string tag, std::vector<std::shared_ptr<Sprite>> sprites = {});

  const std::string& tag() const { return tag_; }
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // Null when the atlas has no sprite of that name.
  std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
  std::vector<std::shared_ptr<Sprite>> GetSprites() const;
  bool CanBindTo(const Sprite* sprite) const;

 private:
  std::string tag_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

class SpriteAtlasRegistry {
 public:
  using Answer = std::function<void(std::shared_ptr<SpriteAtlas>)>;

  explicit SpriteAtlasRegistry(FrameLoop&) {}
  static SpriteAtlasRegistry& Current();

  // An atlas is needed and not known: listeners load it and call the answer.
  Callbacks<const std::string&, Answer> atlasRequested;
  // An atlas became known (registered or answered).
  Callbacks<const std::shared_ptr<SpriteAtlas>&> atlasRegistered;

  void Register(std::shared_ptr<SpriteAtlas> atlas);
  // Forgets an atlas (its users keep their sprites); the next need requests it again.
  void Unregister(const std::string& tag);
  std::shared_ptr<SpriteAtlas> Find(const std::string& tag) const;
  // Calls back at once when the atlas is known; else queues the callback and, for
  // the first waiting callback of the tag, raises atlasRequested.
  void Request(const std::string& tag, Answer callback);
  bool IsPending(const std::string& tag) const { return pending_.count(tag) > 0; }
  // The sprite, or null (reported once per atlas and name) when the atlas lacks it.
  std::shared_ptr<Sprite> GetSprite(const SpriteAtlas& atlas, const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
  std::map<std::string, std::vector<Answer>, std::less<>> pending_;
  std::set<std::pair<std::string, std::string>> reported_;
};

}  // namespace engine
