#pragma once
// Path and jump tweens: a position moved along waypoints (straight segments or a
// Catmull-Rom curve through them, at an even speed), or in hops towards an end point.
//
//   engine::TweenPath(obj->transform(), {{0, 1, 0}, {2, 1, 0}, {2, 1, 3}}, 4.f,
//                     {.type = engine::PathType::CatmullRom, .orientToPath = true});
//   engine::TweenJump(coin->transform(), box->transform().position(), 3.f, 1, 1.f);
//
// The path starts where the position is when the tween begins (after its delay); with
// `relative` the waypoints are offsets from there. The ease shapes the progress along
// the whole path; a jump's hops rise `jumpPower` above the straight line between the
// start and the end. For rigid bodies see BodyTweens.h. Main thread only; the rules
// of Tween.h hold.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

enum class PathType { Linear, CatmullRom };

struct PathOptions {
  PathType type = PathType::Linear;
  int resolution = 10;        // curve samples per segment (CatmullRom)
  bool relative = false;      // waypoints are offsets from the start
  bool orientToPath = false;  // also turn to face along the path
};

// The geometry of a path: points through the waypoints, walked by arc length.
class PathCurve {
 public:
  PathCurve() = default;
  PathCurve(std::vector<Vector3> points, PathType type, int resolution);
  // The point at fraction t (0..1) of the length, and the direction there.
  Vector3 PointAt(float t) const;
  Vector3 TangentAt(float t) const;
  float length() const { return total_; }

 private:
  std::vector<Vector3> samples_;
  std::vector<float> distance_;  // arc length at each sample
  float total_ = 0;
};

class PathTween final : public Tween {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(Vector3 position, std::optional<Quaternion> facing)>;
  // Use the Tween… factories: a tween made here directly is never run.
  PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration, PathOptions options,
            Ease ease);
  const PathCurve& curve() const { return curve_; }

 protected:
  void Begin() override;
  void Render(int loop, double progress, bool enteringLoop) override;
  void OnKilled() override;

 private:
  Getter getter_;
  Setter setter_;
  std::vector<Vector3> waypoints_;
  PathOptions options_;
  PathCurve curve_;
};

class JumpTween final : public Tween {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(Vector3)>;
  JumpTween(Getter getter, Setter setter, Vector3 end, float jumpPower, int numJumps, float duration, Ease ease);

 protected:
  void Begin() override;
  void Render(int loop, double progress, bool enteringLoop) override;
  void OnKilled() override;

 private:
  Getter getter_;
  Setter setter_;
  Vector3 start_, end_;
  float power_;
  int jumps_;
};

// Generic factories over a getter and a setter, with `target` as the tween's target.
std::shared_ptr<Tween> TweenPathWith(EngineObject* target, PathTween::Getter getter, PathTween::Setter setter,
                                     std::vector<Vector3> waypoints, float duration, PathOptions options = {});
std::shared_ptr<Tween> TweenJumpWith(EngineObject* target, JumpTween::Getter getter, JumpTween::Setter setter,
                                     Vector3 end, float jumpPower, int numJumps, float duration);

// World and local position of a transform.
std::shared_ptr<Tween> TweenPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                 PathOptions options = {});
std::shared_ptr<Tween> TweenLocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                      PathOptions options = {});
std::shared_ptr<Tween> TweenJump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);
std::shared_ptr<Tween> TweenLocalJump(Transform& transform, Vector3 end, float jumpPower, int numJumps,
                                      float duration);

}  // namespace engine
