/*
 * Plays named clips on one object, several at a time, each with its own time, speed, weight and
 * layer. Start enables a state and silences the others on its layer; each update then goes through
 * Advance, which moves the clocks, sends the events passed, blends the curves into the transforms
 * and finally switches off finished states. Receivers may call back into the player during a step,
 * so Advance works from names and compares generation_, which Start raises, to learn whether
 * playback was restarted under it.
 */
#include "engine/Animation/ClipPlayer.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// An explicit wrap mode wins over the clip's own flag. A state without a clip does not loop unless
// its mode is Loop.
bool ClipState::loops() const {
  if (wrapMode == ClipWrapMode::Loop) return true;
  if (wrapMode == ClipWrapMode::Once) return false;
  return clip && clip->isLooping();
}

// Maps the running time into the clip: at 2.75 s, a 1 s clip samples 0.75 if it loops and 1 if it
// does not. The early return for zero length also keeps fmod from dividing by zero.
float ClipState::sampleTime() const {
  const double length = clip ? clip->length() : 0.0;
  if (length <= 0) return 0.f;
  if (loops()) return static_cast<float>(std::fmod(std::max(time, 0.0), length));
  return static_cast<float>(std::clamp(time, 0.0, length));
}

// The first clip added becomes the default for Play(). Reusing a name overwrites that state in
// place, resetting its settings while pointers from GetState stay valid.
void ClipPlayer::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip) return;
  if (!defaultClip_) defaultClip_ = clip;
  ClipState state;
  state.name = name;
  state.clip = std::move(clip);
  for (auto& s : states_) {
    if (s.name == name) {
      s = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

void ClipPlayer::RemoveClip(const std::string& name) {
  states_.remove_if([&](const ClipState& s) { return s.name == name; });
  // Without this, a clip added later under the same name would pass for the one last played.
  if (lastPlayed_ == name) lastPlayed_.clear();
}

ClipState* ClipPlayer::Find(const std::string& name) {
  for (auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const ClipState* ClipPlayer::Find(const std::string& name) const {
  return const_cast<ClipPlayer*>(this)->Find(name);
}

std::shared_ptr<AnimationClip> ClipPlayer::GetClip(const std::string& name) const {
  const ClipState* s = Find(name);
  return s ? s->clip : nullptr;
}

ClipState* ClipPlayer::GetState(const std::string& name) { return Find(name); }

// The pointers refer to the player's own entries and dangle once RemoveClip drops them.
std::vector<ClipState*> ClipPlayer::states() {
  std::vector<ClipState*> out;
  for (auto& s : states_) out.push_back(&s);
  return out;
}

bool ClipPlayer::Play() {
  if (!defaultClip_) return false;
  for (auto& s : states_) {
    if (s.clip == defaultClip_) return Start(s.name, s.clip);
  }
  // The default clip can lack a state, for instance after RemoveClip, so it is registered under
  // its own name first.
  AddClip(defaultClip_, defaultClip_->name());
  return Start(defaultClip_->name(), defaultClip_);
}

bool ClipPlayer::Play(const std::string& name) {
  auto c = GetClip(name);
  return c ? Start(name, std::move(c)) : false;
}

// Goes by the name; the clip argument is unused. A state that is already running is rewound to 0.
bool ClipPlayer::Start(const std::string& name, std::shared_ptr<AnimationClip>) {
  ClipState* state = Find(name);
  if (!state) return false;
  for (auto& s : states_) {
    if (&s != state && s.layer == state->layer) s.enabled = false;
  }
  state->enabled = true;
  state->time = 0;
  lastPlayed_ = name;
  // Makes the next Advance include events at the very start of this clip, which a step otherwise
  // leaves out as its lower edge.
  fresh_ = true;
  ++generation_;
  return true;
}

void ClipPlayer::Stop() {
  for (auto& s : states_) s.enabled = false;
}

bool ClipPlayer::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.enabled; });
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
  const ClipState* s = Find(name);
  return s && s->enabled;
}

// The time is not wrapped, so for a looping state it grows past the clip's length.
double ClipPlayer::time() const {
  const ClipState* s = Find(lastPlayed_);
  return s ? s->time : 0.0;
}

void ClipPlayer::OnUpdate() { Advance(static_cast<float>(Time::deltaTime())); }

void ClipPlayer::Advance(float seconds) {
  Ref<ClipPlayer> self(this);
  const uint64_t gen = generation_;
  const bool includeStart = fresh_;
  // Cleared before any event goes out, so that a Start made by a receiver can set it again for the
  // following step.
  fresh_ = false;
  // Names, not pointers: a receiver may add or remove clips.
  std::vector<std::string> running;
  for (auto& s : states_) {
    if (s.enabled && s.clip) running.push_back(s.name);
  }
  for (const std::string& name : running) {
    ClipState* state = Find(name);
    // A receiver called for an earlier clip may have removed or stopped this one.
    if (!state || !state->enabled) continue;
    const std::shared_ptr<AnimationClip> clip = state->clip;
    const double from = state->time;
    state->time += static_cast<double>(seconds) * state->speed;
    const double to = state->time;
    const bool loops = state->loops();
    // Events are collected first and sent afterwards, so receivers do not run while the clip is
    // walking its event list.
    std::vector<AnimationEvent> passed;
    if (clip->isLooping() == loops) {
      clip->ForEachEventIn(from, to, includeStart && name == lastPlayed_, [&](const AnimationEvent& e) {
        passed.push_back(e);
        return true;
      });
    } else {
      // The state's wrap mode overrides the clip's: look the events up on a copy
      // that loops (or not) as the state does.
      AnimationClip wrapped = *clip;
      wrapped.SetLooping(loops);
      wrapped.ForEachEventIn(from, to, includeStart && name == lastPlayed_, [&](const AnimationEvent& e) {
        passed.push_back(e);
        return true;
      });
    }
    for (auto& e : passed) {
      // Receivers are gathered before the first call because a callback may add or destroy
      // components. Each is looked up again through its Ref, which is empty if the component has
      // gone.
      std::vector<Ref<Component>> receivers;
      for (auto& c : object().components()) {
        if (!c->IsDestroying() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
      }
      for (auto& r : receivers) {
        if (auto* c = r.Get()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
      }
      // self is tested first, since generation_ cannot be read once the player is destroyed. After
      // a restart the rest of the step is dropped, curves included.
      if (!self || gen != generation_) return;
    }
  }
  // Must precede the loop below: a clip that overshoots its end, say 1.1 s of 1 s, is still
  // enabled here and so leaves its final pose on the transforms.
  ApplyCurves();
  for (auto& s : states_) {
    if (s.enabled && s.clip && !s.loops() && s.time >= s.clip->length()) s.enabled = false;
  }
}

// Resolves a curve path relative to the player, with an empty path meaning its own object. Hits
// are cached; a missing or destroyed target is searched for again on each call.
Transform* ClipPlayer::Target(const std::string& path) {
  if (path.empty()) return &transform();
  auto it = targets_.map.find(path);
  if (it != targets_.map.end() && it->second) return it->second.Get();
  Transform* t = transform().Find(path);
  targets_.map[path] = Ref<Transform>(t);
  return t;
}

void ClipPlayer::ApplyCurves() {
  std::vector<ClipState*> active;
  for (auto& s : states_) {
    if (s.enabled && s.clip && !s.clip->curves().empty() && s.weight > 0) active.push_back(&s);
  }
  // Lower layers write first and higher ones blend over the result. The stable sort keeps states
  // on one layer in the order they were added.
  std::stable_sort(active.begin(), active.end(), [](const ClipState* a, const ClipState* b) { return a->layer < b->layer; });
  for (ClipState* state : active) {
    const float t = state->sampleTime();
    const float w = std::min(state->weight, 1.f);
    const bool additive = state->blendMode == AnimationBlendMode::Additive;
    for (const AnimationCurve& curve : state->clip->curves()) {
      Transform* target = Target(curve.path);
      if (!target) continue;
      const std::vector<float> v = curve.Sample(t);
      if (v.empty()) continue;
      std::vector<float> base;
      if (additive) {
        // Additive curves contribute their change since the first key, so that key's value is the
        // reference to subtract.
        base = curve.Sample(curve.times.front());
        if (base.size() != v.size()) continue;
      }
      switch (curve.property) {
        case AnimatedProperty::Translation:
        case AnimatedProperty::Scale: {
          if (v.size() < 3) break;
          const bool isScale = curve.property == AnimatedProperty::Scale;
          const Vector3 current = isScale ? target->localScale() : target->localPosition();
          Vector3 next{v[0], v[1], v[2]};
          if (additive) next = current + (next - Vector3{base[0], base[1], base[2]}) * w;
          else next = current + (next - current) * w;
          if (isScale) target->SetLocalScale(next);
          else target->SetLocalPosition(next);
          break;
        }
        case AnimatedProperty::Rotation: {
          if (v.size() < 4) break;
          const Quaternion current = target->localRotation();
          const Quaternion q{v[0], v[1], v[2], v[3]};
          if (additive) {
            // The rotation from the first key to the sample, in local terms; the weight then
            // scales it by a slerp from the identity.
            const Quaternion delta = Quaternion::Inverse({base[0], base[1], base[2], base[3]}) * q;
            target->SetLocalRotation(current * Quaternion::Slerp(Quaternion::Identity(), delta, w));
          } else {
            target->SetLocalRotation(w >= 1.f ? q : Quaternion::Slerp(current, q, w));
          }
          break;
        }
        case AnimatedProperty::Weights: {
          auto* renderer = target->object().GetComponent<SkinnedModelRenderer>();
          if (!renderer) break;
          // Value i of the curve drives blend shape i.
          for (size_t i = 0; i < v.size(); ++i) {
            const int index = static_cast<int>(i);
            const float current = renderer->GetBlendShapeWeight(index);
            const float next = additive ? current + (v[i] - base[i]) * w : current + (v[i] - current) * w;
            renderer->SetBlendShapeWeight(index, next);
          }
          break;
        }
      }
    }
  }
}

}  // namespace engine
