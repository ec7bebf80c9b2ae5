/*
 * A tap on the button and the two debug menu entries all end in the static Open, which awaits the
 * load, picks the photo tab if asked and shows the dialog. The tap passes the component's destroy
 * token, while the debug entries pass an empty one and so are tied to no object's life.
 */
#include "Core/UI/Profile/OpenProfileDialog.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "View/UI/DialogService.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

void OpenProfileDialog::OnStart() {
  if (auto* button = openProfileButton_.Get()) {
    button->onClick.AddListener([this] { OpenProfile().Forget(); }).AddTo(this);
  }
}

engine::Task<void> OpenProfileDialog::OpenProfile() {
  // Bound to the opener: a screen that goes while the dialog loads leaves no hidden dialog behind.
  auto opening = Open(dialogs_, openPhotoTab, DestroyToken());
  co_await opening;
}

engine::Task<void> OpenProfileDialog::Open(DialogService* dialogs, bool photoTab, engine::CancellationToken ct) {
  auto loading = dialogs->LoadDialogAsync<ProfileDialog>(nullptr, ct);
  ProfileDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  // The tab is chosen before Show, so the dialog is first seen on it.
  if (photoTab) dialog->OpenPhotoTab();
  dialog->Show();
}

void OpenProfileDialog::AddDebugMenu(DebugMenuService& menus, DialogService* dialogs) {
  // The entries keep the raw service pointer, so the service has to outlive the menu page.
  std::vector<DebugMenu::ItemPtr> items{
      std::make_shared<DebugMenu::Item>("Open profile",
                                        std::function<void()>([dialogs] { Open(dialogs, false, {}).Forget(); }), true),
      std::make_shared<DebugMenu::Item>("Open profile photo tab",
                                        std::function<void()>([dialogs] { Open(dialogs, true, {}).Forget(); }), true)};
  menus.AddDebugMenu(DebugMenu(DebugPageName, std::move(items)));
}

}  // namespace hv
