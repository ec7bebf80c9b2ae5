#include "View/UI/DefaultDialogLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

namespace hv {

namespace {

const char* const kCanceled = "The operation was canceled.";

// Takes the class name out of the loading set on every way out of a load.
class LoadingMark {
 public:
  LoadingMark(std::shared_ptr<void> keep, std::set<std::string>& set, std::string name)
      : keep_(std::move(keep)), set_(set), name_(std::move(name)) {
    set_.insert(name_);
  }
  ~LoadingMark() { set_.erase(name_); }
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;

 private:
  std::shared_ptr<void> keep_;
  std::set<std::string>& set_;
  std::string name_;
};

}  // namespace

DefaultDialogLoader::DefaultDialogLoader() = default;

engine::Scene* DefaultDialogLoader::SceneByHandle(int handle) {
  for (auto* scene : engine::SceneManager::Instance().LoadedScenes()) {
    if (scene->handle() == handle) return scene;
  }
  return nullptr;
}

// Both the typed and the run-time-type load come through here, so both keep to one
// dialog of a class, open or loading.
engine::Task<IDialog*> DefaultDialogLoader::LoadDialogAsync(DialogType type, engine::Scene* scene,
                                                            engine::CancellationToken ct) {
  const std::string name = type.Name();
  // The scene is held by handle: it may be unloaded while the load waits.
  const int sceneHandle = scene ? scene->handle() : 0;
  auto state = state_;
  // A replaced loader stays alive while its loads run (loaders are owned by shared_ptr).
  auto keep = weak_from_this().lock();
  if (state->loaded.count(name) || state->loading.count(name)) co_return nullptr;
  LoadingMark mark(state, state->loading, name);

  ct.ThrowIfCancellationRequested();
  if (!master) {
    auto load = LoadDialogMasterAsync(ct);
    auto loadedMaster = co_await load;
    master = loadedMaster;
  }
  auto entry = master->Dialogs().find(name);
  if (entry == master->Dialogs().end()) co_return nullptr;
  const std::string address = entry->second.AssetRef();

  engine::Scene* target = sceneHandle ? SceneByHandle(sceneHandle) : nullptr;
  if (sceneHandle && !target) co_return nullptr;
  DefaultDialogHandler* found = GetOrCreateDialogHandler(target);
  if (!found) co_return nullptr;
  dialogHandler_ = found;
  engine::Ref<DefaultDialogHandler> handler(found);

  // A new dialog waits while the background fades, so that it finds the background
  // either settled or gone.
  auto fading = engine::WaitWhile([handler] { return handler && handler->IsAnimating(); }, ct);
  co_await fading;
  if (!handler) co_return nullptr;

  auto& assets = engine::AssetRegistry::Instance();
  auto instantiate = assets.InstantiateAsync(address, handler->GetDialogParentForInstantiate());
  engine::SceneObject* object = nullptr;
  try {
    object = co_await instantiate;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (...) {
    object = nullptr;
  }
  if (!object) co_return nullptr;
  if (ct.IsCancellationRequested()) {
    assets.ReleaseInstance(object);
    throw engine::OperationCanceledException(kCanceled);
  }

  IDialog* dialog = type.Find(*object);
  auto* component = dynamic_cast<engine::Component*>(dialog);
  if (!dialog || !component || !handler) {
    assets.ReleaseInstance(object);
    co_return nullptr;
  }
  // Removes only this dialog's own entry: a later dialog of the class keeps its own.
  component->OnDestroyed([weak = std::weak_ptr<State>(state), name, dialog] {
    auto s = weak.lock();
    if (!s) return;
    auto it = s->loaded.find(name);
    if (it != s->loaded.end() && it->second == dialog) s->loaded.erase(it);
  });
  state->loaded.emplace(name, dialog);
  if (decorator_) decorator_(*object);
  handler->SetupDialog(dialog);
  co_return dialog;
}

engine::Task<std::shared_ptr<DefaultDialogMaster>> DefaultDialogLoader::LoadDialogMasterAsync(
    engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto& assets = engine::AssetRegistry::Instance();
  auto load = assets.LoadAsync<nlohmann::json>(masterAddress_);
  std::shared_ptr<nlohmann::json> document = co_await load;
  // The master is read into our own object; the JSON is not needed afterwards.
  std::shared_ptr<DefaultDialogMaster> parsed;
  std::exception_ptr failure;
  try {
    if (!ct.IsCancellationRequested()) parsed = DefaultDialogMaster::FromJson(*document);
  } catch (...) {
    failure = std::current_exception();
  }
  assets.Release(document);
  if (failure) std::rethrow_exception(failure);
  if (!parsed) throw engine::OperationCanceledException(kCanceled);
  co_return parsed;
}

engine::SceneObject* DefaultDialogLoader::FindUIRoot(engine::Scene* scene) {
  if (!scene) scene = engine::SceneManager::Instance().GetActiveScene();
  if (!scene) return nullptr;
  for (auto* root : scene->GetRootGameObjects()) {
    if (root->name() == "UI") return root;
  }
  return nullptr;
}

DefaultDialogHandler* DefaultDialogLoader::GetOrCreateDialogHandler(engine::Scene* scene) {
  engine::SceneObject* root = FindUIRoot(scene);
  if (!root) return nullptr;
  auto* handler = root->GetComponent<DefaultDialogHandler>();
  if (!handler) handler = root->AddComponent<DefaultDialogHandler>();
  if (!handler->IsInitialized()) {
    handler->Initialize(master ? master->Settings() : DefaultDialogMaster::DialogSettings{});
  }
  return handler;
}

void DefaultDialogLoader::DestroyDialog(IDialog* dialog) {
  auto* component = dynamic_cast<engine::Component*>(dialog);
  if (!component || !component->owner()) return;
  engine::SceneObject& object = component->object();
  if (auto* handler = GetOrCreateDialogHandler(object.scene())) {
    dialogHandler_ = handler;
    handler->DestroyDialog(dialog);
  }
  engine::AssetRegistry::Instance().ReleaseInstance(&object);
}

}  // namespace hv
