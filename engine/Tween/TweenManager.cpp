/*
 * Advances the frame loop's tweens and kills or finds them by id or target, all over one list held
 * in start order. Three phase handlers feed the same pass, which picks the tweens of its update
 * kind. Tweens that are dead or owned by a sequence are skipped everywhere and erased later, once
 * no pass or kill is walking the list.
 */
#include "engine/Tween/TweenManager.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <algorithm>

namespace engine {

TweenManager::TweenManager(FrameLoop& loop) : loop_(loop) {
  handlers_.push_back(loop_.AddHandler(Phase::Update, [this] { Step(TweenUpdate::Update); }));
  handlers_.push_back(loop_.AddHandler(Phase::AfterLateUpdate, [this] { Step(TweenUpdate::LateUpdate); }));
  handlers_.push_back(loop_.AddHandler(Phase::FixedStep, [this] { Step(TweenUpdate::FixedStep); }));
}

TweenManager::~TweenManager() {
  // The handlers capture this, so they must leave the loop before the manager's memory goes.
  for (auto id : handlers_) loop_.RemoveHandler(id);
  // Resuming awaiters or running callbacks while the loop is torn down could reach
  // services that are already gone: the tweens just stop.
  auto tweens = std::move(tweens_);
  for (auto& t : tweens) t->Detach();
}

TweenManager& TweenManager::Current() { return FrameLoop::Current().Service<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }

void TweenManager::Step(TweenUpdate kind) {
  const TimeState& time = loop_.Time();
  ++busy_;
  // Tweens added during the pass (by callbacks or resumed awaiters) wait for the next.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the tween alive through its own callbacks. Access is by index
    // because a callback may add a tween and reallocate the list.
    std::shared_ptr<Tween> t = tweens_[i];
    if (t->killed_ || t->parent_ || t->update_ != kind) continue;
    try {
      // Tested before the pause flag, so a paused tween is also dropped once its target or link is
      // gone.
      if (!t->EnsureAlive() || !t->playing_) continue;
      double dt = kind == TweenUpdate::FixedStep ? time.fixedDeltaTime
                  : t->unscaled_                 ? time.unscaledDeltaTime
                                                 : time.deltaTime;
      t->Advance(dt);
    } catch (...) {
      // One tween's failing callback must not stop the others.
      Debug::LogError("exception in a tween: {}", DescribeException(std::current_exception()));
    }
  }
  --busy_;
  // A callback may start a kill inside this pass, which raises busy_ to 2. Erasing at that depth
  // would shift entries under the outer index, so the outermost pass or kill does it.
  if (busy_ == 0) {
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->parent_; });
  }
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  int killed = 0;
  ++busy_;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    if (t->killed_ || t->parent_ || !pred(*t)) continue;
    t->Kill(complete);
    ++killed;
  }
  --busy_;
  if (busy_ == 0) {
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->parent_; });
  }
  return killed;
}

int TweenManager::KillById(const TweenId& id, bool complete) {
  // An unset id compares equal to another unset id, so without this test the call would kill each
  // tween that was given no id.
  if (!id.IsSet()) return 0;
  return KillWhere([&](const Tween& t) { return t.id_ == id; }, complete);
}

int TweenManager::KillByTarget(const EngineObject* target, bool complete) {
  // Target() is null for tweens without a target, so a null argument would match all of those.
  if (!target) return 0;
  return KillWhere([&](const Tween& t) { return t.target_.Get() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed_ && !t->parent_; }));
}

std::vector<std::shared_ptr<Tween>> TweenManager::TweensOf(const EngineObject* target) const {
  std::vector<std::shared_ptr<Tween>> out;
  if (!target) return out;
  for (const auto& t : tweens_) {
    if (!t->killed_ && !t->parent_ && t->target_.Get() == target) out.push_back(t);
  }
  return out;
}

bool TweenManager::IsTweening(const EngineObject* target) const {
  if (!target) return false;
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](auto& t) { return !t->killed_ && !t->parent_ && t->target_.Get() == target; });
}

}  // namespace engine
