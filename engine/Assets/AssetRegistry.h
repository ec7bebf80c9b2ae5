#pragma once
// AssetRegistry: assets by address. Catalogs (built in, or JSON files fetched from a
// path or URL) say where each address's content is and which loader decodes it; the
// registry loads and shares them with a reference count, instantiates object
// templates registered in code, and loads scenes by address.
//
//   auto& assets = engine::AssetRegistry::Instance();
//   co_await assets.LoadCatalogAsync("/opt/hv/content/catalog.json", ct);
//   std::shared_ptr<nlohmann::json> master = co_await assets.LoadAsync<nlohmann::json>("Dialog/DialogMaster", ct);
//   assets.Release(master);                                     // one load, one release
//   assets.RegisterTemplate("Dialogs/Confirm", [](engine::SceneObject* parent) { return BuildConfirm(parent); });
//   engine::SceneObject* dialog = co_await assets.InstantiateAsync("Dialogs/Confirm", canvas, ct);
//   assets.ReleaseInstance(dialog);                             // destroyed at the end of the frame
//
// Rules:
// - A load, instantiation or scene load never succeeds inside the call that starts
//   it (an unknown address or a wrong type fails the task at once). A fetched asset or
//   catalog ends where its content arrives (for a remote one, the Input pass that
//   completes its transfer, see WebRequest.h); one already loaded, built in or read
//   inside the call ends at the next Update pass. Loads of one address share
//   one fetch and give the same object; every successful load takes one count, and
//   the registry lets go of the object (and of its dependencies) when Release has
//   given back the last count.
// - Address look-ups walk the catalogs in the order they were added (the built-in
//   one first); the first that knows the address wins. Loading a catalog with an id
//   already present replaces that catalog in its place.
// - A missing address is a NotFoundException carrying the address ("Address" in its
//   data); a malformed catalog or an asset its loader cannot decode a FormatException.
//   A cancelled token fails the call with OperationCanceledException; a fetch that
//   has started runs to its end and stays shared with the other loaders.
// - When the registry goes (its loop's services shut down), the waits of loads still
//   under way end with OperationCanceledException, so nothing stays suspended.
// One registry per frame loop (each test loop has a fresh one). Main thread only.

