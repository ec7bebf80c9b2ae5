/*
 * Looks up sprites by name and atlases by tag, and bridges the wait for atlases that are not there
 * yet. Request queues a callback and raises atlasRequested for the first one waiting on a tag; the
 * answer goes to Register, which stores the atlas, announces it and then runs the queued
 * callbacks.
 */
#include "engine/UI/Sprite.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string tag, std::vector<std::shared_ptr<Sprite>> sprites) : tag_(std::move(tag)) {
  for (auto& s : sprites) {
    // Null entries are skipped, and of two sprites with one name the later wins.
    if (s) sprites_[s->name()] = std::move(s);
  }
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
  std::vector<std::shared_ptr<Sprite>> out;
  for (auto& [name, s] : sprites_) out.push_back(s);
  return out;
}

bool SpriteAtlas::CanBindTo(const Sprite* sprite) const {
  if (!sprite) return false;
  auto it = sprites_.find(sprite->name());
  // Compares the pointer too, so a same-named sprite from elsewhere does not count.
  return it != sprites_.end() && it->second.get() == sprite;
}

SpriteAtlasRegistry& SpriteAtlasRegistry::Current() { return FrameLoop::Current().Service<SpriteAtlasRegistry>(); }

void SpriteAtlasRegistry::Register(std::shared_ptr<SpriteAtlas> atlas) {
  if (!atlas) return;
  const std::string tag = atlas->tag();
  atlases_[tag] = atlas;
  atlasRegistered.Invoke(atlas);
  auto it = pending_.find(tag);
  if (it == pending_.end()) return;
  // The queue is taken out before its callbacks run, so a callback may call Request without
  // disturbing this loop.
  auto waiting = std::move(it->second);
  pending_.erase(it);
  for (auto& cb : waiting) cb(atlas);
}

void SpriteAtlasRegistry::Unregister(const std::string& tag) {
  if (auto it = atlases_.find(tag); it != atlases_.end()) atlases_.erase(it);
}

std::shared_ptr<SpriteAtlas> SpriteAtlasRegistry::Find(const std::string& tag) const {
  auto it = atlases_.find(tag);
  return it == atlases_.end() ? nullptr : it->second;
}

void SpriteAtlasRegistry::Request(const std::string& tag, Answer callback) {
  if (auto atlas = Find(tag)) {
    callback(atlas);
    return;
  }
  auto& waiting = pending_[tag];
  // The callback is queued before the event is raised, so a listener that answers at once still
  // finds it.
  waiting.push_back(std::move(callback));
  if (waiting.size() > 1) return;
  atlasRequested.Invoke(tag, [this, tag](std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) {
      Debug::LogWarning("sprite atlas \"{}\" was requested and answered with none", tag);
      // Drops the waiting callbacks uncalled; the next Request for the tag raises the event again.
      pending_.erase(tag);
      return;
    }
    Register(std::move(atlas));
  });
}

std::shared_ptr<Sprite> SpriteAtlasRegistry::GetSprite(const SpriteAtlas& atlas, const std::string& name) {
  auto sprite = atlas.GetSprite(name);
  if (!sprite && reported_.insert({atlas.tag(), name}).second) {
    Debug::LogWarning("sprite \"{}\" is not in atlas \"{}\"; shown empty", name, atlas.tag());
  }
  return sprite;
}

}  // namespace engine
