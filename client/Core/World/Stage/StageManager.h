#pragma once
// StageManager: gives an area its environment (ambient light, emission colours,
// shown and hidden groups, effects, staff-only barriers, music, fog, background,
// skybox, gravity, jump and move settings) from the area's "environment.json", then
// from every operator's Graphic record on the room channel, and again on
// ReloadEnvironment. Destroying it (the area scene ends) puts movement and gravity
// back and releases the music it loaded.
//
//   stage->Constructor(receiver, lists);        // the area build; its services come from
//                                               // StageManagerLifetimeScope
//   stage->SetAudioPlayer(player);
//   auto setup = stage->Setup();                // once the player stands at the spawn point
//   co_await setup;
//
// An entry that cannot be applied (an unknown type, a colour outside 0..255, a number
// that is missing or not finite where one is needed, music outside the world folder)
// is skipped with a log line; the entries after it still apply. Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/EnvironmentMasterData.h"
#include "Core/Records/Socket/WSDataType.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "AV/AudioService.h"
#include "AV/AudioSettingsService.h"
#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Stage/SkyBoxService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Material.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class AudioPlayer;
class WSClientReceiver;

// The groups of the area's objects that the environment controls, filled by the area
// build (its stage importer, area importer and gimmick importer).
struct StageEnvironmentLists {
  template <class T>
  using Groups = std::map<std::string, std::vector<engine::Ref<T>>, std::less<>>;
  // Renderers of nodes with the Emission option, by its tag.
  Groups<engine::Renderer> EmissionObjDic;
  // Effects of nodes that are also remote-controlled, by tag.
  Groups<engine::ParticleRenderer> EffectObjDic;
  // The same table as it stands now: an effect's particles exist only once the area's
  // import is complete, after the lists were taken. Empty: EffectObjDic is all there is.
  std::function<std::map<std::string, std::vector<engine::ParticleRenderer*>>()> CurrentEffectObjDic;
  // The local scale of the "fire" effect template, which "effect" scales multiply.
  std::optional<engine::Vector3> FireEffectLocalScale;
  // Objects of remote-controlled nodes, by tag.
  Groups<engine::SceneObject> ChangeVisibleByAdminDic;
  // Colliders of staff-only nodes.
  std::vector<engine::Ref<engine::Collider>> StaffOnlyObjList;
  // Node object -> its field item (the gimmick importer's list).
  std::map<const engine::SceneObject*, engine::Ref<engine::SceneObject>> FieldItemGimmickDic;
};

class StageManager : public engine::Behaviour, public engine::Injectable {
 public:
  using EntryData = EnvironmentMasterData::Data::Environment::Data;

  HV_INJECT(AppService<UserRepositorySlot>, AppService<IAreaMasterDataService>, AppService<AudioService>,
            AppService<AudioSettingsService>, AppService<PhysicsService>, AppService<VerticalMovementParameters>,
            AppService<PlanarMovementLimits>, AppService<RespawnAvailability>, AppService<SwitchGimmickManager>,
            AppService<SkyBoxService>)
  void Construct(UserRepositorySlot* users, IAreaMasterDataService* areaMasterData, AudioService* audio,
                 AudioSettingsService* audioSettings, PhysicsService* physics, VerticalMovementParameters* vertical,
                 PlanarMovementLimits* planar, RespawnAvailability* respawn, SwitchGimmickManager* switches,
                 SkyBoxService* skyboxes) {
    users_ = users;
    areaMasterDataService_ = areaMasterData;
    audio_ = audio;
    audioSettings_ = audioSettings;
    physics_ = physics;
    vertical_ = vertical;
    planar_ = planar;
    respawn_ = respawn;
    switches_ = switches;
    skyboxes_ = skyboxes;
  }

  static constexpr float defaultJumpSpeed = 10.f;
  static constexpr float defaultMoveSpeed = 8.f;
  static constexpr float defaultStableGroundedAcceleration = 50.f;
  static constexpr float defaultStableGroundedDeceleration = 40.f;
  static constexpr const char* ShaderPropertyID_EmissionColor = "emissiveFactor";
  static constexpr const char* ShaderPropertyID_BaseColor = "baseColorFactor";

