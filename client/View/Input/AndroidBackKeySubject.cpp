/*
 * Keeps the subscribers in one list sorted by priority and gives a press to its last entry.
 * Subscribe adds and re-sorts under the state's lock and returns a handle; OnNext picks the
 * receiver under the same lock and calls it after releasing it. Stopping or disposing empties the
 * optional list, which later calls read as "no subscribers". The handles hold the state weakly, so
 * they can be disposed after the subject is gone.
 */
#include "View/Input/AndroidBackKeySubject.h"

#include "engine/Core/Exception.h"

#include <algorithm>

namespace hv {

class AndroidBackKeySubject::Subscription final : public engine::DisposableBase {
 public:
  Subscription(std::weak_ptr<State> parent, std::shared_ptr<AndroidBackKeySubscribe> target)
      : parent_(std::move(parent)), unsubscribeTarget_(std::move(target)) {}

  void Dispose() override {
    // Gate first, then the subject's lock: the one order everywhere.
    std::lock_guard gateLock(gate_);
    // The target doubles as the "not yet disposed" flag, so a second Dispose returns here.
    if (!unsubscribeTarget_) return;
    if (auto parent = parent_.lock()) {
      std::lock_guard lock(parent->observerLock);
      // The list is missing once the subject stopped or was disposed; then there is nothing to
      // remove.
      if (parent->outObserver) {
        auto& list = *parent->outObserver;
        list.erase(std::remove(list.begin(), list.end(), unsubscribeTarget_), list.end());
      }
    }
    parent_.reset();
    unsubscribeTarget_.reset();
  }
  // Tells only whether this handle was disposed; it stays false when the subject stops and drops
  // its list.
  bool IsDisposed() const override {
    std::lock_guard gateLock(gate_);
    return !unsubscribeTarget_;
  }

 private:
  mutable std::mutex gate_;
  std::weak_ptr<State> parent_;
  std::shared_ptr<AndroidBackKeySubscribe> unsubscribeTarget_;
};

AndroidBackKeySubject::AndroidBackKeySubject() : state_(std::make_shared<State>()) {
  state_->outObserver.emplace();
}

AndroidBackKeySubject::~AndroidBackKeySubject() = default;

// Callers hold observerLock, which guards the flag.
void AndroidBackKeySubject::ThrowIfDisposed(const State& state) {
  if (state.isDisposed) throw engine::InvalidOperationException("Cannot access a disposed AndroidBackKeySubject.");
}

engine::Disposable AndroidBackKeySubject::Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) {
  if (!onKeyDown) throw engine::ArgumentNullException("onKeyDown");
  auto entry = std::make_shared<AndroidBackKeySubscribe>(AndroidBackKeySubscribe{std::move(onKeyDown), priority});
  {
    std::lock_guard lock(state_->observerLock);
    ThrowIfDisposed(*state_);
    if (state_->isStopped || !state_->outObserver) return engine::Disposable::Empty();
    auto& list = *state_->outObserver;
    list.push_back(entry);
    // Stability keeps equal priorities in subscription order: adding 3 to {0, 5} gives {0, 3, 5},
    // and another 5 lands after the first one and so receives.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
  }
  return engine::Disposable(std::make_shared<Subscription>(state_, std::move(entry)));
}

void AndroidBackKeySubject::OnNext(engine::Unit value) {
  std::shared_ptr<AndroidBackKeySubscribe> receiver;
  {
    // Only the receiver is picked under the lock; its action runs outside it, so it
    // may subscribe and unsubscribe freely.
    std::lock_guard lock(state_->observerLock);
    ThrowIfDisposed(*state_);
    if (state_->isStopped || !state_->outObserver || state_->outObserver->empty()) return;
    // The copied pointer keeps the entry alive while its action runs, even if that action disposes
    // its own subscription.
    receiver = state_->outObserver->back();
  }
  receiver->onNext(value);
}

void AndroidBackKeySubject::OnCompleted() {
  std::lock_guard lock(state_->observerLock);
  ThrowIfDisposed(*state_);
  if (state_->isStopped) return;
  state_->outObserver.reset();
  state_->isStopped = true;
}

// The error is checked for null but not passed on to anyone; the null check comes before the
// disposed check.
void AndroidBackKeySubject::OnError(std::exception_ptr error) {
  if (!error) throw engine::ArgumentNullException("error");
  OnCompleted();
}

// Unlike OnCompleted it does not check isDisposed, so it may be repeated.
void AndroidBackKeySubject::Dispose() {
  std::lock_guard lock(state_->observerLock);
  state_->outObserver.reset();
  state_->isDisposed = true;
}

size_t AndroidBackKeySubject::SubscriberCount() const {
  std::lock_guard lock(state_->observerLock);
  return state_->outObserver ? state_->outObserver->size() : 0;
}

}  // namespace hv
