#pragma once
// UIDebugPopup: the frame of every debug popup. It slides up from just below the
// screen to its centre in 1/6 s and back down when it closes, over a dimmed veil
// (UIDebugPopupTouchArea) that closes it on a tap or on any PopupCloseMessage.
// A closed popup is destroyed together with its veil. Main thread only.

#include "Base/DebugMenu/UIDebugBuilder.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/UIEvents.h"

#include <functional>
#include <memory>

namespace hv {

class UIDebugPopup : public UIDebugElement {
 public:
  static constexpr float AnimationDuration = 1.f / 6.f;

  UIDebugElement* Content = nullptr;
  bool isAnimating() const { return isAnimating_; }

  void Show(std::function<void()> onCompleted);
  void Close(std::function<void()> onCompleted);
  engine::Observable<UIDebugPopup*> OnClosedAsObservable() const { return OnClosed.AsObservable(); }
  // A request during a running slide is dropped, its callback never runs.
  void DoAnimation(bool backwards, std::function<void()> onCompleted);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void PrepareMovement(bool backwards);
  void MoveDelta(float frameSeconds);
  bool ReachedTarget() const;

  engine::Subject<UIDebugPopup*> OnClosed;
  bool isAnimating_ = false;
  int64_t startFrame_ = 0;
  engine::Vector2 to_;
  engine::Vector2 velocity_;
  std::function<void()> onCompleted_;
};

class UIDebugPopupTouchArea : public UIDebugElement, public engine::PointerClickReceiver {
 public:
  void SetPopup(UIDebugPopup* popup);
  void ClosePopup();
  void OnBackgroundPointerClicked(engine::PointerEventData& eventData);
  void OnPointerClick(engine::PointerEventData& e) override { OnBackgroundPointerClicked(e); }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<UIDebugPopup> popup;
};

template <class T>
class UIDebugPopupBuilder : public UIDebugBuilder<UIDebugPopup> {
 public:
  explicit UIDebugPopupBuilder(std::unique_ptr<IUIDebugBuilder<T>> contentBuilder)
      : contentBuilder_(std::move(contentBuilder)) {}
  using UIDebugBuilder::Build;
  UIDebugPopup* Build(engine::Component* parent) override {
    auto* area = AddUI<UIDebugPopupTouchArea>("PopupTouchArea", parent);
    auto* popup = AddUI<UIDebugPopup>("Popup", parent);
    area->SetPopup(popup);
    popup->Content = contentBuilder_->Build(popup);
    return popup;
  }

 private:
  std::unique_ptr<IUIDebugBuilder<T>> contentBuilder_;
};

}  // namespace hv
