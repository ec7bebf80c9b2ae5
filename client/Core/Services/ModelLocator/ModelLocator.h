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
// Disposing a model does not remove it. The entries live in ModelRegistry, a service,
// so a fresh locator starts with none. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/ModelLocator/ModelBase.h"

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace hv {

// The entries behind ModelLocator, one set per locator.
class ModelRegistry : public Service<ModelRegistry> {
 public:
  std::map<std::string, std::shared_ptr<IModel>> models;
};

class ModelLocator {
 public:
  ModelLocator() = delete;

  template <class T>
  static std::shared_ptr<T> Get() {
    auto* models = FindModels();
    if (!models) return nullptr;
    auto it = models->find(KeyOf<T>());
    return it == models->end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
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
    auto* models = FindModels();
    std::shared_ptr<IModel> registered;
    if (models) {
      if (auto it = models->find(key); it != models->end()) registered = it->second;
    }
    if (oldModel) {
      if (disposeOnExists) oldModel->Dispose();
      if (std::shared_ptr<IModel>(oldModel) != registered) return;
    } else if (disposeOnExists && registered) {
      registered->Dispose();
    }
    if (models) models->erase(key);
  }

 private:
  template <class T>
  static std::string KeyOf() {
    return ShortName(typeid(T));
  }
  static std::string ShortName(const std::type_info& type);
  static std::map<std::string, std::shared_ptr<IModel>>& Models() { return ServiceLocator::Get<ModelRegistry>()->models; }
  // None before the first entry of this locator: reads and removals make no registry,
  // so a model removed while the app shuts down does not bring one back.
  static std::map<std::string, std::shared_ptr<IModel>>* FindModels() {
    auto* registry = ServiceLocator::TryGet<ModelRegistry>();
    return registry ? &registry->models : nullptr;
  }
};

}  // namespace hv
