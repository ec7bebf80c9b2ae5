#include "engine/Tween/Tween.h"

#include "engine/Async/DelayOnTime.h"
#include "engine/Core/Debug.h"
#include "engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Frame times are sums of clock differences: a tween of 1 s run in frames of 0.1 s
// must end in the tenth frame, not an eleventh one because the sum fell 1e-16 short.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Tween::Waiter {
  TaskCompletionSource<void> source;
  CancellationRegistration registration;
};

Tween::Tween(float duration, Ease ease) : duration_(std::max(0.f, duration)), ease_(ease) {}

Tween::~Tween() = default;

void Tween::Register(const std::shared_ptr<Tween>& tween) { TweenManager::Current().Add(tween); }

/* SETTINGS */

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (loops < 0 && parent_) throw InvalidOperationException("A tween inside a sequence cannot loop for ever.");
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}
Tween& Tween::SetId(TweenId id) {
  id_ = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(EngineObject* target) {
  target_ = Ref<EngineObject>(target);
  hasTarget_ = target != nullptr;
  return *this;
}
Tween& Tween::SetLink(EngineObject* object) {
  link_ = Ref<EngineObject>(object);
  hasLink_ = object != nullptr;
  return *this;
}
Tween& Tween::SetUpdate(TweenUpdate update, bool unscaledTime) {
  update_ = update;
  unscaled_ = unscaledTime;
  return *this;
}

/* CALLBACKS */

Tween& Tween::OnStart(std::function<void()> fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::OnLoopComplete(std::function<void()> fn) {
  onLoopComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  onKill_ = std::move(fn);
  return *this;
}

void Tween::Fire(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;  // the callback may replace itself
  copy();
}

/* CONTROL */

void Tween::Play() {
  if (!killed_ && !parent_) playing_ = true;
}

void Tween::Pause() {
  if (!killed_ && !parent_) playing_ = false;
}

void Tween::Restart(bool includeDelay) {
  if (killed_ || parent_) return;
  playing_ = true;
  const double raw = includeDelay ? 0.0 : delay_;
  if (started_) {
    MoveTo(raw, false);
  } else {
    raw_ = raw;
  }
}

void Tween::Complete() {
  if (killed_ || parent_ || loops_ < 0) return;
  MoveTo(Span(), true);
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) Complete();
  if (!killed_) Die();
}

void Tween::Goto(float seconds, bool andPlay) {
  if (killed_ || parent_) return;
  playing_ = andPlay;
  MoveTo(delay_ + std::max(0.0, static_cast<double>(seconds)), true);
}

/* STATE */

double Tween::FullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration_) * loops_;
}

int Tween::LoopAt(double pos, double* local) const {
  int loop = 0;
  if (duration_ > 0) {
    if (loops_ >= 0 && pos >= FullDuration()) {
      loop = loops_ - 1;
    } else {
      loop = static_cast<int>(std::floor((pos + kTimeEpsilon) / duration_));
      if (loops_ >= 0) loop = std::min(loop, loops_ - 1);
    }
  } else if (loops_ >= 0) {
    loop = loops_ - 1;
  }
  if (local) *local = std::clamp(pos - static_cast<double>(loop) * duration_, 0.0, static_cast<double>(duration_));
  return loop;
}

float Tween::Elapsed(bool includeLoops) const {
  const double pos = std::min(std::max(0.0, raw_ - delay_), FullDuration());
  if (includeLoops) return static_cast<float>(pos);
  double local = 0;
  LoopAt(pos, &local);
  return static_cast<float>(local);
}

float Tween::Duration(bool includeLoops) const {
  return includeLoops ? static_cast<float>(FullDuration()) : duration_;
}

int Tween::CompletedLoops() const {
  if (completed_) return loops_;
  const double pos = std::max(0.0, raw_ - delay_);
  if (duration_ <= 0) return 0;
  int loops = static_cast<int>(std::floor((pos + kTimeEpsilon) / duration_));
  return loops_ >= 0 ? std::min(loops, loops_) : loops;
}

