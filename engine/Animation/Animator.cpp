/*
 * Plays an AnimatorController's layers on one object and turns the result into transform values.
 * An AnimatorPass, taken from the frame loop as a service, calls Update on the enabled animators
 * once a frame. Layer by layer, Update runs hooks, steps the cursors, delivers events, advances a
 * fade and looks for a transition; ApplyPose then mixes the layers. Play state sits in layers_,
 * resolved targets and their bind values in bind_. Callbacks may change or destroy the animator,
 * so SetController, OnEnable and the play and cross-fade calls raise generation_, and Update stops
 * once it sees another value.
 */
#include "engine/Animation/Animator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Evaluates the enabled animators of one frame loop after Update (see Animator.h).
class AnimatorPass {
 public:
  explicit AnimatorPass(FrameLoop& loop) : loop_(loop) {
    // Order 100: after the AfterUpdate waits, which run before handlers of order >= 0.
    handler_ = loop_.AddHandler(Phase::AfterUpdate, [this] { Run(); }, 100);
  }
  ~AnimatorPass() { loop_.RemoveHandler(handler_); }
  AnimatorPass(const AnimatorPass&) = delete;
  AnimatorPass& operator=(const AnimatorPass&) = delete;

  void Add(Animator* a) { animators_.emplace_back(a); }
  void Remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.Get() == a; });
  }

 private:
  void Run() {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    const auto dt = static_cast<float>(Time::deltaTime());
    // A copy: animators may enable, disable or destroy others from their callbacks.
    const auto snapshot = animators_;
    for (auto& r : snapshot) {
      // Checked again for each entry, as an earlier animator's callback may have destroyed or
      // disabled this one. An animator enabled during the pass is not in the snapshot and is first
      // updated in the next frame.
      if (auto* a = r.Get(); a && a->IsActiveAndEnabled()) a->Update(dt);
    }
  }

  FrameLoop& loop_;
  FrameLoop::HandlerId handler_ = 0;
  std::vector<Ref<Animator>> animators_;
};

const std::string kNoName;

float Dot4(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}
Quaternion ToQ(const float* v) { return {v[0], v[1], v[2], v[3]}; }
void FromQ(Quaternion q, float* v) { v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w; }
void Normalize4(std::array<float, 4>& v) {
  const float len = std::sqrt(Dot4(v, v));
  if (len > 0) {
    for (float& c : v) c /= len;
  } else {
    v = {0, 0, 0, 1};
  }
}

// The clip time at which a clip is sampled for a normalised state time.
float ClipTime(const AnimationClip& clip, double normalized) {
  const double len = clip.length();
  if (len <= 0) return 0.f;
  // For a clip of 2 s a state time of 1.25 is 2.5 s, which a looping clip wraps to 0.5 s and any
  // other holds at 2 s.
  double t = normalized * len;
  if (clip.isLooping()) {
    t = std::fmod(t, len);
    if (t < 0) t += len;
  } else {
    t = std::clamp(t, 0.0, len);
  }
  return static_cast<float>(t);
}

}  // namespace

// A copy takes the set-up and the parameter values. Layers, bindings, listeners and the
// registration with the pass are not copied; its layers are built when it is enabled.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      controller_(other.controller_),
      boneMap_(other.boneMap_),
      speed_(other.speed_),
      parameters_(other.parameters_),
      parameterNames_(other.parameterNames_) {}

Animator::~Animator() = default;

/* CONTROLLER */

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  parameterNames_.clear();
  ++generation_;
  // Emptied before ResetRuns, which would otherwise carry the old weights over by index. A new
  // controller thus starts with the default weights of its own layers.
  layers_.clear();
  if (!controller_) return;
  for (auto& p : controller_->parameters()) {
    parameters_[p.name] = Value{p.type, p.defaultValue};
    parameterNames_[AnimatorStringToHash(p.name)] = p.name;
  }
  ResetRuns();
}

// Rebuilds every layer at its default state. Weights set earlier are kept by layer index, and a
// layer without one gets its default weight.
void Animator::ResetRuns() {
  std::vector<float> weights;
  for (auto& l : layers_) weights.push_back(l.weight);
  layers_.clear();
  if (!controller_) return;
  const int n = controller_->layerCount();
  layers_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const AnimatorLayer& layer = controller_->layer(i);
    LayerRun& run = layers_[static_cast<size_t>(i)];
    run.weight = i == 0 ? 1.f : (static_cast<size_t>(i) < weights.size() ? weights[static_cast<size_t>(i)]
                                                                          : layer.defaultWeight);
    if (auto* s = layer.defaultStatePtr()) run.current = Enter(*s, 0);
  }
}

