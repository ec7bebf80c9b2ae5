#include "engine/Animation/AnimatorController.h"

#include "engine/Core/Exception.h"

namespace engine {

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  for (auto& p : graph_->parameters) {
    if (p.name == name) throw ArgumentException("animator parameter '" + name + "' already exists");
  }
  graph_->parameters.push_back({std::move(name), type, defaultValue});
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
  if (FindState(name)) throw ArgumentException("animator state '" + name + "' already exists");
  if (graph_->defaultState.empty()) graph_->defaultState = name;
  graph_->states.push_back({std::move(name), std::move(clip), speed});
  return graph_->states.back();
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (auto& s : graph_->states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimatorState* AnimatorController::defaultState() const { return FindState(graph_->defaultState); }

AnimatorOverrideController::AnimatorOverrideController(const std::shared_ptr<AnimatorController>& base)
    : AnimatorController(base ? base->name() : std::string(), base ? GraphOf(*base) : std::make_shared<Graph>()),
      base_(base) {}

void AnimatorOverrideController::SetOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip) {
  if (clip) {
    overrides_[originalClipName] = std::move(clip);
  } else {
    overrides_.erase(originalClipName);
  }
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(const std::string& originalClipName) const {
  auto it = overrides_.find(originalClipName);
  return it == overrides_.end() ? nullptr : it->second;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::ClipFor(const AnimatorState& state) const {
  auto base = base_ ? base_->ClipFor(state) : state.clip;
  if (!base) return nullptr;
  auto o = GetOverride(base->name());
  return o ? o : base;
}

}  // namespace engine
