/*
 * Loads assets, templates and scenes by address and counts who holds them. An address is looked up
 * in the catalogs, turned into a plan, and then fetched and decoded by one Produce that concurrent
 * Acquire calls share. Dependencies go through the same Acquire and are held by whatever needed
 * them: an asset's record, a template instance or a loaded scene. The coroutines own the shared
 * Impl, so it can outlive the registry, whose destructor cancels the lifetime token to end their
 * waits.
 */
#include "engine/Assets/AssetRegistry.h"
#include "engine/Assets/HttpContentFetcher.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <cxxabi.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace engine {
namespace {

// Reserved for catalogs[0]. Loading, adding and removing catalogs all refuse this id, which keeps
// the built-in catalog at the front, where MakePlan and the Register methods expect it.
constexpr const char* kBuiltInCatalogId = "builtin";
// Entry types of assets that exist only in code.
constexpr const char* kObjectType = "object";
constexpr const char* kTemplateType = "template";
constexpr const char* kSceneType = "scene";

NotFoundException AddressNotFound(const std::string& address) {
  NotFoundException error("No asset at address '" + address + "'.");
  error.Data().Add("Address", address);
  return error;
}

}  // namespace

// State shared by the registry and its coroutines. Running loads hold it strongly; the callbacks
// left with scene objects and the scene manager hold it weakly, so they do not keep it alive.
struct AssetRegistry::Impl {
  struct LoaderInfo {
    // The real type behind the erased pointer that decode returns; Acquire compares it with the
    // type the caller asked for.
    std::type_index type;
    std::string label;
    ErasedDecoder decode;
  };
  struct BuiltInObject {
    std::shared_ptr<void> object;
    std::type_index type;
    std::string label;
  };
  // One address in use. While pending is set a fetch is running; once object is set it is loaded.
  // Settle erases the record when the count is zero and nothing is pending.
  struct Record {
    int count = 0;  // successful loads, loads in progress and dependants
    std::shared_ptr<void> object;
    std::optional<SharedTask<std::shared_ptr<void>>> pending;
    // Dependencies this asset holds one count on each, given back when the record is erased.
    std::vector<std::string> heldDependencies;
  };
  struct InstanceRecord {
    std::string address;
    std::vector<std::string> heldDependencies;
  };
  // Ties a scene's dependencies to its load operation, through which the unload listener
  // recognises the scene.
  struct SceneHold {
    std::shared_ptr<SceneLoadOperation> operation;
    std::vector<std::string> heldDependencies;
  };
  // What a load of one address produces and from where; copied so that catalog
  // changes during the load cannot pull it from under the coroutine.
  struct Plan {
    AssetEntry entry;
    std::string location;
    std::type_index type = std::type_index(typeid(void));
    std::string label;
    std::shared_ptr<void> builtIn;
    ErasedDecoder decode;
  };

  FrameLoop* loop = nullptr;
  // Cancelled when the registry goes: the shared fetches' own waits end with it, so a
  // load cut short by a shutdown unwinds instead of staying suspended for ever.
  CancellationTokenSource lifetime;
  std::vector<AssetCatalog> catalogs;  // [0] is the built-in catalog
  std::map<std::string, std::shared_ptr<IContentFetcher>> fetchers;
  std::map<std::string, LoaderInfo> loaders;
  std::map<std::string, BuiltInObject, std::less<>> builtIns;
  std::map<std::string, TemplateFactory, std::less<>> templates;
  // Map nodes do not move, so Acquire's reference to a Record stays valid while Produce adds
  // records for dependencies.
  std::map<std::string, Record, std::less<>> records;
  std::map<int64_t, InstanceRecord> instances;
  std::vector<SceneHold> sceneHolds;
  Disposable unloadedListener;

  std::pair<const AssetEntry*, const AssetCatalog*> Locate(std::string_view address) const {
    // The first match wins, so built-ins hide entries of the same address in other catalogs, and
    // earlier catalogs hide later ones.
    for (const auto& c : catalogs) {
      if (const AssetEntry* e = c.Find(address)) return {e, &c};
    }
    return {nullptr, nullptr};
  }

