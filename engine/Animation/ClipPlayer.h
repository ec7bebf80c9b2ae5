#pragma once
// ClipPlayer: plays clips by name without a state machine (the legacy way): add
// clips under names, play one, ask what is playing. Each clip has a state (blend
// mode, wrap mode, enabled, layer, weight, time) so that several clips can run at
// once; clips with curves pose the objects below the player while they run. Clip
// events go to the object's AnimationEventReceiver components, as with Animator.
//
//   auto* player = obj->AddComponent<engine::ClipPlayer>();
//   player->AddClip(openClip, "Open");
//   player->AddClip(idleClip, "Idle");
//   auto* idle = player->GetState("Idle");          // null when no clip has that name
//   idle->wrapMode = engine::ClipWrapMode::Loop;
//   idle->layer = 10;
//   idle->enabled = true;                           // runs beside whatever Play starts
//   player->Play("Open");                           // false when no clip has that name
//
// Play(name) starts that clip from 0 and stops the other clips of its layer. Time
// advances in the frame loop's Update; a clip that does not loop stops at its end.
// Curves are applied in layer order (higher layers last): a Blend state moves the
// pose towards its value by its weight, an Additive state adds its change since
// its first key. Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimationBlendMode { Blend, Additive };
// Default follows the clip's own looping flag.
enum class ClipWrapMode { Default, Once, Loop };

struct ClipState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  AnimationBlendMode blendMode = AnimationBlendMode::Blend;
  ClipWrapMode wrapMode = ClipWrapMode::Default;
  bool enabled = false;
  int layer = 0;
  float weight = 1.f;
  float speed = 1.f;
  double time = 0;  // seconds since the clip started, counting loops

  bool loops() const;
  // The time within the clip's length at which it is sampled.
  float sampleTime() const;
};

class ClipPlayer : public Behaviour {
 public:
  HV_CLONEABLE(ClipPlayer)
  // Adds (or replaces) the clip under name, with a fresh, disabled state.
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name);
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
  int clipCount() const { return static_cast<int>(states_.size()); }
  // The state of a clip, to read or change; null for an unknown name. Valid until
  // that clip is removed or replaced.
  ClipState* GetState(const std::string& name);
  // All states in the order the clips were added.
  std::vector<ClipState*> states();
  // The clip played by Play() without a name and on enable when playAutomatically.
  const std::shared_ptr<AnimationClip>& clip() const { return defaultClip_; }
  void SetClip(std::shared_ptr<AnimationClip> c) { defaultClip_ = std::move(c); }
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool on) { playAutomatically_ = on; }

  bool Play();
  bool Play(const std::string& name);
  // This model has no cross-fade: the named clip takes over at once.
  bool CrossFade(const std::string& name, float /*fadeSeconds*/ = 0.3f) { return Play(name); }
  // Stops every clip.
  void Stop();
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Seconds into the clip that Play started last.
  double time() const;
  void Advance(float seconds);

 protected:
  void OnEnable() override {
    if (playAutomatically_ && defaultClip_) Play();
  }
  void OnUpdate() override;

 private:
  bool Start(const std::string& name, std::shared_ptr<AnimationClip> clip);
  ClipState* Find(const std::string& name);
  const ClipState* Find(const std::string& name) const;
  void ApplyCurves();
  Transform* Target(const std::string& path);

  // Resolved curve targets; a copy (on another object) starts empty.
  struct TargetCache {
    TargetCache() = default;
    TargetCache(const TargetCache&) {}
    TargetCache& operator=(const TargetCache&) {
      map.clear();
      return *this;
    }
    std::map<std::string, Ref<Transform>> map;
  };
  std::list<ClipState> states_;  // a list: GetState's pointers stay valid
  std::shared_ptr<AnimationClip> defaultClip_;
  bool playAutomatically_ = true;
  std::string lastPlayed_;
  bool fresh_ = false;
  uint64_t generation_ = 0;
  TargetCache targets_;
};

}  // namespace engine
