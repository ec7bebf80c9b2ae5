#pragma once
// AppUpdateDialog: tells the user that this version of the app is too old, with a
// localised title and message, the app icon when its owner applies one, OK (to the
// store) and close. OK decides yes and closes; close closes without a decision.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::AppUpdateDialog>(nullptr, token);
//   dialog->OnDecidedAsObservable().Subscribe([](bool) { OpenStore(); }).AddTo(dialog);
//   dialog->Show();
//
// The texts are looked up when the dialog is created, so a caller's SetRawTitle after
// loading wins. Main thread only.

#include "View/UI/IAssetsLoader.h"
#include "View/UI/MessageDialog.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

#include <memory>

namespace hv {

class AppUpdateDialog : public MessageDialog, public IAppIconTextureApplier {
 public:
  static constexpr const char* TitleKey = "APPUPDATE_DIALOG_TITLE";
  static constexpr const char* MessageKey = "APPUPDATE_DIALOG_MESSAGE";

  // The built-in template: title, message, icon, OK and close on the common dialog body.
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

  // An absent texture or icon image leaves the icon as the template has it.
  void ApplyTexture(std::shared_ptr<engine::Texture2D> texture) override;

  /* TEMPLATE PARTS */
  engine::RawImage* iconImage() const { return iconImage_.Get(); }
  void SetIconImage(engine::RawImage* image) { iconImage_ = image; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::RawImage> iconImage_;
};

}  // namespace hv
