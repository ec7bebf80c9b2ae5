#pragma once
// ProfileEditDialog: the crop dialog of the profile icon. The picture sits behind a
// square window (the shorter side of its layout at zoom 1); each frame it is scaled
// by 1 + zoom × ZoomInMax and moved by the drag, its offset held where the window
// stays covered. Touches outside do not close it; its close button does.
//
//   dialog->ThumbnailView()->SetThumbnail(texture);
//   dialog->SaveButton()->onClick.AddListener([&] { Crop(dialog->Position, dialog->Scale); });
//
// The picture's frame is square before fitting, pivoted at its centre and anchored at
// the window's centre. Main thread only.

#include "Core/UI/Input/Movable.h"
#include "Core/UI/Input/ZoomInOut.h"
#include "Core/Services/Widgets/ThumbnailView.h"
#include "View/UI/Dialog.h"

#include "engine/Math/Vector2.h"
#include "engine/UI/Button.h"
#include "engine/UI/Slider.h"

namespace hv {

class ProfileEditDialog : public Dialog {
 public:
  // The app's template: a 500 x 500 window over the picture, a zoom slider, save and close.
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

  engine::Button* SaveButton() const { return saveButton_.Get(); }
  engine::Button* CloseButton() const { return closeButton_.Get(); }
  hv::ThumbnailView* ThumbnailView() const { return thumbnailView_.Get(); }
  engine::Slider* ZoomInOutSlider() const { return zoomInOutSlider_.Get(); }
  // The picture's layout size before zoom; zero without a picture frame.
  engine::Vector2 Size() const;
  // Where the picture's offset may lie so that the window stays covered.
  void CalcMinMaxAnchoredPosition(engine::Vector2& min, engine::Vector2& max) const;

  float ZoomInMax = 1.f;
  float Scale = 1.f;
  engine::Vector2 Position;

  /* TEMPLATE PARTS */
  void SetParts(engine::Button* saveButton, engine::Button* closeButton, engine::Slider* zoomInOutSlider,
                hv::ThumbnailView* thumbnailView, ZoomInOut* zoomInOut, Movable* movable) {
    saveButton_ = saveButton;
    closeButton_ = closeButton;
    zoomInOutSlider_ = zoomInOutSlider;
    thumbnailView_ = thumbnailView;
    zoomInOut_ = zoomInOut;
    movable_ = movable;
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Button> saveButton_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Slider> zoomInOutSlider_;
  engine::Ref<hv::ThumbnailView> thumbnailView_;
  engine::Ref<ZoomInOut> zoomInOut_;
  engine::Ref<Movable> movable_;
};

}  // namespace hv
