#pragma once
// Animator: plays an AnimatorController on its object: per layer the current state
// (and the one being faded to), parameters, transitions, clip events, state hooks and
// state-end callbacks; poses the objects below it from the clips' curves; and holds
// the humanoid bone map by which humanoid clips find their bones.
//
//   auto* anim = obj->AddComponent<engine::Animator>();
//   anim->SetController(toggleController);         // enters the default state
//   anim->Play("ToggleOn");                        // or CrossFade("ToggleOn", 0.25f)
//   anim->SetBool("On", true);                     // transitions test it each update
//   anim->AddStateEndedListener([](const std::string& state) { ... });
//
// When it runs: every enabled animator is evaluated once per frame after Update and
// after the AfterUpdate waits, before LateUpdate, with the frame's scaled delta, in
// the order the animators were enabled. So a parameter set in OnUpdate is seen by
// transitions in the same frame, and OnLateUpdate (a camera following a bone) sees
// the frame's pose. Update(seconds) evaluates at once (Update(0): a new controller
// or a Play takes effect, hooks run and the pose is written, without time passing).
//
// Each evaluation, layer by layer from the base: state enter hooks for states that
// began since the last one, advance the current (and next) state, deliver the clip
// events passed, in time order, to every AnimationEventReceiver component on the
// object (a blend tree's events come from its heaviest clip), state ends, fade
// progress (exit hooks of the state faded out), transitions (any-state ones first,
// then those of the current state, in the order added; none while fading), update
// hooks; then the pose; then the IK receivers of layers with ikPass. A non-looping
// state ends once when its normalised time reaches 1; looping states never end.
// Triggers stay set until a transition that tests them fires (or ResetTrigger).
//
// Pose: curves are bound to transforms on first use and their values then captured
// as the bind pose. Each evaluation writes every bound property: layer 0 blends its
// motions (missing curves count as the bind pose), an Override layer moves the pose
// towards its motions by its weight, an Additive layer adds its change since each
// clip's first key, scaled by its weight. Rebind() puts the bound transforms back to
// the bind pose and forgets the bindings (and the bone look-ups), for a model whose
// bones were replaced. A layer's mask limits the transforms it moves. Blend-shape
// weights are not animated here.
//
// Activating the object again restarts the default states. Unknown states and
// parameters log a warning and are ignored. Callbacks, hooks and receivers may change
// or destroy the animator; the rest of that evaluation then stops. Main thread only.

#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;

// Components on an animated object that adjust the pose after it is written (the
// IK pass), once per layer whose ikPass is set.
class AnimatorIKReceiver {
 public:
  virtual ~AnimatorIKReceiver() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  Animator(const Animator& other);
  HV_CLONEABLE(Animator)
  ~Animator() override;

  static int32_t StringToHash(std::string_view text) { return AnimatorStringToHash(text); }

  /* CONTROLLER */
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  // Resets the parameters to their defaults and enters the default states; the pose
  // changes at the next evaluation (call Update(0) to have it now).
  void SetController(std::shared_ptr<AnimatorController> controller);
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  int layerCount() const { return static_cast<int>(layers_.size()); }
  float GetLayerWeight(int layer) const;
  // The base layer always plays at weight 1.
  void SetLayerWeight(int layer, float weight);
  int GetLayerIndex(const std::string& name) const;

  /* PLAYING: layer -1 means the first layer that has the state */
  // Jumps to the state at a normalised time; without one, a state already playing
  // continues and another starts from 0.
  void Play(const std::string& state, std::optional<float> normalizedTime = std::nullopt) {
    PlayIn(state, -1, normalizedTime);
  }
  void Play(const std::string& state, int layer, float normalizedTime) { PlayIn(state, layer, normalizedTime); }
  // Fades to the state over a duration given as a fraction of the current state's length.
  void CrossFade(const std::string& state, float normalizedDuration, float normalizedTimeOffset = 0,
                 int layer = -1);
  void CrossFadeInFixedTime(const std::string& state, float seconds, float normalizedTimeOffset = 0,
                            int layer = -1);
  bool HasState(const std::string& state) const { return FindLayerOf(state, -1) >= 0; }
  bool HasState(int layer, int32_t stateHash) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being faded to; empty name when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetCurrentStateInfo() const { return GetCurrentAnimatorStateInfo(0); }
  AnimatorStateInfo GetNextStateInfo() const { return GetNextAnimatorStateInfo(0); }
  bool IsInTransition(int layer = 0) const;
  // Evaluates now, advancing by seconds (before speed) as a frame does.
  void Update(float seconds);
  void Advance(float seconds) { Update(seconds); }
  // Puts every bound transform back to its bind pose and drops the bindings: the next
  // evaluation finds the transforms and bones again and captures their pose then.
  void Rebind();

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
  // The same by StringToHash(name).
  void SetFloat(int32_t id, float v) { SetFloat(NameOf(id), v); }
  void SetInteger(int32_t id, int v) { SetInteger(NameOf(id), v); }
  void SetBool(int32_t id, bool v) { SetBool(NameOf(id), v); }
  void SetTrigger(int32_t id) { SetTrigger(NameOf(id)); }
  void ResetTrigger(int32_t id) { ResetTrigger(NameOf(id)); }
  float GetFloat(int32_t id) const { return GetFloat(NameOf(id)); }
  bool GetBool(int32_t id) const { return GetBool(NameOf(id)); }

