#pragma once
// OrderedTable: a small key → value table that keeps insertion order, as the
// configuration tables are listed and merged in order. Adding a key twice throws
// engine::ArgumentException.

#include "engine/Core/Exception.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hv {

template <class T>
class OrderedTable {
 public:
  using Entry = std::pair<std::string, T>;

  OrderedTable() = default;
  OrderedTable(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
  }

  void Add(std::string key, T value) {
    if (index_.count(key)) {
      throw engine::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
  }
  const T* Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace hv
