#pragma once
// ArrayExtensions: a call on each element of an array, in index order.

#include "engine/Core/Exception.h"

#include <functional>
#include <span>
#include <vector>

namespace hv {

class ArrayExtensions {
 public:
  template <class T>
  static void ForEach(std::span<T> array, const std::function<void(T&)>& action) {
    if (!action) throw engine::ArgumentNullException("action");
    for (T& element : array) action(element);
  }
  template <class T>
  static void ForEach(std::vector<T>& array, const std::function<void(T&)>& action) {
    ForEach(std::span<T>(array), action);
  }
};

}  // namespace hv
