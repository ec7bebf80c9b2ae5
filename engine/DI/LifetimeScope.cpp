/*
 * Turns a scope's registrations into objects, hands them out by type and takes them down in
 * reverse order. Build collects the registrations, locates and injects scene components, makes the
 * entry points, hooks their ticks into the frame loop and runs their start calls. A request climbs
 * through parent_ to the nearest scope that registers the type, and the registration's lifetime
 * then decides which scope makes and keeps the object. A stack of resolution frames shared by all
 * scopes serves cycle detection, parameter lookup and error texts. End undoes a build and is
 * reached from Dispose, OnDestroy, the destructor and a failed Build.
 */
#include "engine/DI/LifetimeScope.h"

#include "engine/Core/Debug.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace di_detail {
namespace {

// One object being made or injected. reg and params are null for a plain scene object that is
// injected without a registration; who is the name used in error texts.
struct Frame {
  const Registration* reg;
  const ParamTable* params;
  std::string who;
};

// Main thread only, like the scopes themselves.
std::vector<Frame>& Frames() {
  // One stack for all scopes, so a cycle that passes through a parent and its child is still seen.
  static std::vector<Frame> frames;
  return frames;
}

}  // namespace

std::string Demangle(const char* mangled) {
  // Every registration and resolution names its type, so a scope built per player
  // demangled the same few dozen names each time: each is demangled once per thread.
  static thread_local std::unordered_map<const char*, std::string> known;  // cache
  // The key is the pointer, not the text, so callers must pass a string that keeps its address and
  // content, as type_info::name() does. Equal names at two addresses merely get two entries.
  if (auto it = known.find(mangled); it != known.end()) return it->second;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return known.emplace(mangled, status == 0 && out ? std::string(out.get()) : std::string(mangled)).first->second;
}

// Pushed and popped as a scoped object, so an exception during construction or injection also
// unwinds the stack and later requests do not see stale frames.
ResolutionFrame::ResolutionFrame(const Registration* reg, const ParamTable* params, std::string who) {
  Frames().push_back(Frame{reg, params, std::move(who)});
}
ResolutionFrame::~ResolutionFrame() { Frames().pop_back(); }

// Only the innermost frame counts: values bound to an outer object are not visible to the
// dependencies made for it.
const ParamTable* CurrentParams() { return Frames().empty() ? nullptr : Frames().back().params; }

// "A -> B -> A" when r is being made further out, else empty.
std::string CycleThrough(const Registration* r) {
  auto& frames = Frames();
  auto first = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.reg == r; });
  if (first == frames.end()) return {};
  std::string chain;
  // Starts at r's own frame, so whatever led to the cycle is left out: with X, A, B on the stack
  // and A requested again, the text is "A -> B -> A".
  for (auto it = first; it != frames.end(); ++it) {
    if (it->reg) chain += it->who + " -> ";
  }
  return chain + r->implName;
}

std::string CurrentNeeder() { return Frames().empty() ? std::string("a direct request") : Frames().back().who; }

void ThrowUnboundParameter(std::string_view name, const std::string& typeName) {
  throw InvalidOperationException(
      fmt::format("no value is bound to parameter '{}' ({}) of {}", name, typeName, CurrentNeeder()));
}

void ThrowParameterType(std::string_view name, const std::string& typeName) {
  throw InvalidOperationException(fmt::format("the value bound to parameter '{}' of {} is not a {}", name,
                                              CurrentNeeder(), typeName));
}

}  // namespace di_detail

namespace {

using di_detail::Registration;
using Kind = di_detail::Registration::Kind;

// The app root is kept per frame loop, so that every test loop starts without one.
struct AppScopeSlot {
  explicit AppScopeSlot(FrameLoop&) {}
  Ref<LifetimeScope> root;
};

// Entry points are user code: one that throws must not stop the others.
template <class F>
void Guarded(const LifetimeScope& scope, const char* what, F&& f) {
  try {
    f();
  } catch (...) {
    Debug::LogError("{}: exception in an entry point's {}: {}", scope.Describe(), what,
                    DescribeException(std::current_exception()));
  }
}

// After the behaviours of the phase, before its waits.
constexpr int kTickOrder = -50;

}  // namespace

/* BUILDER */