// Each enabling restarts the layers at their default states, while parameters and layer weights
// stay as they were. Raising generation_ stops an Update that is still running further up the
// stack.
void Animator::OnEnable() {
  ++generation_;
  ResetRuns();
  if (!registered_) {
    try {
      FrameLoop::Current().Service<AnimatorPass>().Add(this);
      registered_ = true;
    } catch (const std::logic_error&) {
      // The loop is shutting down: nothing will be evaluated any more.
    }
  }
}

void Animator::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (auto* pass = FrameLoop::Current().FindService<AnimatorPass>()) pass->Remove(this);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is refused, since the base always plays at full weight; so is a NaN, which clamp would
  // let through.
  if (layer <= 0 || layer >= layerCount() || !std::isfinite(weight)) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

int Animator::GetLayerIndex(const std::string& name) const {
  if (!controller_) return -1;
  for (int i = 0; i < controller_->layerCount(); ++i) {
    if (controller_->layer(i).name == name) return i;
  }
  return -1;
}

/* PLAYING */

Animator::Cursor Animator::Enter(const AnimatorState& state, float normalizedTime) const {
  Cursor c;
  c.state = &state;
  if (state.blendTree) {
    // One entry per child, null or not, so that treeClips and the tree's children share their
    // indexes.
    for (auto& child : state.blendTree->children) c.treeClips.push_back(controller_->Resolve(child.clip));
  } else {
    c.clip = controller_->ClipFor(state);
  }
  c.time = std::isfinite(normalizedTime) ? normalizedTime : 0.f;
  RefreshWeights(c);
  return c;
}

void Animator::RefreshWeights(Cursor& c) const {
  if (!c.state || !c.state->blendTree) return;
  const BlendTree& tree = *c.state->blendTree;
  tree.ComputeWeights(GetFloat(tree.parameter), tree.parameterY.empty() ? 0.f : GetFloat(tree.parameterY),
                      c.treeWeights);
}

// A blend tree's length is the weighted sum of its clips: weights of 0.5 on clips of 1 s and 2 s
// give 1.5 s, and a time scale of 2 on the second gives 0.5 + 0.5 = 1 s. A scale near zero counts
// as 1, to avoid the division.
float Animator::Length(const Cursor& c) const {
  if (!c.state || !c.state->blendTree) return c.clip ? c.clip->length() : 0.f;
  float len = 0;
  const auto& children = c.state->blendTree->children;
  for (size_t i = 0; i < children.size() && i < c.treeWeights.size(); ++i) {
    const float scale = std::fabs(children[i].timeScale) > 1e-6f ? std::fabs(children[i].timeScale) : 1.f;
    if (c.treeClips[i]) len += c.treeWeights[i] * c.treeClips[i]->length() / scale;
  }
  return len;
}

// Not wrapped: 2.25 is a quarter into the third round. A state without length reads as 1, finished
// from the start.
float Animator::Normalized(const Cursor& c, float length) {
  return length > 0 ? static_cast<float>(c.time) : 1.f;
}

float Animator::StateSpeed(const Cursor& c) const {
  if (!c.state) return 1.f;
  const float mul = c.state->speedParameter.empty() ? 1.f : GetFloat(c.state->speedParameter);
  return c.state->speed * mul;
}

// Only the heaviest clip of a tree sends events, so two blended step clips do not fire twice. At
// equal weights the first child wins.
const AnimationClip* Animator::EventClip(const Cursor& c) const {
  if (!c.state || !c.state->blendTree) return c.clip.get();
  const AnimationClip* best = nullptr;
  float bestW = 0;
  for (size_t i = 0; i < c.treeClips.size() && i < c.treeWeights.size(); ++i) {
    if (c.treeClips[i] && c.treeWeights[i] > bestW) bestW = c.treeWeights[i], best = c.treeClips[i].get();
  }
  return best;
}

