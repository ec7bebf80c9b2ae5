#pragma once
// QKNotificationView: the banner of the in-world interface. Each notification record
// the service publishes for display becomes one card (a copy of the card template)
// that slides in from the left in 0.5 s while the device vibrates twice, stays 5 s of
// real time and slides out again. Cards come one at a time in arrival order: a card
// waits only until the previous one has slid in, then that one shrinks away while the
// new one slides in, so in a burst nothing is dropped and only the last card stays the
// full 5 s. Its presenter (QKNotificationPresenter) feeds it the service's records.
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/UI/Notification/QKNotificationCell.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace hv {

class QKNotificationView : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float SlideDuration = 0.5f;
  static constexpr double ShowSeconds = 5.0;
  static constexpr double SecondVibrationDelay = 0.15;

  QKNotificationView() = default;
  QKNotificationView(const QKNotificationView& other)
      : Behaviour(other), cellTemplate(other.cellTemplate), vibration_(other.vibration_) {}
  HV_CLONEABLE(QKNotificationView)

  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }

  // The card template; copies are made as children of the view.
  engine::Ref<QKNotificationCell> cellTemplate;

  // The card that has slid in and is not hidden yet, or none.
  QKNotificationCell* CurrentShowingCell() const { return currentShowingCell.Get(); }

  // Starts showing a card for `data` and returns at once.
  void ShowNotification(QKNotificationData data) { ShowAsync(std::move(data)).Forget(); }
  // What fires when the present box opens: PRESENT cards with an action go then.
  void SetPresentBoxOpened(engine::Observable<engine::Unit> stream) { presentBoxOpened_ = std::move(stream); }

 private:
  engine::Task<void> ShowAsync(QKNotificationData data);
  static engine::Task<void> VibrateAgainAsync(IVibrationService* vibration, engine::CancellationToken ct);
  static engine::Task<void> HideLaterAsync(engine::Ref<QKNotificationView> self, engine::Ref<QKNotificationCell> cell,
                                           engine::CancellationToken ct);

  engine::Ref<QKNotificationCell> currentShowingCell;
  engine::Observable<engine::Unit> presentBoxOpened_;
  IVibrationService* vibration_ = nullptr;
  // Shared with the showings still waiting for their turn.
  std::shared_ptr<engine::AsyncSemaphore> semaphore = std::make_shared<engine::AsyncSemaphore>(1, 1);
};

}  // namespace hv
