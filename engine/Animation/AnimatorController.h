#pragma once
// AnimatorController: a state machine as data: parameters, layers of states with
// their motions (a clip or a blend tree of clips), and transitions on parameter
// conditions and exit times; AnimatorOverrideController plays the same machine with
// some clips replaced, matched by the original clip's name.
//
//   auto ctl = std::make_shared<engine::AnimatorController>("Toggle");
//   ctl->AddParameter("On", engine::AnimatorParameterType::Bool);
//   ctl->AddState("ToggleOff", offClip);                   // the first state is the default
//   ctl->AddState("ToggleOn", onClip);
//   ctl->AddTransition({"ToggleOff", "ToggleOn", {{engine::AnimatorConditionMode::If, "On"}}});
//   auto& upper = ctl->AddLayer("Upper", 0.5f, engine::AnimatorLayerBlending::Additive);
//   upper.AddState("Wave", waveClip);
//   auto skin = std::make_shared<engine::AnimatorOverrideController>(ctl);
//   skin->SetOverride("Idle", idleOfThisSkin);
//
// Layer 0 is the base layer and always exists; the controller's own AddState and
// AddTransition build it. Build a controller before handing it to animators (states
// are held by address while they play; adding states later keeps those addresses, but
// animators only see new layers after SetController); an override controller reads its
// base's machine live. Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Math/Vector2.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// The 32-bit id of a state, tag or parameter name (FNV-1a of its UTF-8 bytes); the
// same text always gives the same id, in every run.
int32_t AnimatorStringToHash(std::string_view text);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // numbers as they are; bools as 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state (never to the state itself)
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalised time of `from` at which it may fire. On a looping state a value below
  // 1 recurs every loop (0.75, 1.75, …) and fires only in the step that passes it;
  // elsewhere the transition may fire at any step from that time on.
  float exitTime = 1.f;
  float duration = 0.f;  // cross-fade: seconds, or a fraction of `from`'s length
  float offset = 0.f;    // normalised start time in `to`
  bool fixedDuration = true;  // false: duration is a fraction of `from`'s length
};

// What an animator reports of a state it plays.
struct AnimatorStateInfo {
  std::string name;
  int32_t shortNameHash = 0;
  int32_t tagHash = 0;
  float normalizedTime = 0;  // unwrapped: 2.5 is half way through the third loop
  float length = 0;          // seconds of one pass at speed 1
  float speed = 1;
  float speedMultiplier = 1;  // the state's speed parameter, 1 without one
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
  bool IsTag(const std::string& tag) const { return tagHash == AnimatorStringToHash(tag); }
};

// Blends several clips by one or two float parameters into one motion.
//   Simple1D:   children sorted by threshold; the two around the parameter share it
//               linearly (clamped at the ends).
//   Freeform2D: children at 2D positions; weights by gradient bands (each child's
//               weight falls off linearly towards every other child), normalised.
enum class BlendTreeType { Simple1D, Freeform2D };

struct BlendTreeChild {
  std::shared_ptr<AnimationClip> clip;
  float threshold = 0;  // Simple1D
  Vector2 position;     // Freeform2D
  float timeScale = 1;
};

struct BlendTree {
  BlendTreeType type = BlendTreeType::Simple1D;
  std::string parameter;   // x
  std::string parameterY;  // Freeform2D only
  std::vector<BlendTreeChild> children;

  // Weights (summing to 1 when there are children) for a parameter point; out gets
  // one per child.
  void ComputeWeights(float x, float y, std::vector<float>& out) const;
};