  Plan MakePlan(const std::string& address) const {
    auto [entry, catalog] = Locate(address);
    if (!entry) throw AddressNotFound(address);
    if (entry->type == kSceneType) {
      throw InvalidOperationException("Address '" + address + "' is a scene: load it with LoadSceneAsync.");
    }
    if (entry->type == kTemplateType) {
      throw InvalidOperationException("Address '" + address + "' is a template: use InstantiateAsync.");
    }
    Plan plan;
    plan.entry = *entry;
    // A catalog from elsewhere may also use the type name "object". It falls through to the
    // loaders, where that name cannot be registered, and ends as not supported.
    if (entry->type == kObjectType && catalog == &catalogs.front()) {
      const auto& b = builtIns.find(address)->second;
      plan.builtIn = b.object;
      plan.type = b.type;
      plan.label = b.label;
      return plan;
    }
    auto loader = loaders.find(entry->type);
    if (loader == loaders.end()) {
      throw NotSupportedException("No loader for asset type '" + entry->type + "' (address '" + address + "').");
    }
    plan.type = loader->second.type;
    plan.label = loader->second.label;
    plan.decode = loader->second.decode;
    // Catalogs made in code do not pass through Parse, so for them this is where a remote entry
    // naming a local file is refused.
    plan.location = catalog->ResolveFile(*entry);
    return plan;
  }

  std::shared_ptr<IContentFetcher> FetcherFor(const std::string& location) const {
    std::string scheme = AssetCatalog::SchemeOf(location);
    if (scheme.empty()) scheme = "file";
    auto it = fetchers.find(scheme);
    if (it == fetchers.end()) throw NotSupportedException("No content fetcher for '" + scheme + "' locations.");
    return it->second;
  }

  // Drops a record nobody holds any more, and what it held.
  void Settle(const std::string& address) {
    // Called whenever a count drops or a fetch ends. A record with a fetch still running is left
    // for Produce to settle.
    auto it = records.find(address);
    if (it == records.end() || it->second.count > 0 || it->second.pending) return;
    // The list is moved out and the record erased before anything is released, because ReleaseAll
    // comes back here and changes the map. If A holds B and A's count falls to 0, A is erased
    // first, then B's count drops and B may go too.
    auto held = std::move(it->second.heldDependencies);
    records.erase(it);
    ReleaseAll(held);
  }
  bool ReleaseOne(std::string_view address) {
    auto it = records.find(address);
    // An unknown address or a zero count is reported as false, so a count cannot go negative.
    if (it == records.end() || it->second.count <= 0) return false;
    --it->second.count;
    // This passes the map's own key by reference, so Settle must not use its argument once it has
    // erased the record.
    Settle(it->first);
    return true;
  }
  void ReleaseAll(const std::vector<std::string>& addresses) {
    for (const auto& a : addresses) ReleaseOne(a);
  }
};