AnimatorStateInfo Animator::Info(const Cursor& c) const {
  AnimatorStateInfo info;
  if (!c.state) return info;
  info.name = c.state->name;
  info.shortNameHash = AnimatorStringToHash(c.state->name);
  info.tagHash = AnimatorStringToHash(c.state->tag);
  info.length = Length(c);
  info.normalizedTime = Normalized(c, info.length);
  info.speed = c.state->speed;
  info.speedMultiplier = c.state->speedParameter.empty() ? 1.f : GetFloat(c.state->speedParameter);
  if (c.state->blendTree) {
    info.loop = std::any_of(c.treeClips.begin(), c.treeClips.end(), [](auto& k) { return k && k->isLooping(); });
  } else {
    info.loop = c.clip && c.clip->isLooping();
  }
  return info;
}

int Animator::FindLayerOf(const std::string& state, int layer) const {
  if (!controller_) return -1;
  if (layer >= 0) {
    return layer < layerCount() && controller_->layer(layer).FindState(state) ? layer : -1;
  }
  for (int i = 0; i < layerCount(); ++i) {
    if (controller_->layer(i).FindState(state)) return i;
  }
  return -1;
}

bool Animator::HasState(int layer, int32_t stateHash) const {
  if (!controller_ || layer < 0 || layer >= controller_->layerCount()) return false;
  for (auto& s : controller_->layer(layer).states) {
    if (AnimatorStringToHash(s.name) == stateHash) return true;
  }
  return false;
}

// Moves a cursor out of play. One whose enter hooks have not run is dropped without an exit, so no
// state is exited that was never entered.
void Animator::Leave(LayerRun& run, std::optional<Cursor>& c) {
  if (c && c->entered) run.exited.push_back(std::move(*c));
  c.reset();
}

void Animator::PlayIn(const std::string& state, int layer, std::optional<float> normalizedTime) {
  const int li = FindLayerOf(state, layer);
  if (li < 0) {
    Debug::LogWarning("Animator on '{}': state '{}' not found", owner() ? name() : std::string(), state);
    return;
  }
  const AnimatorState* s = controller_->layer(li).FindState(state);
  LayerRun& run = layers_[static_cast<size_t>(li)];
  // Without a time, playing the state already playing changes nothing; with one it restarts there.
  // A running fade is cut short in either case.
  if (!normalizedTime && run.current && run.current->state == s && !run.next) return;
  Leave(run, run.current);
  Leave(run, run.next);
  run.current = Enter(*s, normalizedTime.value_or(0.f));
  // An Update in progress, reached through a callback, stops at this change, and the new state
  // gets its hooks in the next one.
  ++generation_;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, float normalizedTimeOffset, int layer) {
  const int li = FindLayerOf(state, layer);
  const LayerRun* run = li >= 0 ? &layers_[static_cast<size_t>(li)] : nullptr;
  // An unknown state leaves the length at 0 and is reported by CrossFadeInFixedTime. Otherwise
  // 0.25 of a 2 s state makes a fade of 0.5 s.
  const float len = run && run->current ? Length(*run->current) : 0.f;
  CrossFadeInFixedTime(state, normalizedDuration * len, normalizedTimeOffset, layer);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, float normalizedTimeOffset, int layer) {
  const int li = FindLayerOf(state, layer);
  if (li < 0) {
    Debug::LogWarning("Animator on '{}': state '{}' not found", owner() ? name() : std::string(), state);
    return;
  }
  // Raised here and not in StartFade, because EvaluateTransitions calls that from within Update,
  // which must carry on.
  ++generation_;
  StartFade(li, *controller_->layer(li).FindState(state), seconds, normalizedTimeOffset);
}

void Animator::StartFade(int layer, const AnimatorState& to, float seconds, float offset) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Written so that a NaN also counts as no fade. Without a current state there is nothing to fade
  // from, so the target is entered at once.
  if (!(seconds > 0) || !run.current) {
    Leave(run, run.current);
    Leave(run, run.next);
    run.current = Enter(to, offset);
    return;
  }
  Leave(run, run.next);
  run.next = Enter(to, offset);
  run.fadeDuration = seconds;
  run.fadeElapsed = 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[static_cast<size_t>(layer)].current) return {};
  return Info(*layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[static_cast<size_t>(layer)].next) return {};
  return Info(*layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next.has_value();
}

/* EVALUATION */

