#pragma once
// ObjectPool<T>: reuses objects that are expensive to make (cells, effects, bullets).
//
//   engine::ObjectPool<Bullet*> pool(
//       [&] { return Instantiate(bulletTemplate)->GetComponent<Bullet>(); },  // create
//       [](Bullet* b) { b->object().SetActive(true); },                     // take
//       [](Bullet* b) { b->object().SetActive(false); },                    // return
//       [](Bullet* b) { engine::Destroy(&b->object()); });                  // drop
//   Bullet* b = pool.Take();  ...  pool.Return(b);
//
// Returning more than maxSize items drops the surplus. Returning an item twice is an
// InvalidOperationException. Main thread only.

#include "engine/Core/Exception.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <class T>
class ObjectPool {
 public:
  ObjectPool(std::function<T()> create, std::function<void(T&)> onTake = {}, std::function<void(T&)> onReturn = {},
             std::function<void(T&)> onDrop = {}, size_t maxSize = 10000)
      : create_(std::move(create)), onTake_(std::move(onTake)), onReturn_(std::move(onReturn)),
        onDrop_(std::move(onDrop)), maxSize_(maxSize) {}
  ~ObjectPool() { Clear(); }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  T Take() {
    T item = [&] {
      if (free_.empty()) {
        ++created_;
        return create_();
      }
      T it = std::move(free_.back());
      free_.pop_back();
      return it;
    }();
    ++active_;
    if (onTake_) onTake_(item);
    return item;
  }

  void Return(T item) {
    if (std::find(free_.begin(), free_.end(), item) != free_.end()) {
      throw InvalidOperationException("Trying to return an object that has already been returned to the pool.");
    }
    if (active_ > 0) --active_;
    if (onReturn_) onReturn_(item);
    if (free_.size() < maxSize_) {
      free_.push_back(std::move(item));
    } else if (onDrop_) {
      onDrop_(item);
    }
  }

  // Drops every pooled (not taken) item.
  void Clear() {
    if (onDrop_) {
      for (auto& item : free_) onDrop_(item);
    }
    free_.clear();
  }

  size_t CountInactive() const { return free_.size(); }
  size_t CountActive() const { return active_; }
  size_t CountAll() const { return created_; }

 private:
  std::function<T()> create_;
  std::function<void(T&)> onTake_, onReturn_, onDrop_;
  size_t maxSize_;
  std::vector<T> free_;
  size_t active_ = 0;
  size_t created_ = 0;
};

}  // namespace engine