namespace {

using Impl = AssetRegistry::Impl;

// Declared ahead because Produce and Acquire call each other: each dependency is a counted load of
// its own.
Task<std::shared_ptr<void>> Acquire(std::shared_ptr<Impl> impl, std::string address,
                                    std::optional<std::type_index> expected, std::string expectedLabel,
                                    std::vector<std::string> chain, CancellationToken ct);

// Loads what the address needs and decodes it: the one shared fetch of an address.
Task<std::shared_ptr<void>> Produce(std::shared_ptr<Impl> impl, Impl::Plan plan, std::vector<std::string> chain) {
  const std::string address = plan.entry.address;
  std::vector<std::string> held;
  std::shared_ptr<void> object;
  try {
    // The fetch starts at once, so that a load started where a transfer completes (an
    // Input pass) can complete in that pass too. Only an answer that is already there
    // (built in, or a fetcher that finished inside the call) waits for the next Update,
    // so that no load ends inside the call that starts it.
    bool leftTheCall = !plan.entry.dependencies.empty();  // each dependency's load is awaited
    // The chain lists the addresses from the outermost load down to this one. For A needing B
    // needing A, producing B has the chain {A, B} and finds A in it; without the check each would
    // wait for the other for ever.
    chain.push_back(address);
    for (const auto& dep : plan.entry.dependencies) {
      if (std::find(chain.begin(), chain.end(), dep) != chain.end()) {
        throw FormatException("Asset '" + address + "' depends on itself through '" + dep + "'.");
      }
      // No caller's token is passed down, since the result is shared: one caller cancelling must
      // not fail the others. No type is expected either.
      auto loading = Acquire(impl, dep, std::nullopt, {}, chain, {});
      (void)co_await loading;
      // Noted only after the load succeeded. A failed Acquire has already given back its own
      // count, so releasing it again would be one too many.
      held.push_back(dep);
    }
    if (plan.builtIn) {
      if (!leftTheCall) {
        auto yielded = Yield(Phase::Update, impl->lifetime.Token());
        co_await yielded;
      }
      object = plan.builtIn;
    } else {
      auto fetch = impl->FetcherFor(plan.location)->FetchAsync(plan.location, {});
      if (!leftTheCall && fetch.IsCompleted()) {
        auto yielded = Yield(Phase::Update, impl->lifetime.Token());
        co_await yielded;
      }
      Bytes data = co_await fetch;
      try {
        // Errors of the engine's own kind pass through unchanged; other exceptions are wrapped so
        // that the message names the address and type.
        object = plan.decode(data, plan.entry);
      } catch (const Exception&) {
        throw;
      } catch (const std::exception& e) {
        FormatException error("Asset '" + address + "' is not valid '" + plan.entry.type + "' content: " + e.what());
        error.Data().Add("Address", address);
        throw error;
      }
      // A null object has to be refused, because Acquire reads a null in the record as not loaded
      // yet.
      if (!object) throw FormatException("The '" + plan.entry.type + "' loader gave nothing for '" + address + "'.");
    }
  } catch (...) {
    auto error = std::current_exception();
    impl->ReleaseAll(held);
    if (auto it = impl->records.find(address); it != impl->records.end()) {
      // Cleared before Settle, which leaves a record alone while a fetch is pending. Callers still
      // waiting own their counts and return them in Acquire.
      it->second.pending.reset();
      impl->Settle(address);
    }
    std::rethrow_exception(error);
  }
  Impl::Record& record = impl->records[address];
  record.pending.reset();
  record.object = object;
  // From here the record owns the dependency counts, so they last as long as the loaded object is
  // held.
  record.heldDependencies = std::move(held);
  impl->Settle(address);  // everyone may have given up meanwhile
  // Returns the local pointer, since Settle may just have erased the record that the reference
  // above names.
  co_return object;
}

// One counted load of an address: shares a fetch in progress, or the loaded object.
Task<std::shared_ptr<void>> Acquire(std::shared_ptr<Impl> impl, std::string address,
                                    std::optional<std::type_index> expected, std::string expectedLabel,
                                    std::vector<std::string> chain, CancellationToken ct) {
  // Checked before any count is taken, so there is nothing to undo.
  ct.ThrowIfCancellationRequested();
  // The plan is made even when the object is already loaded. An address whose catalog was removed
  // therefore fails here, while earlier holders keep their object.
  Impl::Plan plan = impl->MakePlan(address);
  if (expected && *expected != plan.type) {
    throw InvalidOperationException("Asset '" + address + "' is a " + plan.label + ", not a " + expectedLabel + ".");
  }
  // The count is taken now, so that the record stays while this load waits.
  Impl::Record& record = impl->records[address];
  ++record.count;
  std::shared_ptr<void> object;
  try {
    if (record.object) {
      object = record.object;
      // A loaded object is still handed over in a later Update, not inside the call. The linked
      // token ends that wait on the caller's cancellation or on the registry's shutdown.
      auto live = CancellationTokenSource::CreateLinkedTokenSource(ct, impl->lifetime.Token());
      auto yielded = Yield(Phase::Update, live.Token());
      co_await yielded;
    } else {
      // Only the first caller's plan and chain are used; those who come while the fetch runs join
      // it.
      if (!record.pending) record.pending = Produce(impl, std::move(plan), std::move(chain)).Share();
      // Copied out of the record, because Produce resets pending while this load is still waiting
      // on it.
      auto shared = *record.pending;
      object = co_await shared;
    }
    // The shared wait does not watch the caller's token, so a cancellation during the fetch is
    // noticed here, and the catch below returns the count.
    ct.ThrowIfCancellationRequested();
  } catch (...) {
    auto error = std::current_exception();
    impl->ReleaseOne(address);
    std::rethrow_exception(error);
  }
  co_return object;
}

// Loads a template's dependencies, then builds the object in an Update phase. hasParent tells a
// call without a parent from one whose parent was destroyed during the wait, as the Ref is empty
// in both cases.
Task<SceneObject*> Instantiate(std::shared_ptr<Impl> impl, std::string address, Ref<SceneObject> parent, bool hasParent,
                               CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto [entry, catalog] = impl->Locate(address);
  if (!entry) throw AddressNotFound(address);
  auto factory = impl->templates.find(address);
  if (entry->type != kTemplateType || factory == impl->templates.end()) {
    throw InvalidOperationException("Address '" + address + "' is not an object template.");
  }
  // The factory and the dependency list are copied because catalogs may change during the awaits
  // and leave the entry pointer dangling.
  AssetRegistry::TemplateFactory build = factory->second;
  const std::vector<std::string> dependencies = entry->dependencies;
  std::vector<std::string> held;
  SceneObject* object = nullptr;
  try {
    for (const auto& dep : dependencies) {
      auto loading = Acquire(impl, dep, std::nullopt, {}, {address}, ct);
      (void)co_await loading;
      held.push_back(dep);
    }
    auto live = CancellationTokenSource::CreateLinkedTokenSource(ct, impl->lifetime.Token());
    // Waits for Update even without dependencies, so the factory does not run inside the caller's
    // own call.
    auto yielded = Yield(Phase::Update, live.Token());
    co_await yielded;
    if (hasParent && !parent) {
      throw InvalidOperationException("The parent of '" + address + "' was destroyed before it was instantiated.");
    }
    object = build(parent.Get());
    if (!object) throw InvalidOperationException("The template '" + address + "' built nothing.");
  } catch (...) {
    auto error = std::current_exception();
    impl->ReleaseAll(held);
    std::rethrow_exception(error);
  }
  const int64_t id = object->GetInstanceID();
  // The instance now owns the dependency counts, keyed by its id, until it is released or
  // destroyed.
  impl->instances[id] = Impl::InstanceRecord{address, std::move(held)};
  // However the instance goes (released, destroyed, its scene unloaded), its holds go with it.
  object->transform().OnDestroyed([weak = std::weak_ptr<Impl>(impl), id] {
    auto self = weak.lock();
    if (!self) return;
    auto it = self->instances.find(id);
    // ReleaseInstance removes the entry before it destroys the object, so in that case there is
    // nothing left to give back here.
    if (it == self->instances.end()) return;
    auto deps = std::move(it->second.heldDependencies);
    self->instances.erase(it);
    self->ReleaseAll(deps);
  });
  co_return object;
}

// Loads the dependencies, starts the scene and hands their counts to a SceneHold, which the unload
// listener drops when the scene goes. The token is honoured only up to the start of the scene
// load.
Task<std::shared_ptr<SceneLoadOperation>> LoadScene(std::shared_ptr<Impl> impl, std::string address, LoadSceneMode mode,
                                                    bool activateOnLoad, CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto [entry, catalog] = impl->Locate(address);
  if (!entry) throw AddressNotFound(address);
  if (entry->type != kSceneType) throw InvalidOperationException("Address '" + address + "' is not a scene.");
  const std::string sceneName = entry->scene;
  const std::vector<std::string> dependencies = entry->dependencies;
  auto& scenes = impl->loop->Service<SceneManager>();
  // Checked before any dependency is loaded, so an unregistered scene fails without fetching
  // anything.
  if (!scenes.HasScene(sceneName)) {
    NotFoundException error("Scene '" + sceneName + "' of address '" + address + "' is not registered.");
    error.Data().Add("Address", address);
    throw error;
  }
  std::vector<std::string> held;
  std::shared_ptr<SceneLoadOperation> op;
  try {
    for (const auto& dep : dependencies) {
      auto loading = Acquire(impl, dep, std::nullopt, {}, {address}, ct);
      (void)co_await loading;
      held.push_back(dep);
    }
    op = scenes.LoadSceneAsync(sceneName, mode);
    op->SetAllowSceneActivation(activateOnLoad);
    impl->sceneHolds.push_back(Impl::SceneHold{op, std::move(held)});
    // A moved-from vector has no promised content. Clearing it makes sure that a later failure
    // does not release the same dependencies a second time.
    held.clear();
    // A started scene load runs to its end: the token is not passed on from here.
    if (activateOnLoad) {
      auto done = op->Completion();
      co_await done;
    } else {
      // With activation held back, the operation is returned once it is done or reports 0.9
      // progress, so that the caller can allow activation later.
      auto ready = WaitUntil([op] { return op->isDone() || op->progress() >= 0.9f; }, impl->lifetime.Token());
      co_await ready;
      auto done = op->Completion();
      if (done.IsCompleted()) co_await done;  // rethrows a failed load
    }
  } catch (...) {
    auto error = std::current_exception();
    impl->ReleaseAll(held);
    // The counts are in one of two places. Before the hand-over they are in held; afterwards held
    // is empty and the SceneHold has them. Releasing both gives each back once.
    auto it = std::find_if(impl->sceneHolds.begin(), impl->sceneHolds.end(),
                           [&](const Impl::SceneHold& h) { return h.operation == op; });
    if (op && it != impl->sceneHolds.end()) {
      auto deps = std::move(it->heldDependencies);
      impl->sceneHolds.erase(it);
      impl->ReleaseAll(deps);
    }
    std::rethrow_exception(error);
  }
  co_return op;
}

Task<std::string> LoadCatalog(std::shared_ptr<Impl> impl, std::string location, CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (AssetCatalog::SchemeOf(location).empty()) {
    // Made absolute now, so later loads do not depend on the working directory. It also gives
    // "c.json" and "./c.json" the same location, and so the same default id.
    location = std::filesystem::absolute(location).lexically_normal().string();
  }
  auto fetcher = impl->FetcherFor(location);
  // As for assets: the fetch starts at once, and only one that finished inside the call
  // waits for the next Update.
  auto fetch = fetcher->FetchAsync(location, ct);
  if (fetch.IsCompleted()) {
    auto live = CancellationTokenSource::CreateLinkedTokenSource(ct, impl->lifetime.Token());
    auto yielded = Yield(Phase::Update, live.Token());
    co_await yielded;
  }
  Bytes data = co_await fetch;
  ct.ThrowIfCancellationRequested();
  AssetCatalog catalog = AssetCatalog::Parse(AsText(data), location);
  std::string id = catalog.Id();
  if (id == kBuiltInCatalogId) throw FormatException("Catalog " + location + " may not use the built-in id.");
  // A catalog with a known id takes the old one's place, keeping its position in the search order.
  // Objects already loaded stay as they are until released.
  auto it =
      std::find_if(impl->catalogs.begin(), impl->catalogs.end(), [&](const AssetCatalog& c) { return c.Id() == id; });
  if (it != impl->catalogs.end()) {
    *it = std::move(catalog);
  } else {
    impl->catalogs.push_back(std::move(catalog));
  }
  Debug::LogDebug("Asset catalog '{}' loaded from {}", id, location);
  co_return id;
}

std::shared_ptr<nlohmann::json> DecodeJson(const Bytes& data, const AssetEntry& entry) {
  auto doc = nlohmann::json::parse(data.begin(), data.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions turned off, a parse failure comes back as a discarded value, which is reported
  // here with the asset's address.
  if (doc.is_discarded()) throw FormatException("Asset '" + entry.address + "' is not valid JSON.");
  return std::make_shared<nlohmann::json>(std::move(doc));
}

}  // namespace

/* SET-UP */

AssetRegistry::AssetRegistry(FrameLoop& loop) : impl_(std::make_shared<Impl>()) {
  impl_->loop = &loop;
  // Has to be the first catalog added: lookups start with it, and the Register methods write to
  // the front one.
  impl_->catalogs.emplace_back(kBuiltInCatalogId);
  impl_->fetchers["file"] = std::make_shared<LocalFileFetcher>();
  impl_->fetchers["http"] = std::make_shared<HttpContentFetcher>();
  impl_->fetchers["https"] = std::make_shared<HttpContentFetcher>();
  RegisterLoader<nlohmann::json>("json", DecodeJson);
  RegisterLoader<std::string>(
      "text", [](const Bytes& data, const AssetEntry&) { return std::make_shared<std::string>(AsText(data)); });
  RegisterLoader<Bytes>("bytes", [](const Bytes& data, const AssetEntry&) { return std::make_shared<Bytes>(data); });
  // The scene manager must outlive this registry (services die latest first), so
  // make sure it exists before us.
  auto& scenes = loop.Service<SceneManager>();
  impl_->unloadedListener = scenes.AddSceneUnloaded([weak = std::weak_ptr<Impl>(impl_)](Scene* scene) {
    auto self = weak.lock();
    if (!self) return;
    for (size_t i = 0; i < self->sceneHolds.size();) {
      // After an erase the next hold slides into position i, so i advances only when nothing was
      // removed.
      if (self->sceneHolds[i].operation->scene() == scene) {
        auto deps = std::move(self->sceneHolds[i].heldDependencies);
        self->sceneHolds.erase(self->sceneHolds.begin() + static_cast<std::ptrdiff_t>(i));
        self->ReleaseAll(deps);
      } else {
        ++i;
      }
    }
  });
}

AssetRegistry::~AssetRegistry() {
  // Suspended loads own a reference to Impl, so dropping ours would not end them; cancelling ends
  // the waits that watch this token.
  impl_->lifetime.Cancel();
  // Safe when the scene manager went first.
  impl_->unloadedListener.Dispose();
}

AssetRegistry& AssetRegistry::Instance() { return FrameLoop::Current().Service<AssetRegistry>(); }

std::string AssetRegistry::DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free as the deleter. When it fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(type.name());
}