void Animator::Update(float seconds) {
  if (!controller_ || layers_.empty()) return;
  // A callback may destroy this object. The reference and the flags live on the stack, and the
  // check below tests them before it reads a member.
  Ref<Animator> self(this);
  const uint64_t gen = generation_;
  bool overtaken = false;
  auto check = [&] {
    overtaken = overtaken || !self || gen != generation_ || !IsActiveAndEnabled();
    return !overtaken;
  };
  const double d = static_cast<double>(std::isfinite(seconds) ? seconds : 0.f) * speed_;
  for (int li = 0; li < layerCount(); ++li) {
    // States entered since the last update, by PlayIn or ResetRuns, get their hooks before their
    // time moves.
    if (!RunHooks(li, overtaken) || !check()) return;
    LayerRun* run = &layers_[static_cast<size_t>(li)];
    if (!run->current) continue;
    double prev = run->current->time;
    if (!Step(*run->current, d, overtaken) || !check()) return;
    run = &layers_[static_cast<size_t>(li)];
    if (run->next) {
      const double nextPrev = run->next->time;
      if (!Step(*run->next, d, overtaken) || !check()) return;
      run = &layers_[static_cast<size_t>(li)];
      // Absolute, so a fade also completes while the animator plays backwards.
      run->fadeElapsed += static_cast<float>(std::fabs(d));
      if (run->fadeElapsed >= run->fadeDuration) {
        Leave(*run, run->current);
        run->current = std::move(run->next);
        // A moved-from optional still holds a value, so it has to be reset or the fade would look
        // unfinished.
        run->next.reset();
        // The exit-time test below needs the start of the step that the new current state made,
        // not the old one's.
        prev = nextPrev;
      }
    }
    EvaluateTransitions(li, prev);
    // A second time, so that a fade that ended or a transition that began in this update has its
    // exit and enter hooks run before the pose is written.
    if (!RunHooks(li, overtaken) || !check()) return;
    // Update hooks of the states still playing.
    run = &layers_[static_cast<size_t>(li)];
    std::vector<std::pair<std::shared_ptr<AnimatorStateHook>, AnimatorStateInfo>> updates;
    for (auto* c : {run->current ? &*run->current : nullptr, run->next ? &*run->next : nullptr}) {
      if (!c) continue;
      for (auto& h : c->state->hooks) updates.emplace_back(h, Info(*c));
    }
    for (auto& [h, info] : updates) {
      h->OnStateUpdate(*this, info, li);
      if (!check()) return;
    }
  }
  // The transforms are written once, after all layers have moved on. IK receivers come after that,
  // so they can adjust the finished pose.
  ApplyPose();
  for (int li = 0; li < layerCount(); ++li) {
    if (!controller_->layer(li).ikPass) continue;
    std::vector<Ref<Component>> receivers;
    for (auto& c : object().components()) {
      if (!c->IsDestroying() && dynamic_cast<AnimatorIKReceiver*>(c.get())) receivers.emplace_back(c.get());
    }
    for (auto& r : receivers) {
      if (auto* c = r.Get()) dynamic_cast<AnimatorIKReceiver*>(c)->OnAnimatorIK(li);
      if (!check()) return;
    }
  }
}

