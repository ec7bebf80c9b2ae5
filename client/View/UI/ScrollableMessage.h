#pragma once
// ScrollableMessage: the message area of a scrollable message dialog — a label inside
// a one-finger scroll view with an optional vertical scroll bar. The area grows with
// its text up to MaxHeight and scrolls beyond it; each height change is reported so
// that the dialog's body can follow. Main thread only.

#include "View/UI/TableView.h"

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"
#include "engine/UI/Scrollbar.h"

namespace hv {

class ScrollableMessage : public engine::Behaviour {
 public:
  bool UseScrollbar() const { return useScrollbar_; }
  void SetUseScrollbar(bool value);

  float InitialHeight() const;
  float MaxHeight() const { return MinMaxDifference + InitialHeight(); }
  // How much the area may grow beyond InitialHeight.
  float MinMaxDifference = 0.f;

  engine::Observable<float> OnHeightChangedAsObservable() const { return onHeightChanged_.AsObservable(); }

  /* TEMPLATE PARTS */
  void SetMessage(engine::Label* label) { message_ = label; }
  engine::Label* Message() const { return message_.Get(); }
  void SetScrollRect(SingleTouchScrollRect* scrollRect) { scrollRect_ = scrollRect; }
  SingleTouchScrollRect* ScrollRect() const { return scrollRect_.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnTextRectTransformDimensionChanged(float dh);
  void UpdateScollbarState();
  float PreferredDelta() const;

  engine::Ref<engine::Label> message_;
  engine::Ref<SingleTouchScrollRect> scrollRect_;
  engine::Ref<engine::Scrollbar> cachedScrollbar_;
  bool useScrollbar_ = true;
  engine::Vector2 initialSizeDelta_;
  float initialHeight_ = 0.f;
  engine::Subject<float> onHeightChanged_;
};

}  // namespace hv
