#pragma once
// LifetimeScope: the dependency-injection container. A scope is a component on a
// scene object (or a standalone object for the app root and tests); its Configure
// step declares registrations, its build hands the registered components their
// collaborators and starts its entry points, and its end disposes what it made.
// Scopes form a chain (app root → scene → object template instance): what a scope
// does not register itself it asks its parent for.
//
//   class ScoreView : public engine::Behaviour, public engine::Injectable {
//    public:
//     HV_INJECT(IScoreSource, engine::Param<int, "digits">)   // declared once
//     void Construct(IScoreSource* source, int digits);
//   };
//   class ScoreScope : public engine::LifetimeScope {
//     void Configure(engine::ScopeBuilder& b) override {
//       b.Add<ScoreModel>(engine::InstanceLifetime::Scoped).As<IScoreSource>();
//       b.AddComponentFound<ScoreView>().BindParameter("digits", 6);
//       b.AddEntryPoint<ScorePresenter>();          // see EntryPoints.h
//     }
//   };
//   root->AddComponent<ScoreScope>();   // builds in OnCreate; disposed in OnDestroy
//
// Dependencies: a class lists what it takes once, as `using Dependencies =
// engine::Deps<A, engine::All<I>, engine::Param<T, "name">>;` (plain classes: the
// container calls the constructor with them) or with HV_INJECT(…) (components: the
// container calls Construct(…) with them). A is passed as A*, All<I> as
// std::vector<I*> (every registration of I in the nearest scope that has one, in
// registration order), Param<T, "name"> as the T bound by BindParameter("name", …).
//
// Lifetimes: a singleton, an entry point, an instance and a component are one object
// for the registering scope and every scope below it; a scoped registration and a
// factory give one object per requesting scope; a transient one per request. The
// scope that made an object owns it: at the end of a scope its child scopes end
// first, then every object it made that implements IScopeDisposable is disposed
// (latest first) and released. Components and instances it was given are never
// disposed. Pointers handed out stay valid while the owning scope lives; hold
// components in Ref<T> (a Construct parameter may be a Ref<T>: A* converts to it).
//
// A build fails (InvalidOperationException, naming the missing type and who needed
// it) when a dependency has no registration up the chain, a component is not set,
// a found component is absent, or a named parameter is unbound; nothing of a failed
// build stays alive. The parent is the explicitly set one, else the nearest scope
// up the object hierarchy, else the app root (SetAppRoot); it must be built first.
// A scope built by OnCreate must have its settings before its object activates
// (create the object inactive, or pass them to the constructor). Main thread only;
// a standalone scope must not outlive its frame loop.

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/TypeName.h"
#include "engine/DI/EntryPoints.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class LifetimeScope;

enum class InstanceLifetime { Singleton, Scoped, Transient };
// Where a found component is looked for: under the scope's own object (itself
// included) or in the whole of the scope's scene. Inactive objects are searched too.
enum class ComponentSearch { UnderScope, WholeScene };

/* DEPENDENCY DECLARATIONS */

