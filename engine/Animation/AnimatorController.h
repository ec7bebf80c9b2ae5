#pragma once
// AnimatorController: a state machine as data: parameters, states with their clips,
// and transitions on parameter conditions; AnimatorOverrideController plays the same
// machine with some clips replaced, matched by the original clip's name.
//
//   auto ctl = std::make_shared<engine::AnimatorController>("Toggle");
//   ctl->AddParameter("On", engine::AnimatorParameterType::Bool);
//   ctl->AddState("ToggleOff", offClip);                   // the first state is the default
//   ctl->AddState("ToggleOn", onClip);
//   ctl->AddTransition({"ToggleOff", "ToggleOn", {{engine::AnimatorConditionMode::If, "On"}}});
//   auto skin = std::make_shared<engine::AnimatorOverrideController>(ctl);
//   skin->SetOverride("Idle", idleOfThisSkin);
//
// Build a controller before handing it to animators; an override controller reads
// its base's machine live. Main thread only.

#include "engine/Animation/AnimationClip.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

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
  float exitTime = 1.f;  // normalised time of `from` after which it may fire
  float duration = 0.f;  // cross-fade in seconds
  float offset = 0.f;    // normalised start time in `to`
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // none: a state of zero length
  float speed = 1.f;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)), graph_(std::make_shared<Graph>()) {}
  virtual ~AnimatorController() = default;

  const std::string& name() const { return name_; }
  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.f);
  void AddTransition(AnimatorTransition t) { graph_->transitions.push_back(std::move(t)); }
  void SetDefaultState(std::string name) { graph_->defaultState = std::move(name); }

  const std::vector<AnimatorParameter>& parameters() const { return graph_->parameters; }
  const std::vector<AnimatorState>& states() const { return graph_->states; }
  const std::vector<AnimatorTransition>& transitions() const { return graph_->transitions; }
  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorState* defaultState() const;
  // The clip this controller plays for a state.
  virtual std::shared_ptr<AnimationClip> ClipFor(const AnimatorState& state) const { return state.clip; }

 protected:
  struct Graph {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
  };
  AnimatorController(std::string name, std::shared_ptr<Graph> graph) : name_(std::move(name)), graph_(std::move(graph)) {}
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
  std::shared_ptr<AnimationClip> ClipFor(const AnimatorState& state) const override;
  const std::shared_ptr<AnimatorController>& base() const { return base_; }

 private:
  std::shared_ptr<AnimatorController> base_;
  std::map<std::string, std::shared_ptr<AnimationClip>> overrides_;
};

}  // namespace engine
