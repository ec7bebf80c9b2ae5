#pragma once
// ICollectionExtensions: the "none or empty" test of collections held by pointer.

#include <memory>

namespace hv {

class ICollectionExtensions {
 public:
  template <class C>
  static bool IsNullOrEmpty(const C* self) {
    return self == nullptr || self->empty();
  }
  template <class C>
  static bool IsNullOrEmpty(const std::shared_ptr<C>& self) {
    return IsNullOrEmpty(self.get());
  }
};

}  // namespace hv