  /* CALLBACKS */
  using StateEnded = std::function<void(const std::string& state)>;
  int AddStateEndedListener(StateEnded fn);
  void RemoveStateEndedListener(int id);

  /* HUMANOID */
  void SetBoneMap(std::shared_ptr<HumanoidBoneMap> map);
  const std::shared_ptr<HumanoidBoneMap>& boneMap() const { return boneMap_; }
  bool isHuman() const { return boneMap_ != nullptr; }
  // The transform named for the bone under this object (depth first); null when the
  // map lacks the bone or the model has no such transform.
  Transform* GetBoneTransform(HumanoidBone bone) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Cursor {
    const AnimatorState* state = nullptr;
    std::shared_ptr<AnimationClip> clip;  // single-clip states, after overrides
    std::vector<std::shared_ptr<AnimationClip>> treeClips;  // blend trees, after overrides
    std::vector<float> treeWeights;
    double time = 0;    // normalised, unwrapped
    bool fresh = true;  // the first step also fires events at its start time
    bool ended = false;
    bool entered = false;  // enter hooks ran
  };
  struct LayerRun {
    std::optional<Cursor> current;
    std::optional<Cursor> next;
    float fadeDuration = 0;
    float fadeElapsed = 0;
    float weight = 1;
    std::vector<Cursor> exited;  // left since the last evaluation; exit hooks pending
  };
  struct Value {
    AnimatorParameterType type;
    float value;
  };
  // One animated property of one transform.
  struct Slot {
    Ref<Transform> target;
    AnimatedProperty property = AnimatedProperty::Translation;
    std::array<float, 4> bind{};
    std::array<float, 4> pose{};
  };
  struct ClipBinding {
    std::shared_ptr<AnimationClip> clip;  // held so the key's address is never reused
    std::vector<int> slots;               // per curve; -1 unbound
  };

  Cursor Enter(const AnimatorState& state, float normalizedTime) const;
  void RefreshWeights(Cursor& c) const;
  float Length(const Cursor& c) const;
  static float Normalized(const Cursor& c, float length);
  AnimatorStateInfo Info(const Cursor& c) const;
  float StateSpeed(const Cursor& c) const;
  const AnimationClip* EventClip(const Cursor& c) const;
  // Steps a cursor; false when the animator was changed or disabled by a callback.
  bool Step(Cursor& c, double dt, bool& overtaken);
  bool RunHooks(int layer, bool& overtaken);
  void Deliver(const AnimationEvent& e);
  void EvaluateTransitions(int layer, double prevTime);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, const Cursor& c, double prevTime) const;
  void PlayIn(const std::string& state, int layer, std::optional<float> normalizedTime);
  void StartFade(int layer, const AnimatorState& to, float seconds, float offset);
  void Leave(LayerRun& run, std::optional<Cursor>& c);
  int FindLayerOf(const std::string& state, int layer) const;
  Value* FindParameter(const std::string& name);
  const Value* FindParameter(const std::string& name) const;
  Value* ParameterFor(const std::string& name, AnimatorParameterType type);
  const std::string& NameOf(int32_t id) const;
  void ResetRuns();

  /* POSE */
  void ApplyPose();
  const ClipBinding& BindingFor(const std::shared_ptr<AnimationClip>& clip);
  int SlotFor(Transform* t, AnimatedProperty property);
  Transform* CachedBone(int bone);
  void Accumulate(const AnimationClip& clip, float clipTime, float w, bool additive, int layer);
  bool InMask(int layer, int slot);

  std::shared_ptr<AnimatorController> controller_;
  std::shared_ptr<HumanoidBoneMap> boneMap_;
  float speed_ = 1.f;
  std::map<std::string, Value> parameters_;
  std::unordered_map<int32_t, std::string> parameterNames_;
  std::vector<LayerRun> layers_;
  uint64_t generation_ = 0;  // bumped by every jump, so a step can tell it was overtaken
  std::vector<std::pair<int, StateEnded>> endListeners_;
  int nextListener_ = 1;
  bool registered_ = false;

  // Pose bindings; a copy (on another object) starts without any.
  struct Bindings {
    Bindings() = default;
    Bindings(const Bindings&) {}
    Bindings& operator=(const Bindings&) { return *this = Bindings(); }
    Bindings& operator=(Bindings&&) = default;
    std::vector<Slot> slots;
    std::map<std::pair<const Transform*, int>, int> slotIndex;
    std::unordered_map<const AnimationClip*, ClipBinding> clips;
    std::array<Ref<Transform>, kHumanoidBoneCount> bones;
    std::array<bool, kHumanoidBoneCount> boneLooked{};
    // Per layer with a mask, per slot: -1 not yet known, 0 masked out, 1 moved.
    std::vector<std::vector<signed char>> masks;
    // Scratch of one evaluation.
    std::vector<std::array<float, 4>> acc;
    std::vector<float> accWeight;
    std::vector<int> touched;
  };
  Bindings bind_;
};

}  // namespace engine
