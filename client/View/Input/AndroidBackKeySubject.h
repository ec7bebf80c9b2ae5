#pragma once
// AndroidBackKeySubject: hands each back-key press to exactly one subscriber, the one
// with the highest priority (the latest of equal priorities), so that a press closes
// the topmost dialog or reaches the scene script, never both.
//
// Subscriptions may be made and ended from any thread; presses come from the main
// thread. A subscriber that subscribes or unsubscribes inside its action changes only
// what the next press sees.

#include "View/Input/IAndroidBackKeyObservable.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Unit.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace hv {

class AndroidBackKeySubject final : public IAndroidBackKeyObservable {
 public:
  AndroidBackKeySubject();
  ~AndroidBackKeySubject() override;
  AndroidBackKeySubject(const AndroidBackKeySubject&) = delete;
  AndroidBackKeySubject& operator=(const AndroidBackKeySubject&) = delete;

  // Null action: ArgumentNullException "onKeyDown". After the subject stopped the
  // result is an empty handle and nothing is subscribed.
  engine::Disposable Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) override;
  void OnNext(engine::Unit value = {});
  // Both stop the subject and drop its subscribers without calling them.
  void OnError(std::exception_ptr error);
  void OnCompleted();
  void Dispose();

  // Subscribers currently in the list (tests and diagnostics).
  size_t SubscriberCount() const;

 private:
  struct AndroidBackKeySubscribe {
    std::function<void(engine::Unit)> onNext;
    int priority = 0;
    int Priority() const { return priority; }
  };
  // Shared with the subscriptions, which may outlive the subject.
  struct State {
    mutable std::mutex observerLock;
    bool isStopped = false;
    bool isDisposed = false;
    // Ascending priority; ties in subscription order, so the last entry receives.
    std::optional<std::vector<std::shared_ptr<AndroidBackKeySubscribe>>> outObserver;
  };
  class Subscription;

  static void ThrowIfDisposed(const State& state);
  std::shared_ptr<State> state_;
};

}  // namespace hv
