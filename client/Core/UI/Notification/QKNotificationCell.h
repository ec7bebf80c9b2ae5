#pragma once
// QKNotificationCell: one banner card: title, message, an optional action button, a
// close button, and a leftward swipe that throws the card away. A PRESENT card with an
// action button also goes when the present box opens from any button (the stream its
// view hands it). Main thread only.

#include "Core/Services/Notification/QKNotificationService.h"

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class QKNotificationCell : public engine::Behaviour, public engine::DragReceiver {
 public:
  // Right padding of the texts with and without the action button beside them.
  static constexpr float PaddingWithAction = 200.f;
  static constexpr float PaddingWithoutAction = 30.f;
  static constexpr float SwipeDuration = 0.1f;

  QKNotificationCell() = default;
  QKNotificationCell(const QKNotificationCell& other) = default;
  HV_CLONEABLE(QKNotificationCell)

  engine::Ref<engine::Label> titleText;
  engine::Ref<engine::Label> messageText;
  engine::Ref<engine::Button> actionButton;
  engine::Ref<engine::Label> actionButtonText;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::VerticalLayoutGroup> contentLayoutGroup;  // may be absent

  engine::RectTransform& SelfRectTransform() const;

  // A copy of the template still names the template's parts: takes the parts at the
  // same places in this card instead. The view calls it on each new card.
  void BindPartsLike(const QKNotificationCell& original);

  // Fills a new card; once, right after it is made. `presentBoxOpened`: fires whenever
  // the present box opens.
  void Setup(const QKNotificationData& data, engine::Observable<engine::Unit> presentBoxOpened = {});

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void OnStart() override;

 private:
  void SetupByCategory(NotificationCategory category, const engine::Observable<engine::Unit>& presentBoxOpened);
  void DestroySelf();

  engine::Vector2 startDragPosition;
  engine::Vector2 startAnchoredPosition;
};

}  // namespace hv
