/*
 * Forwards loading and destroying to whichever loader is installed, starting with a
 * DefaultDialogLoader, so the pointer is never null.
 */
#include "View/UI/DialogService.h"

namespace hv {

DialogService::DialogService() : dialogLoader_(std::make_shared<DefaultDialogLoader>()) {}

engine::Task<IDialog*> DialogService::LoadDialogAsync(DialogType type, engine::Scene* scene,
                                                      engine::CancellationToken ct) {
  // This copy keeps the loader alive while the coroutine is suspended, even if Initialize installs
  // another meanwhile.
  auto loader = dialogLoader_;
  auto load = loader->LoadDialogAsync(std::move(type), scene, std::move(ct));
  co_return co_await load;
}

void DialogService::DestroyDialog(IDialog* dialog) { dialogLoader_->DestroyDialog(dialog); }

void DialogService::Initialize(std::shared_ptr<IDialogLoader> loader) {
  if (loader) dialogLoader_ = std::move(loader);
}

DefaultDialogLoader* DialogService::DialogLoaderAsDefault() const {
  return dynamic_cast<DefaultDialogLoader*>(dialogLoader_.get());
}

}  // namespace hv