Registration& ScopeBuilder::New(Registration::Kind kind, std::string implName) {
  auto r = std::make_unique<Registration>();
  r->kind = kind;
  r->implName = std::move(implName);
  r->owner = &scope_;
  Registration& ref = *r;
  // Held by unique_ptr so that the returned reference, and the pointers kept in services_ and
  // scoped_, survive growth of the vector.
  scope_.registrations_.push_back(std::move(r));
  return ref;
}

/* SCOPE */

LifetimeScope::LifetimeScope(const LifetimeScope& other)
    : Behaviour(other),
      parentSetting_(other.parentSetting_),
      parentSet_(other.parentSet_),
      buildOnCreate_(other.buildOnCreate_),
      injectedObjects_(other.injectedObjects_) {}

LifetimeScope::~LifetimeScope() { End(); }

void LifetimeScope::SetParent(LifetimeScope* parent) {
  parentSetting_ = parent;
  // Kept apart from the reference so that FindParent can tell a parent that was never given from
  // one that has since been destroyed. Passing null returns to the automatic search.
  parentSet_ = parent != nullptr;
}

void LifetimeScope::AddInjectedObject(SceneObject* object) {
  if (object) injectedObjects_.emplace_back(object);
}

void LifetimeScope::OnCreate() {
  if (buildOnCreate_) Build();
}

void LifetimeScope::OnDestroy() { End(); }

void LifetimeScope::Dispose() { End(); }

std::string LifetimeScope::Describe() const {
  return fmt::format("LifetimeScope '{}' ({})", owner() ? owner()->name() : std::string("no object"),
                     di_detail::Demangle(typeid(*this).name()));
}

void LifetimeScope::SetAppRoot(LifetimeScope* root) { FrameLoop::Current().Service<AppScopeSlot>().root = root; }

LifetimeScope* LifetimeScope::AppRoot() {
  // FindService does not create the slot, so merely asking for the root leaves the loop's services
  // unchanged.
  auto* slot = FrameLoop::Current().FindService<AppScopeSlot>();
  return slot ? slot->root.Get() : nullptr;
}

// Tries the explicit parent, then the nearest scope above the owner, then the app root; null means
// that this scope has no parent.
LifetimeScope* LifetimeScope::FindParent() {
  auto usable = [&](LifetimeScope* p, const char* how) {
    // An unbuilt candidate is an error, not skipped in favour of one further out. built_ turns
    // true only after the entry points are made, so a child cannot be built from its parent's
    // Configure or injection, but can from its Initialise.
    if (!p->built_) {
      throw InvalidOperationException(
          fmt::format("{}: its parent ({}, {}) is not built yet", Describe(), p->Describe(), how));
    }
    return p;
  };
  if (parentSet_) {
    LifetimeScope* p = parentSetting_.Get();
    if (!p) throw InvalidOperationException(Describe() + ": the parent scope it was given has been destroyed");
    return usable(p, "set explicitly");
  }
  for (SceneObject* o = owner() ? owner()->parent() : nullptr; o; o = o->parent()) {
    if (auto* p = o->GetComponent<LifetimeScope>()) return usable(p, "found up the hierarchy");
  }
  LifetimeScope* root = AppRoot();
  if (root && root != this) return usable(root, "the app root");
  return nullptr;
}

