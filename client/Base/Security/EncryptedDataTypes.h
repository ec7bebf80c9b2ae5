#pragma once
// EncryptedDataTypes: the allow-list of root types an encrypted asset may turn its
// payload into. A payload names its type; anything not allowed here is refused, so
// the shipped bytes can never choose what gets built.
//
//   struct StageTable {
//     std::vector<Stage> stages;                       // Stage has its own VisitFields
//     hv::EncryptedObjectBase icon;
//     template <class V> void VisitFields(V& visit) { visit(stages); visit(icon); }
//   };
//   // plus nlohmann from_json / to_json for StageTable
//   hv::EncryptedDataTypes::Allow<StageTable>("App.Data.StageTable,App.Data");
//
// VisitFields lists the fields Parse walks to find the engine-object links (the
// placeholders, vectors of them, and nested types with their own VisitFields).
// Register at start-up, main thread only. The list belongs to the running app (a
// service): a fresh locator starts with none allowed.

#include "Base/Security/EncryptedObjectBase.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace hv {

// Walks an object graph and hands every placeholder to `link`.
class EncryptedObjectWalker {
 public:
  explicit EncryptedObjectWalker(std::function<void(EncryptedObjectBase&)> link) : link_(std::move(link)) {}

  template <class T>
  void operator()(T& value) {
    if constexpr (std::is_base_of_v<EncryptedObjectBase, T>) {
      link_(value);
    } else if constexpr (std::ranges::range<T> && !std::is_convertible_v<const T&, std::string_view>) {
      for (auto& element : value) (*this)(element);
    } else if constexpr (requires { value.VisitFields(*this); }) {
      value.VisitFields(*this);
    }
    // Numbers, texts, enumerations: nothing links there.
  }

 private:
  std::function<void(EncryptedObjectBase&)> link_;
};

struct EncryptedDataType {
  std::string name;  // "TypeName,Assembly"
  std::type_index type;
  std::function<std::shared_ptr<void>()> makeDefault;
  std::function<std::shared_ptr<void>(const nlohmann::json&)> read;
  std::function<void(void*, EncryptedObjectWalker&)> walk;
};

class EncryptedDataTypes {
 public:
  EncryptedDataTypes() = delete;

  template <class T>
    requires std::default_initializable<T>
  static void Allow(std::string name) {
    Add(EncryptedDataType{
        name,
        std::type_index(typeid(T)),
        [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
        [](const nlohmann::json& j) { return std::static_pointer_cast<void>(std::make_shared<T>(j.get<T>())); },
        [](void* object, EncryptedObjectWalker& walker) { walker(*static_cast<T*>(object)); },
    });
  }
  // Null when the name is not on the list.
  static const EncryptedDataType* Find(std::string_view name);

 private:
  static void Add(EncryptedDataType type);
};

}  // namespace hv
