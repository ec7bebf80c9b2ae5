#pragma once
// TextBoardGimmick: a canvas label beside a world node that scrolls its text like a
// ticker, right to left and forever, when the text is wider than the board. The
// gimmick importer copies the text-board template, sets the board's size, colour,
// speed and delay and starts Init without waiting.

#include "engine/Async/Task.h"
#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <memory>

namespace hv {

class TextBoardGimmick : public engine::Behaviour {
 public:
  TextBoardGimmick() = default;
  TextBoardGimmick(const TextBoardGimmick& other);
  HV_CLONEABLE(TextBoardGimmick)

  /* TEMPLATE PARTS */
  void SetBoardRect(engine::RectTransform* rect) { rect_ = rect; }
  void SetLabel(engine::Label* label);
  engine::RectTransform* BoardRect() const { return rect_.Get(); }
  engine::Label* Label() const { return label_.Get(); }

  /* SETTINGS (non-finite numbers are refused with a log line) */
  float Width() const { return width_; }
  void SetWidth(float width);
  float Height() const { return height_; }
  void SetHeight(float height);
  engine::Color Color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  float Delay() const { return delay_; }
  void SetDelay(float delay);

  // Sizes the board, lets the label size its font once, freezes that size and
  // starts the scroll. Ends with the board.
  engine::Task<void> Init();
  // Scrolls the label when it is wider than the board and speed is positive: it
  // starts past the board's right edge and, after Delay, runs to -(board + label
  // width) in (board + label width) / speed seconds, restarting forever.
  engine::Task<void> SetupTween(float speed);
  // The running scroll, or none.
  const std::shared_ptr<engine::Tween>& ScrollTween() const { return tween_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Label> label_;
  engine::Ref<engine::RectTransform> labelRect_;
  float width_ = 0.f;
  float height_ = 0.f;
  engine::Color color_ = engine::Color::White();
  float speed_ = 0.f;
  float delay_ = 0.f;
  std::shared_ptr<engine::Tween> tween_;
};

}  // namespace hv
