/*
 * Runs a stored action at the first Dispose() and ends handles that are grouped or replaced. Flags
 * and members are updated before any handle is ended, because the action behind it may call back
 * into the same object.
 */
#include "engine/Reactive/Disposable.h"

#include <utility>

namespace engine {
namespace {

class ActionDisposable final : public DisposableBase {
 public:
  explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
  void Dispose() override {
    if (disposed_) return;
    disposed_ = true;
    // Moved out so the action's captures are released once it has run.
    auto action = std::move(action_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    action_ = nullptr;
    if (action) action();
  }
  bool IsDisposed() const override { return disposed_; }

 private:
  std::function<void()> action_;
  bool disposed_ = false;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
  return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

Disposable Disposable::AddTo(IDisposableOwner& owner) const {
  owner.AddDisposable(*this);
  return *this;
}

void CompositeDisposable::Add(Disposable disposable) {
  if (disposed_) {
    disposable.Dispose();
    return;
  }
  items_.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
  // Taken out first: disposing may add to or clear this group again.
  auto items = std::move(items_);
  items_.clear();
  for (auto& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
  // Set before Clear(), so a handle added by a running action is disposed at once instead of
  // stored.
  disposed_ = true;
  Clear();
}

void SerialDisposable::Set(Disposable disposable) {
  if (disposed_) {
    disposable.Dispose();
    return;
  }
  // The new handle is in place before the old one ends, so a nested Set() replaces the new one.
  auto previous = std::exchange(current_, std::move(disposable));
  previous.Dispose();
}

void SerialDisposable::Dispose() {
  disposed_ = true;
  auto current = std::exchange(current_, Disposable());
  current.Dispose();
}

}  // namespace engine