// Runs the exit hooks of states that were left, then the enter hooks of those not yet entered, the
// current before the next. Returns false as soon as a hook has replaced the play state or has
// destroyed or disabled the animator; `overtaken` tells the caller the same.
bool Animator::RunHooks(int layer, bool& overtaken) {
  Ref<Animator> self(this);
  const uint64_t gen = generation_;
  auto alive = [&] {
    overtaken = overtaken || !self || gen != generation_ || !IsActiveAndEnabled();
    return !overtaken;
  };
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  std::vector<Cursor> exited = std::move(run.exited);
  run.exited.clear();
  for (auto& c : exited) {
    const AnimatorStateInfo info = Info(c);
    for (auto& h : c.state->hooks) {
      auto keep = h;
      keep->OnStateExit(*this, info, layer);
      if (!alive()) return false;
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    LayerRun& r = layers_[static_cast<size_t>(layer)];
    std::optional<Cursor>& c = pass == 0 ? r.current : r.next;
    if (!c || c->entered) continue;
    // Set before the hooks run, so a state whose enter hook starts another state is still given
    // its exit.
    c->entered = true;
    const AnimatorStateInfo info = Info(*c);
    const auto hooks = c->state->hooks;
    for (auto& h : hooks) {
      h->OnStateEnter(*this, info, layer);
      if (!alive()) return false;
    }
  }
  return true;
}

// Advances one cursor, then reports what it passed: first the clip's events, then the end of the
// state. False means a callback overtook this update and `c` may be gone.
bool Animator::Step(Cursor& c, double dt, bool& overtaken) {
  Ref<Animator> self(this);
  const uint64_t gen = generation_;
  auto alive = [&] {
    overtaken = overtaken || !self || gen != generation_ || !IsActiveAndEnabled();
    return !overtaken;
  };
  RefreshWeights(c);
  const float len = Length(c);
  const double from = c.time;
  // Only the first step includes its start, so an event at time 0 fires on entry and is not
  // repeated by the next step, which begins where this one ended.
  const bool includeStart = c.fresh;
  c.fresh = false;
  // State time counts in lengths: 0.1 s at speed 1 in a 2 s state adds 0.05. A state without
  // length stays where it is.
  if (len > 0) c.time += dt * StateSpeed(c) / len;
  if (const AnimationClip* clip = EventClip(c)) {
    const double clipLen = clip->length();
    // Collected first: a receiver may replace the clip or the state.
    std::vector<AnimationEvent> passed;
    clip->ForEachEventIn(from * clipLen, c.time * clipLen, includeStart, [&](const AnimationEvent& e) {
      passed.push_back(e);
      return true;
    });
    for (auto& e : passed) {
      Deliver(e);
      if (!alive()) return false;
    }
  }
  const bool looping = Info(c).loop;
  // Reported once per entry, because `ended` stays set, and not for a looping state or a negative
  // step.
  if (!c.ended && !looping && dt >= 0 && Normalized(c, len) >= 1.f) {
    c.ended = true;
    const std::string state = c.state->name;
    // A copy, as a listener may add or remove listeners; one removed during the round is still
    // called in it.
    auto listeners = endListeners_;
    for (auto& entry : listeners) {
      entry.second(state);
      if (!alive()) return false;
    }
  }
  return true;
}

void Animator::Deliver(const AnimationEvent& e) {
  if (!owner()) return;
  std::vector<Ref<Component>> receivers;
  for (auto& c : object().components()) {
    if (!c->IsDestroying() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
  }
  for (auto& r : receivers) {
    if (auto* c = r.Get()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
  }
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const Cursor& c, double prevTime) const {
  const float len = Length(c);
  const double now = Normalized(c, len);
  // Outside a loop, or with an exit time of a full round or more, it is enough to have reached the
  // mark.
  if (!Info(c).loop || t.exitTime >= 1.f || len <= 0) return now >= t.exitTime;
  // The latest exitTime + k at or before now must lie in this step.
  double mark = std::floor(now) + t.exitTime;
  // With exitTime 0.75, a step from 1.7 to 1.8 has its mark at 1.75 and passes. From 2.05 to 2.1
  // the mark 2.75 lies ahead, so 1.75 is tried, which is before the step, and nothing fires.
  if (mark > now) mark -= 1;
  return mark >= 0 && mark > prevTime && mark <= now;
}

void Animator::EvaluateTransitions(int li, double prevTime) {
  LayerRun& run = layers_[static_cast<size_t>(li)];
  if (!run.current || run.next) return;
  const AnimatorLayer& layer = controller_->layer(li);
  const std::string& here = run.current->state->name;
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : layer.transitions) {
      // The first pass takes transitions from any state, those with an empty `from`, and leaves
      // out the ones that lead back to the current state. The second takes those that start here.
      // The first match wins.
      if (pass == 0 ? !t.from.empty() || t.to == here : t.from != here) continue;
      // A transition with neither an exit time nor a condition would fire every update.
      if (!t.hasExitTime && t.conditions.empty()) continue;
      if (t.hasExitTime && !ExitTimeReached(t, *run.current, prevTime)) continue;
      if (!ConditionsHold(t)) continue;
      const AnimatorState* to = layer.FindState(t.to);
      if (!to) continue;
      // Triggers are used up only once the transition is certain, so one that fails on another
      // condition keeps them for later.
      for (auto& c : t.conditions) {
        auto it = parameters_.find(c.parameter);
        if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
      }
      // A relative duration is a share of the state being left: 0.25 of 2 s is 0.5 s.
      const float seconds = t.fixedDuration ? t.duration : t.duration * Length(*run.current);
      StartFade(li, *to, seconds, t.offset);
      return;
    }
  }
}

// All conditions must hold, so a transition with none passes on its exit time alone. An unknown
// parameter counts as not met.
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

/* POSE */

Transform* Animator::CachedBone(int bone) {
  if (bone < 0 || bone >= kHumanoidBoneCount) return nullptr;
  const auto i = static_cast<size_t>(bone);
  // A miss is remembered as well, as the search walks the hierarchy. A bone added later is found
  // only after SetBoneMap or Rebind has cleared the cache.
  if (!bind_.boneLooked[i]) {
    bind_.bones[i] = Ref<Transform>(GetBoneTransform(static_cast<HumanoidBone>(bone)));
    bind_.boneLooked[i] = true;
  }
  return bind_.bones[i].Get();
}

// One slot per transform and property, shared by all clips and layers. The value found at first
// use becomes the bind value, from which each later pose starts.
int Animator::SlotFor(Transform* t, AnimatedProperty property) {
  const auto key = std::make_pair(static_cast<const Transform*>(t), static_cast<int>(property));
  if (auto it = bind_.slotIndex.find(key); it != bind_.slotIndex.end()) return it->second;
  Slot s;
  s.target = Ref<Transform>(t);
  s.property = property;
  switch (property) {
    case AnimatedProperty::Translation: {
      const Vector3 p = t->localPosition();
      s.bind = {p.x, p.y, p.z, 0};
      break;
    }
    case AnimatedProperty::Scale: {
      const Vector3 p = t->localScale();
      s.bind = {p.x, p.y, p.z, 0};
      break;
    }
    default:
      FromQ(t->localRotation(), s.bind.data());
      break;
  }
  s.pose = s.bind;
  const int index = static_cast<int>(bind_.slots.size());
  bind_.slots.push_back(s);
  bind_.slotIndex.emplace(key, index);
  bind_.acc.emplace_back();
  bind_.accWeight.push_back(0.f);
  return index;
}

const Animator::ClipBinding& Animator::BindingFor(const std::shared_ptr<AnimationClip>& clip) {
  auto it = bind_.clips.find(clip.get());
  if (it != bind_.clips.end()) return it->second;
  ClipBinding b;
  // Holding the clip keeps its address, which is the map's key, from being reused by another clip.
  b.clip = clip;
  for (auto& curve : clip->curves()) {
    int slot = -1;
    const bool rotation = curve.property == AnimatedProperty::Rotation;
    const bool fits = curve.property != AnimatedProperty::Weights && curve.components == (rotation ? 4 : 3);
    if (fits) {
      Transform* t = curve.humanBone >= 0  ? CachedBone(curve.humanBone)
                     : curve.path.empty() ? &transform()
                                          : transform().Find(curve.path);
      // Humanoid curves move rotations and positions only.
      if (t && !(curve.humanBone >= 0 && curve.property == AnimatedProperty::Scale)) slot = SlotFor(t, curve.property);
    }
    // Pushed for unusable curves as well, as -1, so that slots and curves have the same indexes in
    // Accumulate.
    b.slots.push_back(slot);
  }
  return bind_.clips.emplace(clip.get(), std::move(b)).first->second;
}

// A layer without a mask moves everything. Otherwise only the listed bones and paths themselves
// count, not the objects below them.
bool Animator::InMask(int layer, int slot) {
  const AnimatorLayer& l = controller_->layer(layer);
  if (l.maskBones.empty() && l.maskPaths.empty()) return true;
  if (bind_.masks.size() <= static_cast<size_t>(layer)) bind_.masks.resize(static_cast<size_t>(layer) + 1);
  auto& known = bind_.masks[static_cast<size_t>(layer)];
  // -1 is not decided yet, 0 out and 1 in, so the searches below run once per slot and layer.
  if (known.size() <= static_cast<size_t>(slot)) known.resize(bind_.slots.size(), -1);
  signed char& k = known[static_cast<size_t>(slot)];
  if (k < 0) {
    const Transform* t = bind_.slots[static_cast<size_t>(slot)].target.Get();
    bool in = false;
    for (int bone : l.maskBones) in = in || (t && CachedBone(bone) == t);
    for (auto& path : l.maskPaths) in = in || (t && (path.empty() ? &transform() : transform().Find(path)) == t);
    k = in ? 1 : 0;
  }
  return k == 1;
}

// Adds w times each curve's value to the sums in bind_, without touching the pose. BindingFor must
// have been called for the clip, since `at` throws otherwise.
void Animator::Accumulate(const AnimationClip& clip, float clipTime, float w, bool additive, int layer) {
  const auto& curves = clip.curves();
  const Quaternion turn = boneMap_ ? boneMap_->rigTurn() : Quaternion::Identity();
  const bool turned = std::fabs(turn.w) < 1.f - 1e-6f;
  const ClipBinding& b = bind_.clips.at(&clip);
  for (size_t i = 0; i < curves.size(); ++i) {
    const int s = b.slots[i];
    if (s < 0 || !InMask(layer, s)) continue;
    const AnimationCurve& curve = curves[i];
    Slot& slot = bind_.slots[static_cast<size_t>(s)];
    std::array<float, 4> v{0, 0, 0, 1};
    if (!curve.SampleInto(clipTime, v.data())) continue;
    const bool rotation = curve.property == AnimatedProperty::Rotation;
    auto toLocal = [&](std::array<float, 4>& x) {
      if (curve.humanBone < 0) return;
      if (rotation) {
        Quaternion q = ToQ(x.data());
        if (turned) q = Quaternion::Inverse(turn) * q * turn;
        FromQ(ToQ(slot.bind.data()) * q, x.data());
      } else {
        for (int k = 0; k < 3; ++k) x[static_cast<size_t>(k)] += slot.bind[static_cast<size_t>(k)];
      }
    };
    toLocal(v);
    if (additive) {
      std::array<float, 4> ref{0, 0, 0, 1};
      // An additive layer plays the change since the clip's first key: with x = 1 there and 1.5
      // now, 0.5 is added. The bind value is in both and cancels out.
      if (!curve.SampleInto(curve.times.front(), ref.data())) continue;
      toLocal(ref);
      if (rotation) {
        FromQ(Quaternion::Inverse(ToQ(ref.data())) * ToQ(v.data()), v.data());
      } else {
        for (size_t k = 0; k < 3; ++k) v[k] -= ref[k];
      }
    }
    auto& acc = bind_.acc[static_cast<size_t>(s)];
    float& accW = bind_.accWeight[static_cast<size_t>(s)];
    // Zero marks the first contribution, as w is always positive here: ApplyPose passes on only
    // weights above zero.
    if (accW == 0.f) {
      acc = {0, 0, 0, 0};
      bind_.touched.push_back(s);
    }
    if (rotation) {
      // Blend in one hemisphere: against the pose (or identity for deltas).
      const std::array<float, 4> reference = additive ? std::array<float, 4>{0, 0, 0, 1} : slot.pose;
      if (Dot4(v, reference) < 0) {
        for (float& c : v) c = -c;
      }
    }
    for (size_t k = 0; k < 4; ++k) acc[k] += w * v[k];
    accW += w;
  }
}

// Starts from the bind values and lays each layer over the result of those below, then writes the
// slots to their transforms. Within a layer the current and next states, and a tree's clips, are
// flattened to weighted parts and summed.
void Animator::ApplyPose() {
  struct Part {
    std::shared_ptr<AnimationClip> clip;
    float time;
    float weight;
  };
  std::vector<Part> parts;
  // Slots from earlier clips are still written when nothing now playing has curves, which brings
  // them back to bind. While no curve has been bound, the transforms are left alone.
  bool anyCurves = !bind_.slots.empty();
  for (auto& slot : bind_.slots) slot.pose = slot.bind;
  for (int li = 0; li < layerCount(); ++li) {
    const LayerRun& run = layers_[static_cast<size_t>(li)];
    const float layerWeight = li == 0 ? 1.f : run.weight;
    if (!run.current || layerWeight <= 0) continue;
    const bool additive = li > 0 && controller_->layer(li).blending == AnimatorLayerBlending::Additive;
    parts.clear();
    const float fade = run.next ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.f, 1.f) : 0.f;
    auto add = [&](const Cursor& c, float w) {
      if (w <= 0) return;
      if (c.clip) parts.push_back({c.clip, ClipTime(*c.clip, c.time), w});
      for (size_t i = 0; i < c.treeClips.size() && i < c.treeWeights.size(); ++i) {
        if (c.treeClips[i] && c.treeWeights[i] > 0)
          parts.push_back({c.treeClips[i], ClipTime(*c.treeClips[i], c.time), w * c.treeWeights[i]});
      }
    };
    add(*run.current, 1.f - fade);
    if (run.next) add(*run.next, fade);
    float total = 0;
    bind_.touched.clear();
    for (auto& p : parts) {
      if (p.clip->curves().empty()) {
        total += p.weight;  // a clip without curves holds the pose where it has weight
        continue;
      }
      anyCurves = true;
      BindingFor(p.clip);
      Accumulate(*p.clip, p.time, p.weight, additive, li);
      total += p.weight;
    }
    if (total <= 0) continue;
    for (int s : bind_.touched) {
      Slot& slot = bind_.slots[static_cast<size_t>(s)];
      auto& acc = bind_.acc[static_cast<size_t>(s)];
      float& accW = bind_.accWeight[static_cast<size_t>(s)];
      const bool rotation = slot.property == AnimatedProperty::Rotation;
      // What the motions without this curve contribute: the pose below (a delta of
      // nothing on an additive layer).
      std::array<float, 4> filler = additive ? std::array<float, 4>{0, 0, 0, rotation ? 1.f : 0.f} : slot.pose;
      // With a total of 1, a curve of weight 0.25 at 2 over a pose of 0.4 gives 0.25 * 2 + 0.75 *
      // 0.4 = 0.8.
      for (size_t k = 0; k < 4; ++k) acc[k] = (acc[k] + (total - accW) * filler[k]) / total;
      accW = 0;
      if (rotation) {
        Normalize4(acc);
        // A full-weight layer (always the base) replaces or adds without a slerp.
        const bool full = layerWeight >= 1.f;
        if (additive) {
          const Quaternion delta =
              full ? ToQ(acc.data()) : Quaternion::Slerp(Quaternion::Identity(), ToQ(acc.data()), layerWeight);
          FromQ(ToQ(slot.pose.data()) * delta, slot.pose.data());
        } else if (full) {
          slot.pose = acc;
        } else {
          FromQ(Quaternion::Slerp(ToQ(slot.pose.data()), ToQ(acc.data()), layerWeight), slot.pose.data());
        }
      } else {
        for (size_t k = 0; k < 3; ++k)
          slot.pose[k] = additive ? slot.pose[k] + layerWeight * acc[k] : slot.pose[k] + (acc[k] - slot.pose[k]) * layerWeight;
      }
    }
  }
  if (!anyCurves) return;
  for (auto& slot : bind_.slots) {
    Transform* t = slot.target.Get();
    if (!t) continue;
    switch (slot.property) {
      case AnimatedProperty::Translation: t->SetLocalPosition({slot.pose[0], slot.pose[1], slot.pose[2]}); break;
      case AnimatedProperty::Scale: t->SetLocalScale({slot.pose[0], slot.pose[1], slot.pose[2]}); break;
      default: t->SetLocalRotation(ToQ(slot.pose.data())); break;
    }
  }
}

