/*
 * Turns an entry into a timed status, with inStatus_ blocking another until the repository's
 * callback lowers it.
 */
#include "Core/World/Gimmick/Status/ChangeStatusGimmick.h"

#include "Core/World/Gimmick/GimmickSettings.h"

#include "AV/IVibrationService.h"
#include "Base/ServiceLocator.h"

namespace hv {

void ChangeStatusGimmick::SetTime(float seconds) {
  if (!gimmick::AcceptFinite("ChangeStatusGimmick", *this, seconds, "time")) return;
  if (seconds < 0.f) {
    engine::Debug::LogWarning("ChangeStatusGimmick on {}: negative time {} refused", name(), seconds);
    return;
  }
  time_ = seconds;
}

void ChangeStatusGimmick::ProcessEnterAction(ICharacterActor&) {
  vibration_->Vibrate(VibrationType::ImpactHeavy);
  if (*inStatus_ || statusType_ == PlayerStatusType::None) return;
  *inStatus_ = true;
  // The callback shares the flag instead of capturing this. The flag is raised first, so even a
  // callback run at once would leave it false.
  std::shared_ptr<bool> inStatus = inStatus_;
  PlayerStatusRepository::GetOrCreateInstance()->SetStatusFor(statusType_, time_, [inStatus] { *inStatus = false; });
}

}  // namespace hv
