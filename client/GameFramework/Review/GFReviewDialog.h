#pragma once
// GFReviewDialog: the framework's review request dialog, shown where the store has no
// in-app review flow: the app icon, OK (review), cancel and close. OK publishes
// OnReviewClicked and then closes, so a listener hears the review before the close.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::GFReviewDialog>(nullptr, {});
//   dialog->OnReviewClickedAsObservable().Subscribe([](engine::Unit) { OpenStore(); }).AddTo(dialog);
//   dialog->Show();
//
// Main thread only.

#include "View/UI/Dialog.h"
#include "View/UI/IAssetsLoader.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

namespace hv {

class GFReviewDialog : public Dialog, public ITextureApplier {
 public:
  engine::Observable<engine::Unit> OnReviewClickedAsObservable() const { return OnReviewClicked.AsObservable(); }
  // An absent texture leaves the icon as the template has it.
  void ApplyTexture(std::shared_ptr<engine::Texture2D> texture) override;

  /* TEMPLATE PARTS */
  engine::RawImage* iconImage() const { return iconImage_.Get(); }
  void SetIconImage(engine::RawImage* image) { iconImage_ = image; }
  engine::Button* okButton() const { return okButton_.Get(); }
  void SetOkButton(engine::Button* button) { okButton_ = button; }
  engine::Button* cancelButton() const { return cancelButton_.Get(); }
  void SetCancelButton(engine::Button* button) { cancelButton_ = button; }
  engine::Button* closeButton() const { return closeButton_.Get(); }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }

 protected:
  void OnCreate() override;

  engine::Subject<engine::Unit> OnReviewClicked;

 private:
  engine::Ref<engine::RawImage> iconImage_;
  engine::Ref<engine::Button> okButton_;
  engine::Ref<engine::Button> cancelButton_;
  engine::Ref<engine::Button> closeButton_;
};

}  // namespace hv
