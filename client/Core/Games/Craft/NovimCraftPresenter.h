#pragma once
// NovimCraftPresenter: runs the creative world ("novim-craft"). Chat slash commands
// become creation requests to the AI voxel stream; the streamed voxels drop into a cube
// in front of the player (or onto the local avatar for a character) while they arrive,
// the room sees them grow through its records, and a finished cube or character is
// stored. Saved cubes are previewed, placed and, when a bomb blows them up, deleted.
//
//   auto* presenter = root->AddComponent<hv::NovimCraftPresenter>();
//   presenter->SetParts({view, toolBar, weaponButton, meshCreate, generator, cubeParent});
//   // the game's scope injects the room channel and the local character; the host calls Setup()
//
// A stream id belongs to the room member that announced it: another member's records
// for it are ignored. Every stream end sends NC_Complete (place id −1 when the creation
// was not placed); a stream that fails settles what arrived, stores nothing and tells
// the user. Other members' placements and creations are held within a PlacementBudget;
// a member streams one creation at a time (another announced meanwhile is refused). Voxel
// positions are voxel centres. Waits are bound to the presenter.
// Main thread only (peers' placement records are read and merged on workers).

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/AI/AIChatMessage.h"
#include "Core/Records/AI/PlaceCubeMessage.h"
#include "Core/Records/Voxel/VoxelChunkData.h"
#include "Core/Records/Voxel/VoxelRecords.h"
#include "Core/Records/Voxel/VoxelStreamReader.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Craft/MjsLoader.h"
#include "Core/Games/Craft/NovimCraftToolBar.h"
#include "Core/Games/Craft/NovimCraftView.h"
#include "Core/Games/Craft/PlacementBudget.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Voxel/MeshCreatePresenter.h"
#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/User/UserRepository.h"
#include "Localize/ILocalizationService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Ref.h"

#include <google/protobuf/struct.pb.h>

#include "novim-place.pb.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hv {

class LocalPlayerCustomize;
class VoxelCreator;

class NovimCraftPresenter : public CustomGameBase, public engine::Injectable {
 public:
  // The AI streaming service outside development (the development server serves
  // "<api>/stream" itself).
  static constexpr const char* URL = "https://ai.halvern.example.test:3001/api/stream";
  static constexpr int kSeUiUnlock01 = 58;

  struct Parts {
    NovimCraftView* view = nullptr;
    NovimCraftToolBar* toolBar = nullptr;
    WeaponButton* weaponButton = nullptr;
    MeshCreatePresenter* meshCreatePresenter = nullptr;
    engine::SceneObject* cubeParent = nullptr;  // where cubes are made
    VoxelCreator* voxelCreator = nullptr;       // only its dithering is switched here
    // Stands in the template in the voxel base skin, in A-pose: saved bones are its.
    OnlinePlayerAvatar* referenceAvatar = nullptr;
    MjsLoader* mjsLoader = nullptr;  // kept, unused: no script engine runs
  };

  // One live creation.
  struct VoxelRootInfo {
    engine::Ref<NovimCraftCube> cube;
    float yOffset = 0;
    std::vector<VoxelData> voxelDataList;  // copies, without rotation, for saving
    uint32_t ownerUid = 0;                 // 0: this client's
    AIChatMessageType type = AIChatMessageType::None;
    bool completeSent = false;
    bool failed = false;
    uint64_t budgetTicket = 0;  // a member's creation: its share of the placed-voxel budget
    bool cut = false;           // a member's creation that outgrew the budget (logged once)
  };

  // The stream's request state: what its callbacks need.
  struct StreamState {
    AIChatMessageType type = AIChatMessageType::None;
    engine::Ref<engine::SceneObject> target;
    VoxelStreamReader reader;
    engine::Vector3 position;
    engine::Vector3 rotation;
    bool completeChunk = false;
  };

  struct PlacePreviewInfo {
    int64_t CubeId = 0;
    std::vector<VoxelChunkData> Voxels;
    std::vector<engine::Ref<engine::SceneObject>> Objects;
  };

  // The sound, vibration and text services are optional: without them a creation is
  // silent and its replies show their keys.
  HV_INJECT(WSClientSender, WSClientReceiver, engine::CharacterActor, AppService<NetworkService>,
            AppService<ProtoAPIService>, AppService<UserRepositorySlot>, OptionalAppService<DomainService>,
            OptionalAppService<ISoundEffectService>, OptionalAppService<IVibrationService>,
            OptionalAppService<ILocalizationService>)
  void Construct(WSClientSender* sender, WSClientReceiver* receiver, engine::CharacterActor* actor,
                 NetworkService* network, ProtoAPIService* api, UserRepositorySlot* users, DomainService* domains,
                 ISoundEffectService* soundEffects, IVibrationService* vibration, ILocalizationService* texts);
  void SetParts(const Parts& parts);
  // How a voxel character waits for the local avatar's voxel base skin before its
  // request; unset, the scene's local avatar refreshes its skin.
  using SkinRefresh = std::function<engine::Task<void>()>;
  void SetSkinRefresh(SkinRefresh refresh) { skinRefresh_ = std::move(refresh); }

