#pragma once
// DefaultDialogLoader: finds a dialog's template through the dialog master, keeps at
// most one dialog of each class (open or being loaded), instantiates the template under
// the scene's "UI" root canvas and hands it to the root's dialog handler.
//
// A load yields none, without an error, when a dialog of the class is open or loading,
// the master has no entry for it, the scene has no "UI" root, the instantiation fails
// or the template has no component of the class. Cancellation fails the load (an
// instance already made is released first); a master that cannot be loaded fails it
// and is tried again by the next load. Derived loaders override FindUIRoot to put
// dialogs under another root. Main thread only.

#include "View/UI/DefaultDialogHandler.h"
#include "View/UI/DefaultDialogMaster.h"
#include "View/UI/IDialogLoader.h"

#include "engine/Scene/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace hv {

class DefaultDialogLoader : public IDialogLoader, public std::enable_shared_from_this<DefaultDialogLoader> {
 public:
  DefaultDialogLoader();
  using IDialogLoader::LoadDialogAsync;

  engine::Task<IDialog*> LoadDialogAsync(DialogType type, engine::Scene* scene, engine::CancellationToken ct) override;
  virtual engine::Task<std::shared_ptr<DefaultDialogMaster>> LoadDialogMasterAsync(engine::CancellationToken ct);
  // None when the scene has no UI root.
  virtual DefaultDialogHandler* GetOrCreateDialogHandler(engine::Scene* scene);
  // The first root object named "UI" of the scene (the active one for none).
  virtual engine::SceneObject* FindUIRoot(engine::Scene* scene);
  void DestroyDialog(IDialog* dialog) override;

  // The dialog of class T created by this loader and not yet destroyed, or none.
  template <class T>
  T* GetLoadedDialog() const {
    auto it = state_->loaded.find(DialogType::Of<T>().Name());
    return it == state_->loaded.end() ? nullptr : dynamic_cast<T*>(it->second);
  }

  // Class name → the dialog created for it and not yet destroyed.
  const std::map<std::string, IDialog*>& CurrentDisplayedDialogList() const { return state_->loaded; }

  const std::string& MasterAddress() const { return masterAddress_; }
  void SetMasterAddress(std::string address) { masterAddress_ = std::move(address); }
  DefaultDialogHandler* DialogHandler() const { return dialogHandler_.Get(); }

  // Called with every dialog's tree once it is made, before it shows: the app gives the
  // dialogs' buttons their art here.
  using Decorator = std::function<void(engine::SceneObject& dialog)>;
  void SetDecorator(Decorator decorate) { decorator_ = std::move(decorate); }

 protected:
  std::shared_ptr<DefaultDialogMaster> master;

 private:
  // Shared with destruction callbacks and loads in flight, which may outlive the loader.
  struct State {
    std::set<std::string> loading;
    std::map<std::string, IDialog*> loaded;
  };
  static engine::Scene* SceneByHandle(int handle);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::string masterAddress_ = "Dialog/DialogMaster";
  engine::Ref<DefaultDialogHandler> dialogHandler_;
  Decorator decorator_;
};

}  // namespace hv
