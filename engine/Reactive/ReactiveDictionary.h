#pragma once
// ReactiveDictionary<K, V>: a map that publishes each change. The map is changed
// first, then its events go out: the change (add, remove, replace, reset), then the
// new count when it changed. Keys iterate in their sorted order.
//
//   engine::ReactiveDictionary<std::string, int> scores;
//   scores.OnReplaceAsObservable().Subscribe([](const auto& e) { ... e.oldValue ... });
//   scores.Set("ann", 3);      // add {"ann", 3}, then count 1
//   scores.Set("ann", 4);      // replace {"ann", 3, 4}
//   scores.Remove("ann");      // remove {"ann", 4}, then count 0
//
// Add of a key already present is an ArgumentException. Main thread only.

#include "engine/Core/Exception.h"
#include "engine/Reactive/Subject.h"

#include <map>
#include <utility>

namespace engine {

template <class K, class V>
struct DictionaryAdded {
  K key;
  V value;
};
template <class K, class V>
struct DictionaryRemoved {
  K key;
  V value;
};
template <class K, class V>
struct DictionaryReplaced {
  K key;
  V oldValue;
  V newValue;
};

template <class K, class V>
class ReactiveDictionary {
 public:
  ReactiveDictionary() = default;
  ReactiveDictionary(const ReactiveDictionary&) = delete;
  ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

  /* READING */
  int Count() const { return static_cast<int>(items_.size()); }
  bool ContainsKey(const K& key) const { return items_.count(key) > 0; }
  // The value of `key`, or null when absent.
  const V* Find(const K& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
  }
  // The value of `key`; a missing key is a NotFoundException.
  const V& At(const K& key) const {
    auto it = items_.find(key);
    if (it == items_.end()) throw NotFoundException("The key is not in the dictionary.");
    return it->second;
  }
  const std::map<K, V>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  /* CHANGING */
  void Add(K key, V value) {
    if (ContainsKey(key)) throw ArgumentException("An item with the same key has already been added.");
    items_.emplace(key, value);
    onAdd_.OnNext(DictionaryAdded<K, V>{std::move(key), std::move(value)});
    onCountChanged_.OnNext(Count());
  }
  // Adds the key, or replaces its value (a replace is published even when equal).
  void Set(K key, V value) {
    auto it = items_.find(key);
    if (it == items_.end()) return Add(std::move(key), std::move(value));
    V old = std::exchange(it->second, value);
    onReplace_.OnNext(DictionaryReplaced<K, V>{std::move(key), std::move(old), std::move(value)});
  }
  // False when the key is absent.
  bool Remove(const K& key) {
    auto it = items_.find(key);
    if (it == items_.end()) return false;
    DictionaryRemoved<K, V> removed{it->first, std::move(it->second)};
    items_.erase(it);
    onRemove_.OnNext(removed);
    onCountChanged_.OnNext(Count());
    return true;
  }
  void Clear() {
    bool hadItems = !items_.empty();
    items_.clear();
    onReset_.OnNext();
    if (hadItems) onCountChanged_.OnNext(0);
  }

  /* EVENTS */
  Observable<DictionaryAdded<K, V>> OnAddAsObservable() const { return onAdd_.AsObservable(); }
  Observable<DictionaryRemoved<K, V>> OnRemoveAsObservable() const { return onRemove_.AsObservable(); }
  Observable<DictionaryReplaced<K, V>> OnReplaceAsObservable() const { return onReplace_.AsObservable(); }
  Observable<Unit> OnResetAsObservable() const { return onReset_.AsObservable(); }
  Observable<int> OnCountChangedAsObservable() const { return onCountChanged_.AsObservable(); }

 private:
  std::map<K, V> items_;
  Subject<DictionaryAdded<K, V>> onAdd_;
  Subject<DictionaryRemoved<K, V>> onRemove_;
  Subject<DictionaryReplaced<K, V>> onReplace_;
  Subject<Unit> onReset_;
  Subject<int> onCountChanged_;
};

}  // namespace engine