/* CATALOGS */

Task<std::string> AssetRegistry::LoadCatalogAsync(std::string location, CancellationToken ct) {
  return LoadCatalog(impl_, std::move(location), std::move(ct));
}

// Replacing in place keeps the search order, but entry pointers obtained from the old catalog
// become invalid.
void AssetRegistry::AddCatalog(AssetCatalog catalog) {
  if (catalog.Id() == kBuiltInCatalogId) throw ArgumentException("The built-in catalog cannot be replaced.");
  for (auto& c : impl_->catalogs) {
    if (c.Id() == catalog.Id()) {
      c = std::move(catalog);
      return;
    }
  }
  impl_->catalogs.push_back(std::move(catalog));
}

bool AssetRegistry::RemoveCatalog(std::string_view id) {
  if (id == kBuiltInCatalogId) return false;
  auto it = std::find_if(impl_->catalogs.begin(), impl_->catalogs.end(), [&](auto& c) { return c.Id() == id; });
  if (it == impl_->catalogs.end()) return false;
  // Only the listing goes: assets already loaded from this catalog keep their records and can
  // still be released by address.
  impl_->catalogs.erase(it);
  return true;
}

std::vector<std::string> AssetRegistry::CatalogIds() const {
  std::vector<std::string> ids;
  for (const auto& c : impl_->catalogs) ids.push_back(c.Id());
  return ids;
}

