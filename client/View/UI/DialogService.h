#pragma once
// DialogService: the one way features open dialogs — by class, into the dialog stack of
// a scene — through the current dialog loader, which another loader may replace.
//
//   auto* dialogs = hv::ServiceLocator::Get<hv::DialogService>();
//   auto load = dialogs->LoadDialogAsync<NoticeDialog>(nullptr, DestroyToken());  // null: the active scene
//   NoticeDialog* notice = co_await load;
//   if (notice) notice->Show();
//   bool anyOpen = dialogs->DialogLoaderAsDefault() &&
//                  !dialogs->DialogLoaderAsDefault()->CurrentDisplayedDialogList().empty();
//
// A loaded dialog is not shown until its caller shows it. Main thread only.

#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/IDialogLoader.h"

#include "Base/ServiceLocator.h"

#include <memory>

namespace hv {

class DialogService : public Service<DialogService> {
 public:
  DialogService();

  template <class T>
  engine::Task<T*> LoadDialogAsync(engine::Scene* scene, engine::CancellationToken ct) {
    auto loader = dialogLoader_;
    auto load = loader->template LoadDialogAsync<T>(scene, std::move(ct));
    co_return co_await load;
  }
  engine::Task<IDialog*> LoadDialogAsync(DialogType type, engine::Scene* scene, engine::CancellationToken ct);
  void DestroyDialog(IDialog* dialog);
  // Installs `loader`; none keeps the current one.
  void Initialize(std::shared_ptr<IDialogLoader> loader = nullptr);

  const std::shared_ptr<IDialogLoader>& DialogLoader() const { return dialogLoader_; }
  // The current loader when it is a DefaultDialogLoader (or derived), else none.
  DefaultDialogLoader* DialogLoaderAsDefault() const;

 private:
  std::shared_ptr<IDialogLoader> dialogLoader_;
};

}  // namespace hv