#include "engine/Assets/AssetCatalog.h"
#include "engine/Assets/ContentFetcher.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Data/Bytes.h"
#include "engine/Scene/SceneManager.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class AssetRegistry {
 public:
  explicit AssetRegistry(FrameLoop& loop);
  ~AssetRegistry();
  AssetRegistry(const AssetRegistry&) = delete;
  AssetRegistry& operator=(const AssetRegistry&) = delete;
  static AssetRegistry& Instance();

  /* CATALOGS */
  // Fetches, parses and adds the catalog at a path or URL; the result is its id.
  Task<std::string> LoadCatalogAsync(std::string location, CancellationToken ct = {});
  void AddCatalog(AssetCatalog catalog);
  bool RemoveCatalog(std::string_view id);
  std::vector<std::string> CatalogIds() const;
  // Whether any catalog knows the address (false for an empty one).
  bool HasKey(std::string_view address) const;
  // The entry that loads would use, or null.
  const AssetEntry* FindEntry(std::string_view address) const;
  // The addresses directly in `folder` ("UI/Icons" gives "UI/Icons/coin.png" but not
  // "UI/Icons/Big/coin.png"), each once, sorted, for assets that gather a folder's files.
  std::vector<std::string> AddressesIn(std::string_view folder) const;
  // Where that entry's file is (a path or URL, resolved against its catalog), for
  // loaders whose content names further files beside it; empty when no catalog knows
  // the address or the entry has no file.
  std::string ResolveLocation(std::string_view address) const;

  /* FETCHERS by scheme; "file" (also used for plain paths) is set from the start */
  void SetFetcher(std::string scheme, std::shared_ptr<IContentFetcher> fetcher);

  /* LOADERS by type name; "json", "text" and "bytes" are set from the start */
  template <class T>
  using Decoder = std::function<std::shared_ptr<T>(const Bytes& data, const AssetEntry& entry)>;
  template <class T>
  void RegisterLoader(std::string typeName, Decoder<T> decode) {
    RegisterLoaderErased(std::move(typeName), std::type_index(typeid(T)), TypeLabel<T>(),
                         [decode = std::move(decode)](const Bytes& data, const AssetEntry& entry) {
                           return std::static_pointer_cast<void>(decode(data, entry));
                         });
  }

  /* BUILT-INS, registered in code into the built-in catalog */
  // An object held in memory, handed out by LoadAsync<T>(address).
  template <class T>
  void RegisterAsset(std::string address, std::shared_ptr<T> asset, std::vector<std::string> dependencies = {}) {
    RegisterAssetErased(std::move(address), std::static_pointer_cast<void>(std::move(asset)),
                        std::type_index(typeid(T)), TypeLabel<T>(), std::move(dependencies));
  }
  // An object template: the factory builds a fresh tree under `parent` (or at the
  // root of the active scene when parent is null) and returns its root.
  using TemplateFactory = std::function<SceneObject*(SceneObject* parent)>;
  void RegisterTemplate(std::string address, TemplateFactory factory, std::vector<std::string> dependencies = {});
  // A scene address for a scene registered with SceneManager under `sceneName`.
  void RegisterSceneAddress(std::string address, std::string sceneName, std::vector<std::string> dependencies = {});

  /* LOAD AND RELEASE */
  template <class T>
  Task<std::shared_ptr<T>> LoadAsync(std::string address, CancellationToken ct = {}) {
    auto erased = LoadErasedAsync(std::move(address), std::type_index(typeid(T)), TypeLabel<T>(), std::move(ct));
    std::shared_ptr<void> object = co_await erased;
    co_return std::static_pointer_cast<T>(std::move(object));
  }
  // Gives back one count of a load; false (and a warning) when nothing is held.
  bool Release(std::string_view address);
  template <class T>
  bool Release(const std::shared_ptr<T>& asset) {
    return ReleaseObject(static_cast<const void*>(asset.get()));
  }
  // Counts held by loads and by dependants (0 when not loaded).
  int ReferenceCount(std::string_view address) const;

  /* INSTANCES of templates */
  Task<SceneObject*> InstantiateAsync(std::string address, SceneObject* parent = nullptr, CancellationToken ct = {});
  // Destroys an instance made here (at the end of the frame) and lets go of its
  // dependencies; false when the object was not made by InstantiateAsync.
  bool ReleaseInstance(SceneObject* instance);
  size_t InstanceCount() const;

  /* SCENES by address */
  // Loads the scene of a "scene" entry. With activateOnLoad the task ends when the
  // scene is loaded; without, when it is ready and waits for SetAllowSceneActivation.
  // Its dependencies are held until the scene is unloaded, however that happens.
  Task<std::shared_ptr<SceneLoadOperation>> LoadSceneAsync(std::string address,
                                                           LoadSceneMode mode = LoadSceneMode::Single,
                                                           bool activateOnLoad = true, CancellationToken ct = {});
  Task<void> UnloadSceneAsync(Scene* scene);

  struct Impl;

 private:
  template <class T>
  static std::string TypeLabel() {
    return DemangledName(typeid(T));
  }
  static std::string DemangledName(const std::type_info& type);
  using ErasedDecoder = std::function<std::shared_ptr<void>(const Bytes&, const AssetEntry&)>;
  void RegisterLoaderErased(std::string typeName, std::type_index type, std::string label, ErasedDecoder decode);
  void RegisterAssetErased(std::string address, std::shared_ptr<void> asset, std::type_index type, std::string label,
                           std::vector<std::string> dependencies);
  Task<std::shared_ptr<void>> LoadErasedAsync(std::string address, std::type_index type, std::string label,
                                              CancellationToken ct);
  bool ReleaseObject(const void* object);

  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