// A parameter name as a template argument: Param<bool, "isLocalPlayer">.
template <size_t N>
struct ParamName {
  char text[N] = {};
  constexpr ParamName(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <class... Ds>
struct Deps {};
// Every registration of T in the nearest scope that has any, as std::vector<T*>.
template <class T>
struct All {};
// A value bound by name at registration, passed as T.
template <class T, ParamName Name>
struct Param {};
// The interfaces a class declares for AsInterfaces(): using Interfaces = engine::Implements<IPlayer>;
template <class... Is>
struct Implements {};

// A component that a scope can inject without knowing its class (the objects listed
// with AddInjectedObject, registrations under a base type). HV_INJECT implements it.
class Injectable {
 public:
  virtual void InjectFrom(LifetimeScope& scope) = 0;

 protected:
  ~Injectable() = default;
};

// Internal: not for use outside engine/DI.
namespace di_detail {

std::string Demangle(const char* mangled);

template <class T>
std::string NameOf() {
  if constexpr (HasDeclaredTypeName<T>()) {
    return std::string(TypeNameOf<T>());
  } else {
    return Demangle(typeid(T).name());
  }
}
using NameFn = std::string (*)();

template <class T>
concept HasDependencies = requires { typename T::Dependencies; };
template <class T>
concept HasInterfaces = requires { typename T::Interfaces; };

using Caster = void* (*)(void*);
template <class Impl, class Service>
void* CastTo(void* p) {
  return static_cast<void*>(static_cast<Service*>(static_cast<Impl*>(p)));
}
struct ServiceEntry {
  std::type_index type;
  Caster cast;
};

struct EntryHooks {
  IInitialiseEntry* initialise = nullptr;
  IStartEntry* start = nullptr;
  ITickEntry* tick = nullptr;
  ILateTickEntry* lateTick = nullptr;
  IFixedTickEntry* fixedTick = nullptr;
  IScopeDisposable* dispose = nullptr;
};
template <class T>
EntryHooks HooksOf(T* p) {
  EntryHooks h;
  if constexpr (std::is_base_of_v<IInitialiseEntry, T>) h.initialise = p;
  if constexpr (std::is_base_of_v<IStartEntry, T>) h.start = p;
  if constexpr (std::is_base_of_v<ITickEntry, T>) h.tick = p;
  if constexpr (std::is_base_of_v<ILateTickEntry, T>) h.lateTick = p;
  if constexpr (std::is_base_of_v<IFixedTickEntry, T>) h.fixedTick = p;
  if constexpr (std::is_base_of_v<IScopeDisposable, T>) h.dispose = p;
  return h;
}

// An object the container made: its owner handle, the object, its hooks.
struct Made {
  std::shared_ptr<void> holder;
  void* object = nullptr;
  EntryHooks hooks;
};

using ParamTable = std::map<std::string, std::any, std::less<>>;

struct Registration {
  enum class Kind { Type, Instance, Factory, Component, Found, EntryPoint };
  Kind kind = Kind::Type;
  InstanceLifetime lifetime = InstanceLifetime::Singleton;
  std::string implName;
  LifetimeScope* owner = nullptr;
  std::vector<ServiceEntry> defaults;  // used when no As…() was given
  std::vector<ServiceEntry> services;
  bool servicesChosen = false;
  ParamTable params;
  // Type, Factory, EntryPoint: makes a new object, resolving from the given scope.
  std::function<Made(LifetimeScope&)> make;
  // Instance, Component, Found: the object given or found (as the registered class).
  void* fixed = nullptr;
  std::shared_ptr<void> fixedHolder;
  std::shared_ptr<ObjectLife> life;  // engine objects: tells when it is gone
  Component* component = nullptr;
  ComponentSearch search = ComponentSearch::UnderScope;
  std::function<void(Registration&, LifetimeScope&)> locate;  // Found
  std::function<void(Registration&, LifetimeScope&)> inject;  // Component, Found
  // Singletons and entry points, once made (by the owner).
  void* single = nullptr;
  EntryHooks hooks;
};

// The chain of what is being made or injected, for messages and cycle checks.
class ResolutionFrame {
 public:
  ResolutionFrame(const Registration* reg, const ParamTable* params, std::string who);
  ~ResolutionFrame();
  ResolutionFrame(const ResolutionFrame&) = delete;
  ResolutionFrame& operator=(const ResolutionFrame&) = delete;
};
// Params of the innermost frame (inherited from the registration being injected).
const ParamTable* CurrentParams();
std::string CurrentNeeder();
[[noreturn]] void ThrowUnboundParameter(std::string_view name, const std::string& typeName);
[[noreturn]] void ThrowParameterType(std::string_view name, const std::string& typeName);

template <class T>
void InjectComponent(T* component, LifetimeScope& scope);
template <class T>
void CallConstruct(T& object, LifetimeScope& scope);

}  // namespace di_detail

/* REGISTRATION */

// Qualifiers of one registration, chained: b.Add<A>(…).As<IA>().AsSelf().
template <class T>
class RegistrationBuilder {
 public:
  explicit RegistrationBuilder(di_detail::Registration& r) : r_(&r) {}

  // Found under its own class (the default when no As…() is given).
  RegistrationBuilder& AsSelf() { return Add<T>(); }
  // Found under each of these types (which T must derive from).
  template <class... Is>
  RegistrationBuilder& As() {
    (Add<Is>(), ...);
    return *this;
  }
  // Found under the interfaces that T declares with `using Interfaces = engine::Implements<…>`.
  RegistrationBuilder& AsInterfaces() {
    static_assert(di_detail::HasInterfaces<T>, "AsInterfaces needs `using Interfaces = engine::Implements<...>` in T");
    return AddAll(static_cast<typename T::Interfaces*>(nullptr));
  }
  // Binds the Param<…, name> of T's dependencies to value.
  template <class V>
  RegistrationBuilder& BindParameter(std::string name, V value) {
    if constexpr (std::is_convertible_v<V, const char*>) {
      r_->params[std::move(name)] = std::string(value);
    } else {
      r_->params[std::move(name)] = std::move(value);
    }
    return *this;
  }

 private:
  template <class I>
  RegistrationBuilder& Add() {
    static_assert(std::is_convertible_v<T*, I*>, "a registration can only be found under a base of its class");
    r_->servicesChosen = true;
    for (auto& s : r_->services) {
      if (s.type == std::type_index(typeid(I))) return *this;
    }
    r_->services.push_back({std::type_index(typeid(I)), &di_detail::CastTo<T, I>});
    return *this;
  }
  template <class... Is>
  RegistrationBuilder& AddAll(Implements<Is...>*) {
    (Add<Is>(), ...);
    r_->servicesChosen = true;
    return *this;
  }
  di_detail::Registration* r_;
};

// Handed to Configure; adds registrations to the scope being built, in order.
class ScopeBuilder {
 public:
  explicit ScopeBuilder(LifetimeScope& scope) : scope_(scope) {}
  LifetimeScope& Scope() const { return scope_; }

  // A class the container constructs with its Dependencies.
  template <class T>
  RegistrationBuilder<T> Add(InstanceLifetime lifetime);
  // An object given unchanged; the scope keeps a shared one alive, never disposes it.
  template <class T>
  RegistrationBuilder<T> AddInstance(std::shared_ptr<T> instance);
  template <class T>
  RegistrationBuilder<T> AddInstance(T* instance);
  // A function called for the value: once per requesting scope (Scoped), once for
  // the registering scope and below (Singleton) or at every request (Transient).
  template <class T>
  RegistrationBuilder<T> AddFactory(std::function<std::shared_ptr<T>(LifetimeScope&)> factory,
                                    InstanceLifetime lifetime = InstanceLifetime::Scoped);
  // A component that exists already; injected when the scope is built. Null fails the build.
  template <class T>
  RegistrationBuilder<T> AddComponent(T* component);
  // The first T found (inactive included) when the scope is built; injected then.
  template <class T>
  RegistrationBuilder<T> AddComponentFound(ComponentSearch where = ComponentSearch::UnderScope);
  // Constructed at the build and run as an entry point (see EntryPoints.h). Found
  // under the interfaces T declares (if any) unless As…() says otherwise.
  template <class T>
  RegistrationBuilder<T> AddEntryPoint();

 private:
  di_detail::Registration& New(di_detail::Registration::Kind kind, std::string implName);
  LifetimeScope& scope_;
};

/* THE SCOPE */

class LifetimeScope : public Behaviour {
 public:
  LifetimeScope() = default;
  // A copy (for Instantiate) takes the settings, never the built state.
  LifetimeScope(const LifetimeScope& other);
  ~LifetimeScope() override;

  /* SETTINGS: before the build */
  void SetParent(LifetimeScope* parent);
  void SetBuildOnCreate(bool on) { buildOnCreate_ = on; }
  bool buildOnCreate() const { return buildOnCreate_; }
  // The components (Injectable ones) of this object and its descendants, inactive
  // included, are injected at the build besides the registered ones.
  void AddInjectedObject(SceneObject* object);

  /* BUILD AND END */
  void Build();
  // Injects, from this built scope, the Injectable components of object and its
  // descendants (inactive included) at once: for what is made after the build (a
  // template's copy). An object that carries a scope of its own is left, with what
  // is under it, to that scope.
  void InjectObject(SceneObject* object);
  // Ends the scope: child scopes first, then entry points and the objects it made
  // (disposed latest first, then released). Idempotent; OnDestroy calls it.
  void Dispose();
  bool IsBuilt() const { return built_; }
  LifetimeScope* Parent() const { return parent_; }

  /* RESOLVE */
  template <class T>
  T* Resolve() {
    return static_cast<T*>(ResolveRaw(std::type_index(typeid(T)), &di_detail::NameOf<T>));
  }
  template <class T>
  std::vector<T*> ResolveAll() {
    std::vector<T*> out;
    for (void* p : ResolveAllRaw(std::type_index(typeid(T)))) out.push_back(static_cast<T*>(p));
    return out;
  }

  /* APP ROOT: the parent of scopes that find no other, per frame loop */
  static void SetAppRoot(LifetimeScope* root);
  static LifetimeScope* AppRoot();

  // "LifetimeScope 'Object' (Class)", for messages.
  std::string Describe() const;

 protected:
  // Adds this scope's registrations; a derived scope calls its base's first.
  virtual void Configure(ScopeBuilder& /*builder*/) {}
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class ScopeBuilder;

  void* ResolveRaw(std::type_index type, di_detail::NameFn name);
  std::vector<void*> ResolveAllRaw(std::type_index type);
  void* InstanceOf(di_detail::Registration& r, std::type_index type);
  void* MakeOwned(di_detail::Registration& r);
  void RequireResolvable() const;
  LifetimeScope* FindParent();
  void InjectListedObjects(std::vector<const Component*>& done);
  void AddTickHandlers();
  void End();

  // The first component of each type in a search's depth-first order (inactive objects
  // included, destroying components left out): the first component that is a T is the
  // first of the first listed type that casts to T. Made once per build and search, as
  // a scope's found components are each looked up in the same unchanged hierarchy.
  struct FirstOfEachType {
    std::vector<Component*> firsts;
    std::vector<bool> seen;  // by Component::TypeIndex
    void Add(const SceneObject& root);
    template <class T>
    T* Find() const {
      for (Component* c : firsts) {
        if (T* t = ComponentCast<T>(c)) return t;
      }
      return nullptr;
    }
  };
  struct BuildSearches {
    std::unique_ptr<FirstOfEachType> underScope, inScene;
  };
  const FirstOfEachType* SearchIndex(ComponentSearch where);

  template <class T>
  T* FindForBuild(ComponentSearch where) {
    if (const FirstOfEachType* index = SearchIndex(where)) return index->Find<T>();
    if (where == ComponentSearch::UnderScope) {
      return owner() ? owner()->GetComponentInChildren<T>(true) : nullptr;
    }
    if (owner() && owner()->scene()) {
      for (SceneObject* root : owner()->scene()->GetRootGameObjects()) {
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
      }
      return nullptr;
    }
    return SceneManager::Instance().FindFirstObjectByType<T>(true);
  }
  [[noreturn]] void ThrowNotFound(const std::string& typeName, ComponentSearch where) const;
  [[noreturn]] void ThrowNotSet(const std::string& typeName) const;

  struct Owned {
    std::shared_ptr<void> holder;
    IScopeDisposable* disposable = nullptr;
  };

  // Settings.
  Ref<LifetimeScope> parentSetting_;
  bool parentSet_ = false;
  bool buildOnCreate_ = true;
  std::vector<Ref<SceneObject>> injectedObjects_;

  // Built state.
  bool built_ = false;
  bool building_ = false;
  BuildSearches* searches_ = nullptr;  // while the build looks its found components up
  bool ending_ = false;
  LifetimeScope* parent_ = nullptr;
  std::vector<Ref<LifetimeScope>> children_;
  std::vector<std::unique_ptr<di_detail::Registration>> registrations_;
  struct ServiceSlot {
    di_detail::Registration* reg;
    di_detail::Caster cast;
  };
  std::unordered_map<std::type_index, std::vector<ServiceSlot>> services_;
  std::unordered_map<const di_detail::Registration*, void*> scoped_;
  std::vector<Owned> owned_;
  std::vector<di_detail::EntryHooks> entries_;
  FrameLoop* loop_ = nullptr;
  std::vector<FrameLoop::HandlerId> handlers_;
};

/* TEMPLATE DEFINITIONS */

// How one entry of a Deps<…> list is resolved: Arg is the parameter type the class
// takes, Get(scope) its value. A layer above the engine may specialise it for a marker
// type of its own, to hand in what lives outside the scopes (the app's registry of
// app-wide services) the same way as what a scope registers.
template <class D>
struct DependencyTraits {
  using Arg = D*;
  static D* Get(LifetimeScope& s) { return s.Resolve<D>(); }
};
template <class T>
struct DependencyTraits<All<T>> {
  using Arg = std::vector<T*>;
  static std::vector<T*> Get(LifetimeScope& s) { return s.ResolveAll<T>(); }
};
template <class T, ParamName Name>
struct DependencyTraits<Param<T, Name>> {
  using Arg = T;
  static T Get(LifetimeScope&) {
    const di_detail::ParamTable* params = di_detail::CurrentParams();
    auto it = params ? params->find(Name.view()) : di_detail::ParamTable::const_iterator{};
    if (!params || it == params->end()) di_detail::ThrowUnboundParameter(Name.view(), di_detail::NameOf<T>());
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    di_detail::ThrowParameterType(Name.view(), di_detail::NameOf<T>());
  }
};

namespace di_detail {

template <class D>
using DepTraits = DependencyTraits<D>;

// Braced initialisation resolves the dependencies left to right, so that the order
// of creation (and of disposal) follows the declaration.
template <class... Ds>
std::tuple<typename DepTraits<Ds>::Arg...> ResolveArgs(LifetimeScope& s, Deps<Ds...>*) {
  return std::tuple<typename DepTraits<Ds>::Arg...>{DepTraits<Ds>::Get(s)...};
}

template <class T>
std::shared_ptr<T> ConstructNew(LifetimeScope& s) {
  if constexpr (HasDependencies<T>) {
    auto args = ResolveArgs(s, static_cast<typename T::Dependencies*>(nullptr));
    return std::apply([](auto&&... a) { return std::make_shared<T>(std::forward<decltype(a)>(a)...); },
                      std::move(args));
  } else {
    return std::make_shared<T>();
  }
}

template <class T>
Made MakeNew(LifetimeScope& s) {
  std::shared_ptr<T> p = ConstructNew<T>(s);
  Made m;
  m.object = p.get();
  m.hooks = HooksOf(p.get());
  m.holder = std::move(p);
  return m;
}

template <class T>
void CallConstruct(T& object, LifetimeScope& scope) {
  static_assert(HasDependencies<T>, "T declares no Dependencies");
  ResolutionFrame frame(nullptr, CurrentParams(), NameOf<T>());
  auto args = ResolveArgs(scope, static_cast<typename T::Dependencies*>(nullptr));
  std::apply([&](auto&&... a) { object.Construct(std::forward<decltype(a)>(a)...); }, std::move(args));
}

template <class T>
void InjectComponent(T* component, LifetimeScope& scope) {
  if constexpr (std::is_base_of_v<Injectable, T>) {
    component->InjectFrom(scope);
  } else if constexpr (HasDependencies<T>) {
    CallConstruct(*component, scope);
  }
}

template <class T>
void SetFixed(Registration& r, T* object) {
  r.fixed = static_cast<void*>(object);
  if constexpr (std::is_base_of_v<EngineObject, T>) r.life = object ? object->Life() : nullptr;
  if constexpr (std::is_base_of_v<Component, T>) r.component = object;
}

}  // namespace di_detail

template <class T>
RegistrationBuilder<T> ScopeBuilder::Add(InstanceLifetime lifetime) {
  auto& r = New(di_detail::Registration::Kind::Type, di_detail::NameOf<T>());
  r.lifetime = lifetime;
  r.defaults.push_back({std::type_index(typeid(T)), &di_detail::CastTo<T, T>});
  r.make = [](LifetimeScope& from) { return di_detail::MakeNew<T>(from); };
  return RegistrationBuilder<T>(r);
}

template <class T>
RegistrationBuilder<T> ScopeBuilder::AddInstance(std::shared_ptr<T> instance) {
  auto& r = New(di_detail::Registration::Kind::Instance, di_detail::NameOf<T>());
  r.defaults.push_back({std::type_index(typeid(T)), &di_detail::CastTo<T, T>});
  di_detail::SetFixed(r, instance.get());
  r.fixedHolder = std::move(instance);
  return RegistrationBuilder<T>(r);
}

template <class T>
RegistrationBuilder<T> ScopeBuilder::AddInstance(T* instance) {
  auto& r = New(di_detail::Registration::Kind::Instance, di_detail::NameOf<T>());
  r.defaults.push_back({std::type_index(typeid(T)), &di_detail::CastTo<T, T>});
  di_detail::SetFixed(r, instance);
  return RegistrationBuilder<T>(r);
}

template <class T>
RegistrationBuilder<T> ScopeBuilder::AddFactory(std::function<std::shared_ptr<T>(LifetimeScope&)> factory,
                                                InstanceLifetime lifetime) {
  auto& r = New(di_detail::Registration::Kind::Factory, di_detail::NameOf<T>());
  r.lifetime = lifetime;
  r.defaults.push_back({std::type_index(typeid(T)), &di_detail::CastTo<T, T>});
  r.make = [factory = std::move(factory)](LifetimeScope& from) {
    di_detail::Made m;
    std::shared_ptr<T> p = factory(from);
    m.object = p.get();
    m.holder = std::move(p);  // not disposed: the container did not make it
    return m;
  };
  return RegistrationBuilder<T>(r);
}

template <class T>
RegistrationBuilder<T> ScopeBuilder::AddComponent(T* component) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a scene component");
  if (!component) scope_.ThrowNotSet(di_detail::NameOf<T>());
  auto& r = New(di_detail::Registration::Kind::Component, di_detail::NameOf<T>());
  r.defaults.push_back({std::type_index(typeid(T)), &di_detail::CastTo<T, T>});
  di_detail::SetFixed(r, component);
  r.inject = [](di_detail::Registration& reg, LifetimeScope& s) {
    di_detail::InjectComponent(static_cast<T*>(reg.fixed), s);
  };
  return RegistrationBuilder<T>(r);
}

template <class T>
RegistrationBuilder<T> ScopeBuilder::AddComponentFound(ComponentSearch where) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponentFound looks for a scene component");
  auto& r = New(di_detail::Registration::Kind::Found, di_detail::NameOf<T>());
  r.search = where;
  r.defaults.push_back({std::type_index(typeid(T)), &di_detail::CastTo<T, T>});
  r.locate = [](di_detail::Registration& reg, LifetimeScope& s) {
    T* found = s.FindForBuild<T>(reg.search);
    if (!found) s.ThrowNotFound(reg.implName, reg.search);
    di_detail::SetFixed(reg, found);
  };
  r.inject = [](di_detail::Registration& reg, LifetimeScope& s) {
    di_detail::InjectComponent(static_cast<T*>(reg.fixed), s);
  };
  return RegistrationBuilder<T>(r);
}

