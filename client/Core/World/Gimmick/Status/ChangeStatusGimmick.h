#pragma once
// ChangeStatusGimmick: puts a status effect (poison, fire) on the local player for
// `Time` seconds when a character enters it; every entry vibrates, but a running
// effect is neither extended nor restarted. The effect ends on time even when the
// gimmick is gone: its clear belongs to the player status repository.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"

#include "AV/IVibrationService.h"
#include "Base/AppService.h"

#include <memory>

namespace hv {

class ChangeStatusGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  ChangeStatusGimmick() = default;
  ChangeStatusGimmick(const ChangeStatusGimmick& other)
      : CharacterDetector(other), vibration_(other.vibration_), statusType_(other.statusType_), time_(other.time_) {}
  HV_CLONEABLE(ChangeStatusGimmick)
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }

  engine::Transform& Owner() override { return transform(); }
  PlayerStatusType StatusType() const { return statusType_; }
  void SetStatusType(PlayerStatusType type) { statusType_ = type; }
  float Time() const { return time_; }
  // A non-finite or negative time is refused with a log line.
  void SetTime(float seconds);
  bool IsInStatus() const { return *inStatus_; }

 protected:
  void ProcessEnterAction(ICharacterActor& actor) override;

 private:
  IVibrationService* vibration_ = nullptr;
  PlayerStatusType statusType_ = PlayerStatusType::None;
  float time_ = 0.f;
  // Shared with the pending clear, which may outlive this component.
  std::shared_ptr<bool> inStatus_ = std::make_shared<bool>(false);
};

}  // namespace hv