  /* CONFIGURATION, before Setup */
  void Constructor(std::shared_ptr<hv::WSClientReceiver> wsClientReceiver,
                   std::shared_ptr<const StageEnvironmentLists> lists);
  void SetAudioPlayer(AudioPlayer* player);
  // The local character's planar movement values, which "player-status" changes.
  void SetLocalPlayerMovement(std::shared_ptr<PlanarMovementParameters> parameters) {
    localPlayerMovement_ = std::move(parameters);
  }

  /* OPERATIONS */
  // The first application; fails (before subscribing to anything live) when the
  // current area's master data cannot be had.
  engine::Task<void> Setup();
  // Applies the area's environment again, "model" and "object-anim" even when unchanged.
  engine::Task<void> ReloadEnvironment();
  engine::Task<void> ChangeEnvironment(std::shared_ptr<const EnvironmentMasterData> environmentMasterData,
                                       bool forceUpdate);
  // The environment of the area named by the current address; throws when there is none.
  engine::Task<std::shared_ptr<const EnvironmentMasterData>> GetCurrentEnvironmentMasterData(bool useCache);
  // Graphic records: only an operator's are applied.
  void ChangeGraphicByWS(const WSSyncDataWithRawData& record);

  /* READ BY THE AUCTION SCREENS */
  engine::Observable<std::pair<WSDataType, std::string>> OnSendWSObservable() const {
    return onSendWSSubject_.AsObservable();
  }
  const std::shared_ptr<hv::WSClientReceiver>& WSClientReceiver() const { return wsClientReceiver_; }

  /* STATE, for the area and its tests */
  const std::vector<std::string>& LoadedBGMList() const { return loadedBGMList_; }
  const std::shared_ptr<AreaMasterData>& CurrentAreaMasterData() const { return areaMasterData_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Task<void> Apply(const EnvironmentMasterData::Data::Environment& entry, bool forceUpdate);
  void ChangeAmbientColor(const EntryData& data);
  void ControlEmissionObject(const EntryData& data);
  void ChangeVisible(const EntryData& data, bool forceUpdate);
  void ControlEffect(const EntryData& data);
  void SetEnableStaffOnly(const EntryData& data);
  void SetStaffOnly(bool enable, int32_t alpha);
  void SetBGM(const EntryData& data);
  void SetFog(const EntryData& data);
  void SetBackGround(const EntryData& data);
  engine::Task<void> SetSkyBox(EntryData data);
  void SetGravity(float strength);
  void SetPlayerStatus(int32_t jumpCount, float jumpPower, float moveSpeed);
  void ControlObjectAnimation(const EntryData& data, bool forceUpdate);

  void OnAudioStateChanged(AudioPlayer* player);
  engine::Task<void> StartMusic();

  UserRepositorySlot* users_ = nullptr;
  IAreaMasterDataService* areaMasterDataService_ = nullptr;
  AudioService* audio_ = nullptr;
  AudioSettingsService* audioSettings_ = nullptr;
  PhysicsService* physics_ = nullptr;
  VerticalMovementParameters* vertical_ = nullptr;
  PlanarMovementLimits* planar_ = nullptr;
  RespawnAvailability* respawn_ = nullptr;
  SwitchGimmickManager* switches_ = nullptr;
  SkyBoxService* skyboxes_ = nullptr;
  engine::Ref<AudioPlayer> audioPlayer_;
  std::shared_ptr<PlanarMovementParameters> localPlayerMovement_;
  std::optional<EntryData> previousEnvironmentData_;
  std::shared_ptr<hv::WSClientReceiver> wsClientReceiver_;
  std::shared_ptr<const StageEnvironmentLists> lists_ = std::make_shared<StageEnvironmentLists>();
  std::vector<std::string> loadedBGMList_;
  engine::Subject<std::pair<WSDataType, std::string>> onSendWSSubject_;
  std::optional<engine::CancellationTokenSource> cts_;
  std::vector<std::shared_ptr<engine::Material>> needDestroyMatList_;
  std::shared_ptr<AreaMasterData> areaMasterData_;
};

}  // namespace hv