template <class T>
RegistrationBuilder<T> ScopeBuilder::AddEntryPoint() {
  static_assert(std::is_base_of_v<IInitialiseEntry, T> || std::is_base_of_v<IStartEntry, T> ||
                    std::is_base_of_v<ITickEntry, T> || std::is_base_of_v<ILateTickEntry, T> ||
                    std::is_base_of_v<IFixedTickEntry, T> || std::is_base_of_v<IScopeDisposable, T>,
                "an entry point implements at least one interface of engine/DI/EntryPoints.h");
  auto& r = New(di_detail::Registration::Kind::EntryPoint, di_detail::NameOf<T>());
  r.lifetime = InstanceLifetime::Singleton;
  r.make = [](LifetimeScope& from) { return di_detail::MakeNew<T>(from); };
  RegistrationBuilder<T> b(r);
  if constexpr (di_detail::HasInterfaces<T>) {
    b.AsInterfaces();
    r.defaults = r.services;
    r.services.clear();
    r.servicesChosen = false;
  }
  return b;
}

}  // namespace engine

// Declares a component's dependencies once and lets scopes inject it: the class
// derives from engine::Injectable and has a Construct(…) taking them.
#define HV_INJECT(...)                                        \
  using Dependencies = ::engine::Deps<__VA_ARGS__>;           \
  void InjectFrom(::engine::LifetimeScope& scope) override {  \
    ::engine::di_detail::CallConstruct(*this, scope);         \
  }
