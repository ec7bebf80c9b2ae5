#pragma once
// BudgetedList: entries kept within a budget of their sizes, the most recently used
// first; once the sizes pass the budget the least recently used go. An entry larger
// than the budget on its own is not kept (and drops nothing). The caches of decoded
// things that outlive the scene that made them are built on it. Not thread-safe.
//
//   engine::BudgetedList<Entry> kept(32 << 20);
//   if (Entry* e = kept.Find([&](const Entry& e) { return e.key == key; })) ...use it...
//   for (Entry& dropped : kept.Add(Entry{key, value}, bytes)) ...release it...

#include <cstddef>
#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class BudgetedList {
 public:
  explicit BudgetedList(size_t budget) : budget_(budget) {}

  // The first entry `match` accepts, now the most recently used; null when none does.
  template <class Match>
  T* Find(Match match) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!match(it->value)) continue;
      entries_.splice(entries_.begin(), entries_, it);
      return &entries_.front().value;
    }
    return nullptr;
  }
  template <class Match>
  bool Any(Match match) const {
    for (const auto& entry : entries_) {
      if (match(entry.value)) return true;
    }
    return false;
  }
  // Takes out the first entry `match` accepts.
  template <class Match>
  std::optional<T> Remove(Match match) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!match(it->value)) continue;
      std::optional<T> taken(std::move(it->value));
      bytes_ -= it->bytes;
      entries_.erase(it);
      return taken;
    }
    return std::nullopt;
  }
  // Keeps `value` as the most recently used; returns the entries no longer kept (the
  // least recently used beyond the budget, or `value` itself when it is larger than the
  // budget on its own).
  std::vector<T> Add(T value, size_t bytes) {
    std::vector<T> dropped;
    if (bytes > budget_) {
      dropped.push_back(std::move(value));
      return dropped;
    }
    entries_.push_front(Entry{std::move(value), bytes});
    bytes_ += bytes;
    Trim(dropped);
    return dropped;
  }
  // Returns the entries a smaller budget drops.
  std::vector<T> SetBudget(size_t budget) {
    budget_ = budget;
    std::vector<T> dropped;
    Trim(dropped);
    return dropped;
  }
  std::vector<T> Clear() {
    std::vector<T> dropped;
    for (auto& entry : entries_) dropped.push_back(std::move(entry.value));
    entries_.clear();
    bytes_ = 0;
    return dropped;
  }

  size_t budget() const { return budget_; }
  size_t bytes() const { return bytes_; }
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    T value;
    size_t bytes = 0;
  };
  void Trim(std::vector<T>& dropped) {
    while (bytes_ > budget_ && !entries_.empty()) {
      bytes_ -= entries_.back().bytes;
      dropped.push_back(std::move(entries_.back().value));
      entries_.pop_back();
    }
  }
  std::list<Entry> entries_;  // most recently used first
  size_t budget_;
  size_t bytes_ = 0;
};

}  // namespace engine