  void Setup() override;

  /* WHERE CREATIONS APPEAR */
  engine::Vector3 GetCreatePosition() const;
  engine::Quaternion GetCreateRotation() const;
  // Of the quarter turns about the vertical axis, the nearest to `rotation` (a tie
  // keeps the earlier of 0°, 90°, 180°, 270°).
  static engine::Quaternion NearestQuarterTurn(const engine::Quaternion& rotation);

  /* COMMANDS AND THE STREAM */
  void HandleChatMessage(const AIChatMessage& message);
  engine::Task<void> RequestCreateAPI(std::string message, std::string command, AIChatMessageType type,
                                      std::string novimType, engine::Ref<engine::SceneObject> target);
  // The stream's address for the running environment.
  std::string StreamUrl() const;
  void OnStart(const std::string& streamId, engine::Vector3 position, engine::Vector3 rotationDegrees);
  void OnDataReceived(std::string_view bytes, const std::string& streamId);
  void OnComplete(const std::string& streamId);
  void OnStreamFailed(const std::string& streamId, const std::string& reason);
  NovimCraftCube* SetupVoxel(const std::string& streamId, engine::Vector3 position, engine::Quaternion rotation,
                             uint32_t ownerUid = 0);

  /* SAVING */
  void OnCompleteChunk(const std::string& streamId, int64_t requestId, AIChatMessageType type);
  // The ten bones of the reference avatar, [bone, x, y, z, rx, ry, rz] each, two
  // decimals: positions in the avatar's own space, angles in the world's.
  google::protobuf::Value GetBonePositionData() const;
  OnlinePlayerCustomize* ReferenceAvatar() const;
  MjsLoader* GetMjsLoader() const { return mjsLoader_.Get(); }
  // Puts the reference avatar in the voxel base skin and, a second later, in the view's
  // A-pose (run at start).
  engine::Task<void> PrepareReferenceAvatar();

  /* PLACING */
  // The placement record of a cube in the current world, at `position` turned by
  // `eulerDegrees` (both rounded as stored).
  proto::NovimPlaceCreateRequest PlaceCreateRequest(int64_t objectId, engine::Vector3 position,
                                                           engine::Vector3 eulerDegrees);
  void ShowPlaceCubePreview(const PlaceCubeMessage& message);
  void FinishPlaceCubePreview();
  engine::Task<void> PlaceCube();
  engine::Task<void> PlaceCubeAsync(engine::Vector3 position, engine::Quaternion rotation,
                                    std::vector<VoxelChunkData> voxels, int32_t placeId);
  void OnCubeExplode(NovimCraftCube* cube, int32_t placeId);

  /* ROOM RECORDS */
  void ReceiveSetup(const WSSyncDataWithRawData& record);
  void ReceiveCreate(const WSSyncDataWithRawData& record);
  void ReceiveComplete(const WSSyncDataWithRawData& record);
  // Kept as it came, read and merged off the main thread (a few at a time) and built on a
  // later frame in the order of arrival, at most one a frame (PlaceArrived): members
  // placing together cost a viewer's frame one mesh upload and one collider.
  void ReceivePlace(const WSSyncDataWithRawData& record);
  void ReceiveDelete(const WSSyncDataWithRawData& record);

  /* STATE, FOR THE WORLD AND TESTS */
  const std::map<std::string, std::shared_ptr<VoxelRootInfo>>& VoxelRootInfos() const { return voxelRootInfos_; }
  const std::set<std::string>& CompleteFlags() const { return completeFlags_; }
  const std::vector<engine::Ref<NovimCraftCube>>& NovimCraftCubes() const { return novimCraftCubes_; }
  const std::optional<PlacePreviewInfo>& CurrentPlacePreview() const { return currentPlacePreviewInfo_; }
  // Tapping the world selects the voxel object under the pointer (drawn outlined).
  void SelectAt(engine::Vector2 screenPosition);
  engine::SceneObject* SelectingObject() const { return selectingObject_.Get(); }
  int PendingVoxelTasks() const { return pendingVoxels_; }
  std::size_t PendingPlacements() const { return arrivedPlaces_.size(); }
  // Waiting placements read and ready to build.
  std::size_t ReadPlacements() const {
    return static_cast<std::size_t>(
        std::count_if(arrivedPlaces_.begin(), arrivedPlaces_.end(), [](const ArrivedPlace& a) { return a.read; }));
  }
  const PlacementBudget& PlacedVoxelBudget() const { return placementBudget_; }
  // Before the first placement arrives (tests size it down).
  void SetPlacementLimits(PlacementBudget::Limits limits) { placementBudget_ = PlacementBudget(limits); }