void LifetimeScope::Build() {
  if (built_) throw InvalidOperationException(Describe() + " is already built");
  if (building_) throw InvalidOperationException(Describe() + " is being built: its build cannot start it again");
  // Lets RequireResolvable accept requests during injection and construction, before built_ is
  // set.
  building_ = true;
  try {
    // Remembered so that End removes the tick handlers from the loop they were added to, whichever
    // loop is current then.
    loop_ = &FrameLoop::Current();
    parent_ = FindParent();
    ScopeBuilder builder(*this);
    Configure(builder);
    // Visible from here on, to this scope and the scopes below it.
    for (auto& r : registrations_) {
      const auto& list = r->servicesChosen ? r->services : r->defaults;
      // Slots keep registration order, which ResolveRaw relies on when it takes the last one.
      // Until this loop runs, a request made from Configure can only be answered by a parent
      // scope.
      for (const auto& s : list) services_[s.type].push_back(ServiceSlot{r.get(), s.cast});
    }
    // Look every found component up before any injection asks for one. Nothing is
    // added or removed while they are looked up, so a scope with many of them under it
    // indexes its hierarchy once; with a few, each walk stops at the first found.
    {
      constexpr size_t kIndexedFrom = 8;
      const auto under = std::count_if(registrations_.begin(), registrations_.end(), [](const auto& r) {
        return r->kind == Kind::Found && r->search == ComponentSearch::UnderScope;
      });
      BuildSearches searches;
      searches_ = static_cast<size_t>(under) >= kIndexedFrom ? &searches : nullptr;
      // searches_ points at a local, so it must be cleared even when a locate throws. This guard
      // is declared after the local and is therefore destroyed before it.
      struct Reset {
        BuildSearches*& s;
        ~Reset() { s = nullptr; }
      } reset{searches_};
      for (auto& r : registrations_) {
        if (r->kind == Kind::Found) r->locate(*r, *this);
      }
    }
    std::vector<const Component*> injected;
    for (auto& r : registrations_) {
      if (r->kind != Kind::Component && r->kind != Kind::Found) continue;
      if (r->life && !r->life->alive) {
        throw InvalidOperationException(
            fmt::format("{}: the registered {} has been destroyed", Describe(), r->implName));
      }
      di_detail::ResolutionFrame frame(r.get(), &r->params, r->implName);
      r->inject(*r, *this);
      // Remembered so that InjectListedObjects does not inject the same component a second time.
      injected.push_back(r->component);
    }
    InjectListedObjects(injected);
    for (auto& r : registrations_) {
      if (r->kind != Kind::EntryPoint) continue;
      // An entry point that something above already requested may have been stored in single by
      // InstanceOf; making it again would give a second object.
      if (!r->single) r->single = MakeOwned(*r);
      // MakeOwned fills in the hooks, so they can be read only after the object exists.
      entries_.push_back(r->hooks);
    }
  } catch (...) {
    building_ = false;
    // Disposes what was made before the failure, latest first, and drops the registrations; the
    // caller then gets the original exception.
    End();
    throw;
  }
  building_ = false;
  built_ = true;
  // Listed only after success, so a parent that ends never meets a half-built child here.
  if (parent_) parent_->children_.emplace_back(this);
  // Added before any start call, so that a start which ends the scope has its handlers removed by
  // End.
  AddTickHandlers();
  // Started once the build is complete: every Initialise, then every Start. A start
  // may end the scope: stop there.
  auto life = Life();
  for (size_t i = 0; i < entries_.size() && life->alive && built_; ++i) {
    if (auto* e = entries_[i].initialise) Guarded(*this, "Initialise", [&] { e->Initialise(); });
  }
  for (size_t i = 0; i < entries_.size() && life->alive && built_; ++i) {
    if (auto* e = entries_[i].start) Guarded(*this, "Start", [&] { e->Start(); });
  }
}

// Keeps the first component of each exact type in hierarchy order: types 4, 2, 4 leave the first 4
// and the 2. seen is indexed by type and grows on demand, so type 12 in an empty vector makes it
// 13 long.
void LifetimeScope::FirstOfEachType::Add(const SceneObject& root) {
  for (Component* c : root.GetComponentsInChildren<Component>(true)) {
    const uint32_t type = c->TypeIndex();
    if (type >= seen.size()) seen.resize(type + 1, false);
    if (seen[type]) continue;
    seen[type] = true;
    firsts.push_back(c);
  }
}

// Null tells the caller to walk the hierarchy itself. The index is made at the first request and
// shared by later ones of the same Build.
const LifetimeScope::FirstOfEachType* LifetimeScope::SearchIndex(ComponentSearch where) {
  if (searches_ == nullptr || owner() == nullptr) return nullptr;
  if (where == ComponentSearch::UnderScope) {
    if (!searches_->underScope) {
      searches_->underScope = std::make_unique<FirstOfEachType>();
      searches_->underScope->Add(*owner());
    }
    return searches_->underScope.get();
  }
  // A scope finds few things in its whole scene, and an index of the scene would walk
  // all of it: those walks stop at the first found.
  return nullptr;
}

