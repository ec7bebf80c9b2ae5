/*
 * Fills one notification banner and handles its buttons and the leftward swipe that dismisses it.
 * Setup writes the texts and wires the action button, OnStart wires the close button, and the drag
 * handlers share the positions taken when the drag began. Each way of closing ends in DestroySelf,
 * and the callbacks that lead there hold a Ref and check it, because another one may have
 * destroyed the cell first.
 */
#include "Core/UI/Notification/QKNotificationCell.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

#include <string>
#include <vector>

namespace hv {

namespace {

// The component at `part`'s place under `copyRoot`, where `part` lies under `originalRoot`.
template <class T>
engine::Ref<T> Counterpart(const engine::Ref<T>& part, const engine::SceneObject& originalRoot,
                           engine::SceneObject& copyRoot) {
  if (!part) return nullptr;
  std::vector<std::string> names;
  // Collects names from the part up to the root, leaving out the root's own, so the copy's root
  // may be named differently. A title under Body yields Title, then Body, which the reversed loop
  // joins to "Body/Title".
  for (const engine::SceneObject* o = &part->object(); o != &originalRoot; o = o->parent()) {
    if (o == nullptr) return nullptr;  // not a part of the original at all
    names.push_back(o->name());
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  // An empty path means the part sits on the root object itself.
  if (path.empty()) return copyRoot.GetComponent<T>();
  engine::Transform* found = copyRoot.transform().Find(path);
  return found ? found->object().GetComponent<T>() : nullptr;
}

}  // namespace

// Points this cell's parts at the objects under its own root that sit where the original's parts
// sit. A part that is unset, lies outside the original or has no counterpart becomes null, which
// Setup and OnStart accept. It has to run before OnStart, which looks at closeButton only once.
void QKNotificationCell::BindPartsLike(const QKNotificationCell& original) {
  const engine::SceneObject& from = original.object();
  engine::SceneObject& to = object();
  titleText = Counterpart(original.titleText, from, to);
  messageText = Counterpart(original.messageText, from, to);
  actionButton = Counterpart(original.actionButton, from, to);
  actionButtonText = Counterpart(original.actionButtonText, from, to);
  closeButton = Counterpart(original.closeButton, from, to);
  contentLayoutGroup = Counterpart(original.contentLayoutGroup, from, to);
}

engine::RectTransform& QKNotificationCell::SelfRectTransform() const { return *engine::RectTransform::Of(owner()); }

void QKNotificationCell::DestroySelf() { engine::Destroy(&object()); }

void QKNotificationCell::Setup(const QKNotificationData& data, engine::Observable<engine::Unit> presentBoxOpened) {
  if (titleText) titleText->SetText(data.Title);
  if (messageText) messageText->SetText(data.Message);
  const bool show = data.ShouldShowActionButton();
  if (actionButton) actionButton->object().SetActive(show);
  if (contentLayoutGroup) {
    // The padding is read, changed and written back so that the other three sides keep their
    // values.
    engine::Padding padding = contentLayoutGroup->padding();
    padding.right = show ? PaddingWithAction : PaddingWithoutAction;
    contentLayoutGroup->SetPadding(padding);
  }
  // Banners without an action button end here, so SetupByCategory runs only for those that have
  // one.
  if (!show || !actionButton) return;

  // Drops the listeners of an earlier Setup, so that one tap does not run an old action as well.
  actionButton->onClick.RemoveAllListeners();
  // The action is copied into the listener because `data` is only a reference for the length of
  // this call.
  actionButton->onClick.AddListener([action = data.OnClickAction] {
    if (action) action();
  });
  // ActionText must hold a value whenever ShouldShowActionButton returns true.
  if (actionButtonText) actionButtonText->SetText(*data.ActionText);
  if (data.CloseWhenActionClicked) {
    engine::Ref<QKNotificationCell> self(this);
    actionButton->onClick.AddListener([self] {
      if (self) self->DestroySelf();
    });
  }
  SetupByCategory(data.Category, presentBoxOpened);
}

void QKNotificationCell::SetupByCategory(NotificationCategory category,
                                         const engine::Observable<engine::Unit>& presentBoxOpened) {
  // Only present banners close when the present box opens; an invalid observable means there is
  // nothing to follow.
  if (category != socket::NOTIFICATION_CATEGORY_PRESENT || !presentBoxOpened.IsValid()) return;
  engine::Ref<QKNotificationCell> self(this);
  presentBoxOpened
      .Subscribe([self](const engine::Unit&) {
        if (self) self->DestroySelf();
      })
      .AddTo(this);
}

void QKNotificationCell::OnStart() {
  if (!closeButton) return;
  engine::Ref<QKNotificationCell> self(this);
  closeButton->onClick.AddListener([self] {
    if (self) self->DestroySelf();
  }).AddTo(this);
}

void QKNotificationCell::OnBeginDrag(engine::PointerEventData& e) {
  startDragPosition = e.position;
  startAnchoredPosition = SelfRectTransform().anchoredPosition();
}

void QKNotificationCell::OnDrag(engine::PointerEventData& e) {
  // Measured from the start of the drag, not from the last event, so the moves do not add up
  // errors. Movement to the right of the start is ignored and leaves the cell where the last
  // leftward event put it.
  const float dx = e.position.x - startDragPosition.x;
  if (dx < 0) SelfRectTransform().SetAnchoredPosition({startAnchoredPosition.x + dx, startAnchoredPosition.y});
}

void QKNotificationCell::OnEndDrag(engine::PointerEventData&) {
  auto& rect = SelfRectTransform();
  const float width = rect.rect().width;
  // The swipe counts once the cell's anchored x lies more than a quarter of its width below zero.
  // At a width of 400 that is any x under -100, since x + 400 must be less than 300; at exactly
  // -100 the cell slides back.
  const bool dismissed = rect.anchoredPosition().x + width < 0.75f * width;
  // A dismissed cell heads for two widths to the left, -800 at a width of 400; otherwise it
  // returns to where the drag began.
  const engine::Vector2 end = dismissed ? engine::Vector2{-2.f * width, startAnchoredPosition.y} : startAnchoredPosition;
  auto move = engine::TweenProperty(rect, &engine::RectTransform::anchoredPosition,
                                    &engine::RectTransform::SetAnchoredPosition, end, SwipeDuration);
  move->SetEase(dismissed ? engine::Ease::InQuad : engine::Ease::OutQuad).SetLink(&object());
  if (dismissed) {
    engine::Ref<QKNotificationCell> self(this);
    // The cell is destroyed only when the slide has finished, so the movement stays visible to its
    // end.
    move->OnComplete([self] {
      if (self) self->DestroySelf();
    });
  }
}

}  // namespace hv
