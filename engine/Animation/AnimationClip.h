#pragma once
// AnimationClip: a clip as data (name, length, looping, frame rate) with its timed
// events; AnimationEventReceiver, the interface by which components on an animated
// object receive those events.
//
//   auto clip = std::make_shared<engine::AnimationClip>("ToggleOn", 0.5f);
//   clip->AddEvent({0.5f, "OnToOnAnimationFinished"});
//   class ToggleAnimation : public engine::Behaviour, public engine::AnimationEventReceiver {
//     void OnAnimationEvent(const engine::AnimationEvent& e) override { ... e.functionName ... }
//   };
//
// A clip may also carry keyframe curves that drive the pose of objects below the
// player (an imported model's animation):
//
//   engine::AnimationCurve spin{"Arm/Hand", engine::AnimatedProperty::Rotation,
//                               engine::CurveInterpolation::Linear, 4, {0, 1}, {0, 0, 0, 1, 0, 1, 0, 0}};
//   clip->AddCurve(std::move(spin));
//   std::vector<float> q = clip->curves()[0].Sample(0.5f);   // x, y, z, w
//
// Events fire once each time play passes their time, also when one frame steps past
// several of them or past a loop's end. Clips are shared by std::shared_ptr and
// treated as immutable while playing. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

enum class AnimatedProperty { Translation, Rotation, Scale, Weights };
enum class CurveInterpolation { Step, Linear, CubicSpline };

// One animated property of one object, as keyframes in the engine's frame.
struct AnimationCurve {
  // Object path below the player's object, as Transform::Find takes it; empty for
  // the player's object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::Translation;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  // Floats per value: 3 (translation, scale), 4 (rotation x, y, z, w) or the
  // number of blend-shape weights.
  int components = 3;
  std::vector<float> times;  // seconds, ascending
  // components floats per key; CubicSpline keys hold in-tangent, value, out-tangent.
  std::vector<float> values;
  // A humanoid curve names a HumanoidBone number instead of a path (which is then
  // ignored): its rotations are relative to the bone's bind pose and its translations
  // offsets from it, so that the clip plays on any rig by bone (see HumanoidClip.h).
  // -1: an object curve.
  int humanBone = -1;

  // The value at a time (clamped to the keys); rotations come back normalised.
  // Empty when the curve has no keys or its values do not match its times.
  std::vector<float> Sample(float time) const;
  // The same into out (components floats); false, writing nothing, where Sample
  // would be empty. For hot loops: no allocation.
  bool SampleInto(float time, float* out) const;
};

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool looping = false, float frameRate = 60.f)
      : name_(std::move(name)), length_(length < 0 ? 0 : length), looping_(looping), frameRate_(frameRate) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool on) { looping_ = on; }
  float frameRate() const { return frameRate_; }
  // Kept in time order (events at equal times in the order added).
  void AddEvent(AnimationEvent e);
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddCurve(AnimationCurve curve) { curves_.push_back(std::move(curve)); }
  const std::vector<AnimationCurve>& curves() const { return curves_; }

  // Calls fn for each event whose time lies in the played span (from, to] of
  // unwrapped play time (seconds since the clip started, counting every loop), or
  // [from, to] when includeStart. Non-looping clips stop at their length.
  void ForEachEventIn(double from, double to, bool includeStart,
                      const std::function<bool(const AnimationEvent&)>& fn) const;

 private:
  std::string name_;
  float length_;
  bool looping_;
  float frameRate_;
  std::vector<AnimationEvent> events_;
  std::vector<AnimationCurve> curves_;
};

}  // namespace engine
