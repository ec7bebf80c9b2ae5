#pragma once
// ServiceLocator: the one registry of the app's services, one instance per type,
// created at the first Get. Plain services derive from Service<T>; services that
// need the frame callbacks derive from BehaviourService<T> and live on a hidden
// object of their own that survives scene changes. What a scene or a template wires
// (presenters, views) lives in its engine::LifetimeScope instead.

#include "engine/Core/Exception.h"
#include "engine/Core/TypeName.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Ref.h"

#include <cxxabi.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {
template <class... Ds>
struct Deps;
}  // namespace engine

namespace hv {

// A dependency on an app-wide service, for a class's Dependencies (engine::Deps<…>) or
// HV_INJECT(…) list: the class is handed ServiceLocator::Get<T>() as a T*, made then
// if it does not exist yet. OptionalAppService<T> hands in TryGet<T>(): the live one
// or null, never made. Base/AppService.h lets the scopes resolve them too.
template <class T>
struct AppService {};
template <class T>
struct OptionalAppService {};
// DeferredAppService<T> (defined below): handed in unmade, made or found at each use.
template <class T>
class DeferredAppService;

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

// Getting a collaborator:
//   Get<T>()     a required service: the one registered under T, else the one T is bound
//                to, else a new T (a plain or behaviour service) made and registered now.
//                Never null: a T that cannot be had (abstract and unbound, its constructor
//                throws, its behaviour object destroyed or blocked by a stray object)
//                throws engine::InvalidOperationException naming GetKey<T>().
//   TryGet<T>()  an optional one: the live service that Get would return, or null; never
//                makes one. For code that must not revive a service (destructors, the
//                debug menu when there is none).
//   Bind<I, Impl>()  a miss on Get<I>() resolves to Get<Impl>(): the same object, owned
//                and disposed once (under Impl). Composition roots bind; a test that adds
//                its fake under I overrides the binding.
//
//   hv::ServiceLocator::Bind<hv::ISoundEffectService, hv::AudioService>();
//   hv::ServiceLocator::Get<hv::ISoundEffectService>()->PlaySE(3, 1.f);   // the AudioService
//   hv::ServiceLocator::Add<hv::ISoundEffectService>(new hv::SoundEffectServiceFake());
//
// A service states what it uses instead of looking it up: the locator constructs a
// plain service that declares `using Dependencies = engine::Deps<AppService<A>, …>;`
// with them (A*, …), and calls Construct(A*, …) on a behaviour service that declares
// them, right after adding it to its object. A service whose making needs itself
// again fails with the chain named, instead of recursing.
//
// Main thread only.
class ServiceLocator {
 public:
  template <class T>
  static T* Get() {
    auto& map = Services();
    auto it = map.find(std::type_index(typeid(T)));
    if (it != map.end()) {
      // A destroyed behaviour service is not made again behind the caller's back.
      if (auto* live = dynamic_cast<T*>(it->second.Live())) return live;
      throw Missing(GetKey<T>(), "its service object was destroyed");
    }
    if (auto* binding = FindBinding(std::type_index(typeid(T)))) return dynamic_cast<T*>(binding->resolve(true));
    T* created = Create<T>();
    if (!created) throw Missing(GetKey<T>(), "an object with it already exists outside the registry");
    Add<T>(created);
    return created;
  }

  template <class T>
  static T* TryGet() {
    auto& map = Services();
    auto it = map.find(std::type_index(typeid(T)));
    if (it != map.end()) return dynamic_cast<T*>(it->second.Live());
    if (auto* binding = FindBinding(std::type_index(typeid(T)))) return dynamic_cast<T*>(binding->resolve(false));
    return nullptr;
  }

