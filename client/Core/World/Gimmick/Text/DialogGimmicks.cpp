#include "Core/World/Gimmick/Text/OpenURLDialog.h"
#include "Core/World/Gimmick/Text/OpenURLDialogGimmick.h"
#include "Core/World/Gimmick/Text/OpenWordCheckDialogGimmick.h"
#include "Core/World/Gimmick/Text/WordCheckDialog.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogService.h"

namespace hv {

engine::Task<void> OpenURLDialogGimmick::OpenDialog() {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<OpenURLDialog>(nullptr, DestroyToken());
  OpenURLDialog* dialog = co_await load;
  if (!dialog) co_return;
  engine::Ref<OpenURLDialog> ref(dialog);
  auto init = dialog->Init(areaMasterData_, id_);
  co_await init;
  if (OpenURLDialog* shown = ref.Get()) shown->Show();
}

engine::Task<void> OpenWordCheckDialogGimmick::OpenDialog() {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<WordCheckDialog>(nullptr, DestroyToken());
  WordCheckDialog* dialog = co_await load;
  if (!dialog) co_return;
  engine::Ref<WordCheckDialog> ref(dialog);
  auto init = dialog->Init(areaMasterData_, id_, tag_);
  co_await init;
  // Init destroys a dialog whose entry is missing: it is not shown.
  WordCheckDialog* shown = ref.Get();
  if (shown && !shown->IsDestroying() && !shown->object().IsDestroying()) shown->Show();
}

}  // namespace hv
