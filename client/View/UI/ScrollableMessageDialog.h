#pragma once
// ScrollableMessageDialog: a message dialog whose body grows with its scrollable
// message area, up to a share of the screen height taken once at wake-up (0.6 in
// portrait, 0.9 in landscape-left, the whole height otherwise).

#include "View/UI/MessageDialog.h"
#include "View/UI/ScrollableMessage.h"

namespace hv {

class ScrollableMessageDialog : public MessageDialog {
 public:
  static constexpr float DefaultBodyMaxHeightRatioToScreenInPortrait = 0.6f;
  static constexpr float DefaultBodyMaxHeightRatioToScreenInLandscape = 0.9f;

  bool UseScrollbar() const { return scrollMessage_ && scrollMessage_->UseScrollbar(); }
  void SetUseScrollbar(bool value) {
    if (scrollMessage_) scrollMessage_->SetUseScrollbar(value);
  }
  float BodyMaxHeight() const { return bodyMaxHeight_; }

  /* TEMPLATE PARTS AND SETTINGS */
  void SetScrollMessage(ScrollableMessage* message) { scrollMessage_ = message; }
  ScrollableMessage* ScrollMessage() const { return scrollMessage_.Get(); }
  float maxBodyHeightRatioToScreenInPortrait = DefaultBodyMaxHeightRatioToScreenInPortrait;
  float maxBodyHeightRatioToScreenInLandscape = DefaultBodyMaxHeightRatioToScreenInLandscape;

 protected:
  void OnCreate() override;

 private:
  float GetBodyHeightRatioToScreen() const;

  engine::Ref<ScrollableMessage> scrollMessage_;
  engine::Vector2 initialBodySizeDelta_;
  float bodyMaxHeight_ = 0.f;
};

}  // namespace hv
