/*
 * Runs the ticker in two stages: Init fits the label into the board and settles its font size,
 * then SetupTween measures the label and starts an endless tween if it should scroll. Both
 * suspend, so parts are held as Refs and looked up again after a wait before they are used. The
 * settings are read while these run, so they have to be set before Init starts.
 */
#include "Core/World/Gimmick/Text/TextBoardGimmick.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Tween/ValueTween.h"

#include <cmath>

namespace hv {

namespace {
// A refused value leaves the earlier setting in place. Negative numbers are finite and pass; a
// negative speed is stored and SetupTween then does not scroll.
bool Accept(const TextBoardGimmick& board, float value, const char* what) {
  if (std::isfinite(value)) return true;
  engine::Debug::LogWarning("TextBoardGimmick {}: non-finite {} refused", board.name(), what);
  return false;
}
}  // namespace

// A copy keeps its settings; its parts are found again in the copy's template.
TextBoardGimmick::TextBoardGimmick(const TextBoardGimmick& other)
    : engine::Behaviour(other),
      width_(other.width_),
      height_(other.height_),
      color_(other.color_),
      speed_(other.speed_),
      delay_(other.delay_) {}

// Sets both Refs together, because SetupTween moves labelRect_ and never looks at label_.
void TextBoardGimmick::SetLabel(engine::Label* label) {
  label_ = label;
  labelRect_ = label ? engine::RectTransform::Of(label->owner()) : nullptr;
}

void TextBoardGimmick::SetWidth(float width) {
  if (Accept(*this, width, "width")) width_ = width;
}
void TextBoardGimmick::SetHeight(float height) {
  if (Accept(*this, height, "height")) height_ = height;
}
void TextBoardGimmick::SetSpeed(float speed) {
  if (Accept(*this, speed, "speed")) speed_ = speed;
}
void TextBoardGimmick::SetDelay(float delay) {
  if (Accept(*this, delay, "delay")) delay_ = delay;
}

engine::Task<void> TextBoardGimmick::Init() {
  // A copy of the template finds its parts in its own tree: the board is its rect, the
  // label the first under it.
  if (!rect_) rect_ = engine::RectTransform::Of(&object());
  // Goes through SetLabel so that labelRect_ is filled as well.
  if (!label_) SetLabel(object().GetComponentInChildren<engine::Label>(true));
  engine::RectTransform* rect = rect_.Get();
  engine::Label* label = label_.Get();
  if (!rect || !label) {
    engine::Debug::LogWarning("TextBoardGimmick {}: the template has no board or label", name());
    co_return;
  }
  rect->SetSizeDelta({width_, height_});
  label->SetText(std::string());
  label->SetAutoSize(true, label->autoSizeMin(), label->autoSizeMax());
  label->SetColor(color_);
  // The font size is frozen once the automatic sizing has chosen one.
  engine::Ref<engine::Label> labelRef(label);
  // Captures a Ref, not the raw pointer, so a label that disappears ends the wait instead of being
  // read.
  auto sized = engine::WaitUntil([labelRef] {
    const engine::Label* l = labelRef.Get();
    return !l || l->fontSizeUsed() > l->autoSizeMin();
  }, DestroyToken());
  co_await sized;
  label = label_.Get();
  if (!label) co_return;
  // The chosen size becomes the new maximum: with a range of 10 to 40 and 24 chosen, the range is
  // now 10 to 24.
  label->SetAutoSize(true, label->autoSizeMin(), label->fontSizeUsed());
  auto endOfFrame = engine::Yield(engine::Phase::AfterLateUpdate, DestroyToken());
  co_await endOfFrame;
  auto scroll = SetupTween(speed_);
  co_await scroll;
}

engine::Task<void> TextBoardGimmick::SetupTween(float speed) {
  engine::RectTransform* labelRect = labelRect_.Get();
  // Written as a negation so that NaN is turned away too; it also keeps the division below from
  // meeting zero.
  if (!labelRect || !(speed > 0.f)) co_return;
  const float boardWidth = width_;
  const float labelWidth = labelRect->rect().width;
  if (boardWidth > labelWidth) co_return;
  // A board of 400 and a label of 500 give 900 units, which at speed 100 take 9 seconds.
  const float moveWidth = boardWidth + labelWidth;
  const float duration = moveWidth / speed;
  engine::Vector3 local = labelRect->localPosition();
  local.x += boardWidth;
  // Moved before the delay, so the text waits outside the board rather than jumping there when the
  // scroll begins.
  labelRect->SetLocalPosition(local);
  auto wait = engine::DelaySeconds(delay_, DestroyToken());
  co_await wait;
  labelRect = labelRect_.Get();
  if (!labelRect) co_return;
  // Two live tweens would both write the label's x, so an earlier one has to stop first.
  if (tween_) tween_->Kill();
  tween_ = engine::TweenProperty(
      *labelRect, [](engine::RectTransform& r) { return r.anchoredPosition().x; },
      [](engine::RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, -moveWidth,
      duration);
  // Linear keeps the speed even, and Restart jumps back to the start after each run instead of
  // scrolling backwards.
  tween_->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
}

void TextBoardGimmick::OnDestroy() {
  // The tween loops without end and would not finish by itself.
  if (tween_) tween_->Kill();
  tween_.reset();
}

}  // namespace hv
