/*
 * Plays child tweens and callbacks on one time line, itself driven as a single tween. Building
 * calls place items and stretch the duration until the sequence starts. Each render then turns
 * eased progress into a sequence time and moves the children there, stopping on the way at each
 * callback that has come due. Two marks carry the state between renders: the time the children are
 * at and the time up to which callbacks have run.
 */
#include "engine/Tween/TweenSequence.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSequenceTimeEpsilon = 1e-6;
}

TweenSequence::TweenSequence() : Tween(0.f, Ease::Linear) {}

std::shared_ptr<TweenSequence> TweenSequence::Create() {
  auto seq = std::make_shared<TweenSequence>();
  Register(seq);
  return seq;
}

void TweenSequence::CheckOpen() const {
  if (started_ || !IsActive()) {
    throw InvalidOperationException("A sequence cannot be changed once it has started or been killed.");
  }
}

void TweenSequence::Add(std::shared_ptr<Tween> tween, double at) {
  CheckOpen();
  if (!tween) throw ArgumentNullException("tween");
  if (tween.get() == this) throw ArgumentException("A sequence cannot contain itself.");
  if (tween->parent_) throw InvalidOperationException("The tween is already in a sequence.");
  if (!tween->IsActive() || tween->started_) {
    throw InvalidOperationException("Only a tween that has not started can be added to a sequence.");
  }
  if (tween->loops_ < 0) throw InvalidOperationException("A tween inside a sequence cannot loop for ever.");
  at = std::max(0.0, at);
  // From here the manager passes over the tween and erases it from its list, so the pointer kept
  // in items_ is what holds it.
  tween->parent_ = this;
  tween->playing_ = true;
  // Span includes the delay and all loops: a 1 s tween with a 0.25 s delay placed at 1.5 ends at
  // 2.75. This is also why endless tweens are refused above.
  duration_ = std::max(duration_, static_cast<float>(at + tween->Span()));
  lastStart_ = at;
  items_.push_back(Item{std::move(tween), at});
}

TweenSequence& TweenSequence::Append(std::shared_ptr<Tween> tween) {
  Add(std::move(tween), duration_);
  return *this;
}

TweenSequence& TweenSequence::Join(std::shared_ptr<Tween> tween) {
  Add(std::move(tween), lastStart_);
  return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, std::shared_ptr<Tween> tween) {
  Add(std::move(tween), atSeconds);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  CheckOpen();
  // A Join after an interval starts together with the interval, not at its end.
  lastStart_ = duration_;
  duration_ += std::max(0.f, seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(duration_, std::move(fn));
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  CheckOpen();
  const double at = std::max(0.f, atSeconds);
  // upper_bound goes past equal times, which keeps callbacks set for the same moment in the order
  // they were added.
  auto pos = std::upper_bound(callbacks_.begin(), callbacks_.end(), at,
                              [](double t, const Callback& c) { return t < c.at; });
  callbacks_.insert(pos, Callback{at, std::move(fn)});
  lastStart_ = at;
  duration_ = std::max(duration_, static_cast<float>(at));
  return *this;
}

void TweenSequence::MoveChildren(double t, bool forward) {
  childrenTime_ = t;
  const size_t n = items_.size();
  for (size_t k = 0; k < n; ++k) {
    Item& item = items_[forward ? k : n - 1 - k];
    // A frame that lands on a tween's start by sums of 0.1 must not start it 1e-16 early.
    double local = t - item.start;
    if (std::abs(local) < kSequenceTimeEpsilon) local = 0;
    if (item.tween->IsActive()) item.tween->MoveTo(local, false);
    // A child's callback may have killed this sequence, and then the remaining children must stay
    // where they are.
    if (!IsActive()) return;
  }
}

void TweenSequence::Render(int loop, double progress, bool enteringLoop) {
  // Holds the sequence alive while callbacks run that may drop the last other reference to it.
  auto self = shared_from_this();
  // Linear (the usual case) stays in double: a long sequence must not start a tween
  // inside a float's rounding early.
  const double eased = ease_ == Ease::Linear ? progress : EvaluateEase(ease_, static_cast<float>(progress));
  const double t = eased * duration_;
  const bool backwardLoop = IsBackwardLoop(loop);
  if (enteringLoop) {
    // Plus infinity lets nothing come due on the way back; minus infinity makes even a callback at
    // time 0 due in a forward loop.
    callbackMark_ = backwardLoop ? kInfinity : -kInfinity;
  } else if (!backwardLoop && t < callbackMark_) {
    // Sent back (restart, goto): what lies ahead is due again.
    callbackMark_ = t <= 0 ? -kInfinity : t;
  }

  if (t < childrenTime_) {
    MoveChildren(t, false);
    if (!IsActive()) return;
  }
  if (!backwardLoop && t > callbackMark_) {
    std::vector<Callback> due;
    for (auto& c : callbacks_) {
      if (c.at > callbackMark_ && c.at <= t) due.push_back(c);
    }
    callbackMark_ = t;
    for (auto& c : due) {
      // Brings the children up to the callback's own time first, so it sees finished values and
      // can change what a following tween reads as its start.
      if (c.at > childrenTime_) {
        MoveChildren(c.at, true);
        if (!IsActive()) return;
      }
      if (c.fn) c.fn();
      if (!IsActive()) return;
    }
  }
  // childrenTime_ begins at 0, so without the equality case a first render at time 0 would not
  // reach the tweens placed there.
  if (t > childrenTime_ || (enteringLoop && t == childrenTime_)) MoveChildren(t, true);
}

void TweenSequence::OnKilled() {
  for (auto& item : items_) {
    if (item.tween->IsActive()) item.tween->Die();
  }
}

}  // namespace engine