// Puts the bound objects back to their first-seen values, then forgets them. In the other order
// the values would be lost; the next pose binds afresh.
void Animator::Rebind() {
  for (auto& slot : bind_.slots) {
    Transform* t = slot.target.Get();
    if (!t) continue;
    switch (slot.property) {
      case AnimatedProperty::Translation: t->SetLocalPosition({slot.bind[0], slot.bind[1], slot.bind[2]}); break;
      case AnimatedProperty::Scale: t->SetLocalScale({slot.bind[0], slot.bind[1], slot.bind[2]}); break;
      default: t->SetLocalRotation(ToQ(slot.bind.data())); break;
    }
  }
  bind_ = Bindings();
}

/* PARAMETERS */

Animator::Value* Animator::FindParameter(const std::string& name) {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

const Animator::Value* Animator::FindParameter(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

const std::string& Animator::NameOf(int32_t id) const {
  auto it = parameterNames_.find(id);
  return it == parameterNames_.end() ? kNoName : it->second;
}

bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
  const Value* v = FindParameter(name);
  return v && v->type == type;
}

// Used by the setters, which warn and change nothing for an unknown name or another type. The
// getters go through FindParameter instead and read a missing parameter as 0.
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

/* CALLBACKS */

int Animator::AddStateEndedListener(StateEnded fn) {
  endListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Animator::RemoveStateEndedListener(int id) {
  std::erase_if(endListeners_, [id](const auto& e) { return e.first == id; });
}

/* HUMANOID */

void Animator::SetBoneMap(std::shared_ptr<HumanoidBoneMap> map) {
  boneMap_ = std::move(map);
  // Humanoid curves find their bones again; slots already bound stay.
  bind_.clips.clear();
  bind_.bones = {};
  bind_.boneLooked = {};
  bind_.masks.clear();
}

// Searches depth first from the animator's own transform and takes the first object of the wanted
// name. A call walks the hierarchy, so per-frame code goes through CachedBone.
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
