#pragma once
// ReactiveEquality<T>: what "the same value" means for a reactive property and for
// DistinctUntilChanged, so that setting an equal value publishes nothing.
//
//   ReactiveEquality<std::string>::Equals("a", std::string("a"))   // true: by value
//   ReactiveEquality<std::shared_ptr<Rec>>::Equals(p, copyOfP)      // true: same object
//   ReactiveEquality<std::shared_ptr<Rec>>::Equals(p, cloneOfP)     // false, even if equal
//
// Defaults: `==` for types that have it (texts, numbers, enums, value structs; NaN
// equals NaN, as the client's numbers do); identity for std::shared_ptr, whatever the
// pointee's `==` says; never equal for types without `==` (every set publishes).
// Other modules specialise it for their own families, e.g. messages by content:
//
//   template <class T> requires std::derived_from<T, SomeMessageBase>
//   struct engine::ReactiveEquality<T> { static bool Equals(const T& a, const T& b); };
//
// A specialisation must be visible wherever the property of that type is used (put it
// in the header that defines the type's family). A ReactiveProperty can also take its
// own comparison as a constructor argument. Equals must not have side effects: it
// runs on the main thread inside SetValue.

#include <cmath>
#include <concepts>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
struct ReactiveEquality {
  static bool Equals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (std::equality_comparable<T>) {
      return static_cast<bool>(a == b);
    } else {
      return false;
    }
  }
};

template <class U>
struct ReactiveEquality<std::shared_ptr<U>> {
  static bool Equals(const std::shared_ptr<U>& a, const std::shared_ptr<U>& b) { return a.get() == b.get(); }
};

}  // namespace engine