bool AssetRegistry::HasKey(std::string_view address) const {
  return !address.empty() && impl_->Locate(address).first != nullptr;
}

std::vector<std::string> AssetRegistry::AddressesIn(std::string_view folder) const {
  // The set gives sorted addresses and lists one that is in several catalogs once.
  std::set<std::string> found;
  if (folder.empty()) return {};
  const std::string prefix = std::string(folder) + "/";
  for (const auto& c : impl_->catalogs) {
    for (const AssetEntry& e : c.Entries()) {
      const std::string_view a = e.address;
      // Only direct children count. For "Audio", "Audio/AudioMaster" matches,
      // "Audio/BGM/bgm_01.wav" has a further slash and does not, and "Audio2/x" fails on the
      // prefix.
      if (a.size() > prefix.size() && a.substr(0, prefix.size()) == prefix &&
          a.find('/', prefix.size()) == std::string_view::npos) {
        found.insert(e.address);
      }
    }
  }
  return {found.begin(), found.end()};
}

// The pointer is good only until the catalogs change; copy the entry to keep it across an await.
const AssetEntry* AssetRegistry::FindEntry(std::string_view address) const { return impl_->Locate(address).first; }

std::string AssetRegistry::ResolveLocation(std::string_view address) const {
  auto [entry, catalog] = impl_->Locate(address);
  if (!entry || entry->file.empty()) return {};
  return catalog->ResolveFile(*entry);
}

