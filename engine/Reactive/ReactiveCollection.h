#pragma once
// ReactiveCollection<T>: a list that publishes each change. The list is changed first,
// then its events go out: the change itself (add, remove, replace, move, reset), then
// the new count when it changed.
//
//   engine::ReactiveCollection<std::string> names;
//   names.OnAddAsObservable().Subscribe([](const auto& e) { Show(e.index, e.value); });
//   names.OnCountChangedAsObservable().Subscribe([](int n) { ... });
//   names.Add("a");            // add {0, "a"}, then count 1
//   names.Clear();             // reset, then count 0
//
// Indices out of range are an ArgumentOutOfRangeException, and the list is unchanged.
// Main thread only.

#include "engine/Core/Exception.h"
#include "engine/Reactive/Subject.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct CollectionAdded {
  int index;
  T value;
};
template <class T>
struct CollectionRemoved {
  int index;
  T value;
};
template <class T>
struct CollectionReplaced {
  int index;
  T oldValue;
  T newValue;
};
template <class T>
struct CollectionMoved {
  int oldIndex;
  int newIndex;
  T value;
};

template <class T>
class ReactiveCollection {
 public:
  ReactiveCollection() = default;
  explicit ReactiveCollection(std::vector<T> items) : items_(std::move(items)) {}
  ReactiveCollection(const ReactiveCollection&) = delete;
  ReactiveCollection& operator=(const ReactiveCollection&) = delete;

  /* READING */
  int Count() const { return static_cast<int>(items_.size()); }
  const T& operator[](int index) const { return items_[Checked(index, Count())]; }
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  int IndexOf(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  /* CHANGING */
  void Add(T item) { Insert(Count(), std::move(item)); }
  void Insert(int index, T item) {
    Checked(index, Count() + 1);
    items_.insert(items_.begin() + index, item);
    onAdd_.OnNext(CollectionAdded<T>{index, std::move(item)});
    onCountChanged_.OnNext(Count());
  }
  // Removes the first item equal to `item`; false when there is none.
  bool Remove(const T& item) {
    int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  void RemoveAt(int index) {
    Checked(index, Count());
    T removed = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    onRemove_.OnNext(CollectionRemoved<T>{index, std::move(removed)});
    onCountChanged_.OnNext(Count());
  }
  // Replaces the item at `index` (published even when equal).
  void Set(int index, T item) {
    Checked(index, Count());
    T old = std::exchange(items_[index], item);
    onReplace_.OnNext(CollectionReplaced<T>{index, std::move(old), std::move(item)});
  }
  void Move(int oldIndex, int newIndex) {
    Checked(oldIndex, Count());
    Checked(newIndex, Count());
    T item = std::move(items_[oldIndex]);
    items_.erase(items_.begin() + oldIndex);
    items_.insert(items_.begin() + newIndex, item);
    onMove_.OnNext(CollectionMoved<T>{oldIndex, newIndex, std::move(item)});
  }
  void Clear() {
    bool hadItems = !items_.empty();
    items_.clear();
    onReset_.OnNext();
    if (hadItems) onCountChanged_.OnNext(0);
  }

  /* EVENTS */
  Observable<CollectionAdded<T>> OnAddAsObservable() const { return onAdd_.AsObservable(); }
  Observable<CollectionRemoved<T>> OnRemoveAsObservable() const { return onRemove_.AsObservable(); }
  Observable<CollectionReplaced<T>> OnReplaceAsObservable() const { return onReplace_.AsObservable(); }
  Observable<CollectionMoved<T>> OnMoveAsObservable() const { return onMove_.AsObservable(); }
  Observable<Unit> OnResetAsObservable() const { return onReset_.AsObservable(); }
  Observable<int> OnCountChangedAsObservable() const { return onCountChanged_.AsObservable(); }

 private:
  static int Checked(int index, int limit) {
    if (index < 0 || index >= limit) {
      throw ArgumentOutOfRangeException("index " + std::to_string(index) + " is outside 0.." +
                                        std::to_string(limit - 1));
    }
    return index;
  }

  std::vector<T> items_;
  Subject<CollectionAdded<T>> onAdd_;
  Subject<CollectionRemoved<T>> onRemove_;
  Subject<CollectionReplaced<T>> onReplace_;
  Subject<CollectionMoved<T>> onMove_;
  Subject<Unit> onReset_;
  Subject<int> onCountChanged_;
};

}  // namespace engine
