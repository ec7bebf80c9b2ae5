#pragma once
// Callbacks<Args...>: the event of a widget (a click, a changed value), as an
// ordered list of listeners.
//
//   auto id = button->onClick.AddListener([] { Save(); });
//   toggle->onValueChanged.AddListener([](bool on) { Show(on); });
//   button->onClick.RemoveListener(id);
//
// Listeners run in the order they were added. Adding or removing listeners while
// the event runs is allowed: the running call sees the list as it was when it
// started, minus listeners removed meanwhile. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Callbacks {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId AddListener(Fn fn) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(fn)});
    entries_.push_back(entry);
    return entry->id;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (!e->removed) e->fn(args...);
    }
  }

  // A copy of a widget starts with no listeners: they belong to whoever added them.
  Callbacks() = default;
  Callbacks(const Callbacks&) {}
  Callbacks& operator=(const Callbacks&) { return *this; }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
