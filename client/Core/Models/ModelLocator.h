#pragma once
// ModelLocator: at most one model per model type for the whole run, so that the
// presenters of different scenes and templates reach the same model without wiring.
// The key is the type's short name (without namespaces): two types of one short name
// share an entry, and Get answers none when the entry holds the other type.
//
//   hv::ModelLocator::Set(std::make_shared<StageModel>(), true);      // presenter starts
//   auto model = hv::ModelLocator::Get<StageModel>();
//   hv::ModelLocator::Remove<StageModel>(model, true);                // presenter ends
//
// Disposing a model does not remove it. Main thread only.

#include "Core/Models/ModelBase.h"

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace hv {

class ModelLocator {
 public:
  ModelLocator() = delete;

  template <class T>
  static std::shared_ptr<T> Get() {
    auto it = Models().find(KeyOf<T>());
    return it == Models().end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }

  // Registers `newModel`, disposing the one registered before. With disposeOnExists
  // false, registering the registered model again does nothing; with true it is
  // disposed and stays registered.
  template <class T>
  static void Set(std::shared_ptr<T> newModel, bool disposeOnExists) {
    std::shared_ptr<IModel>& entry = Models()[KeyOf<T>()];
    if (!disposeOnExists && entry && entry == newModel) return;
    if (entry) entry->Dispose();
    entry = std::move(newModel);
  }

  // The registered model (none when it is of another type), disposing `newModel` when
  // disposeOnExists; otherwise registers `newModel` and returns it.
  template <class T>
  static std::shared_ptr<T> GetOrSet(std::shared_ptr<T> newModel, bool disposeOnExists) {
    auto it = Models().find(KeyOf<T>());
    if (it != Models().end() && it->second) {
      if (disposeOnExists && newModel) newModel->Dispose();
      return std::dynamic_pointer_cast<T>(it->second);
    }
    Set<T>(newModel, disposeOnExists);
    return newModel;
  }

  // Drops T's entry. A given model is disposed (when disposeOnExists) whether or not it
  // is the registered one, and only the registered one's entry is dropped; with no model
  // given, the registered one is disposed (when disposeOnExists) and dropped.
  template <class T>
  static void Remove(std::shared_ptr<T> oldModel, bool disposeOnExists) {
    const std::string key = KeyOf<T>();
    auto it = Models().find(key);
    std::shared_ptr<IModel> registered = it == Models().end() ? nullptr : it->second;
    if (oldModel) {
      if (disposeOnExists) oldModel->Dispose();
      if (std::shared_ptr<IModel>(oldModel) != registered) return;
    } else if (disposeOnExists && registered) {
      registered->Dispose();
    }
    Models().erase(key);
  }

  // Tests: forgets every entry without disposing.
  static void ClearForTesting() { Models().clear(); }

 private:
  template <class T>
  static std::string KeyOf() {
    return ShortName(typeid(T));
  }
  static std::string ShortName(const std::type_info& type);
  static std::map<std::string, std::shared_ptr<IModel>>& Models();
};

}  // namespace hv
