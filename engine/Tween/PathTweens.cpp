#include "engine/Tween/PathTweens.h"

#include "engine/Core/Debug.h"
#include "engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine {

/* CURVE */

namespace {
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return ((p1 * 2.f) + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}
}  // namespace

PathCurve::PathCurve(std::vector<Vector3> points, PathType type, int resolution) {
  if (points.empty()) return;
  if (type == PathType::Linear || points.size() < 3) {
    samples_ = std::move(points);
  } else {
    const int steps = std::max(1, resolution);
    const size_t n = points.size();
    samples_.push_back(points.front());
    for (size_t i = 0; i + 1 < n; ++i) {
      // The ends are extended by mirroring, so the curve starts and ends on its points.
      const Vector3 p0 = i == 0 ? points[0] * 2.f - points[1] : points[i - 1];
      const Vector3 p3 = i + 2 < n ? points[i + 2] : points[n - 1] * 2.f - points[n - 2];
      for (int s = 1; s <= steps; ++s) {
        samples_.push_back(CatmullRom(p0, points[i], points[i + 1], p3, static_cast<float>(s) / steps));
      }
    }
  }
  distance_.assign(samples_.size(), 0.f);
  for (size_t i = 1; i < samples_.size(); ++i) {
    distance_[i] = distance_[i - 1] + Vector3::Distance(samples_[i - 1], samples_[i]);
  }
  total_ = distance_.back();
}

Vector3 PathCurve::PointAt(float t) const {
  if (samples_.empty()) return Vector3::Zero();
  if (samples_.size() == 1 || total_ <= 0.f) return samples_.front();
  const float d = std::clamp(t, 0.f, 1.f) * total_;
  const auto it = std::upper_bound(distance_.begin(), distance_.end(), d);
  if (it == distance_.end()) return samples_.back();
  const size_t i = static_cast<size_t>(it - distance_.begin());  // distance_[i - 1] <= d < distance_[i]
  const float seg = distance_[i] - distance_[i - 1];
  const float f = seg > 0.f ? (d - distance_[i - 1]) / seg : 0.f;
  return Vector3::LerpUnclamped(samples_[i - 1], samples_[i], f);
}

Vector3 PathCurve::TangentAt(float t) const {
  if (samples_.size() < 2 || total_ <= 0.f) return Vector3::Zero();
  const float eps = std::min(0.01f, 0.5f / static_cast<float>(samples_.size()));
  const float a = std::clamp(t - eps, 0.f, 1.f), b = std::clamp(t + eps, 0.f, 1.f);
  return (PointAt(b) - PointAt(a)).normalized();
}

/* PATH TWEEN */

PathTween::PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration, PathOptions options,
                     Ease ease)
    : Tween(duration, ease),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      options_(options) {}

void PathTween::Begin() {
  const Vector3 start = getter_ ? getter_() : Vector3::Zero();
  std::vector<Vector3> points{start};
  for (Vector3 w : waypoints_) points.push_back(options_.relative ? start + w : w);
  curve_ = PathCurve(std::move(points), options_.type, options_.resolution);
}

void PathTween::Render(int, double progress, bool) {
  if (!setter_) return;
  const float t = EvaluateEase(ease_, static_cast<float>(progress));
  std::optional<Quaternion> facing;
  if (options_.orientToPath) {
    const Vector3 dir = curve_.TangentAt(t);
    if (dir.squaredLength() > 0.f) facing = Quaternion::LookRotation(dir);
  }
  setter_(curve_.PointAt(t), facing);
}

void PathTween::OnKilled() {
  getter_ = nullptr;
  setter_ = nullptr;
}

/* JUMP TWEEN */

JumpTween::JumpTween(Getter getter, Setter setter, Vector3 end, float jumpPower, int numJumps, float duration, Ease ease)
    : Tween(duration, ease),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end),
      power_(jumpPower),
      jumps_(std::max(1, numJumps)) {}

