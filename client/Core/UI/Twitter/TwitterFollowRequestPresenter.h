#pragma once
// TwitterFollowRequestPresenter: a Twitter_Follow_Request record of the room opens the
// follow dialog for the account it names. A record that does not read, a dialog that
// is already open or loading, or a build without the Twitter integration opens
// nothing; a dialog whose opening failed is closed, so that the next request opens.
//
// The dialog shows the account's name, handle and icon, and whether the user follows
// it; the user's own account counts as followed. A failed look-up ends the opening with
// its error and shows nothing. Its handle opens the account's page; its follow button
// follows, or without the OAuth 1.0a sign-in that following needs opens
// TwitterLoginDialog, whose login button runs that sign-in in the browser and closes
// it on success (a failed sign-in keeps it open).
//
//   HV_INJECT: the dialogs, the tap sound, the user and the area's WSClientReceiver.
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Twitter/TwitterFollowRequestDialog.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include <string>

namespace hv {

class TwitterFollowRequestPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // What a dialog's steps use; the services outlive every dialog.
  struct Services {
    DialogService* dialogs = nullptr;
    AVPlayerService* av = nullptr;
    UserRepositorySlot* users = nullptr;
    // Found at each use: a build without the integration has none.
    DeferredAppService<ITwitterService> twitter;
  };

  HV_INJECT(AppService<DialogService>, AppService<AVPlayerService>, AppService<UserRepositorySlot>, WSClientReceiver,
            DeferredAppService<ITwitterService>)
  void Construct(DialogService* dialogs, AVPlayerService* av, UserRepositorySlot* users,
                 WSClientReceiver* wsClientReceiver, DeferredAppService<ITwitterService> twitter);

  // Wires a loaded dialog's buttons, looks the account up and shows it; bound to the dialog.
  static engine::Task<void> ShowAccountAsync(TwitterFollowRequestDialog& dialog, std::string twitterId,
                                             Services services);

 private:
  void OnFollowRequest(const WSSyncDataWithRawData& record);
  engine::Task<void> OpenAsync(std::string twitterId);
  static engine::Task<void> FollowAsync(TwitterFollowRequestDialog& dialog, std::string twitterId, Services services);
  static engine::Task<void> OpenLoginAsync(TwitterFollowRequestDialog& dialog, Services services);
  static engine::Task<void> SignInAsync(TwitterLoginDialog& login, DeferredAppService<ITwitterService> twitter);

  Services services_;
};

}  // namespace hv
