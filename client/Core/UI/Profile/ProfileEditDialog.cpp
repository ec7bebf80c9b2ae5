/*
 * Builds the crop dialog's objects and, each frame, turns the zoom and drag input into the
 * picture's scale and offset. The slider, wheel and pinch feed one zoom value, while Movable
 * supplies the drag. OnUpdate applies the scale first, because the limits of the offset are
 * computed from the scaled frame. The results are left in Scale and Position for whoever handles
 * the save button.
 */
#include "Core/UI/Profile/ProfileEditDialog.h"

#include "View/UI/DialogTemplates.h"

#include "engine/UI/Image.h"
#include "engine/UI/Mask.h"

namespace hv {

engine::SceneObject* ProfileEditDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ProfileEditDialog>(parent, "ProfileEditDialog", [](ProfileEditDialog& dialog,
                                                                        engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({600, 800});
    // The window: the mask is the crop square, the picture's frame its child at its centre.
    auto* window = MakeRect("Window", &body);
    Rect(window).SetSizeDelta({500, 500});
    Rect(window).SetAnchoredPosition({0, 60});
    window->AddComponent<engine::Image>();
    window->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    auto* picture = MakeRect("Thumbnail", window);
    Rect(picture).SetSizeDelta({500, 500});
    auto* raw = picture->AddComponent<engine::RawImage>();
    raw->SetRaycastTarget(false);
    auto* thumbnail = window->AddComponent<hv::ThumbnailView>();
    // The shorter side keeps the window's 500 and the longer one grows: an 800 x 500 picture gets
    // a frame of 800 x 500, with 300 to spare across.
    thumbnail->SetRawImage(raw);
    // The picture covers the window, so the window is the frame itself.
    thumbnail->fit = hv::ThumbnailView::Fit::LongSide;

    auto* sliderObject = MakeRect("ZoomSlider", &body);
    Rect(sliderObject).SetSizeDelta({440, 40});
    Rect(sliderObject).SetAnchoredPosition({0, -250});
    sliderObject->AddComponent<engine::Image>();
    auto* fill = MakeRect("Fill", sliderObject);
    fill->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* handle = MakeRect("Handle", sliderObject);
    Rect(handle).SetSizeDelta({40, 40});
    handle->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    // OnUpdate expects a zoom from 0 to 1; with ZoomInMax at 1 this gives scales from 1 to 2.
    slider->SetRange(0.f, 1.f);
    slider->SetFillRect(&Rect(fill));
    slider->SetHandleRect(&Rect(handle));

    auto* input = MakeRect("Input", &body);
    auto* movable = input->AddComponent<Movable>();
    auto* scroll = input->AddComponent<MouseScroll>();
    auto* pinch = input->AddComponent<PinchInOut>();
    auto* zoom = input->AddComponent<ZoomInOut>();
    zoom->SetParts(slider, scroll, pinch);

    dialog.SetParts(MakeButton("SaveButton", &body, {150, -340}), MakeButton("CloseButton", &body, {-150, -340}),
                    slider, thumbnail, zoom, movable);
  });
}

void ProfileEditDialog::OnCreate() {
  Dialog::OnCreate();
  if (closeButton_) closeButton_->onClick.AddListener([this] { Close(); }).AddTo(this);
  IsOutsideTouchCloseEnabled = false;
}

engine::Vector2 ProfileEditDialog::Size() const {
  engine::RectTransform* frame = thumbnailView_ ? thumbnailView_->ThumbnailRectTransform() : nullptr;
  return frame ? frame->size() : engine::Vector2::Zero();
}

// The limits lie evenly around zero because the frame is centred on the window. For 800 x 500 at
// scale 2 the spare is 1600 - 500 = 1100 across and 1000 - 500 = 500 down, so the offset may reach
// ±550 and ±250.
void ProfileEditDialog::CalcMinMaxAnchoredPosition(engine::Vector2& min, engine::Vector2& max) const {
  engine::RectTransform* frame = thumbnailView_ ? thumbnailView_->ThumbnailRectTransform() : nullptr;
  if (!frame) {
    min = max = engine::Vector2::Zero();
    return;
  }
  const engine::Vector2 size = frame->size();
  // The shorter unscaled side stands for the window's side, which holds only while the picture is
  // fitted by LongSide.
  const float s = size.x < size.y ? size.x : size.y;
  const engine::Vector3 scale = frame->localScale();
  const float ex = size.x * scale.x - s;
  const float ey = size.y * scale.y - s;
  min = {-0.5f * ex, -0.5f * ey};
  max = {0.5f * ex, 0.5f * ey};
}

void ProfileEditDialog::OnUpdate() {
  Dialog::OnUpdate();
  // Without a picture Scale and Position keep their last values.
  if (!thumbnailView_ || !thumbnailView_->GetThumbnail() || !zoomInOut_) return;
  engine::RectTransform* frame = thumbnailView_->ThumbnailRectTransform();
  if (!frame) return;
  Scale = zoomInOut_->Value() * ZoomInMax + 1.f;
  frame->SetLocalScale({Scale, Scale, Scale});
  engine::Vector2 target = frame->anchoredPosition();
  // The drag is added to last frame's held offset, so overshoot is not stored: dragging 400
  // against a limit of 150 stops at 150, and moving back 10 gives 140 at once.
  if (movable_) target += movable_->DeltaValue();
  engine::Vector2 min;
  engine::Vector2 max;
  CalcMinMaxAnchoredPosition(min, max);
  // Bounded above first, then below, so that min wins when the range is empty.
  const engine::Vector2 unclamped = target;
  if (unclamped.x > max.x) target.x = max.x;
  if (unclamped.x < min.x) target.x = min.x;
  if (unclamped.y > max.y) target.y = max.y;
  if (unclamped.y < min.y) target.y = min.y;
  frame->SetAnchoredPosition(target);
  Position = target;
}

}  // namespace hv
