/*
 * Builds the machine's data and works out two things for playback: how much each blend tree child
 * weighs at a parameter point, and which clip plays for a clip that a state names. Layers and
 * their states are appended to deques inside a graph held by shared pointer, so references
 * returned by the add methods survive later additions. An override controller holds its base's
 * graph pointer rather than a copy, so a change made through either shows in both.
 */
#include "engine/Animation/AnimatorController.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

int32_t AnimatorStringToHash(std::string_view text) {
  uint32_t h = 2166136261u;
  // The unsigned char keeps bytes above 127 from sign-extending into the high bits of h, and the
  // unsigned product wraps modulo 2^32 as the hash needs.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

void BlendTree::ComputeWeights(float x, float y, std::vector<float>& out) const {
  const size_t n = children.size();
  out.assign(n, 0.f);
  if (n == 0) return;
  if (n == 1) {
    out[0] = 1.f;
    return;
  }
  if (type == BlendTreeType::Simple1D) {
    // Sorts indices instead of children, so out keeps the order of the children list.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return children[a].threshold < children[b].threshold; });
    // Written as a negation so that a NaN x also lands here and selects the lowest child.
    if (!(x > children[order.front()].threshold)) {
      out[order.front()] = 1.f;
      return;
    }
    if (x >= children[order.back()].threshold) {
      out[order.back()] = 1.f;
      return;
    }
    for (size_t k = 0; k + 1 < n; ++k) {
      const float a = children[order[k]].threshold, b = children[order[k + 1]].threshold;
      if (x >= a && x <= b) {
        // With thresholds 0, 1, 3 and x = 2, the pair is 1 and 3 and u = 0.5. When thresholds
        // repeat, the first matching pair wins: 0, 1, 1, 3 at x = 1 gives the earlier of the two
        // full weight.
        const float u = b > a ? (x - a) / (b - a) : 0.f;
        out[order[k]] = 1.f - u;
        out[order[k + 1]] = u;
        return;
      }
    }
    return;
  }
  // Gradient bands: h_i = min over j of 1 - ((p - p_i)·(p_j - p_i)) / |p_j - p_i|².
  const Vector2 p{x, y};
  float sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 pi = children[i].position;
    float h = 1.f;
    for (size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const Vector2 d{children[j].position.x - pi.x, children[j].position.y - pi.y};
      const float len2 = Vector2::Dot(d, d);
      if (len2 <= 0) continue;  // two children at one point share it
      // v is 1 at p_i, falls to 0 at p_j and exceeds 1 on the far side of p_i, where the initial h
      // of 1 caps it.
      const float v = 1.f - Vector2::Dot(Vector2{p.x - pi.x, p.y - pi.y}, d) / len2;
      // A NaN v fails the comparison inside std::min and h stands, so a NaN parameter ends in
      // equal weights, 0.2 each for five children.
      h = std::min(h, v);
    }
    out[i] = std::max(h, 0.f);
    sum += out[i];
  }
  if (sum > 0 && std::isfinite(sum)) {
    for (float& w : out) w /= sum;
  } else {
    // A point outside every band (or a NaN parameter): the nearest child plays alone.
    size_t best = 0;
    float bestD = INFINITY;
    for (size_t i = 0; i < n; ++i) {
      const float d = Vector2::Distance(children[i].position, p);
      if (d < bestD) bestD = d, best = i;
    }
    out.assign(n, 0.f);
    out[best] = 1.f;
  }
}

AnimatorState& AnimatorLayer::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
  if (FindState(name)) throw ArgumentException("animator state '" + name + "' already exists");
  // Copies the name before it is moved from below; a default chosen earlier is kept.
  if (defaultState.empty()) defaultState = name;
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorState& AnimatorLayer::AddBlendTreeState(std::string name, BlendTree tree, float speed) {
  AnimatorState& s = AddState(std::move(name), nullptr, speed);
  s.blendTree = std::make_shared<BlendTree>(std::move(tree));
  return s;
}

const AnimatorState* AnimatorLayer::FindState(const std::string& name) const {
  for (auto& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)), graph_(NewGraph()) {}

// Creates layer 0 up front because the base-layer accessors index it unconditionally.
std::shared_ptr<AnimatorController::Graph> AnimatorController::NewGraph() {
  auto g = std::make_shared<Graph>();
  g->layers.emplace_back();
  g->layers.back().name = "Base Layer";
  return g;
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  for (auto& p : graph_->parameters) {
    if (p.name == name) throw ArgumentException("animator parameter '" + name + "' already exists");
  }
  graph_->parameters.push_back({std::move(name), type, defaultValue});
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float defaultWeight, AnimatorLayerBlending blending) {
  AnimatorLayer l;
  l.name = std::move(name);
  l.defaultWeight = defaultWeight;
  l.blending = blending;
  graph_->layers.push_back(std::move(l));
  return graph_->layers.back();
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::originalClips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  auto add = [&](const std::shared_ptr<AnimationClip>& c) {
    // Compares pointers, so two clips with equal names are both listed.
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  for (auto& l : graph_->layers) {
    for (auto& s : l.states) {
      add(s.clip);
      if (s.blendTree) {
        for (auto& child : s.blendTree->children) add(child.clip);
      }
    }
  }
  return out;
}

AnimatorOverrideController::AnimatorOverrideController(const std::shared_ptr<AnimatorController>& base)
    : AnimatorController(base ? base->name() : std::string(), base ? GraphOf(*base) : NewGraph()), base_(base) {}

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

std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(const std::shared_ptr<AnimationClip>& clip) const {
  auto base = base_ ? base_->Resolve(clip) : clip;
  if (!base) return nullptr;
  // Looks up the name of the clip the base resolved to. If the base already turns Idle into
  // SkinIdle, an override here must be keyed SkinIdle to apply.
  auto o = GetOverride(base->name());
  return o ? o : base;
}

}  // namespace engine
