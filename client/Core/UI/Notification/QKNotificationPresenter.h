#pragma once
// QKNotificationPresenter: feeds the banner (QKNotificationView) every notification the
// service publishes for display, and the present box's openings, for as long as it
// lives. Main thread only.
//
//   banner->AddComponent<hv::QKNotificationPresenter>();   // the HUD's scope constructs it

#include "Base/AppService.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/UI/Notification/QKNotificationView.h"

#include "engine/DI/LifetimeScope.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class QKNotificationPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  QKNotificationPresenter() = default;
  QKNotificationPresenter(const QKNotificationPresenter& other) = default;
  HV_CLONEABLE(QKNotificationPresenter)

  HV_INJECT(AppService<QKNotificationService>, QKNotificationView)
  void Construct(QKNotificationService* notifications, QKNotificationView* view);

 protected:
  void OnStart() override;

 private:
  QKNotificationService* notifications_ = nullptr;
  engine::Ref<QKNotificationView> view_;
};

}  // namespace hv
