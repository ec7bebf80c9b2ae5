/*
 * Keeps a remote player's user data in step with its records and rebuilds its voxel cubes. Each
 * value part subscribes in Start to one record kind; the shared handler drops other players'
 * records and passes the rest to Apply, which parses the payload and writes to the state. The
 * cubes take their own path: OnlinePlayerAction announces an Info record, and its cube text is
 * filtered, parsed and handed to the avatar.
 */
#include "Core/Players/Online/OnlinePlayerValues.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"
#include "Core/Players/Online/IOnlinePlayerAvatar.h"
#include "Core/Players/Online/OnlinePlayerAction.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

#include <google/protobuf/util/json_util.h>

#include <functional>

namespace hv {

// Subscribing here and not in the constructor means the derived Apply is in place before a record
// can arrive. The subscription captures this and ends in Dispose.
void OnlinePlayerValueBase::Start() {
  cd_.Add(receiver_->Subscribe(kind_, [this](const WSSyncDataWithRawData& record) {
    OnlinePlayerState* state = State();
    if (!state || record.uid != state->UserData().UID()) return;
    // Apply uses State() unchecked, relying on the test just above.
    Apply(record);
  }));
}

void OnlinePlayerHP::Apply(const WSSyncDataWithRawData& record) {
  auto hp = ReadPlayerRecord<SyncChangeHPData>(record.rawData);
  if (!hp) return;
  // One line a blow: a match's bars over the other players can be followed in the log.
  engine::Debug::Log("online player uid {} hp {} of {}", record.uid, hp->hp, hp->maxHP);
  State()->SetMaxHP(hp->maxHP);
  State()->SetHP(hp->hp);
}

void OnlinePlayerIsBoss::Apply(const WSSyncDataWithRawData& record) {
  if (auto boss = ReadPlayerRecord<SyncChangeIsBossData>(record.rawData)) State()->SetIsBoss(boss->isBoss);
}

void OnlinePlayerScore::Apply(const WSSyncDataWithRawData& record) {
  if (auto score = ReadPlayerRecord<SyncChangeScoreData>(record.rawData)) State()->SetScore(score->score);
}

void OnlinePlayerTeamId::Apply(const WSSyncDataWithRawData& record) {
  if (auto team = ReadPlayerRecord<SyncChangeTeamIdData>(record.rawData)) State()->SetTeamId(team->teamId);
}

void OnlinePlayerWeakPointDamageMultiplier::Apply(const WSSyncDataWithRawData& record) {
  if (auto m = ReadPlayerRecord<SyncChangeWeakPointDamageMultiplierData>(record.rawData)) {
    State()->SetWeakPointDamageMultiplier(m->weakPointDamageMultiplier);
  }
}

void OnlinePlayerCharacterCubeInfo::Apply(const WSSyncDataWithRawData& record) {
  if (auto cube = ReadPlayerRecord<SyncChangeCharacterCubeInfoData>(record.rawData)) {
    State()->SetCharacterCubeInfo(cube->characterCubeInfo);
  }
}

void OnlinePlayerCube::Construct(OnlinePlayerAction* action) {
  action->OnReceiveInfoObservable()
      .Subscribe([this](const SyncPlayerInfoData& info) {
        if (!info.characterCubeInfo || info.characterCubeInfo->empty()) return;
        auto* avatar = object().GetComponentInChildren<IOnlinePlayerAvatar>(true);
        if (!avatar) return;
        // Both conditions count: the same text must build again once the avatar has lost its
        // cubes. Tested before the size and the parsing, so a repeated text costs one comparison.
        if (*info.characterCubeInfo == builtText_ && avatar->WearsCubes()) return;
        if (info.characterCubeInfo->size() > kMaxCubeTextBytes) {
          // A hash is enough to recognise the text, so a refused one need not be kept.
          const std::size_t hash = std::hash<std::string>{}(*info.characterCubeInfo);
          if (hash != refusedText_) {
            engine::Debug::LogWarning("remote player {}: a cube text of {} bytes refused, more than the {} worn",
                                      info.uid, info.characterCubeInfo->size(), kMaxCubeTextBytes);
          }
          refusedText_ = hash;
          return;
        }
        google::protobuf::Struct cubes;
        google::protobuf::util::JsonParseOptions options;
        options.ignore_unknown_fields = true;
        if (!google::protobuf::util::JsonStringToMessage(*info.characterCubeInfo, &cubes, options).ok()) {
          engine::Debug::LogWarning("remote player {}: a cube text that does not read was dropped", info.uid);
          return;
        }
        if (auto data = cubes.fields().find("data"); data != cubes.fields().end() && data->second.has_list_value()) {
          const auto voxels = static_cast<std::size_t>(data->second.list_value().values_size());
          // This only logs; the struct is passed on whole.
          if (voxels > CharacterMeshCreator::kMaxWornVoxels) {
            engine::Debug::LogWarning("remote player {}: a character of {} voxels, built with the first {}", info.uid,
                                      voxels, CharacterMeshCreator::kMaxWornVoxels);
          }
        }
        avatar->RequestUpdateCube(cubes);
        // Set only once the cubes are requested, so a refused or unreadable text leaves the last
        // good one remembered.
        builtText_ = *info.characterCubeInfo;
      })
      .AddTo(this);
}

}  // namespace hv