  // Declares that I is served by Impl; a later Bind of the same I replaces this one.
  template <class I, class Impl>
  static void Bind() {
    static_assert(std::is_base_of_v<I, Impl>, "Bind<I, Impl>: Impl must implement I");
    static_assert(!std::is_same_v<I, Impl>, "Bind<I, Impl>: a type is not bound to itself");
    BindInternal(std::type_index(typeid(I)), Binding{&Resolve<I, Impl>, GetKey<Impl>()});
  }
  // The key of the implementation I is bound to, empty when unbound.
  template <class I>
  static std::string BoundTo() {
    auto* binding = FindBinding(std::type_index(typeid(I)));
    return binding ? binding->implementation : std::string();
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

  // A new T, unregistered: a behaviour service on its own object, or a plain service the
  // caller owns. None only when a behaviour object with a T already exists. Throws
  // engine::InvalidOperationException naming T when T cannot be made (abstract and
  // unbound, not a service) or its constructor throws (the original is the inner one).
  template <class T>
  static T* Create() {
    if constexpr (std::is_base_of_v<engine::Behaviour, T>) {
      return Construct<T>([] { return CreateBehaviourService<T>(); });
    } else if constexpr ((std::is_default_constructible_v<T> || HasDependencies<T>) &&
                         std::is_base_of_v<IServiceBase, T>) {
      return Construct<T>([] { return CreateService<T>(); });
    } else {
      throw Missing(GetKey<T>(), "nothing is registered or bound under it, and it cannot be made");
    }
  }

  // A new, unregistered instance; the caller owns it.
  template <class T>
  static T* CreateService() {
    if constexpr (HasDependencies<T>) {
      return NewWith<T>(static_cast<typename T::Dependencies*>(nullptr));
    } else {
      return new T();
    }
  }

  // A new hidden object "__" + the type's name with a T on it, kept across scenes.
  // None when an object with a T already exists.
  template <class T>
  static T* CreateBehaviourService() {
    if (FindExistingBehaviour<T>()) return nullptr;
    return static_cast<T*>(CreateBehaviourObject("__" + GetKey<T>(), [](engine::SceneObject& o) -> engine::Component* {
      T* t = o.AddComponent<T>();
      if constexpr (HasDependencies<T>) ConstructWith(*t, static_cast<typename T::Dependencies*>(nullptr));
      return t;
    }));
  }

  template <class T>
  static std::string GetKey() {
    if constexpr (engine::HasDeclaredTypeName<T>()) {
      return std::string(engine::TypeNameOf<T>());
    } else {
      return Demangle(typeid(T).name());
    }
  }

  // Disposes and forgets every service and binding: once when the app stops, while the
  // frame loop still exists, so that no subscription outlives what it observes.
  static void Shutdown();
  static size_t Count();

 private:
  template <class T>
  static constexpr bool HasDependencies = requires { typename T::Dependencies; };

  template <class D>
  struct Dependency {
    static_assert(sizeof(D) == 0,
                  "a service's Dependencies are AppService<T>, OptionalAppService<T> or DeferredAppService<T>");
  };
  template <class D>
  struct Dependency<AppService<D>> {
    static D* Get() { return ServiceLocator::Get<D>(); }
  };
  template <class D>
  struct Dependency<OptionalAppService<D>> {
    static D* Get() { return ServiceLocator::TryGet<D>(); }
  };
  template <class D>
  struct Dependency<DeferredAppService<D>> {
    static DeferredAppService<D> Get() { return {}; }
  };
  // Braced initialisation makes them left to right, in the order declared.
  template <class T, class... Ds>
  static T* NewWith(engine::Deps<Ds...>*) {
    std::tuple<decltype(Dependency<Ds>::Get())...> args{Dependency<Ds>::Get()...};
    return std::apply([](auto... a) { return new T(a...); }, args);
  }
  template <class T, class... Ds>
  static void ConstructWith(T& service, engine::Deps<Ds...>*) {
    std::tuple<decltype(Dependency<Ds>::Get())...> args{Dependency<Ds>::Get()...};
    std::apply([&](auto... a) { service.Construct(a...); }, args);
  }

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
  struct Binding {
    IServiceBase* (*resolve)(bool create) = nullptr;
    std::string implementation;
  };

  template <class I, class Impl>
  static IServiceBase* Resolve(bool create) {
    Impl* impl = create ? Get<Impl>() : TryGet<Impl>();
    if (!impl) return nullptr;
    I* asInterface = impl;
    return asInterface;
  }
  template <class T, class F>
  static T* Construct(F make) {
    MakingGuard making(std::type_index(typeid(T)), GetKey<T>());
    try {
      return make();
    } catch (...) {
      throw engine::InvalidOperationException("ServiceLocator: " + GetKey<T>() + " failed to construct",
                                              std::current_exception());
    }
  }
  // The services being made, innermost last: Get of one of them again is a cycle.
  class MakingGuard {
   public:
    MakingGuard(std::type_index type, std::string key);
    ~MakingGuard();
    MakingGuard(const MakingGuard&) = delete;
    MakingGuard& operator=(const MakingGuard&) = delete;
  };
  static engine::InvalidOperationException Missing(const std::string& key, const std::string& why) {
    return engine::InvalidOperationException("ServiceLocator: no " + key + ": " + why);
  }

  template <class T>
  static bool FindExistingBehaviour() {
    return engine::SceneManager::Instance().FindFirstObjectByType<T>() != nullptr;
  }
  static engine::Component* CreateBehaviourObject(std::string name,
                                                  engine::Component* (*add)(engine::SceneObject&));
  static void AddInternal(std::type_index key, Entry entry);
  static void BindInternal(std::type_index key, Binding binding);
  static const Binding* FindBinding(std::type_index key);
  static void DestroyService(Entry& entry);
  static std::map<std::type_index, Entry>& Services();
  static std::map<std::type_index, Binding>& Bindings();
  static std::string Demangle(const char* name);
};

// An app-wide service handed in unmade: made (or found) at each use, not when the class
// that names it is made, for a class whose use of it must not move its making earlier
// (a start-up step whose service starts its work when made, a pair that would make
// each other) or that must see the live one of the moment. Taken by value.
template <class T>
class DeferredAppService {
 public:
  T* Get() const { return ServiceLocator::Get<T>(); }
  T* operator->() const { return Get(); }
};

}  // namespace hv

