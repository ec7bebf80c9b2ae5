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
};

}  // namespace engine