  // An arrived placement as the worker leaves it: checked, its voxels unturned and at
  // most NovimCraftCube::kMaxVoxels, the faces they draw and their merged mesh.
  struct PreparedPlace {
    WSPlaceCubeData place;
    std::size_t faces = 0;
    NovimCraftCube::Merged merged;
  };
  // Runs on a worker: it must touch nothing of the presenter or the scene.
  using PlaceReader = std::function<std::optional<PreparedPlace>(const std::string& record)>;
  // Nothing when the record is not a readable placement. Any thread.
  static std::optional<PreparedPlace> PreparePlace(const std::string& record);
  // Before the first placement arrives (tests hold a read back with it).
  void SetPlaceReader(PlaceReader reader) { placeReader_ = std::move(reader); }

 protected:
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Task<void> AddVoxel(std::string streamId, VoxelChunkData chunk);
  engine::Task<void> AddVoxelToBone(std::string streamId, VoxelChunkData chunk);
  engine::Task<void> RequestCharacterAsync(std::string text, std::string command, std::string novimType,
                                          engine::Ref<engine::SceneObject> target);
  engine::Task<void> ReplyLater(std::string key);
  engine::Task<void> CompleteCubeAsync(std::string streamId, int64_t requestId);
  // A member's placement that the budget let go: its cube leaves without a burst.
  void DropPlacement(uint64_t ticket);
  // Releases the budget held by placements whose cubes went some other way.
  void ReleaseGonePlacements();
  // Starts reading the oldest waiting placements, a few at a time.
  void ReadArrived();
  engine::Task<void> ReadPlace(uint64_t number, std::string record, PlaceReader reader);
  // Builds the oldest placement that arrived once it is read, within the budget.
  void PlaceArrived();
  engine::Vector3 ViewerPosition() const;
  engine::Task<void> SettleVoxel(engine::Ref<engine::SceneObject> vox, VoxelChunkData chunk,
                                 engine::Ref<NovimCraftCube> cube, int delayMs);
  void SendComplete(const std::string& streamId, int32_t placeId);
  void ShowAIMessage(const std::string& text);
  LocalPlayerCustomize* LocalCustomize() const;
  void ResetSelectingObject();
  engine::Transform* ActorTransform() const;

  void PlayVoxelFeedback() const;
  std::string Localized(const char* key) const;

  WSClientSender* sender_ = nullptr;
  WSClientReceiver* receiver_ = nullptr;
  NetworkService* network_ = nullptr;
  ProtoAPIService* api_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  DomainService* domains_ = nullptr;
  ISoundEffectService* soundEffects_ = nullptr;
  IVibrationService* vibration_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  engine::Ref<engine::CharacterActor> actor_;
  engine::Ref<NovimCraftView> view_;
  engine::Ref<NovimCraftToolBar> toolBar_;
  engine::Ref<WeaponButton> weaponButton_;
  engine::Ref<MeshCreatePresenter> meshCreatePresenter_;
  engine::Ref<engine::SceneObject> cubeParent_;
  engine::Ref<VoxelCreator> voxelCreator_;
  engine::Ref<OnlinePlayerAvatar> referenceAvatar_;
  engine::Ref<MjsLoader> mjsLoader_;
  engine::Ref<engine::SceneObject> selectingObject_;
  SkinRefresh skinRefresh_;
  int defaultLayer_ = 0;
  std::map<std::string, std::shared_ptr<VoxelRootInfo>> voxelRootInfos_;
  std::set<std::string> completeFlags_;
  std::map<std::string, std::shared_ptr<StreamState>> streams_;
  std::optional<PlacePreviewInfo> currentPlacePreviewInfo_;
  std::vector<engine::Ref<NovimCraftCube>> novimCraftCubes_;
  int pendingVoxels_ = 0;
  PlacementBudget placementBudget_;
  std::map<uint64_t, engine::Ref<NovimCraftCube>> placedByPeers_;  // by budget ticket
  std::set<uint32_t> warnedBusy_;  // members told once that their second creation was refused
  struct ArrivedPlace {
    uint64_t number = 0;  // in the order of arrival: its read finds it by this
    uint32_t uid = 0;
    std::string record;  // until its read starts
    bool reading = false;
    bool read = false;
    std::optional<PreparedPlace> prepared;  // once read; nothing for an unreadable record
  };
  // Oldest first; a few a member (its newest kept) and a bound in all.
  std::deque<ArrivedPlace> arrivedPlaces_;
  uint64_t arrivals_ = 0;
  int readingPlaces_ = 0;
  PlaceReader placeReader_ = &NovimCraftPresenter::PreparePlace;
  std::set<int32_t> deletedWhileWaiting_;  // places deleted before they were built
  std::set<uint32_t> warnedQueue_;  // members told once that placements of theirs were let go unbuilt
};

}  // namespace hv
