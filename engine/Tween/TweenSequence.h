#pragma once
// TweenSequence: tweens, pauses and callbacks on one time line, played, looped,
// paused, killed and awaited as one tween.
//
//   auto seq = engine::TweenSequence::Create();
//   seq->Append(engine::TweenScale(card, 0.f, 0.5f))          // 0.0 .. 0.5
//       .Join(engine::TweenLocalMove(card, {0, 1, 0}, 0.5f))   // 0.0 .. 0.5, alongside
//       .AppendInterval(0.2f)                                  // 0.5 .. 0.7
//       .AppendCallback([] { engine::Debug::Log("shown"); })   // at 0.7
//       .Insert(0.1f, engine::TweenColor(...));                // from 0.1
//   seq->SetLoops(2, engine::LoopType::Yoyo).SetLink(owner);
//
// Rules:
// - Fill a sequence before it starts (in the call that makes it, or at least before
//   its first frame); it refuses changes afterwards. A tween added must be new:
//   not started, not in another sequence, not looping for ever. From then on the
//   sequence drives it: its own Play/Pause/Goto/Complete and update settings do
//   nothing, Kill drops it from the sequence.
// - Join puts a tween at the start of whatever was added last (tween, interval or
//   callback); Append at the current end; Insert at a given time. A tween's delay
//   counts from its place.
// - A tween inside reads its start value when the sequence first reaches it, and
//   keeps it when the sequence loops or restarts.
// - Callbacks run when the sequence passes their time going forward, in time order
//   between the tweens around them; not on the way back of a yoyo. A sequence is
//   linear unless SetEase says otherwise; incremental loops repeat like restarting
//   ones.
// - Killing the sequence kills the tweens inside. Main thread only.

#include "engine/Tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TweenSequence final : public Tween {
 public:
  // An empty sequence, playing; the manager runs it from the next frame.
  static std::shared_ptr<TweenSequence> Create();
  // Use Create: a sequence made here directly is never run.
  TweenSequence();

  TweenSequence& Append(std::shared_ptr<Tween> tween);
  TweenSequence& Join(std::shared_ptr<Tween> tween);
  TweenSequence& Insert(float atSeconds, std::shared_ptr<Tween> tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn);

 protected:
  void Render(int loop, double progress, bool enteringLoop) override;
  void OnKilled() override;

 private:
  struct Item {
    std::shared_ptr<Tween> tween;
    double start;
  };
  struct Callback {
    double at;
    std::function<void()> fn;
  };
  void Add(std::shared_ptr<Tween> tween, double at);
  void CheckOpen() const;
  // Moves every tween inside to sequence time t, earliest first when going forward
  // and latest first when going back, so that the right one has the last word.
  void MoveChildren(double t, bool forward);

  std::vector<Item> items_;
  std::vector<Callback> callbacks_;  // in time order, equal times in insertion order
  double lastStart_ = 0;             // where Join puts the next tween
  double childrenTime_ = 0;          // the sequence time the tweens inside are at
  double callbackMark_ = 0;          // callbacks after it, up to the time shown, are due
};

}  // namespace engine
