/*
 * Turns the states the local character enters into Animation records for the room. The
 * subscription made in Construct hands each entered state to OnStateChanged, which stamps it and
 * lets RecordFor choose the record type and its data. States show their details through small
 * interfaces found by a cast, so the concrete state classes need not be known here.
 */
#include "Core/Players/Local/LocalPlayerAnimationSender.h"

#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Local/LocalPlayerSendTime.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Math/Random.h"

#include <limits>

namespace hv {

void LocalPlayerAnimationSender::Construct(WSClientSender* wsClientSender,
                                           CharacterStateController* characterStateController,
                                           DeferredAppService<IRoomChannel> room) {
  wsClientSender_ = wsClientSender;
  room_ = room;
  if (!characterStateController) return;
  characterStateController->OnStateChange([this](CharacterState*, CharacterState* to) { OnStateChanged(to); })
      .AddTo(this);
}

int64_t LocalPlayerAnimationSender::TMS() const { return AnimationRecordTms(LocalPlayerServerNowMs(*room_.Get())); }

// Static and given its stamp, so the choice of record depends on neither a room nor a clock, apart
// from the random id of a death.
std::optional<SyncPlayerAnimationData> LocalPlayerAnimationSender::RecordFor(const CharacterState& state,
                                                                             int64_t tms) {
  switch (state.GetStateType()) {
    case StateType::NormalMovement:
      return SyncPlayerAnimationData(PlayerAnimationType::NormalMovement, tms, "");
    case StateType::SitInChair:
      return SyncPlayerAnimationData(PlayerAnimationType::SitInChair, tms, "");
    case StateType::Attack: {
      // A state of this type without the interface still gives a record, with default attack data.
      const auto* attack = dynamic_cast<const IAttackStateData*>(&state);
      const AttackData data = attack ? attack->CurrentAttackData() : AttackData();
      return SyncPlayerAnimationData(PlayerAnimationType::Attack, tms, engine::RecordJson::ToJson(data));
    }
    case StateType::Dead: {
      const auto* dead = dynamic_cast<const IDeadStateData*>(&state);
      DeadData data;
      // From the lowest int32 up to, not including, the highest.
      data.dataId = engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      data.deathType = dead ? dead->CurrentDeathType() : DeathType::Dozeroz;
      return SyncPlayerAnimationData(PlayerAnimationType::Dead, tms, engine::RecordJson::ToJson(data));
    }
    default:
      return std::nullopt;
  }
}

void LocalPlayerAnimationSender::OnStateChanged(CharacterState* to) {
  // Checked before TMS, which needs the room channel. The stamp is an argument of RecordFor, so it
  // is computed even for states that then give no record.
  if (!to || !wsClientSender_) return;
  if (auto record = RecordFor(*to, TMS())) wsClientSender_->Send(WSDataType::Animation, std::move(*record));
}

}  // namespace hv
