#pragma once
// QKNotificationPresenter: feeds the banner (QKNotificationView) every notification the
// service publishes for display, and the present box's openings, for as long as it
// lives. Main thread only.
//
//   banner->AddComponent<hv::QKNotificationPresenter>()->Construct(view);

#include "Core/UI/Notification/QKNotificationView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class QKNotificationPresenter : public engine::Behaviour {
 public:
  QKNotificationPresenter() = default;
  QKNotificationPresenter(const QKNotificationPresenter& other) = default;
  HV_CLONEABLE(QKNotificationPresenter)

  void Construct(QKNotificationView* view);

 protected:
  void OnStart() override;

 private:
  engine::Ref<QKNotificationView> view_;
};

}  // namespace hv
