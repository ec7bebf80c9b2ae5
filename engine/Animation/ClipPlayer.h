#pragma once
// ClipPlayer: plays clips by name without a state machine (the legacy way): add
// clips under names, play or cross-fade one, ask what is playing. Clip events go to
// the object's AnimationEventReceiver components, as with Animator.
//
//   auto* player = obj->AddComponent<engine::ClipPlayer>();
//   player->AddClip(openClip, "Open");
//   player->Play("Open");                       // false when no clip has that name
//   if (!player->IsPlaying("Open")) ...
//
// Time advances in the frame loop's Update; a non-looping clip stops at its end.
// Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Scene/Component.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class ClipPlayer : public Behaviour {
 public:
  HV_CLONEABLE(ClipPlayer)
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name);
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }
  // The clip played by Play() without a name and on enable when playAutomatically.
  const std::shared_ptr<AnimationClip>& clip() const { return defaultClip_; }
  void SetClip(std::shared_ptr<AnimationClip> c) { defaultClip_ = std::move(c); }
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool on) { playAutomatically_ = on; }

  bool Play();
  bool Play(const std::string& name);
  // This model has no blending: the named clip takes over at once.
  bool CrossFade(const std::string& name, float /*fadeSeconds*/ = 0.3f) { return Play(name); }
  void Stop() { playing_.clear(); }
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(const std::string& name) const { return !playing_.empty() && playing_ == name; }
  // Seconds into the playing clip.
  double time() const { return time_; }
  void Advance(float seconds);

 protected:
  void OnEnable() override {
    if (playAutomatically_ && defaultClip_) Play();
  }
  void OnUpdate() override;

 private:
  bool Start(const std::string& name, std::shared_ptr<AnimationClip> clip);
  std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
  std::shared_ptr<AnimationClip> defaultClip_;
  bool playAutomatically_ = true;
  std::string playing_;
  std::shared_ptr<AnimationClip> current_;
  double time_ = 0;
  bool fresh_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine
