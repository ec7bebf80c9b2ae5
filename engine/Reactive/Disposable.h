#pragma once
// Disposable: a handle that ends something (a subscription, a timer, a registration)
// when Dispose() is called. Handles are shared: copies refer to the same thing, and
// Dispose() through any copy ends it once; later calls do nothing. Dropping a handle
// does NOT end what it refers to, so a subscription nobody keeps lives as long as its
// source. Owners end their subscriptions with AddTo:
//
//   engine::CompositeDisposable disposables;           // disposes all when destroyed
//   subject.Subscribe([](int v) { ... }).AddTo(disposables);
//   engine::SerialDisposable current;
//   current.Set(timer.Subscribe(...));                  // disposes the previous one
//   disposables.Dispose();                              // ends every subscription
//
// Anything that owns subscriptions (a component of the scene, a composite) implements
// IDisposableOwner; AddTo(owner) hands the handle to it.
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// What a Disposable refers to. Dispose() must be idempotent.
class DisposableBase {
 public:
  virtual ~DisposableBase() = default;
  virtual void Dispose() = 0;
  virtual bool IsDisposed() const = 0;
};

class IDisposableOwner;

class Disposable {
 public:
  // An empty handle: Dispose() does nothing and IsDisposed() is true.
  Disposable() = default;
  explicit Disposable(std::shared_ptr<DisposableBase> target) : target_(std::move(target)) {}

  // Runs `onDispose` at the first Dispose().
  static Disposable Create(std::function<void()> onDispose);
  static Disposable Empty() { return {}; }

  void Dispose() const {
    if (target_) target_->Dispose();
  }
  bool IsDisposed() const { return !target_ || target_->IsDisposed(); }

  // Hands this handle to an owner that disposes it with itself; returns the handle.
  Disposable AddTo(IDisposableOwner& owner) const;
  Disposable AddTo(IDisposableOwner* owner) const { return AddTo(*owner); }

  bool operator==(const Disposable& o) const { return target_ == o.target_; }

 private:
  std::shared_ptr<DisposableBase> target_;
};

// Implemented by whatever ends the subscriptions it is given when it ends itself.
class IDisposableOwner {
 public:
  virtual void AddDisposable(Disposable disposable) = 0;

 protected:
  ~IDisposableOwner() = default;
};

// A group of handles disposed together: at Dispose() or when the group is destroyed.
// A handle added after Dispose() is disposed at once; Clear() disposes the current
// ones and keeps the group usable.
class CompositeDisposable final : public IDisposableOwner {
 public:
  CompositeDisposable() = default;
  ~CompositeDisposable() { Dispose(); }
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;

  void Add(Disposable disposable);
  void AddDisposable(Disposable disposable) override { Add(std::move(disposable)); }
  void Clear();
  void Dispose();
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

// Holds one handle at a time: setting a new one disposes the previous; Set({}) just
// ends the current one. After Dispose() (or destruction) anything set is disposed at
// once. A copy starts empty: what the original holds stays the original's, as a copied
// component (Instantiate) starts with no subscriptions.
class SerialDisposable {
 public:
  SerialDisposable() = default;
  ~SerialDisposable() { Dispose(); }
  SerialDisposable(const SerialDisposable&) {}
  SerialDisposable& operator=(const SerialDisposable&) = delete;

  void Set(Disposable disposable);
  const Disposable& Current() const { return current_; }
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  Disposable current_;
  bool disposed_ = false;
};

}  // namespace engine
