/*
 * Opens the customize dialog from a button or from the debug menu, and lets a server record show
 * or hide the button's object. Both ways in meet in OpenDialogAsync, which loads the dialog and
 * opens it on the wanted type; just the button's way then publishes the dialog through onOpened_.
 * Construct has to supply the services before a click, because OpenDialogAsync uses them without a
 * null check.
 */
#include "Core/UI/Customize/OpenCustomizeWindow.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

void OpenCustomizeWindow::Construct(WSClientReceiver* receiver, AVPlayerService* av, DialogService* dialogs) {
  av_ = av;
  dialogs_ = dialogs;
  if (!receiver) return;
  receiver
      ->Subscribe(WSDataType::Enable_Avatar_Button,
                  [this](const WSSyncDataWithRawData& record) {
                    // A record that cannot be read leaves the object as it was, shown or hidden,
                    // instead of counting as a disable.
                    const auto command = ReadCommand(record.GetRawData());
                    if (!command) {
                      engine::Debug::LogWarning("Enable_Avatar_Button: unreadable record ignored");
                      return;
                    }
                    object().SetActive(command->enable);
                  })
      .AddTo(this);
}

void OpenCustomizeWindow::OnStart() {
  if (auto* button = button_.Get()) button->onClick.AddListener([this] { Open(); }).AddTo(this);
}

void OpenCustomizeWindow::Open() {
  // The task is static and gets a Ref and copies of the services, so it does not touch this after
  // an await, when the window may be gone.
  OpenAndPublishAsync(engine::Ref<OpenCustomizeWindow>(this), av_, dialogs_, avatarType).Forget();
}

engine::Task<void> OpenCustomizeWindow::OpenAndPublishAsync(engine::Ref<OpenCustomizeWindow> self, AVPlayerService* av,
                                                            DialogService* dialogs, AvatarType type) {
  auto opening = OpenDialogAsync(av, dialogs, type);
  CustomizeDialog* dialog = co_await opening;
  if (dialog == nullptr) co_return;
  // Looked up after the await, since the opener can disappear while the dialog loads; the dialog
  // then stays open but no event is sent.
  if (auto* opener = self.Get()) opener->onOpened_.OnNext(dialog);
}

engine::Task<void> OpenCustomizeWindow::OpenAsync(AVPlayerService* av, DialogService* dialogs, AvatarType type) {
  auto opening = OpenDialogAsync(av, dialogs, type);
  co_await opening;
}

engine::Task<CustomizeDialog*> OpenCustomizeWindow::OpenDialogAsync(AVPlayerService* av, DialogService* dialogs,
                                                                    AvatarType type) {
  // Comes before the avatar check, so the tap is played even when the throw below follows.
  av->Tap();
  // The window dresses the local avatar; without one it would open empty.
  if (!engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayerCustomize>(true)) {
    throw engine::InvalidOperationException("OpenCustomizeWindow: no local avatar to dress");
  }
  auto loading = dialogs->LoadDialogAsync<CustomizeDialog>(nullptr, {});
  CustomizeDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return nullptr;
  dialog->OpenDialog(type);
  co_return dialog;
}

std::optional<OpenCustomizeWindow::Command> OpenCustomizeWindow::ReadCommand(std::string_view recordText) {
  return ReadEnableAvatarButtonCommand(recordText);
}

void OpenCustomizeWindow::AddDebugMenu(DebugMenuService& menus, AVPlayerService* av, DialogService* dialogs) {
  // The lambdas copy the raw service pointers, so both services must live as long as the menu can
  // be used.
  std::vector<DebugMenu::ItemPtr> items{
      std::make_shared<DebugMenu::Item>(
          "Open customize (skin)", std::function<void()>([av, dialogs] { OpenAsync(av, dialogs, AvatarType::Skin).Forget(); }),
          true),
      std::make_shared<DebugMenu::Item>(
          "Open customize (item)", std::function<void()>([av, dialogs] { OpenAsync(av, dialogs, AvatarType::Item).Forget(); }),
          true)};
  menus.AddDebugMenu(DebugMenu(DebugPageName, std::move(items)));
}

}  // namespace hv
