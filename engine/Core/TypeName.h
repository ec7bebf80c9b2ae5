#pragma once
// Declared type names: the one place where a type states the qualified name text
// the app uses for it as data (hidden service objects are named "__" + the name,
// settings keys, "Proto." + a message type name, the model registry's short names).
//
//   struct DialogService { ... };
//   HV_DECLARE_TYPE_NAME(hv::DialogService, "Halvern.View.DialogService", "DialogService")
//   std::string_view n = engine::TypeNameOf<hv::DialogService>();       // qualified
//   std::string_view s = engine::ShortTypeNameOf<hv::DialogService>();  // short
//
// Declare at namespace scope outside any namespace. Using a type that has no
// declaration is a compile error, so that no name is ever guessed.

#include <string_view>

namespace engine {

template <class T>
struct DeclaredTypeName {
  static constexpr bool declared = false;
};

template <class T>
constexpr std::string_view TypeNameOf() {
  static_assert(DeclaredTypeName<T>::declared, "type has no HV_DECLARE_TYPE_NAME");
  return DeclaredTypeName<T>::qualified;
}

template <class T>
constexpr std::string_view ShortTypeNameOf() {
  static_assert(DeclaredTypeName<T>::declared, "type has no HV_DECLARE_TYPE_NAME");
  return DeclaredTypeName<T>::shortName;
}

template <class T>
constexpr bool HasDeclaredTypeName() {
  return DeclaredTypeName<T>::declared;
}

}  // namespace engine

#define HV_DECLARE_TYPE_NAME(Type, Qualified, Short)            \
  template <>                                                   \
  struct engine::DeclaredTypeName<Type> {                       \
    static constexpr bool declared = true;                      \
    static constexpr std::string_view qualified = Qualified;    \
    static constexpr std::string_view shortName = Short;        \
  };