void JumpTween::Begin() { start_ = getter_ ? getter_() : Vector3::Zero(); }

void JumpTween::Render(int, double progress, bool) {
  if (!setter_) return;
  const float t = EvaluateEase(ease_, static_cast<float>(progress));
  // Each hop is a parabola over its share of the time, peaking at jumpPower.
  const float hop = t * static_cast<float>(jumps_);
  const float within = t >= 1.f ? 1.f : hop - std::floor(hop);
  const float height = 4.f * power_ * within * (1.f - within);
  setter_(Vector3::LerpUnclamped(start_, end_, t) + Vector3::Up() * height);
}

void JumpTween::OnKilled() {
  getter_ = nullptr;
  setter_ = nullptr;
}

/* FACTORIES */

namespace {
bool FiniteAll(const std::vector<Vector3>& v) {
  return std::all_of(v.begin(), v.end(),
                     [](Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); });
}
}  // namespace

std::shared_ptr<Tween> TweenPathWith(EngineObject* target, PathTween::Getter getter, PathTween::Setter setter,
                                     std::vector<Vector3> waypoints, float duration, PathOptions options) {
  if (!FiniteAll(waypoints)) {
    Debug::LogWarning("TweenPath: non-finite waypoints dropped");
    std::erase_if(waypoints, [](Vector3 p) { return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z); });
  }
  auto tween = std::make_shared<PathTween>(std::move(getter), std::move(setter), std::move(waypoints), duration, options,
                                           TweenManager::Current().DefaultEase());
  Tween::Register(tween);
  if (target) tween->SetTarget(target);
  return tween;
}

std::shared_ptr<Tween> TweenJumpWith(EngineObject* target, JumpTween::Getter getter, JumpTween::Setter setter,
                                     Vector3 end, float jumpPower, int numJumps, float duration) {
  if (numJumps < 1) Debug::LogWarning("TweenJump: {} jumps made one", numJumps);
  auto tween = std::make_shared<JumpTween>(std::move(getter), std::move(setter), end, jumpPower, numJumps, duration,
                                           TweenManager::Current().DefaultEase());
  Tween::Register(tween);
  if (target) tween->SetTarget(target);
  return tween;
}

std::shared_ptr<Tween> TweenPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                 PathOptions options) {
  Ref<Transform> ref(&transform);
  return TweenPathWith(
      &transform, [ref] { return ref ? ref->position() : Vector3::Zero(); },
      [ref](Vector3 p, std::optional<Quaternion> facing) {
        if (!ref) return;
        ref->SetPosition(p);
        if (facing) ref->SetRotation(*facing);
      },
      std::move(waypoints), duration, options);
}

std::shared_ptr<Tween> TweenLocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                      PathOptions options) {
  Ref<Transform> ref(&transform);
  return TweenPathWith(
      &transform, [ref] { return ref ? ref->localPosition() : Vector3::Zero(); },
      [ref](Vector3 p, std::optional<Quaternion> facing) {
        if (!ref) return;
        ref->SetLocalPosition(p);
        if (facing) ref->SetLocalRotation(*facing);
      },
      std::move(waypoints), duration, options);
}

std::shared_ptr<Tween> TweenJump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration) {
  Ref<Transform> ref(&transform);
  return TweenJumpWith(
      &transform, [ref] { return ref ? ref->position() : Vector3::Zero(); },
      [ref](Vector3 p) {
        if (ref) ref->SetPosition(p);
      },
      end, jumpPower, numJumps, duration);
}

std::shared_ptr<Tween> TweenLocalJump(Transform& transform, Vector3 end, float jumpPower, int numJumps,
                                      float duration) {
  Ref<Transform> ref(&transform);
  return TweenJumpWith(
      &transform, [ref] { return ref ? ref->localPosition() : Vector3::Zero(); },
      [ref](Vector3 p) {
        if (ref) ref->SetLocalPosition(p);
      },
      end, jumpPower, numJumps, duration);
}

}  // namespace engine