// Hooks run by the animator as a state is entered, updated and left (in the update
// that starts it, every update it plays, and the update after it stops playing, also
// when a Play left it). A hook may change the animator; the rest of that update then
// stops. Shared by every animator playing the controller: keep per-animator state
// keyed by the animator.
class AnimatorStateHook {
 public:
  virtual ~AnimatorStateHook() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // none and no tree: a state of zero length
  float speed = 1.f;
  std::string speedParameter;  // a float parameter multiplying speed; empty: none
  std::string tag;
  std::shared_ptr<BlendTree> blendTree;  // when set, plays instead of clip
  std::vector<std::shared_ptr<AnimatorStateHook>> hooks;
};

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.f;  // the base layer always plays at 1
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  bool ikPass = false;  // calls the object's AnimatorIKReceiver components after posing
  // The transforms this layer may move: humanoid bones (HumanoidBone numbers, found
  // through the animator's bone map) and object paths below the animator. Both
  // empty: every transform. An upper-body layer lists the spine and arm bones.
  std::vector<int> maskBones;
  std::vector<std::string> maskPaths;
  std::deque<AnimatorState> states;  // a deque: states keep their address as more are added
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // the first state added unless set

  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.f);
  AnimatorState& AddBlendTreeState(std::string name, BlendTree tree, float speed = 1.f);
  void AddTransition(AnimatorTransition t) { transitions.push_back(std::move(t)); }
  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorState* defaultStatePtr() const { return FindState(defaultState); }
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {});
  virtual ~AnimatorController() = default;

  const std::string& name() const { return name_; }
  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  const std::vector<AnimatorParameter>& parameters() const { return graph_->parameters; }

  /* BASE LAYER */
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.f) {
    return layer(0).AddState(std::move(name), std::move(clip), speed);
  }
  AnimatorState& AddBlendTreeState(std::string name, BlendTree tree, float speed = 1.f) {
    return layer(0).AddBlendTreeState(std::move(name), std::move(tree), speed);
  }
  void AddTransition(AnimatorTransition t) { layer(0).AddTransition(std::move(t)); }
  void SetDefaultState(std::string name) { layer(0).defaultState = std::move(name); }
  const std::deque<AnimatorState>& states() const { return graph_->layers[0].states; }
  const std::vector<AnimatorTransition>& transitions() const { return graph_->layers[0].transitions; }
  const AnimatorState* FindState(const std::string& name) const { return graph_->layers[0].FindState(name); }
  const AnimatorState* defaultState() const { return graph_->layers[0].defaultStatePtr(); }

  /* LAYERS */
  AnimatorLayer& AddLayer(std::string name, float defaultWeight = 1.f,
                          AnimatorLayerBlending blending = AnimatorLayerBlending::Override);
  int layerCount() const { return static_cast<int>(graph_->layers.size()); }
  AnimatorLayer& layer(int index) { return graph_->layers.at(static_cast<size_t>(index)); }
  const AnimatorLayer& layer(int index) const { return graph_->layers.at(static_cast<size_t>(index)); }

  // The clip this controller plays for a clip its states name (itself, or its
  // override); none for none.
  virtual std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& clip) const { return clip; }
  // The clip this controller plays for a single-clip state.
  std::shared_ptr<AnimationClip> ClipFor(const AnimatorState& state) const { return Resolve(state.clip); }
  // Every distinct clip the machine names (states and blend trees, all layers), in
  // order of first use, before overrides.
  std::vector<std::shared_ptr<AnimationClip>> originalClips() const;

 protected:
  struct Graph {
    std::vector<AnimatorParameter> parameters;
    std::deque<AnimatorLayer> layers;
  };
  AnimatorController(std::string name, std::shared_ptr<Graph> graph) : name_(std::move(name)), graph_(std::move(graph)) {}
  static std::shared_ptr<Graph> NewGraph();
  static const std::shared_ptr<Graph>& GraphOf(const AnimatorController& c) { return c.graph_; }

 private:
  std::string name_;
  std::shared_ptr<Graph> graph_;
};

class AnimatorOverrideController : public AnimatorController {
 public:
  explicit AnimatorOverrideController(const std::shared_ptr<AnimatorController>& base);
  // Plays `clip` wherever the base plays a clip named originalClipName; none clears.
  void SetOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip);
  std::shared_ptr<AnimationClip> GetOverride(const std::string& originalClipName) const;
  std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& clip) const override;
  const std::shared_ptr<AnimatorController>& base() const { return base_; }

 private:
  std::shared_ptr<AnimatorController> base_;
  std::map<std::string, std::shared_ptr<AnimationClip>> overrides_;
};

}  // namespace engine
