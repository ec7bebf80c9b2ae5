#pragma once
// RingBuffer<T>: a first-in-first-out store of fixed capacity, filled at the tail and
// drained at the head; it can overwrite its oldest element when full instead of
// failing. It also works as a plain collection (range-for, Add, Contains, Remove,
// Clear, CopyTo).
//
//   hv::RingBuffer<int> recent(8, /*overflow=*/true);
//   recent.Put(3);
//   int oldest = recent.Get();
//
// No locking: one owner at a time.

#include "engine/Core/Exception.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace hv {

template <class T>
class RingBuffer {
 public:
  // Walks the live buffer oldest first; changes during the walk are not detected.
  class Enumerator {
   public:
    struct End {};
    Enumerator(const RingBuffer* owner, int32_t slot) : owner_(owner), slot_(slot) {}
    const T& operator*() const { return owner_->buffer_[slot_]; }
    Enumerator& operator++() {
      slot_ = (slot_ + 1) % owner_->Capacity();
      ++count_;
      return *this;
    }
    bool operator!=(End) const { return count_ < owner_->size_; }
    bool operator==(End e) const { return !(*this != e); }

   private:
    const RingBuffer* owner_;
    int32_t slot_;
    int32_t count_ = 0;
  };

  RingBuffer() : RingBuffer(4, false) {}
  // A capacity below 1 has no slot to hold anything: refused at once.
  RingBuffer(int32_t capacity, bool overflow) : allowOverflow_(overflow) {
    if (capacity < 1) {
      throw engine::ArgumentOutOfRangeException("capacity must be at least 1, was " + std::to_string(capacity));
    }
    buffer_.resize(static_cast<size_t>(capacity));
  }

  bool AllowOverflow() const { return allowOverflow_; }
  int32_t Capacity() const { return static_cast<int32_t>(buffer_.size()); }
  int32_t Size() const { return size_; }
  int32_t Count() const { return size_; }
  bool IsReadOnly() const { return false; }
  bool IsSynchronized() const { return false; }
  RingBuffer& SyncRoot() { return *this; }

  T Get() {
    if (size_ == 0) throw engine::InvalidOperationException("Buffer is empty.");
    T item = buffer_[head_];
    head_ = (head_ + 1) % Capacity();
    --size_;
    return item;
  }

  void Put(T item) {
    if (IsFull()) {
      if (!allowOverflow_) throw engine::InvalidOperationException("The RingBuffer is full");
      addToBuffer(std::move(item), true);
    } else {
      addToBuffer(std::move(item), false);
    }
  }
  void Put(std::span<const T> items) {
    for (const T& item : items) Put(item);
  }
  void Add(T item) { Put(std::move(item)); }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  bool Remove(const T& item) {
    int32_t index = IndexOf(item);
    if (index < 0) return false;
    // Close the gap towards the head; the freed slot at the old tail goes back to T{}.
    for (int32_t i = index; i < size_ - 1; ++i) {
      buffer_[Slot(i)] = std::move(buffer_[Slot(i + 1)]);
    }
    buffer_[Slot(size_ - 1)] = T{};
    --size_;
    tail_ = Slot(size_);
    return true;
  }

  void Clear() {
    for (auto& slot : buffer_) slot = T{};
    head_ = tail_ = size_ = 0;
  }

  // Elements oldest first into array[arrayIndex...]; those that fit stay copied when
  // the array turns out too short.
  void CopyTo(std::span<T> array, size_t arrayIndex) const {
    for (int32_t i = 0; i < size_; ++i) {
      size_t at = arrayIndex + static_cast<size_t>(i);
      if (at >= array.size()) throw engine::ArgumentOutOfRangeException("array is too short");
      array[at] = buffer_[Slot(i)];
    }
  }

  Enumerator GetEnumerator() const { return Enumerator(this, head_); }
  Enumerator begin() const { return GetEnumerator(); }
  typename Enumerator::End end() const { return {}; }

 private:
  bool IsFull() const { return head_ == tail_ && size_ != 0; }
  int32_t Slot(int32_t fromHead) const { return (head_ + fromHead) % Capacity(); }
  int32_t IndexOf(const T& item) const {
    for (int32_t i = 0; i < size_; ++i) {
      if (item == buffer_[Slot(i)]) return i;
    }
    return -1;
  }

  void addToBuffer(T toAdd, bool overflow) {
    if (overflow) {
      head_ = (head_ + 1) % Capacity();
    } else {
      ++size_;
    }
    buffer_[tail_] = std::move(toAdd);
    tail_ = (tail_ + 1) % Capacity();
  }

  int32_t head_ = 0;
  int32_t tail_ = 0;
  int32_t size_ = 0;
  std::vector<T> buffer_;
  bool allowOverflow_ = false;
};

}  // namespace hv
