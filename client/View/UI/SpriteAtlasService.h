#pragma once
// SpriteAtlasService: the one way the interface's sprite atlases are loaded and
// released. Every key has at most one load, shared by all callers that ask for it
// while its entry lives, so an atlas comes from the catalog once and every user gets
// the same object; the engine's late-binding atlas requests are answered from the
// same loads.
//
//   auto* atlases = hv::ServiceLocator::Get<hv::SpriteAtlasService>();
//   co_await atlases->InitializeAsync();                  // the default loader
//   atlases->AddressFormat = "UI/Atlases/{0}";
//   auto dialog = co_await atlases->LoadAsync("Dialog", DestroyToken());
//   co_await atlases->ReleaseAsync("Dialog");             // gives it back to the catalog
//
// Callers never release the atlases they get. Waits are tested once per frame in the
// Update phase. A caller that started a load and is cancelled while it runs gives
// the atlas back once it has loaded, unless other callers are waiting for it; then
// they get it and the entry stays. A failed load stays in the table (every request
// for its key gets the failure) until released. Main thread only.

#include "Base/ServiceLocator.h"
#include "View/UI/SpriteAtlasLoader.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class SpriteAtlasService : public BehaviourService<SpriteAtlasService> {
 public:
  class SpriteAtlasWithState {
   public:
    explicit SpriteAtlasWithState(std::shared_ptr<engine::SpriteAtlas> atlas) : spriteAtlas(std::move(atlas)) {}
    const std::shared_ptr<engine::SpriteAtlas>& SpriteAtlas() const { return spriteAtlas; }
    bool Released() const { return released; }
    void MarkReleased() { released = true; }

   private:
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    bool released = false;
  };

  SpriteAtlasService() = default;
  ~SpriteAtlasService() override;

  // Releases every loaded atlas, then installs `loader` (a new default loader when
  // none is given, which starts without overrides) and a new release stream.
  engine::Task<void> InitializeAsync(std::shared_ptr<ISpriteAtlasLoader> loader = nullptr);
  // The atlas of `key` from the shared load; waits for initialisation first.
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> LoadAsync(std::string key, engine::CancellationToken ct = {});
  // Gives the atlas back (once loaded) and removes the entry; nothing without one.
  engine::Task<void> ReleaseAsync(std::string key);
  // An entry whose load completed with an atlas not released; a failed load raises.
  bool IsValid(const std::string& key) const;
  // A new map on every read, of the keys for which IsValid holds.
  std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> LoadedSpriteAtlases() const;

  // Forward to the current loader, so call them after every InitializeAsync. The
  // target is the formatted address.
  void OverrideWithAddress(const std::string& targetAddress, const std::string& newAddress);
  void OverrideWithReference(const std::string& targetAddress, const AssetReferenceAtlas& assetRefAtlas);

  // The keys of atlases given back. Each initialisation makes a new stream (and ends
  // the previous one): subscribe after it. Empty before the first.
  engine::Observable<std::string> OnSpriteAtlasReleasedAsObservable() const;

  // One placeholder, {0}, for the key; read when a load starts.
  std::string AddressFormat = "{0}";
  bool IsInitalized() const { return isInitalized; }
  ISpriteAtlasLoader* Loader() const { return loader.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Result = std::shared_ptr<SpriteAtlasWithState>;
  struct Load {
    engine::TaskCompletionSource<Result> source;
    engine::Task<Result> outcome = source.GetTask();  // read with Result(), any number of times
    engine::SharedTask<Result> task = outcome.Share();
    // Callers (and engine requests) waiting for this load besides its starter.
    int waiters = 0;
    bool Succeeded() const { return task.Status() == engine::TaskStatus::Succeeded; }
  };

  std::shared_ptr<Load> Find(const std::string& key) const;
  void Remove(const std::string& key, const std::shared_ptr<Load>& load);
  // Adds the entry, then starts the catalog load (the entry exists first).
  std::shared_ptr<Load> StartLoad(const std::string& key);
  static engine::Task<void> RunLoad(std::shared_ptr<ISpriteAtlasLoader> loader, std::string address,
                                    std::shared_ptr<Load> load);
  std::string FormatAddress(const std::string& key) const;

  engine::Task<void> ReleaseAllAsync();
  void ReleaseSpriteAtlas(const std::string& key, const std::shared_ptr<Load>& load);

  void OnAtlasRequested(const std::string& key, engine::SpriteAtlasRegistry::Answer atlasAction);
  void StartLoading(const std::string& key, engine::SpriteAtlasRegistry::Answer action);
  engine::Task<void> DeferredInvoke(std::string key, std::shared_ptr<Load> load,
                                    engine::SpriteAtlasRegistry::Answer action);
  void OnAtlasRegistered(const std::shared_ptr<engine::SpriteAtlas>& spriteAtlas);
  void RegisterCallbacks();
  void UnregisterCallbacks();

  // In the order the keys were first requested.
  std::vector<std::pair<std::string, std::shared_ptr<Load>>> tasks;
  std::shared_ptr<engine::Subject<std::string>> onSpriteAtlasReleased;
  engine::SerialDisposable disposable;
  bool isInitalized = false;
  std::shared_ptr<ISpriteAtlasLoader> loader;

  engine::CompositeDisposable registryCallbacks_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::SpriteAtlasService, "Halvern.View.SpriteAtlasService", "SpriteAtlasService")
