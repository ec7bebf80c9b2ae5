#pragma once
// ProfileIconImageEditPresenter: the icon editor on the profile dialog's photo tab. A
// tap on the icon button lets the user pick a picture, opens the crop dialog with it,
// and on Save cuts the framed square, scales it to the icon size and uploads it.
// While the crop dialog is open the profile dialog does not close on outside touches.
//
//   auto* editor = ProfileIconImageEditPresenter::BuildInto(photoTab, profileDialog);
//   (the profile dialog's scope hands it the app's services)
//
// Nothing picked shows the toast "failed". Save closes the loading view and the crop
// dialog however the upload ends; its errors go to the unobserved-error handler.
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Function/LockFunctionService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Profile/ChangeProfileIconImageModel.h"
#include "Core/World/Media/MediaLibraryService.h"
#include "Core/Services/Widgets/LoadingView.h"
#include "Core/UI/Profile/ProfileEditDialog.h"
#include "Core/Services/Widgets/ToastView.h"
#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

#include <memory>

namespace hv {

class ProfileIconImageEditPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr const char* FailedToastText = "failed";
  static constexpr double StepWaitSeconds = 1.0;
  static constexpr double SaveTimeoutSeconds = 15.0;

  // The icon button, its change-icon mark, the toast and loading templates and the
  // presenter, built under `tab` (the photo tab's content) for `profileDialog`.
  static ProfileIconImageEditPresenter* BuildInto(engine::SceneObject* tab, Dialog* profileDialog);

  HV_INJECT(AppService<LockFunctionService>, AppService<IMediaLibraryService>, AppService<DialogService>,
            AppService<UserRepositorySlot>, AppService<SaveDataService>)
  void Construct(LockFunctionService* functions, IMediaLibraryService* library, DialogService* dialogs,
                 UserRepositorySlot* users, SaveDataService* saveData) {
    functions_ = functions;
    library_ = library;
    dialogs_ = dialogs;
    users_ = users;
    saveData_ = saveData;
  }

  // Shows or hides the change-icon mark and enables the icon button.
  void SetEnabled(bool enabled);
  // Starts an edit; a running one is cancelled. The icon button's tap.
  void OnSelectedButton();

  /* TEMPLATE PARTS */
  void SetParts(ToastView* toastViewTemplate, LoadingView* loadingViewTemplate, engine::SceneObject* changeIcon,
                engine::Button* button, Dialog* profileDialog) {
    toastViewTemplate_ = toastViewTemplate;
    loadingViewTemplate_ = loadingViewTemplate;
    changeIcon_ = changeIcon;
    button_ = button;
    profileDialog_ = profileDialog;
  }
  engine::Button* button() const { return button_.Get(); }
  engine::SceneObject* changeIcon() const { return changeIcon_.Get(); }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> EditAsync(std::shared_ptr<engine::CancellationTokenSource> source);
  // True once the crop dialog shows the picked picture; false when nothing was picked.
  engine::Task<bool> UploadProfileIconImageAsync(engine::CancellationToken ct);
  engine::Task<void> SaveAsync(engine::Ref<ProfileEditDialog> dialog);
  void SetOutsideTouchClose(bool enabled);

  LockFunctionService* functions_ = nullptr;
  IMediaLibraryService* library_ = nullptr;
  DialogService* dialogs_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  SaveDataService* saveData_ = nullptr;
  engine::Ref<ToastView> toastViewTemplate_;
  engine::Ref<LoadingView> loadingViewTemplate_;
  engine::Ref<engine::SceneObject> changeIcon_;
  engine::Ref<engine::Button> button_;
  engine::Ref<Dialog> profileDialog_;
  std::unique_ptr<ChangeProfileIconImageModel> changeProfileIconImageModel_;
  std::shared_ptr<engine::CancellationTokenSource> cts_;
};

}  // namespace hv
