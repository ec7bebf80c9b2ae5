#pragma once
// ServiceLocator: the one registry of the app's services, one instance per type,
// created at the first Get. Plain services derive from Service<T>; services that
// need the frame callbacks derive from BehaviourService<T> and live on a hidden
// object of their own that survives scene changes.

#include "engine/Core/TypeName.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Ref.h"

#include <cxxabi.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace hv {

// Services that hold resources implement this; a replaced service is disposed.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// Type-erased root of every service, so the registry can check types on the way out.
class IServiceBase {
 public:
  virtual ~IServiceBase() = default;
};

template <class T>
class IService : public virtual IServiceBase {
 public:
  virtual T* AsService() = 0;
};

template <class T>
class Service : public IService<T> {
 public:
  T* AsService() override { return dynamic_cast<T*>(this); }
};

template <class T>
class BehaviourService : public engine::Behaviour, public IService<T> {
 public:
  T* AsService() override { return dynamic_cast<T*>(this); }
};

class ServiceLocator {
 public:
  template <class T>
  static T* Get() {
    auto& map = Services();
    auto it = map.find(std::type_index(typeid(T)));
    // A hit is returned as it is: a destroyed behaviour service reads as none, as any
    // destroyed object does, and is not made again behind the caller's back.
    if (it != map.end()) return dynamic_cast<T*>(it->second.Live());
    T* created = Create<T>();
    Add<T>(created);
    return created;
  }

  template <class T>
  static void Add() {
    Add<T>(Create<T>());
  }
  // Registers `service` under T; the registry takes ownership of plain services.
  template <class T>
  static void Add(T* service) {
    Add<T>(std::type_index(typeid(T)), service);
  }
  template <class T>
  static void Add(std::type_index key, T* service) {
    if (!service) return;
    AddInternal(key, Entry::For(service));
  }

  template <class T>
  static T* Create() {
    try {
      if constexpr (std::is_base_of_v<engine::Behaviour, T>) {
        return CreateBehaviourService<T>();
      } else if constexpr (std::is_default_constructible_v<T> && std::is_base_of_v<IServiceBase, T>) {
        return CreateService<T>();
      } else {
        return nullptr;
      }
    } catch (...) {
      return nullptr;
    }
  }

  // A new, unregistered instance; the caller owns it.
  template <class T>
  static T* CreateService() {
    return new T();
  }

  // A new hidden object "__" + the type's name with a T on it, kept across scenes.
  // None when an object with a T already exists.
  template <class T>
  static T* CreateBehaviourService() {
    if (FindExistingBehaviour<T>()) return nullptr;
    return static_cast<T*>(CreateBehaviourObject(
        "__" + GetKey<T>(), [](engine::SceneObject& o) -> engine::Component* { return o.AddComponent<T>(); }));
  }

  template <class T>
  static std::string GetKey() {
    if constexpr (engine::HasDeclaredTypeName<T>()) {
      return std::string(engine::TypeNameOf<T>());
    } else {
      return Demangle(typeid(T).name());
    }
  }

  // Disposes and forgets every service: once when the app stops, while the frame
  // loop still exists, so that no subscription outlives what it observes.
  static void Shutdown();
  // Tests: the same, between tests.
  static void ResetForTesting() { Shutdown(); }
  static size_t Count();

 private:
  struct Entry {
    IServiceBase* service = nullptr;
    std::unique_ptr<IServiceBase> owned;                // plain services
    engine::Ref<engine::Component> behaviour;           // behaviour services
    template <class T>
    static Entry For(T* s) {
      Entry e;
      e.service = s;
      if constexpr (std::is_base_of_v<engine::Component, T>) {
        e.behaviour = engine::Ref<engine::Component>(s);
      } else {
        e.owned.reset(s);
      }
      return e;
    }
    // A destroyed behaviour service reads as none, like any destroyed object.
    IServiceBase* Live() const {
      if (behaviour.Get() == nullptr && !owned) return nullptr;
      return service;
    }
  };

  template <class T>
  static bool FindExistingBehaviour() {
    return engine::SceneManager::Instance().FindFirstObjectByType<T>() != nullptr;
  }
  static engine::Component* CreateBehaviourObject(std::string name,
                                                  engine::Component* (*add)(engine::SceneObject&));
  static void AddInternal(std::type_index key, Entry entry);
  static void DestroyService(Entry& entry);
  static std::map<std::type_index, Entry>& Services();
  static std::string Demangle(const char* name);
};

}  // namespace hv

