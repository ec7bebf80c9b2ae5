/*
 * Implements the pieces of the screenshot overlay, each working on the scene objects it was given
 * and skipping those that are absent. The option list turns toggle changes into one stream, while
 * the marker, frame, hider and zoom label change what is seen when their owner calls them or
 * enables them. They share no state with one another.
 */
#include "Core/UI/ScreenShot/ScreenShotModeParts.h"

#include "engine/UI/RectTransform.h"

#include <cmath>
#include <fmt/format.h>

namespace hv {

void OptionListView::OnStart() {
  if (touchProof_) touchProof_->onClick.AddListener([this] { Close(); }).AddTo(this);
  for (const OptionView& view : optionViewArray_) {
    engine::Toggle* toggle = view.toggleButton.Get();
    if (!toggle) continue;
    const Option option = view.option;
    // The starting state goes out before the listener is attached, so subscribers learn it without
    // the toggle having to change.
    onValueChangedSubject_.OnNext({option, toggle->isOn()});
    toggle->onValueChanged.AddListener([this, option](bool on) { onValueChangedSubject_.OnNext({option, on}); })
        .AddTo(this);
  }
}

// Leaves the stream silent, so code that mirrors an option's value into its toggle does not get
// that value back as a user's change. Only the first entry with the option is considered.
void OptionListView::SetIsOnWithoutNotify(Option option, bool on) {
  for (const OptionView& view : optionViewArray_) {
    if (view.option != option) continue;
    if (engine::Toggle* toggle = view.toggleButton.Get()) toggle->SetIsOnWithoutNotify(on);
    return;
  }
}

void OptionListView::Show() {
  object().SetActive(true);
  if (touchProof_) touchProof_->object().SetActive(true);
}

void OptionListView::Close() {
  object().SetActive(false);
  if (touchProof_) touchProof_->object().SetActive(false);
}

void FocusPoint::OnStart() { Hide(); }

void FocusPoint::Hide() {
  if (image_) image_->object().SetActive(false);
}

void FocusPoint::Focus(engine::Vector2 screenPosition) {
  engine::Image* image = image_.Get();
  if (!image) return;
  image->object().SetActive(true);
  auto* rect = engine::RectTransform::Of(&image->object());
  auto* parent = image->object().parent() ? engine::RectTransform::Of(image->object().parent()) : nullptr;
  engine::Canvas* canvas = canvas_.Get();
  // An overlay canvas is drawn straight in screen space, so its points convert without a camera;
  // other render modes need the canvas's own.
  engine::Camera* camera =
      canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
  engine::Vector2 local = screenPosition;
  if (parent) parent->ScreenPointToLocalPoint(screenPosition, camera, local);
  rect->SetAnchoredPosition(local);
}

void Pillarbox::SetParts(engine::Canvas* canvas, std::vector<engine::Image*> strips, std::vector<engine::Image*> bars) {
  canvas_ = canvas;
  strips_.assign(strips.begin(), strips.end());
  bars_.assign(bars.begin(), bars.end());
}

void Pillarbox::OnEnable() {
  engine::Canvas* canvas = canvas_.Get();
  if (!canvas) return;
  const engine::Vector2 size = engine::RectTransform::Of(&canvas->object())->rect().size();
  // A square canvas goes on as portrait. At 1080 by 1920 the strips become 1080 * 0.5625 = 607.5
  // high and the bars 1080 wide.
  if (size.y < size.x) return;
  for (auto& strip : strips_) {
    if (engine::Image* i = strip.Get()) {
      auto* r = engine::RectTransform::Of(&i->object());
      r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.x * 0.5625f);
    }
  }
  for (auto& bar : bars_) {
    if (engine::Image* i = bar.Get()) {
      engine::RectTransform::Of(&i->object())->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    }
  }
}

void UIVisibleController::SetParts(std::vector<engine::Image*> images, std::vector<engine::SceneObject*> objects) {
  imageArray_.assign(images.begin(), images.end());
  invisibleUIArray_.assign(objects.begin(), objects.end());
}

// Hiding stores each image's opacity and showing puts it back, so showing without an earlier hide
// leaves the images alone but still activates the listed objects. The map's pointers serve only as
// keys; images are reached through the live references.
void UIVisibleController::SetVisible(bool visible) {
  if (!visible) {
    for (auto& ref : imageArray_) {
      engine::Image* image = ref.Get();
      if (!image) continue;
      engine::Color c = image->color();
      // Hiding twice keeps the first opacity: the way back is to what the user saw.
      prevOpacityDic_.try_emplace(image, c.a);
      c.a = 0;
      image->SetColor(c);
    }
    for (auto& o : invisibleUIArray_) {
      if (o) o->SetActive(false);
    }
    return;
  }
  for (auto& ref : imageArray_) {
    engine::Image* image = ref.Get();
    if (!image) continue;
    auto it = prevOpacityDic_.find(image);
    if (it == prevOpacityDic_.end()) continue;
    engine::Color c = image->color();
    c.a = it->second;
    image->SetColor(c);
  }
  // Emptied so that the next hide records the opacities of that moment rather than these old ones.
  prevOpacityDic_.clear();
  for (auto& o : invisibleUIArray_) {
    if (o) o->SetActive(true);
  }
}

bool ZoomRatioView::ShowsRatio(float ratio) {
  // Compares at the one decimal the label prints: 0.96 and 1.04 both round to 10 and count as 1.0,
  // while 1.06 rounds to 11 and is shown.
  const float tenfold = ratio * 10.f;
  // Halves to the even neighbour (the default rounding mode): 1.05 reads as 1.0.
  return std::nearbyint(tenfold) != 10.f;
}

void ZoomRatioView::SetZoomRatio(float ratio, bool interfaceHidden) {
  engine::Label* text = text_.Get();
  if (!text) return;
  text->SetText(fmt::format("x{:.1f}", ratio));
  const bool visible = !interfaceHidden && ShowsRatio(ratio);
  text->object().SetActive(visible);
}

}  // namespace hv