void LifetimeScope::InjectListedObjects(std::vector<const Component*>& done) {
  std::vector<SceneObject*> pending;
  for (auto& ref : injectedObjects_) {
    // References to destroyed objects are skipped. The stack is popped from the back, so the last
    // object listed is visited first.
    if (ref) pending.push_back(ref.Get());
  }
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    for (auto& c : o->components()) {
      // done also grows below, so a component reached twice, through an object listed together
      // with its ancestor, is injected once.
      if (c->IsDestroying() || std::find(done.begin(), done.end(), c.get()) != done.end()) continue;
      if (auto* target = dynamic_cast<Injectable*>(c.get())) {
        done.push_back(c.get());
        // Without a registration this frame cannot be part of a cycle and offers no parameters; it
        // only names the object in errors.
        di_detail::ResolutionFrame frame(nullptr, nullptr, o->name());
        target->InjectFrom(*this);
      }
    }
    // Children in order: push them reversed onto the stack.
    const auto& children = o->children();
    for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i].get());
  }
}

void LifetimeScope::InjectObject(SceneObject* object) {
  RequireResolvable();
  std::vector<SceneObject*> pending;
  if (object) pending.push_back(object);
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    // Skips the object's components and its whole subtree, as that belongs to the other scope;
    // this holds for the object passed in too. Unlike the walk during Build there is no done list,
    // so a second call injects again.
    if (o->GetComponent<LifetimeScope>()) continue;
    for (auto& c : o->components()) {
      if (c->IsDestroying()) continue;
      if (auto* target = dynamic_cast<Injectable*>(c.get())) {
        di_detail::ResolutionFrame frame(nullptr, nullptr, o->name());
        target->InjectFrom(*this);
      }
    }
    const auto& children = o->children();
    for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i].get());
  }
}

void LifetimeScope::AddTickHandlers() {
  auto has = [&](auto member) {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.*member != nullptr; });
  };
  // The handler checks the scope's life: a tick may destroy the scope, even at once.
  auto add = [&](Phase phase, auto member, auto call) {
    // A phase for which no entry point has a hook gets no handler and costs nothing per frame.
    if (!has(member)) return;
    auto life = Life();
    handlers_.push_back(loop_->AddHandler(
        phase,
        [this, life, member, call] {
          // life is tested first because the other conditions read members of the scope, which an
          // earlier tick may have destroyed.
          for (size_t i = 0; life->alive && built_ && i < entries_.size(); ++i) {
            if (auto* e = entries_[i].*member) Guarded(*this, "tick", [&] { call(e); });
          }
        },
        kTickOrder));
  };
  add(Phase::Update, &di_detail::EntryHooks::tick, [](ITickEntry* e) { e->Tick(); });
  add(Phase::LateUpdate, &di_detail::EntryHooks::lateTick, [](ILateTickEntry* e) { e->LateTick(); });
  add(Phase::FixedStep, &di_detail::EntryHooks::fixedTick, [](IFixedTickEntry* e) { e->FixedTick(); });
}

void LifetimeScope::End() {
  // A Dispose or a child that ends this scope again while it is ending returns here.
  if (ending_) return;
  // Nothing was built, or an earlier End has already emptied the scope, so repeated calls do
  // nothing.
  if (!built_ && registrations_.empty() && owned_.empty()) return;
  ending_ = true;
  // From here on requests to this scope throw, even from a Dispose, and running start and tick
  // loops stop.
  built_ = false;
  // Scopes below first: they may use what this one made until they are disposed.
  auto children = std::move(children_);
  children_.clear();
  for (size_t i = children.size(); i-- > 0;) {
    if (LifetimeScope* c = children[i].Get()) c->End();
  }
  for (auto id : handlers_) loop_->RemoveHandler(id);
  handlers_.clear();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [&](const Ref<LifetimeScope>& s) { return s.Get() == this || !s; }),
                   siblings.end());
    parent_ = nullptr;
  }
  entries_.clear();
  for (size_t i = owned_.size(); i-- > 0;) {
    if (auto* d = owned_[i].disposable) Guarded(*this, "Dispose", [&] { d->Dispose(); });
  }
  // Released latest first, after every disposal, so that no Dispose meets a freed object.
  while (!owned_.empty()) {
    // Taken out of owned_ before it is freed, so the object's destructor runs while the list no
    // longer contains it.
    auto holder = std::move(owned_.back().holder);
    owned_.pop_back();
    holder.reset();
  }
  scoped_.clear();
  services_.clear();
  // Cleared after scoped_ and services_, which hold pointers to these registrations.
  registrations_.clear();
  ending_ = false;
}

