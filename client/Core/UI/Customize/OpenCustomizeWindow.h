#pragma once
// OpenCustomizeWindow: the in-world button that opens the customise window on its
// tab (avatarType). The room can show or hide the button's object with
// Enable_Avatar_Button records; a hidden object keeps listening, so a later record
// shows it again. A tap while a customise dialog is open or loading opens nothing.
// Each dialog this button opened is published once it is showing, so the scene can
// step its interface aside until the dialog closes.
//
//   auto* opener = button->owner()->AddComponent<hv::OpenCustomizeWindow>();
//   opener->SetButton(button);
//   opener->avatarType = hv::AvatarType::Skin;
//   opener->Construct(receiver, av, dialogs);  // by the area's scope
//   opener->OnOpenedCustomizeDialog().Subscribe([](hv::CustomizeDialog* d) { ... }).AddTo(this);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Socket/EnableAvatarButtonCommand.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <optional>
#include <string_view>

namespace hv {

class CustomizeDialog;
class DebugMenuService;

class OpenCustomizeWindow : public engine::Behaviour, public engine::Injectable {
 public:
  // The payload of an Enable_Avatar_Button record.
  using Command = EnableAvatarButtonCommand;

  static constexpr const char* DebugPageName = "[Avatar] Customize";

  OpenCustomizeWindow() = default;
  OpenCustomizeWindow(const OpenCustomizeWindow& other)
      : engine::Behaviour(other), avatarType(other.avatarType), button_(other.button_) {}
  HV_CLONEABLE(OpenCustomizeWindow)

  // Set in the template: the tab the window opens on.
  AvatarType avatarType = AvatarType::Skin;

  HV_INJECT(WSClientReceiver, AppService<AVPlayerService>, AppService<DialogService>)
  void Construct(WSClientReceiver* receiver, AVPlayerService* av, DialogService* dialogs);

  void OnClickedOpenCustomizeWindowButton() { Open(); }
  // Fire and forget; a failed load is reported to the unobserved-exception event.
  void Open();
  // The open path for callers without a button (the debug page). The load is not
  // cancelled by the caller's end: the window outlives the button that opened it.
  static engine::Task<void> OpenAsync(AVPlayerService* av, DialogService* dialogs, AvatarType type);
  // The dialogs Open showed, each as it opened on its tab.
  engine::Observable<CustomizeDialog*> OnOpenedCustomizeDialog() const { return onOpened_.AsObservable(); }
  // The payload of a record text; none when the text is no such record or its data
  // lacks a boolean "enable" (such a record changes nothing).
  static std::optional<Command> ReadCommand(std::string_view recordText);
  // The debug menu's page with entries that open the window on either tab.
  static void AddDebugMenu(DebugMenuService& menus, AVPlayerService* av, DialogService* dialogs);

  /* TEMPLATE PARTS */
  void SetButton(engine::Button* button) { button_ = button; }

 protected:
  void OnStart() override;

 private:
  // The dialog opened on `type`; none when one was already open or loading.
  static engine::Task<CustomizeDialog*> OpenDialogAsync(AVPlayerService* av, DialogService* dialogs, AvatarType type);
  // The button may go while the dialog loads (the scene ends): it is held by reference.
  static engine::Task<void> OpenAndPublishAsync(engine::Ref<OpenCustomizeWindow> self, AVPlayerService* av,
                                                DialogService* dialogs, AvatarType type);

  AVPlayerService* av_ = nullptr;
  DialogService* dialogs_ = nullptr;
  engine::Ref<engine::Button> button_;
  engine::Subject<CustomizeDialog*> onOpened_;
};

}  // namespace hv
