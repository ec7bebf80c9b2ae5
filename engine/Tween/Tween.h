#pragma once
// Tween: a change of some value over time, driven by the frame loop. This header
// holds what every tween shares (timing, loops, ids, targets, callbacks, control and
// awaiting); ValueTween.h makes tweens of values through a getter and a setter,
// TransformTweens.h has the transform shortcuts, TweenSequence.h puts tweens on a
// time line, and TweenManager.h drives them and kills them by id or target.
//
//   auto tween = engine::TweenLocalMove(obj->transform(), {0, 2, 0}, 0.5f);
//   tween->SetEase(engine::Ease::OutCubic).SetLoops(-1, engine::LoopType::Yoyo).SetLink(obj);
//   tween->OnComplete([] { engine::Debug::Log("arrived"); });
//   co_await tween->AwaitCompletion(DestroyToken());   // ends on completion or kill
//   engine::TweenManager::Current().KillByTarget(&obj->transform());
//
// Rules:
// - A new tween plays at once: it is first advanced at the next pass of its update
//   phase (Update unless set otherwise), and it reads its start value when its delay
//   has passed. Settings are meant to be made before that.
// - Completion kills the tween; a killed tween never runs again, but its handle
//   (the shared_ptr) stays safe to use and reads IsActive() false.
// - Targets and links are held by Ref: when the target or the linked object is
//   destroyed the tween is killed silently (OnKill runs, awaiters end normally)
//   before it would touch the object again.
// - Callbacks run inside the frame's tween update; each On… setter replaces the
//   previous callback of its kind.
// - The manager holds every running tween, so dropping the handle does not stop it.
//   When the frame loop is destroyed its tweens die with it, running no callbacks.
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class TweenManager;
class TweenSequence;

// What each new loop does: start over, run backwards, or go on from where the
// previous loop ended (each loop adds the tween's change once more).
enum class LoopType { Restart, Yoyo, Incremental };

// Which pass of the frame advances the tween. LateUpdate runs in the loop's
// AfterLateUpdate phase; FixedStep advances by the fixed delta at every fixed step.
enum class TweenUpdate { Update, LateUpdate, FixedStep };

// A tween's id: a text, a number or an object's identity (any pointer).
class TweenId {
 public:
  TweenId() = default;
  TweenId(std::string text) : value_(std::move(text)) {}
  TweenId(const char* text) : value_(std::string(text)) {}
  template <std::integral I>
  TweenId(I number) : value_(static_cast<int64_t>(number)) {}
  TweenId(const void* object) : value_(object) {}

  bool IsSet() const { return !std::holds_alternative<std::monostate>(value_); }
  bool operator==(const TweenId&) const = default;

 private:
  std::variant<std::monostate, int64_t, std::string, const void*> value_;
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  /* SETTINGS (chainable) */
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: how many times the tween runs; -1 (any negative) for ever, 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(TweenId id);
  // The object the tween changes: KillByTarget finds the tween by it, and the tween
  // is dropped once it is destroyed. The shortcuts set it themselves.
  Tween& SetTarget(EngineObject* target);
  // Kills the tween when `object` is destroyed.
  Tween& SetLink(EngineObject* object);
  // Scaled time by default; unscaled runs on while the time scale is 0.
  Tween& SetUpdate(TweenUpdate update, bool unscaledTime = false);

  /* CALLBACKS (one of each kind; setting one replaces the last) */
  // When the delay has passed and the start value has been read.
  Tween& OnStart(std::function<void()> fn);
  // After every change of the value, the last one included.
  Tween& OnUpdate(std::function<void()> fn);
  // At the end of every loop but the last.
  Tween& OnLoopComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  // When the tween dies, however it dies (after OnComplete when it completed).
  Tween& OnKill(std::function<void()> fn);

  /* CONTROL */
  void Play();
  void Pause();
  // Back to the start (its delay again, unless includeDelay is false) and playing.
  void Restart(bool includeDelay = true);
  // Jumps to the end: the end value is applied, OnComplete runs, the tween dies. A
  // tween that loops for ever cannot complete, and is left as it is.
  void Complete();
  // Stops the tween for good; with complete, first completes it where it can.
  void Kill(bool complete = false);
  // Jumps to `seconds` after the delay (loops included); at the end it completes.
  void Goto(float seconds, bool andPlay = false);

  /* STATE */
  bool IsActive() const { return !killed_; }
  // Active and not paused; also true while waiting out its delay.
  bool IsPlaying() const { return !killed_ && playing_; }
  bool IsComplete() const { return completed_; }
  // Time played after the delay, with all loops or within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop's duration, or all loops' (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  Ease GetEase() const { return ease_; }
  TweenUpdate UpdateKind() const { return update_; }
  bool IsUnscaled() const { return unscaled_; }
  const TweenId& Id() const { return id_; }
  // The target while it lives; null without one or once it is destroyed.
  EngineObject* Target() const { return target_.Get(); }
  bool IsInSequence() const { return parent_ != nullptr; }

  /* AWAITING */
  // Ends normally when the tween completes or is killed, at once when it already
  // has. Cancelling the token kills the tween and ends the wait with
  // OperationCanceledException.
  Task<void> AwaitCompletion(CancellationToken token = {});

  // Hands a new tween to the current loop's manager; the factories (TweenTo,
  // TweenSequence::Create) call it once for each tween they make.
  static void Register(const std::shared_ptr<Tween>& tween);

 protected:
  explicit Tween(float duration, Ease ease);

  // Reads start values (once, when the delay has passed).
  virtual void Begin() {}
  // Shows the tween at `progress` (0..1, already reversed on a yoyo's way back) of
  // loop `loop`; `enteringLoop` is true for the first render of each loop.
  virtual void Render(int loop, double progress, bool enteringLoop) = 0;
  // Called when the tween dies.
  virtual void OnKilled() {}
  // Whether loop `loop` runs backwards.
  bool IsBackwardLoop(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }

  float duration_;
  Ease ease_;

 private:
  friend class TweenManager;
  friend class TweenSequence;
  struct Waiter;

  double FullDuration() const;  // all loops, after the delay; infinity when endless
  double Span() const { return delay_ + FullDuration(); }
  // False (and the tween killed silently) when its target or link is gone.
  bool EnsureAlive();
  // Moves to `raw` seconds since the start, delay included: the one path by which
  // frames, sequences and the control calls change a tween.
  void MoveTo(double raw, bool forceStart);
  // The loop at `pos` seconds after the delay, and the time within it.
  int LoopAt(double pos, double* local) const;
  void Finish();     // completion
  void Die();        // kill: callbacks, waiters
  void Advance(double dt) { MoveTo(raw_ + dt, false); }
  void Detach();     // the loop is going away: die without callbacks
  void Fire(const std::function<void()>& fn);

  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  TweenUpdate update_ = TweenUpdate::Update;
  bool unscaled_ = false;
  TweenId id_;
  Ref<EngineObject> target_;
  bool hasTarget_ = false;
  Ref<EngineObject> link_;
  bool hasLink_ = false;
  TweenSequence* parent_ = nullptr;

  double raw_ = 0;        // seconds since the start, delay included
  int renderedLoop_ = -1;  // loop last rendered; -1 before the first render
  bool started_ = false;
  bool playing_ = true;
  bool completed_ = false;
  bool killed_ = false;

  std::function<void()> onStart_, onUpdate_, onLoopComplete_, onComplete_, onKill_;
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace engine
