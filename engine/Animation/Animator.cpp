#include "engine/Animation/Animator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace engine {

Animator::Animator(const Animator& other)
    : Behaviour(other),
      controller_(other.controller_),
      boneMap_(other.boneMap_),
      speed_(other.speed_),
      parameters_(other.parameters_) {}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  current_.reset();
  next_.reset();
  ++generation_;
  if (!controller_) return;
  for (auto& p : controller_->parameters()) parameters_[p.name] = Value{p.type, p.defaultValue};
  if (isActiveAndEnabled()) OnEnable();
}

void Animator::OnEnable() {
  next_.reset();
  current_.reset();
  ++generation_;
  if (controller_) {
    if (auto* s = controller_->defaultState()) current_ = Enter(*s, 0);
  }
}

void Animator::OnUpdate() { Advance(static_cast<float>(Time::deltaTime())); }

Animator::Cursor Animator::Enter(const AnimatorState& state, float normalizedTime) const {
  Cursor c;
  c.state = &state;
  c.clip = controller_->ClipFor(state);
  c.time = static_cast<double>(normalizedTime) * Length(c);
  return c;
}

float Animator::Normalized(const Cursor& c) {
  const float len = Length(c);
  return len > 0 ? static_cast<float>(c.time / len) : 1.f;
}

void Animator::Play(const std::string& state, std::optional<float> normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    Debug::LogWarning("Animator on '{}': state '{}' not found", owner() ? name() : std::string(), state);
    return;
  }
  if (!normalizedTime && current_ && current_->state == s && !next_) return;
  current_ = Enter(*s, normalizedTime.value_or(0.f));
  next_.reset();
  ++generation_;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, float normalizedTimeOffset) {
  const float len = current_ ? Length(*current_) : 0.f;
  CrossFadeInFixedTime(state, normalizedDuration * len, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, float normalizedTimeOffset) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    Debug::LogWarning("Animator on '{}': state '{}' not found", owner() ? name() : std::string(), state);
    return;
  }
  StartFade(*s, seconds, normalizedTimeOffset);
}

void Animator::StartFade(const AnimatorState& to, float seconds, float offset) {
  ++generation_;
  if (seconds <= 0 || !current_) {
    current_ = Enter(to, offset);
    next_.reset();
    return;
  }
  next_ = Enter(to, offset);
  fadeDuration_ = seconds;
  fadeElapsed_ = 0;
}

AnimatorStateInfo Animator::Info(const std::optional<Cursor>& c) const {
  AnimatorStateInfo info;
  if (!c || !c->state) return info;
  info.name = c->state->name;
  info.normalizedTime = Normalized(*c);
  info.length = Length(*c);
  info.speed = c->state->speed;
  info.loop = c->clip && c->clip->isLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const { return Info(current_); }
AnimatorStateInfo Animator::GetNextStateInfo() const { return Info(next_); }

void Animator::Advance(float seconds) {
  if (!current_) return;
  const double d = static_cast<double>(seconds) * speed_;
  if (!Step(*current_, d)) return;
  if (next_) {
    if (!Step(*next_, d)) return;
    fadeElapsed_ += static_cast<float>(std::fabs(d));
    if (fadeElapsed_ >= fadeDuration_) {
      current_ = std::move(next_);
      next_.reset();
    }
  }
  EvaluateTransitions();
}

bool Animator::Step(Cursor& c, double dt) {
  Ref<Animator> self(this);
  const uint64_t gen = generation_;
  auto overtaken = [&] { return !self || gen != generation_ || !isActiveAndEnabled(); };
  const double from = c.time;
  const bool includeStart = c.fresh;
  c.fresh = false;
  c.time += dt * (c.state ? c.state->speed : 1.f);
  if (c.clip) {
    // Collected first: a receiver may replace the clip or the state.
    std::vector<AnimationEvent> passed;
    c.clip->ForEachEventIn(from, c.time, includeStart, [&](const AnimationEvent& e) {
      passed.push_back(e);
      return true;
    });
    for (auto& e : passed) {
      Deliver(e);
      if (overtaken()) return false;
    }
  }
  const bool looping = c.clip && c.clip->isLooping();
  if (!c.ended && !looping && dt >= 0 && Normalized(c) >= 1.f) {
    c.ended = true;
    const std::string state = c.state->name;
    auto listeners = endListeners_;
    for (auto& entry : listeners) {
      entry.second(state);
      if (overtaken()) return false;
    }
  }
  return true;
}

bool Animator::Deliver(const AnimationEvent& e) {
  if (!owner()) return false;
  std::vector<Ref<Component>> receivers;
  for (auto& c : object().components()) {
    if (!c->IsDestroying() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
  }
  for (auto& r : receivers) {
    if (auto* c = r.Get()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
  }
  return true;
}

void Animator::EvaluateTransitions() {
  if (!controller_ || !current_ || next_) return;
  for (auto& t : controller_->transitions()) {
    const std::string& here = current_->state->name;
    if (t.from.empty() ? t.to == here : t.from != here) continue;
    // A transition with neither an exit time nor a condition would fire every update.
    if (!t.hasExitTime && t.conditions.empty()) continue;
    if (t.hasExitTime && Normalized(*current_) < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    const AnimatorState* to = controller_->FindState(t.to);
    if (!to) continue;
    for (auto& c : t.conditions) {
      auto it = parameters_.find(c.parameter);
      if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
    }
    StartFade(*to, t.duration, t.offset);
    return;
  }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    const Value* v = FindParameter(c.parameter);
    if (!v) return false;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v->value != 0; break;
      case AnimatorConditionMode::IfNot: ok = v->value == 0; break;
      case AnimatorConditionMode::Greater: ok = v->value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v->value < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v->value == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v->value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

Animator::Value* Animator::FindParameter(const std::string& name) {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

const Animator::Value* Animator::FindParameter(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
  const Value* v = FindParameter(name);
  return v && v->type == type;
}

Animator::Value* Animator::ParameterFor(const std::string& name, AnimatorParameterType type) {
  Value* v = FindParameter(name);
  if (!v) {
    Debug::LogWarning("Animator on '{}': parameter '{}' does not exist", owner() ? this->name() : std::string(), name);
    return nullptr;
  }
  if (v->type != type) {
    Debug::LogWarning("Animator on '{}': parameter '{}' has another type", owner() ? this->name() : std::string(),
                      name);
    return nullptr;
  }
  return v;
}

void Animator::SetFloat(const std::string& name, float v) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Float)) p->value = v;
}
void Animator::SetInteger(const std::string& name, int v) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Int)) p->value = static_cast<float>(v);
}
void Animator::SetBool(const std::string& name, bool v) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Bool)) p->value = v ? 1.f : 0.f;
}
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Trigger)) p->value = 1.f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Trigger)) p->value = 0.f;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* v = FindParameter(name);
  return v ? v->value : 0.f;
}
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.f; }

int Animator::AddStateEndedListener(StateEnded fn) {
  endListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Animator::RemoveStateEndedListener(int id) {
  std::erase_if(endListeners_, [id](const auto& e) { return e.first == id; });
}

Transform* Animator::GetBoneTransform(HumanoidBone bone) const {
  if (!boneMap_ || !owner()) return nullptr;
  const std::string& wanted = boneMap_->BoneName(bone);
  if (wanted.empty()) return nullptr;
  std::function<Transform*(Transform&)> search = [&](Transform& t) -> Transform* {
    if (t.name() == wanted) return &t;
    for (int i = 0; i < t.childCount(); ++i) {
      if (auto* found = search(*t.GetChild(i))) return found;
    }
    return nullptr;
  };
  return search(transform());
}

}  // namespace engine
