#pragma once
// Callbacks<Args...>: an event as an ordered list of listeners: a widget's click or
// changed value, a socket's message, a scene change. Adding a listener returns the
// subscription as a Disposable, the one way to stop listening; its owner keeps it in
// its bag, so the listener ends with the owner:
//
//   button->onClick.AddListener([this] { Save(); }).AddTo(this);   // ends at destroy
//   engine::SerialDisposable watch_;                                // or ends on demand
//   watch_.Set(rt->dimensionsChanged.AddListener([this] { Relayout(); }));
//   toggle->onValueChanged.AddListener([](bool on) { Show(on); });  // lives with the toggle
//
// Listeners run in the order they were added. Adding or removing listeners while
// the event runs is allowed: the running call sees the list as it was when it
// started, minus listeners removed meanwhile (a removed listener is never called
// again, even by that running call).
//
// Lifetime: dropping the handle keeps the listener, as long as the event lives.
// Disposing it removes the listener, once; disposing after the event's owner is gone
// does nothing and is safe. Destroying the event (or RemoveAllListeners) ends every
// listener, so a call that is running when a listener destroys the event's owner
// calls no one after it. A listener's captures are released at its removal, or when
// the outermost running call ends if it is removed from inside one. A copy of the
// event (a copied widget) starts with no listeners: they belong to whoever added
// them. Main thread only.

#include "engine/Reactive/Disposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Callbacks {
 public:
  using Fn = std::function<void(Args...)>;

  Callbacks() = default;
  Callbacks(const Callbacks&) {}
  Callbacks& operator=(const Callbacks&) { return *this; }
  ~Callbacks() {
    if (list_) list_->RemoveAll();
  }

  Disposable AddListener(Fn fn) {
    if (!list_) list_ = std::make_shared<List>();
    auto entry = std::make_shared<Entry>(list_, std::move(fn));
    list_->entries.push_back(entry);
    return Disposable(std::move(entry));
  }
  void RemoveAllListeners() {
    if (list_) list_->RemoveAll();
  }
  size_t ListenerCount() const { return list_ ? list_->entries.size() : 0; }

  void Invoke(Args... args) const {
    if (!list_ || list_->entries.empty()) return;
    // Held here: a listener may destroy this event, or remove any listener.
    const std::shared_ptr<List> list = list_;
    const std::vector<std::shared_ptr<Entry>> snapshot = list->entries;
    Running running(*list);
    for (const auto& e : snapshot) {
      if (!e->removed) e->fn(args...);
    }
  }

 private:
  struct List;

  // One listener; the handle AddListener returns.
  struct Entry final : DisposableBase {
    Entry(const std::shared_ptr<List>& owner, Fn f) : list(owner), fn(std::move(f)) {}
    void Dispose() override {
      if (removed) return;
      removed = true;
      if (auto owner = list.lock()) {
        owner->Remove(this);
      } else {
        Fn garbage = std::move(fn);
      }
    }
    bool IsDisposed() const override { return removed; }

    std::weak_ptr<List> list;
    Fn fn;
    bool removed = false;
  };

  struct List {
    void Remove(Entry* entry) {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->get() != entry) continue;
        auto keep = std::move(*it);
        entries.erase(it);
        Release(std::move(keep));
        return;
      }
    }
    void RemoveAll() {
      auto all = std::move(entries);
      entries.clear();
      for (auto& e : all) {
        e->removed = true;
        Release(std::move(e));
      }
    }
    // A listener that is running must not be destroyed under itself: while any call
    // runs, captures wait for the outermost one to end.
    void Release(std::shared_ptr<Entry> entry) {
      if (depth > 0) {
        released.push_back(std::move(entry));
        return;
      }
      Fn garbage = std::move(entry->fn);
    }
    std::vector<std::shared_ptr<Entry>> entries;
    std::vector<std::shared_ptr<Entry>> released;
    int depth = 0;
  };

  struct Running {
    explicit Running(List& l) : list(l) { ++list.depth; }
    ~Running() {
      if (--list.depth > 0) return;
      auto released = std::move(list.released);
      list.released.clear();
      std::vector<Fn> garbage;
      garbage.reserve(released.size());
      for (auto& e : released) garbage.push_back(std::move(e->fn));
      // garbage goes last: a capture's destructor may touch this list again.
    }
    List& list;
  };

  std::shared_ptr<List> list_;
};

}  // namespace engine
