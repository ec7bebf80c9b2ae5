#include "engine/Animation/ClipPlayer.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneObject.h"

#include <vector>

namespace engine {

void ClipPlayer::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip) return;
  if (!defaultClip_) defaultClip_ = clip;
  clips_[name] = std::move(clip);
}

void ClipPlayer::RemoveClip(const std::string& name) {
  if (playing_ == name) Stop();
  clips_.erase(name);
}

std::shared_ptr<AnimationClip> ClipPlayer::GetClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

bool ClipPlayer::Play() {
  if (!defaultClip_) return false;
  for (auto& [name, c] : clips_) {
    if (c == defaultClip_) return Start(name, c);
  }
  return Start(defaultClip_->name(), defaultClip_);
}

bool ClipPlayer::Play(const std::string& name) {
  auto c = GetClip(name);
  return c ? Start(name, std::move(c)) : false;
}

bool ClipPlayer::Start(const std::string& name, std::shared_ptr<AnimationClip> clip) {
  playing_ = name;
  current_ = std::move(clip);
  time_ = 0;
  fresh_ = true;
  ++generation_;
  return true;
}

void ClipPlayer::OnUpdate() { Advance(static_cast<float>(Time::deltaTime())); }

void ClipPlayer::Advance(float seconds) {
  if (playing_.empty() || !current_) return;
  Ref<ClipPlayer> self(this);
  const uint64_t gen = generation_;
  const double from = time_;
  const bool includeStart = fresh_;
  fresh_ = false;
  time_ += seconds;
  std::vector<AnimationEvent> passed;
  current_->ForEachEventIn(from, time_, includeStart, [&](const AnimationEvent& e) {
    passed.push_back(e);
    return true;
  });
  for (auto& e : passed) {
    std::vector<Ref<Component>> receivers;
    for (auto& c : object().components()) {
      if (!c->IsDestroying() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    }
    for (auto& r : receivers) {
      if (auto* c = r.Get()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
    }
    if (!self || gen != generation_) return;
  }
  if (!current_->isLooping() && time_ >= current_->length()) Stop();
}

}  // namespace engine