void AssetRegistry::SetFetcher(std::string scheme, std::shared_ptr<IContentFetcher> fetcher) {
  if (!fetcher) throw ArgumentNullException("fetcher");
  // Lookups use the scheme in lower case, so it must be given that way. Plain paths go to "file".
  impl_->fetchers[std::move(scheme)] = std::move(fetcher);
}

/* BUILT-INS */

void AssetRegistry::RegisterLoaderErased(std::string typeName, std::type_index type, std::string label,
                                         ErasedDecoder decode) {
  // These names have their own handling in MakePlan and the Register methods, so a loader must not
  // take them.
  if (typeName.empty() || typeName == kSceneType || typeName == kTemplateType || typeName == kObjectType) {
    throw ArgumentException("'" + typeName + "' cannot name a loader.");
  }
  // Registering a name again replaces its loader for later plans; a load already planned keeps the
  // decoder it copied.
  impl_->loaders.insert_or_assign(std::move(typeName), Impl::LoaderInfo{type, std::move(label), std::move(decode)});
}

void AssetRegistry::RegisterAssetErased(std::string address, std::shared_ptr<void> asset, std::type_index type,
                                        std::string label, std::vector<std::string> dependencies) {
  if (!asset) throw ArgumentNullException("asset");
  // Add throws on an empty or duplicate address before builtIns is touched, so each object entry
  // has its object, which MakePlan relies on. The address is copied here and moved only on the
  // next line.
  impl_->catalogs.front().Add(AssetEntry{address, kObjectType, {}, std::move(dependencies), {}});
  impl_->builtIns.emplace(std::move(address), Impl::BuiltInObject{std::move(asset), type, std::move(label)});
}