/* ADVANCING */

bool Tween::EnsureAlive() {
  if (killed_) return false;
  if ((hasTarget_ && !target_) || (hasLink_ && !link_)) {
    Die();
    return false;
  }
  return true;
}

void Tween::MoveTo(double raw, bool forceStart) {
  if (!EnsureAlive()) return;
  auto self = shared_from_this();  // a callback may drop the last handle
  const double full = FullDuration();
  const double span = delay_ + full;
  raw = std::max(0.0, raw);
  if (raw >= span - kTimeEpsilon) raw = span;
  const double prevRaw = raw_;
  raw_ = raw;

  if (!started_) {
    // A tween with a length starts once time has passed; an instant one (or a jump)
    // starts as soon as it is reached.
    if (raw < delay_ || (raw <= 0 && full > 0 && !forceStart)) return;
    started_ = true;
    Begin();
    if (!EnsureAlive()) return;
    Fire(onStart_);
    if (!EnsureAlive()) return;
  } else if (raw == prevRaw && renderedLoop_ >= 0) {
    return;
  }

  const double pos = std::max(0.0, raw - delay_);
  double local = 0;
  const int loop = LoopAt(pos, &local);
  const int prevLoop = renderedLoop_;
  auto progress = [&](int l, double t) {
    const double p = duration_ > 0 ? t / duration_ : 1.0;
    return IsBackwardLoop(l) ? 1.0 - p : p;
  };

  if (prevLoop >= 0 && loop > prevLoop) {
    // Finish the loop being left, so that its end and its callbacks are not skipped.
    Render(prevLoop, IsBackwardLoop(prevLoop) ? 0.0 : 1.0, false);
    if (!EnsureAlive()) return;
    for (int l = prevLoop; l < loop; ++l) {
      Fire(onLoopComplete_);
      if (!EnsureAlive()) return;
    }
  }
  Render(loop, progress(loop, local), loop != prevLoop);
  renderedLoop_ = loop;
  if (!EnsureAlive()) return;
  Fire(onUpdate_);
  if (!EnsureAlive()) return;

  const bool atEnd = loops_ >= 0 && raw >= span;
  if (parent_) {
    // Inside a sequence a tween is played through again on every pass of it.
    if (atEnd && !completed_) {
      completed_ = true;
      Fire(onComplete_);
    } else if (!atEnd) {
      completed_ = false;
    }
  } else if (atEnd) {
    completed_ = true;
    Fire(onComplete_);
    if (!killed_) Die();
  }
}

void Tween::Die() {
  if (killed_) return;
  auto self = shared_from_this();
  killed_ = true;
  playing_ = false;
  OnKilled();
  Fire(onKill_);
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& w : waiters) {
    w->registration.Dispose();
    w->source.TrySetResult();
  }
}

void Tween::Detach() {
  killed_ = true;
  playing_ = false;
  for (auto& w : waiters_) w->registration.Dispose();
  waiters_.clear();
}

/* AWAITING */

Task<void> Tween::AwaitCompletion(CancellationToken token) {
  if (killed_) return CompletedTask();
  if (token.IsCancellationRequested()) {
    Kill();
    return FromCanceled();
  }
  auto waiter = std::make_shared<Waiter>();
  waiters_.push_back(waiter);
  // Someone waits for the end: its frame comes when it is due, not up to a frame later.
  if (playing_ && update_ != TweenUpdate::FixedStep) WakeFrameWhenDue(Span() - raw_, unscaled_);
  if (token.CanBeCanceled()) {
    waiter->registration = token.Register([weakTween = weak_from_this(), weakWaiter = std::weak_ptr<Waiter>(waiter)] {
      auto w = weakWaiter.lock();
      if (!w) return;
      if (auto t = weakTween.lock()) {
        auto& list = t->waiters_;
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
        t->Kill();
      }
      w->source.TrySetCanceled();
    });
  }
  return waiter->source.GetTask();
}

}  // namespace engine
