#pragma once
// Animator: plays an AnimatorController on its object: the current state (and the
// one being faded to), parameters, transitions, clip events and state-end
// callbacks, and the humanoid bone map. Time advances in the frame loop's Update.
//
//   auto* anim = obj->AddComponent<engine::Animator>();
//   anim->SetController(toggleController);         // enters the default state
//   anim->Play("ToggleOn");                        // or CrossFade("ToggleOn", 0.25f)
//   anim->SetBool("On", true);                     // transitions test it each update
//   anim->AddStateEndedListener([](const std::string& state) { ... });
//
// Each update: advance the current (and next) state, deliver the clip events
// passed, in time order, to every AnimationEventReceiver component on the object,
// then state ends, then test transitions. A non-looping state ends once when its
// normalised time reaches 1; looping states never end. Activating the object again
// restarts the default state. Unknown states and parameters log a warning and are
// ignored. Main thread only.

#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/Scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Transform;

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // unwrapped: 2.5 is half way through the third loop
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  Animator(const Animator& other);
  HV_CLONEABLE(Animator)

  /* CONTROLLER */
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  // Resets the parameters to their defaults and enters the default state.
  void SetController(std::shared_ptr<AnimatorController> controller);
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  /* PLAYING */
  // Jumps to the state at a normalised time; without one, a state already playing
  // continues and another starts from 0.
  void Play(const std::string& state, std::optional<float> normalizedTime = std::nullopt);
  // Fades to the state over a duration given as a fraction of the current state's length.
  void CrossFade(const std::string& state, float normalizedDuration, float normalizedTimeOffset = 0);
  void CrossFadeInFixedTime(const std::string& state, float seconds, float normalizedTimeOffset = 0);
  bool HasState(const std::string& state) const { return controller_ && controller_->FindState(state); }
  AnimatorStateInfo GetCurrentStateInfo() const;
  // The state being faded to; empty name when not in a transition.
  AnimatorStateInfo GetNextStateInfo() const;
  bool IsInTransition() const { return next_.has_value(); }
  // Advances by seconds (before speed) as a frame's update does.
  void Advance(float seconds);

  /* PARAMETERS */
  bool HasParameter(const std::string& name) const { return FindParameter(name) != nullptr; }
  bool HasParameter(const std::string& name, AnimatorParameterType type) const;
  void SetFloat(const std::string& name, float v);
  void SetInteger(const std::string& name, int v);
  void SetBool(const std::string& name, bool v);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;

  /* CALLBACKS */
  using StateEnded = std::function<void(const std::string& state)>;
  int AddStateEndedListener(StateEnded fn);
  void RemoveStateEndedListener(int id);

  /* HUMANOID */
  void SetBoneMap(std::shared_ptr<HumanoidBoneMap> map) { boneMap_ = std::move(map); }
  const std::shared_ptr<HumanoidBoneMap>& boneMap() const { return boneMap_; }
  bool isHuman() const { return boneMap_ != nullptr; }
  // The transform named for the bone under this object (depth first); null when the
  // map lacks the bone or the model has no such transform.
  Transform* GetBoneTransform(HumanoidBone bone) const;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  struct Cursor {
    const AnimatorState* state = nullptr;
    std::shared_ptr<AnimationClip> clip;
    double time = 0;  // seconds into the state, unwrapped
    bool fresh = true;  // the first step also fires events at its start time
    bool ended = false;
  };
  struct Value {
    AnimatorParameterType type;
    float value;
  };
  Cursor Enter(const AnimatorState& state, float normalizedTime) const;
  static float Length(const Cursor& c) { return c.clip ? c.clip->length() : 0.f; }
  static float Normalized(const Cursor& c);
  AnimatorStateInfo Info(const std::optional<Cursor>& c) const;
  // Steps a cursor; false when the animator was changed or disabled by a callback.
  bool Step(Cursor& c, double dt);
  bool Deliver(const AnimationEvent& e);
  void EvaluateTransitions();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void StartFade(const AnimatorState& to, float seconds, float offset);
  Value* FindParameter(const std::string& name);
  const Value* FindParameter(const std::string& name) const;
  Value* ParameterFor(const std::string& name, AnimatorParameterType type);

  std::shared_ptr<AnimatorController> controller_;
  std::shared_ptr<HumanoidBoneMap> boneMap_;
  float speed_ = 1.f;
  std::map<std::string, Value> parameters_;
  std::optional<Cursor> current_;
  std::optional<Cursor> next_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  uint64_t generation_ = 0;  // bumped by every jump, so a step can tell it was overtaken
  std::vector<std::pair<int, StateEnded>> endListeners_;
  int nextListener_ = 1;
};

}  // namespace engine