void LifetimeScope::RequireResolvable() const {
  if (!built_ && !building_) throw InvalidOperationException(Describe() + " is not built");
}

void* LifetimeScope::ResolveRaw(std::type_index type, di_detail::NameFn name) {
  RequireResolvable();
  for (LifetimeScope* s = this; s; s = s->parent_) {
    auto it = s->services_.find(type);
    if (it == s->services_.end() || it->second.empty()) continue;
    // The latest registration of a type answers a single request.
    const ServiceSlot& slot = it->second.back();
    // InstanceOf runs on the requesting scope, not on s, so a scoped type registered in a parent
    // gives each child its own instance. The cast turns the stored untyped pointer into one for
    // the requested type.
    return slot.cast(InstanceOf(*slot.reg, type));
  }
  throw InvalidOperationException(
      fmt::format("{}: no registration of {}, needed by {}", Describe(), name(), di_detail::CurrentNeeder()));
}

std::vector<void*> LifetimeScope::ResolveAllRaw(std::type_index type) {
  RequireResolvable();
  std::vector<void*> out;
  for (LifetimeScope* s = this; s; s = s->parent_) {
    auto it = s->services_.find(type);
    if (it == s->services_.end() || it->second.empty()) continue;
    for (const auto& slot : it->second) out.push_back(slot.cast(InstanceOf(*slot.reg, type)));
    // The nearest scope with the type hides those further out: two registrations here and three in
    // the parent give two results. With none at all the list is empty, where ResolveRaw would
    // throw.
    break;
  }
  return out;
}

void* LifetimeScope::InstanceOf(Registration& r, std::type_index) {
  switch (r.kind) {
    case Kind::Instance:
    case Kind::Component:
    case Kind::Found:
      // Objects the scope did not make can die before it, so their life is tested at each request;
      // a registration without a life is returned as it stands.
      if (r.life && !r.life->alive) {
        throw InvalidOperationException(
            fmt::format("{}: the registered {} has been destroyed", r.owner->Describe(), r.implName));
      }
      return r.fixed;
    case Kind::Type:
    case Kind::Factory:
    case Kind::EntryPoint:
      break;
  }
  switch (r.lifetime) {
    case InstanceLifetime::Singleton:
      // Made by the registering scope even when a child asks, so its dependencies come from there
      // and it lasts until that scope ends.
      if (!r.single) r.single = r.owner->MakeOwned(r);
      return r.single;
    case InstanceLifetime::Scoped: {
      auto it = scoped_.find(&r);
      if (it != scoped_.end()) return it->second;
      void* made = MakeOwned(r);
      // Inserted by key after the object is made, because making it can add other entries to
      // scoped_.
      scoped_[&r] = made;
      return made;
    }
    case InstanceLifetime::Transient:
      break;
  }
  // Each transient request makes a new object, which owned_ keeps until this scope ends.
  return MakeOwned(r);
}

void* LifetimeScope::MakeOwned(Registration& r) {
  RequireResolvable();
  // A registration already being made further out is a cycle: report it, don't recurse.
  if (auto cycle = di_detail::CycleThrough(&r); !cycle.empty()) {
    throw InvalidOperationException(fmt::format("{}: circular dependency: {}", Describe(), cycle));
  }
  // Pushed after the cycle check, which would otherwise find this very registration and report a
  // cycle every time.
  di_detail::ResolutionFrame frame(&r, &r.params, r.implName);
  di_detail::Made m = r.make(*this);
  r.hooks = m.hooks;
  void* object = m.object;
  // Appended once make has returned, so dependencies made on the way stand earlier in owned_.
  // Walking it backwards, End disposes an object before the things it was given.
  owned_.push_back(Owned{std::move(m.holder), m.hooks.dispose});
  return object;
}

}  // namespace engine

namespace engine {

void LifetimeScope::ThrowNotFound(const std::string& typeName, ComponentSearch where) const {
  const char* place = where == ComponentSearch::UnderScope ? "under its object" : "in its scene";
  throw InvalidOperationException(fmt::format("{}: no {} found {}", Describe(), typeName, place));
}

void LifetimeScope::ThrowNotSet(const std::string& typeName) const {
  throw InvalidOperationException(fmt::format("{}: the component registered as {} is not set", Describe(), typeName));
}

}  // namespace engine
