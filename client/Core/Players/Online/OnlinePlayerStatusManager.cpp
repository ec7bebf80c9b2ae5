/*
 * Turns Change_Status records into particle effects on one player. A record passes the sender
 * check, is parsed, and its flag goes to the setter of its kind, which stores it and then drives
 * the child object of that effect. Construct must run first: the check and the child lookup both
 * go through the state it stores.
 */
#include "Core/Players/Online/OnlinePlayerStatusManager.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void OnlinePlayerStatusManager::Construct(OnlinePlayerState* state, WSClientReceiver* receiver) {
  state_ = state;
  receiver->Subscribe(WSDataType::Change_Status, [this](const WSSyncDataWithRawData& r) { OnReceiveChangeStatus(r); })
      .AddTo(this);
}

void OnlinePlayerStatusManager::OnReceiveChangeStatus(const WSSyncDataWithRawData& record) {
  OnlinePlayerState* state = state_.Get();
  // Checked before parsing, so a record about another player costs this one no more than a uid
  // comparison.
  if (!state || record.uid != state->UserData().UID()) return;
  auto status = ReadPlayerRecord<SyncPlayerStatusData>(record.rawData);
  if (!status) return;
  switch (status->playerStatusType) {
    case PlayerStatusType::Fire:
      SetFire(status->isActive);
      break;
    case PlayerStatusType::Poison:
      SetPoison(status->isActive);
      break;
    default:
      break;
  }
}

void OnlinePlayerStatusManager::SetPoison(bool isPoison) {
  // Stored before the effect is looked up, so IsPoison is right even when the player has no such
  // child.
  isPoison_ = isPoison;
  Show(kPoisonEffectName, isPoison);
}

void OnlinePlayerStatusManager::SetFire(bool isFire) {
  isFire_ = isFire;
  Show(kFireEffectName, isFire);
}

void OnlinePlayerStatusManager::Show(const char* effectName, bool on) {
  OnlinePlayerState* state = state_.Get();
  engine::Transform* effect = state ? state->Root().Find(effectName) : nullptr;
  if (!effect) return;
  // Off stops the emitting only: the particles already out play to their end.
  if (on) effect->object().SetActive(true);
  for (auto* particles : effect->object().GetComponentsInChildren<engine::ParticleRenderer>(true)) {
    if (on) {
      particles->Play();
    } else {
      particles->StopEmitting();
    }
  }
}

}  // namespace hv