void AssetRegistry::RegisterTemplate(std::string address, TemplateFactory factory,
                                     std::vector<std::string> dependencies) {
  if (!factory) throw ArgumentNullException("factory");
  impl_->catalogs.front().Add(AssetEntry{address, kTemplateType, {}, std::move(dependencies), {}});
  impl_->templates.emplace(std::move(address), std::move(factory));
}

void AssetRegistry::RegisterSceneAddress(std::string address, std::string sceneName,
                                         std::vector<std::string> dependencies) {
  // The scene name is not checked here; LoadScene looks for it when the address is loaded.
  impl_->catalogs.front().Add(
      AssetEntry{std::move(address), kSceneType, {}, std::move(dependencies), std::move(sceneName)});
}

/* LOAD AND RELEASE */

Task<std::shared_ptr<void>> AssetRegistry::LoadErasedAsync(std::string address, std::type_index type, std::string label,
                                                           CancellationToken ct) {
  // A load from outside starts with an empty chain, as nothing depends on it yet.
  return Acquire(impl_, std::move(address), type, std::move(label), {}, std::move(ct));
}

bool AssetRegistry::Release(std::string_view address) {
  if (impl_->ReleaseOne(address)) return true;
  Debug::LogWarning("Release of '{}', which holds no load", address);
  return false;
}

bool AssetRegistry::ReleaseObject(const void* object) {
  if (object) {
    for (auto& [address, record] : impl_->records) {
      // Returns at once, because the release may erase the record being visited. If one object is
      // loaded under several addresses, the first held one in address order loses a count.
      if (record.object.get() == object && record.count > 0) return impl_->ReleaseOne(std::string(address));
    }
  }
  Debug::LogWarning("Release of an asset that this registry did not load");
  return false;
}

int AssetRegistry::ReferenceCount(std::string_view address) const {
  auto it = impl_->records.find(address);
  return it == impl_->records.end() ? 0 : it->second.count;
}

/* INSTANCES */

Task<SceneObject*> AssetRegistry::InstantiateAsync(std::string address, SceneObject* parent, CancellationToken ct) {
  return Instantiate(impl_, std::move(address), Ref<SceneObject>(parent), parent != nullptr, std::move(ct));
}

bool AssetRegistry::ReleaseInstance(SceneObject* instance) {
  if (!instance) return false;
  auto it = impl_->instances.find(instance->GetInstanceID());
  if (it == impl_->instances.end()) {
    Debug::LogWarning("ReleaseInstance of '{}', which was not instantiated by address", instance->name());
    return false;
  }
  auto deps = std::move(it->second.heldDependencies);
  // Erased before Destroy, so that the destroy callback finds no entry and the dependencies are
  // released once, below.
  impl_->instances.erase(it);
  Destroy(instance);
  impl_->ReleaseAll(deps);
  return true;
}

size_t AssetRegistry::InstanceCount() const { return impl_->instances.size(); }

/* SCENES */

Task<std::shared_ptr<SceneLoadOperation>> AssetRegistry::LoadSceneAsync(std::string address, LoadSceneMode mode,
                                                                        bool activateOnLoad, CancellationToken ct) {
  return LoadScene(impl_, std::move(address), mode, activateOnLoad, std::move(ct));
}

Task<void> AssetRegistry::UnloadSceneAsync(Scene* scene) {
  // The scene's dependencies are not released here: the unload listener set up in the constructor
  // does it when the scene manager reports the scene gone.
  return impl_->loop->Service<SceneManager>().UnloadSceneAsync(scene);
}

}  // namespace engine
