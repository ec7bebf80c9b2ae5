#pragma once
// BlockedDialog: blocks a user and says so. OpenDialog adds the user's uid to the room
// channel's blocked set (their records are dropped from now on, for the rest of the
// run) and takes the player out of the online table, then shows; while the dialog is
// already showing or moving, a call does nothing, the user included. Its close and OK
// buttons close it; it vibrates before showing and before closing.
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/User/UserData.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"

namespace hv {

class BlockedDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetParts(engine::Button* closeButton, engine::Button* okButton) {
    closeButton_ = closeButton;
    okButton_ = okButton;
  }
  // False when the call was ignored (the dialog was showing or animating).
  bool OpenDialog(const IReaderUserData& userData, WSClientReceiver* wsClientReceiver,
                  IOnlineUsersManager* onlineUsersManager);
  void Show() override;
  void Close() override;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> okButton_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
