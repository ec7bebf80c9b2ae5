/*
 * Measures the body once in OnCreate, derives the height it may reach from the screen, and gives
 * the message area the room that leaves. From then on the area drives the body: a reported height
 * change is added to the body's first height and clipped at the cap.
 */
#include "View/UI/ScrollableMessageDialog.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

#include <algorithm>

namespace hv {

float ScrollableMessageDialog::GetBodyHeightRatioToScreen() const {
  switch (engine::Screen::orientation()) {
    case engine::ScreenOrientation::Portrait:
      return maxBodyHeightRatioToScreenInPortrait;
    case engine::ScreenOrientation::LandscapeLeft:
      return maxBodyHeightRatioToScreenInLandscape;
    default:
      return 1.f;
  }
}

void ScrollableMessageDialog::OnCreate() {
  MessageDialog::OnCreate();
  float scaleFactor = 1.f;
  if (auto* own = canvas()) {
    if (auto* scaler = own->object().GetComponentInParent<engine::CanvasScaler>(true)) {
      if (auto* scalerCanvas = scaler->object().GetComponent<engine::Canvas>()) scaleFactor = scalerCanvas->scaleFactor();
    }
  }
  auto* bodyRect = engine::RectTransform::Of(Body());
  if (!bodyRect) return;
  initialBodySizeDelta_ = bodyRect->sizeDelta();
  const float ratio = GetBodyHeightRatioToScreen();
  // Dividing by the canvas scale turns screen pixels into canvas units: ratio 0.6, 1920 pixels and
  // scale 2 give 576.
  bodyMaxHeight_ = ratio * static_cast<float>(engine::Screen::height()) / (scaleFactor > 0.f ? scaleFactor : 1.f);
  if (!scrollMessage_) return;
  scrollMessage_->MinMaxDifference = bodyMaxHeight_ - initialBodySizeDelta_.y;
  scrollMessage_->OnHeightChangedAsObservable()
      .Subscribe([self = engine::Ref<ScrollableMessageDialog>(this)](float dh) {
        auto* body = self ? engine::RectTransform::Of(self->Body()) : nullptr;
        if (!body) return;
        // The change is added to the first size, not the current one, so reports do not pile up; a
        // negative one shrinks the body.
        body->SetSizeDelta({self->initialBodySizeDelta_.x,
                            std::min(self->initialBodySizeDelta_.y + dh, self->bodyMaxHeight_)});
      })
      .AddTo(this);
}

}  // namespace hv
