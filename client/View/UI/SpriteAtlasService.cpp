/*
 * Keeps one shared load per key and lets any number of callers wait for it. The first caller for a
 * key starts the load through the loader, which runs detached and puts its result or failure into
 * the Load entry; later callers find that entry in tasks and poll it. A release marks the result,
 * gives the atlas back to the loader and then tells subscribers. While enabled, the service also
 * answers the engine's own requests for atlases from the same entries. InitializeAsync has to
 * finish before loads proceed.
 */
#include "View/UI/SpriteAtlasService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"

#include <exception>

namespace hv {

namespace {

constexpr const char* kInvalidOperation = "Operation is not valid due to the current state of the object.";

[[noreturn]] void ThrowCanceled() { throw engine::OperationCanceledException("The operation was canceled."); }

// Keeps a load's count of waiting callers while one waits, however the wait ends.
template <class L>
struct WaiterGuard {
  explicit WaiterGuard(std::shared_ptr<L> l) : load(std::move(l)) { ++load->waiters; }
  ~WaiterGuard() { --load->waiters; }
  WaiterGuard(const WaiterGuard&) = delete;
  WaiterGuard& operator=(const WaiterGuard&) = delete;
  // Shared, so that the count can still be lowered after the entry has been removed from the list.
  std::shared_ptr<L> load;
};

}  // namespace

// The registry's listeners capture a bare this, so they must be gone before the object is.
SpriteAtlasService::~SpriteAtlasService() { UnregisterCallbacks(); }

/* INITIALISATION */

engine::Task<void> SpriteAtlasService::InitializeAsync(std::shared_ptr<ISpriteAtlasLoader> newLoader) {
  // Cleared first, so that a LoadAsync called during a repeated initialisation waits until the new
  // loader is in place. The old loader stays set while everything is released, because atlases
  // have to go back to the loader that made them.
  isInitalized = false;
  if (!tasks.empty()) {
    auto releaseAll = ReleaseAllAsync();
    co_await releaseAll;
  }
  auto subject = std::make_shared<engine::Subject<std::string>>();
  onSpriteAtlasReleased = subject;
  // The subject is captured by value, so this action completes its own stream even after a newer
  // subject has taken the member's place.
  disposable.Set(engine::Disposable::Create([subject] { subject->OnCompleted(); }));
  loader = newLoader ? std::move(newLoader) : std::make_shared<DefaultSpriteAtlasLoader>();
  isInitalized = true;
}

/* LOADING */

engine::Task<std::shared_ptr<engine::SpriteAtlas>> SpriteAtlasService::LoadAsync(std::string key,
                                                                                 engine::CancellationToken ct) {
  // The first caller for a key awaits the load itself, while later ones wait on its entry and can
  // leave early when their token is cancelled. A failed load stays listed, so further calls for
  // the key raise the same failure until the key is released.
  ct.ThrowIfCancellationRequested();
  const engine::Ref<SpriteAtlasService> self(this);
  // Waits end with the caller's token or with this service.
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  const engine::CancellationToken waitToken = linked.Token();

  if (!isInitalized) {
    auto initialised = [self] { return self && self->isInitalized; };
    auto ready = engine::WaitUntil(initialised, waitToken);
    co_await ready;
    ct.ThrowIfCancellationRequested();
  }

  std::shared_ptr<Load> load = Find(key);
  if (!load) {
    load = StartLoad(key);
    const engine::SharedTask<Result> shared = load->task;
    // Not the caller's to cancel: the catalog load always runs to its end.
    Result result = co_await shared;
    if (ct.IsCancellationRequested()) {
      // Give the atlas back unless others wait for it: they asked for it too.
      if (load->waiters == 0) {
        ReleaseSpriteAtlas(key, load);
        Remove(key, load);
      }
      ThrowCanceled();
    }
    if (result->Released()) throw engine::InvalidOperationException(kInvalidOperation);
    co_return result->SpriteAtlas();
  }

  if (load->task.IsCompleted()) {
    const Result& done = load->outcome.Result();  // a failed load raises here
    // An entry can be released and still listed, for instance when a release subscriber asks for
    // the same key again. Such a call falls through, finds the load complete and ends in the
    // exception below.
    if (!done->Released()) co_return done->SpriteAtlas();
  }
  {
    // Being counted here keeps a cancelled first caller from giving the atlas back. The block ends
    // the count as soon as the wait is over, whether it finishes or throws.
    WaiterGuard<Load> waiting(load);
    auto completed = [load] { return load->task.IsCompleted(); };
    auto finished = engine::WaitUntil(completed, waitToken);
    co_await finished;
  }
  ct.ThrowIfCancellationRequested();
  const Result& result = load->outcome.Result();
  if (result->Released()) throw engine::InvalidOperationException(kInvalidOperation);
  co_return result->SpriteAtlas();
}

std::shared_ptr<SpriteAtlasService::Load> SpriteAtlasService::StartLoad(const std::string& key) {
  auto load = std::make_shared<Load>();
  // Listed before the load starts, so that another request for the key, even one made while the
  // loader is being called, joins this load.
  tasks.emplace_back(key, load);
  auto run = RunLoad(loader, FormatAddress(key), load);
  run.Forget();
  return load;
}

// Works on its parameters alone: its own share of the loader and the entry keeps both alive if the
// service is initialised again or destroyed meanwhile. Failures end up in the entry, including one
// thrown by the loader's call itself, so the detached task raises nothing for them.
engine::Task<void> SpriteAtlasService::RunLoad(std::shared_ptr<ISpriteAtlasLoader> atlasLoader, std::string address,
                                               std::shared_ptr<Load> load) {
  std::exception_ptr failure;
  try {
    auto created = atlasLoader->CreateSpriteAtalasTask(std::move(address));
    std::shared_ptr<engine::SpriteAtlas> atlas = co_await created;
    load->source.TrySetResult(std::make_shared<SpriteAtlasWithState>(std::move(atlas)));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) load->source.TrySetException(failure);
}

// Fills the key into AddressFormat: "UI/{0}" with "Dialog" gives "UI/Dialog", and "{{{0}}}" with
// "a" gives "{a}". A brace that is neither doubled nor part of the placeholder is copied as it
// stands.
std::string SpriteAtlasService::FormatAddress(const std::string& key) const {
  std::string out;
  out.reserve(AddressFormat.size() + key.size());
  for (size_t i = 0; i < AddressFormat.size(); ++i) {
    const char c = AddressFormat[i];
    if ((c == '{' || c == '}') && i + 1 < AddressFormat.size() && AddressFormat[i + 1] == c) {
      out += c;  // "{{" and "}}" stand for one brace
      ++i;
    } else if (AddressFormat.compare(i, 3, "{0}") == 0) {
      out += key;
      // With the loop's own step this passes the three characters of the placeholder. The inserted
      // key is not scanned, so braces in it stay as they are.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

/* QUERIES */

std::shared_ptr<SpriteAtlasService::Load> SpriteAtlasService::Find(const std::string& key) const {
  for (const auto& [k, load] : tasks) {
    if (k == key) return load;
  }
  return nullptr;
}

void SpriteAtlasService::Remove(const std::string& key, const std::shared_ptr<Load>& load) {
  for (auto it = tasks.begin(); it != tasks.end(); ++it) {
    // Both key and load must match: after a wait the key may already belong to a newer load, which
    // has to stay.
    if (it->first == key && it->second == load) {
      tasks.erase(it);
      return;
    }
  }
}

bool SpriteAtlasService::IsValid(const std::string& key) const {
  const std::shared_ptr<Load> load = Find(key);
  // Only asks, never waits: an unknown key and a load still running both count as not valid.
  if (!load || !load->task.IsCompleted()) return false;
  return !load->outcome.Result()->Released();
}

std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> SpriteAtlasService::LoadedSpriteAtlases() const {
  std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> out;
  for (const auto& [key, load] : tasks) {
    if (IsValid(key)) out.emplace(key, load->outcome.Result()->SpriteAtlas());
  }
  return out;
}

/* RELEASING */

engine::Task<void> SpriteAtlasService::ReleaseAsync(std::string key) {
  const std::shared_ptr<Load> load = Find(key);
  if (!load) co_return;
  // A running load cannot be stopped, so the release waits for it and gives the atlas back
  // afterwards.
  if (!load->task.IsCompleted()) {
    auto completed = [load] { return load->task.IsCompleted(); };
    auto finished = engine::WaitUntil(completed, DestroyToken());
    co_await finished;
  }
  // If two releases waited for the same load, the second finds the result marked and the entry
  // gone, and does nothing. A failed load has nothing to give back, but removing its entry lets
  // the next LoadAsync try again.
  ReleaseSpriteAtlas(key, load);
  Remove(key, load);
}

engine::Task<void> SpriteAtlasService::ReleaseAllAsync() {
  const engine::Ref<SpriteAtlasService> self(this);
  // The list is read afresh at each check, so loads started during the wait are waited for too. A
  // service that has gone ends the wait.
  auto nonePending = [self] {
    if (!self) return true;
    for (const auto& entry : self->tasks) {
      if (!entry.second->task.IsCompleted()) return false;
    }
    return true;
  };
  if (!nonePending()) {
    auto settled = engine::WaitUntil(nonePending, DestroyToken());
    co_await settled;
  }
  // A copy: release subscribers may call back into the service.
  const auto entries = tasks;
  for (const auto& [key, load] : entries) ReleaseSpriteAtlas(key, load);
  tasks.clear();
}

void SpriteAtlasService::ReleaseSpriteAtlas(const std::string& key, const std::shared_ptr<Load>& load) {
  if (!load->Succeeded()) return;
  const Result& result = load->outcome.Result();
  if (result->Released()) return;  // given back once only
  // Marked before the loader and the subscribers are called, so that a release of the same load
  // from inside those calls stops at the check above.
  result->MarkReleased();
  if (loader) loader->ReleaseSpriteAtlas(result->SpriteAtlas());
  // Subscribers get the caller's key, not the formatted address, and only after the atlas has gone
  // back to the loader.
  if (onSpriteAtlasReleased) onSpriteAtlasReleased->OnNext(key);
}

/* OVERRIDES AND STREAMS */

void SpriteAtlasService::OverrideWithAddress(const std::string& targetAddress, const std::string& newAddress) {
  // The loader exists only once InitializeAsync has set it. The target is compared with the
  // formatted address, so with "UI/{0}" the atlas of key "Dialog" is overridden as "UI/Dialog". An
  // atlas already listed is kept until it is released.
  if (!loader) throw engine::InvalidOperationException("Initialise the sprite atlas service before overriding.");
  loader->OverrideWithAddress(targetAddress, newAddress);
}

void SpriteAtlasService::OverrideWithReference(const std::string& targetAddress,
                                               const AssetReferenceAtlas& assetRefAtlas) {
  if (!loader) throw engine::InvalidOperationException("Initialise the sprite atlas service before overriding.");
  loader->OverrideWithReference(targetAddress, assetRefAtlas);
}

engine::Observable<std::string> SpriteAtlasService::OnSpriteAtlasReleasedAsObservable() const {
  // Before the first initialisation there is no subject, and the caller gets an empty stream. Each
  // initialisation makes a new subject, so a subscription belongs to the one current when it was
  // made.
  if (!onSpriteAtlasReleased) return {};
  return onSpriteAtlasReleased->AsObservable();
}

/* LATE BINDING */

void SpriteAtlasService::OnEnable() { RegisterCallbacks(); }
void SpriteAtlasService::OnDisable() { UnregisterCallbacks(); }

void SpriteAtlasService::RegisterCallbacks() {
  // Clearing first keeps a repeated call from adding the listeners twice, which would answer each
  // request twice.
  UnregisterCallbacks();
  auto& registry = engine::SpriteAtlasRegistry::Current();
  registry.atlasRequested
      .AddListener([this](const std::string& tag, engine::SpriteAtlasRegistry::Answer answer) {
        OnAtlasRequested(tag, std::move(answer));
      })
      .AddTo(registryCallbacks_);
  registry.atlasRegistered
      .AddListener([this](const std::shared_ptr<engine::SpriteAtlas>& atlas) { OnAtlasRegistered(atlas); })
      .AddTo(registryCallbacks_);
}

// Safe when the registry went first, as it may when the frame loop shuts down.
void SpriteAtlasService::UnregisterCallbacks() { registryCallbacks_.Clear(); }

// The entry's state decides: a running load answers later, a finished one answers within this
// call, a failed one is reported without a new attempt, and a key with no entry starts a load.
void SpriteAtlasService::OnAtlasRequested(const std::string& key, engine::SpriteAtlasRegistry::Answer atlasAction) {
  const std::shared_ptr<Load> load = Find(key);
  if (load && !load->task.IsCompleted()) {
    auto deferred = DeferredInvoke(key, load, std::move(atlasAction));
    deferred.Forget();
    return;
  }
  if (load && load->Succeeded() && !load->outcome.Result()->Released()) {
    atlasAction(load->outcome.Result()->SpriteAtlas());
    return;
  }
  if (load && !load->Succeeded()) {
    // A failed load reaches the handler of unobserved failures, not the engine's draw.
    engine::UnobservedExceptions::Publish(load->outcome.Exception());
    return;
  }
  StartLoading(key, std::move(atlasAction));
}

void SpriteAtlasService::StartLoading(const std::string& key, engine::SpriteAtlasRegistry::Answer action) {
  // The lambda captures nothing on purpose: captures live in the lambda object, which dies when
  // StartLoading returns, while parameters are kept in the coroutine's frame until it ends.
  auto routine = [](engine::Task<std::shared_ptr<engine::SpriteAtlas>> load,
                    engine::SpriteAtlasRegistry::Answer answer) -> engine::Task<void> {
    std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
    answer(std::move(atlas));
  };
  auto load = LoadAsync(key);
  auto run = routine(std::move(load), std::move(action));
  run.Forget();  // a cancellation is dropped, any other failure is reported
}

engine::Task<void> SpriteAtlasService::DeferredInvoke(std::string key, std::shared_ptr<Load> load,
                                                      engine::SpriteAtlasRegistry::Answer action) {
  (void)key;
  {
    // The engine's request counts as a waiter too, so the atlas is not given back because the
    // caller who started the load cancelled.
    WaiterGuard<Load> waiting(load);
    auto completed = [load] { return load->task.IsCompleted(); };
    auto finished = engine::WaitUntil(completed, DestroyToken());
    co_await finished;
  }
  if (!load->Succeeded()) co_return;  // the engine's callback is never called
  const Result& result = load->outcome.Result();
  // The atlas may have been released between the end of the load and this point, and then it must
  // not be handed out.
  if (!result->Released()) action(result->SpriteAtlas());
}

void SpriteAtlasService::OnAtlasRegistered(const std::shared_ptr<engine::SpriteAtlas>&) {}

}  // namespace hv
