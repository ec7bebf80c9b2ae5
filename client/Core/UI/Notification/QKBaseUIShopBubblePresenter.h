#pragma once
// QKBaseUIShopBubblePresenter: the bubble on the shop button, shown while the user has a
// free gem or gacha reward waiting (the server's unread flags, above level 1). The model
// asks the server once, when the presenter starts; a tap on the shop button turns the
// bubble off until the presenter is made again. Main thread only.
//
//   auto* p = shopButton->object().AddComponent<hv::QKBaseUIShopBubblePresenter>();
//   p->SetParts(shopButton, bubbleObject);   // the bubble starts switched off

#include "Core/Services/Notification/NotificationModel.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <memory>

namespace hv {

class QKBaseUIShopBubblePresenter : public engine::Behaviour {
 public:
  QKBaseUIShopBubblePresenter() = default;
  QKBaseUIShopBubblePresenter(const QKBaseUIShopBubblePresenter& other)
      : Behaviour(other), button_(other.button_), bubble_(other.bubble_) {}
  HV_CLONEABLE(QKBaseUIShopBubblePresenter)

  void SetParts(engine::Button* shopButton, engine::SceneObject* bubble) {
    button_ = shopButton;
    bubble_ = bubble;
  }
  bool BubbleShown() const { return bubble_ && bubble_->IsActiveSelf(); }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::SceneObject> bubble_;
  std::shared_ptr<INotificationModel> model_;
};

}  // namespace hv
