/*
 * Turns chat commands into voxel creations that stream in from a server, shows them to the room,
 * and builds the creations of other members. A command posts a request; its stream opens a cube
 * root, adds voxels line by line, and ends by raising a flag in completeFlags_ that the waiting
 * voxel coroutines poll. Room records feed the same roots, keyed by stream id in voxelRootInfos_,
 * but must first pass an owner check and a voxel budget. Finished placements of peers go through a
 * bounded queue and a worker-thread read, and OnLateUpdate builds at most one per frame. Construct
 * and SetParts have to run before Setup, which skips the subscriptions of a missing view or
 * receiver.
 */
#include "Core/Games/Craft/NovimCraftPresenter.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Core/Records/AI/AIResponseMessage.h"
#include "Core/Records/AI/ReloadCubeListMessage.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Proto/Extensions/ProtoValueRounding.h"
#include "Core/Records/Voxel/SendAIData.h"
#include "Core/Services/Widgets/DragDetector.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Voxel/VoxelCreator.h"
#include "Core/Players/Voxel/VoxelGeometry.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Localize/ILocalizationService.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Data/Uuid.h"
#include "engine/Physics/Physics.h"
#include "engine/Reactive/Broker.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneManager.h"

#include "novim-character.pb.h"
#include "novim-cube.pb.h"
#include "novim-place.pb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {

namespace {

// One row of the command table. A null novimType means the value comes from the message's index
// instead; an empty one is sent as it is.
struct Command {
  AIChatMessageType type;
  const char* command;
  const char* novimType;
  // Whether the selected object goes into the stream's state as its target. The flag is not
  // consulted for World, where HandleChatMessage decides by the index.
  bool keepsTarget;
};

// Looked up by type, so a type may stand here once: the search does not stop at a match and a
// later duplicate would win. Sky, Game, Field and World share one command string and differ by
// novimType.
constexpr Command kCommands[] = {
    {AIChatMessageType::Voxel, "!voxel-create", "", true},
    {AIChatMessageType::Cube, "!novim-cube-create", "", true},
    {AIChatMessageType::Novim, "!novim-create", "", true},
    {AIChatMessageType::Character, "!novim-character-create", "", true},
    {AIChatMessageType::Sky, "!novim-world-create", "sky", false},
    {AIChatMessageType::Game, "!novim-world-create", "game", true},
    {AIChatMessageType::Field, "!novim-world-create", "field", false},
    {AIChatMessageType::World, "!novim-world-create", nullptr, false},
};

// The ten bones of a stored character, in the document's order.
constexpr engine::HumanoidBone kCharacterBones[] = {
    engine::HumanoidBone::Head,          engine::HumanoidBone::Chest,         engine::HumanoidBone::LeftUpperArm,
    engine::HumanoidBone::LeftHand,      engine::HumanoidBone::LeftLowerLeg,  engine::HumanoidBone::LeftFoot,
    engine::HumanoidBone::RightUpperArm, engine::HumanoidBone::RightHand,     engine::HumanoidBone::RightLowerLeg,
    engine::HumanoidBone::RightFoot};


// Milliseconds before a voxel settles, growing with its height so that a creation settles from the
// bottom up. Height 3 with base 500 gives 800 ms; height -6 gives -100, which is held at 0.
int SettleDelay(float height, float base) {
  return static_cast<int>(std::max(0.f, 100.f * height + base));
}

// Packs the numbers into a protobuf list in the given order. An empty argument list leaves the
// value with no kind set, not with an empty list.
google::protobuf::Value Numbers(std::initializer_list<double> numbers) {
  google::protobuf::Value value;
  for (double n : numbers) value.mutable_list_value()->add_values()->set_number_value(n);
  return value;
}

}  // namespace

// Keeps plain pointers, so the services must outlive the presenter's use of them. The network, the
// API and the user slot are dereferenced without a null test and have to be set before the first
// command; the sender, receiver, sounds, vibration, texts and domains may be null.
void NovimCraftPresenter::Construct(WSClientSender* sender, WSClientReceiver* receiver, engine::CharacterActor* actor,
                                    NetworkService* network, ProtoAPIService* api, UserRepositorySlot* users,
                                    DomainService* domains, ISoundEffectService* soundEffects,
                                    IVibrationService* vibration, ILocalizationService* texts) {
  sender_ = sender;
  receiver_ = receiver;
  actor_ = actor;
  network_ = network;
  api_ = api;
  users_ = users;
  domains_ = domains;
  soundEffects_ = soundEffects;
  vibration_ = vibration;
  texts_ = texts;
}

// Played for each voxel that starts to drop and once for a placed cube; a missing service just
// leaves its part out.
void NovimCraftPresenter::PlayVoxelFeedback() const {
  if (soundEffects_) soundEffects_->PlaySE(kSeUiUnlock01, 1.f);
  if (vibration_) vibration_->Vibrate(VibrationType::Selection);
}

// Without a text service the key itself is returned, so a reply still shows something.
std::string NovimCraftPresenter::Localized(const char* key) const {
  return texts_ ? texts_->GetLocalizedValue(key) : std::string(key);
}

// Parts are looked up again with Get() where they are used, because a part can be destroyed while
// a coroutine waits.
void NovimCraftPresenter::SetParts(const Parts& parts) {
  view_ = parts.view;
  toolBar_ = parts.toolBar;
  weaponButton_ = parts.weaponButton;
  meshCreatePresenter_ = parts.meshCreatePresenter;
  cubeParent_ = parts.cubeParent;
  voxelCreator_ = parts.voxelCreator;
  referenceAvatar_ = parts.referenceAvatar;
  mjsLoader_ = parts.mjsLoader;
}

// Not awaited: the preparation takes more than a second. GetBonePositionData reads the avatar it
// prepares. The overload that takes a stream id is unrelated and opens a creation.
void NovimCraftPresenter::OnStart() { PrepareReferenceAvatar().Forget(); }

// Null once the avatar is gone, so code that has waited must call this again and not keep the old
// pointer.
OnlinePlayerCustomize* NovimCraftPresenter::ReferenceAvatar() const {
  auto* avatar = referenceAvatar_.Get();
  return avatar ? avatar->Customize() : nullptr;
}

// Gives the reference avatar the base skin, unit pivot scale and the A-pose, so the bone positions
// saved with a character do not depend on how the player happens to stand.
engine::Task<void> NovimCraftPresenter::PrepareReferenceAvatar() {
  if (!ReferenceAvatar()) co_return;
  auto wearing = ReferenceAvatar()->RequestUpdateSkin(PlayerCustomize::NovimBaseAddress, nullptr, false);
  co_await wearing;
  // A fixed second between the skin and the pose. The destroy token ends the coroutine here if the
  // presenter goes first.
  auto settling = engine::Delay(1000, DestroyToken());
  co_await settling;
  NovimCraftView* view = view_.Get();
  std::shared_ptr<engine::AnimatorOverrideController> pose = view ? view->APoseAnimatorController() : nullptr;
  auto posing = LoadAPoseClipAsync(pose, DestroyToken());
  co_await posing;
  // Fetched again because the avatar may have been destroyed during the waits above. If there is
  // no pose, the scale is still reset and the animator keeps its controller.
  OnlinePlayerCustomize* avatar = ReferenceAvatar();
  if (!avatar) co_return;
  if (auto* pivot = avatar->PlayerPivotTransform()) pivot->SetLocalScale({1, 1, 1});
  if (auto* animator = avatar->Animator(); animator && pose) animator->SetController(pose);
}

/* SET-UP */

void NovimCraftPresenter::Setup() {
  if (auto* view = view_.Get()) {
    if (param()) view->SetCanvasCamera(param()->InGameUICamera.Get());
  }
  // AddTo(this) ties a subscription to the presenter's lifetime, which is what allows the lambdas
  // to capture this.
  engine::Broker::Receive<AIChatMessage>()
      .Subscribe([this](const AIChatMessage& message) { HandleChatMessage(message); })
      .AddTo(this);
  engine::Broker::Receive<PlaceCubeMessage>()
      .Subscribe([this](const PlaceCubeMessage& message) { ShowPlaceCubePreview(message); })
      .AddTo(this);
  if (auto* view = view_.Get()) {
    view->OnPlaceButtonClicked().Subscribe([this](engine::Unit) { PlaceCube().Forget(); }).AddTo(this);
    view->OnPlaceFinishButtonClicked().Subscribe([this](engine::Unit) { FinishPlaceCubePreview(); }).AddTo(this);
  }
  engine::Broker::Receive<WeaponButton::ClickMessage>()
      .Subscribe([this](const WeaponButton::ClickMessage&) {
        // A weapon and a cube preview exclude each other: a click on the weapon ends the preview
        // here, and ShowPlaceCubePreview unselects the weapon in turn.
        FinishPlaceCubePreview();
        if (auto* bar = toolBar_.Get()) bar->SetUnselected();
      })
      .AddTo(this);
  // The instanced voxels dither only while the camera is outside the avatar.
  FirstPersonCameraModel::GetOrRegister()
      ->IsEnabled()
      .Subscribe([this](bool firstPerson) {
        if (auto* creator = voxelCreator_.Get()) creator->SetDitheringEnabled(!firstPerson);
      })
      .AddTo(this);
  if (receiver_) {
    // The records of one creation depend on their order: setup makes the root, create adds voxels
    // to it, complete lets them settle. A create or complete whose setup was not accepted is
    // dropped. NC_Place carries a whole finished cube and needs no setup.
    receiver_->Subscribe(WSDataType::NC_Setup, [this](const WSSyncDataWithRawData& r) { ReceiveSetup(r); }).AddTo(this);
    receiver_->Subscribe(WSDataType::NC_Create, [this](const WSSyncDataWithRawData& r) { ReceiveCreate(r); }).AddTo(this);
    receiver_->Subscribe(WSDataType::NC_Complete, [this](const WSSyncDataWithRawData& r) { ReceiveComplete(r); })
        .AddTo(this);
    // Script-module addresses are read and dropped: nothing here loads or runs them.
    receiver_->Subscribe(WSDataType::NC_Mjs, [](const WSSyncDataWithRawData&) {}).AddTo(this);
    receiver_->Subscribe(WSDataType::NC_Place, [this](const WSSyncDataWithRawData& r) { ReceivePlace(r); }).AddTo(this);
    receiver_->Subscribe(WSDataType::NC_Delete, [this](const WSSyncDataWithRawData& r) { ReceiveDelete(r); }).AddTo(this);
  }
  engine::Broker::Receive<ReloadCubeListMessage>()
      .Subscribe([this](const ReloadCubeListMessage&) {
        if (auto* bar = toolBar_.Get()) bar->Reload();
      })
      .AddTo(this);
  // A click on the area's camera touch area (a press and release without a drag)
  // selects the creation under it; the commands that keep a target take it.
  if (auto* touchArea = engine::SceneManager::Instance().FindFirstObjectByType<DragDetector>(true)) {
    touchArea->OnClickEvent.AddListener([this](engine::PointerEventData& e) { SelectAt(e.position); }).AddTo(this);
  }
}

// Null when the character is gone; the callers then fall back to the origin or to no rotation.
engine::Transform* NovimCraftPresenter::ActorTransform() const {
  auto* actor = actor_.Get();
  return actor ? &actor->transform() : nullptr;
}

// Searched for on each call and not cached, so an avatar that was replaced in the scene is found.
// May be null.
LocalPlayerCustomize* NovimCraftPresenter::LocalCustomize() const {
  return engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayerCustomize>(true);
}

/* WHERE CREATIONS APPEAR */

engine::Vector3 NovimCraftPresenter::GetCreatePosition() const {
  // Two units ahead of the character: from (1, 0, 3) with forward (0, 0, 1) the creation appears
  // at (1, 0, 5). Without a character it is the origin.
  engine::Transform* t = ActorTransform();
  if (!t) return {0, 0, 0};
  return t->position() + t->forward() * 2.f;
}

// Measures the angle from the rotation to each of four yaws and keeps the smallest. A yaw of 100
// degrees is 10 from 90 and 80 from 180, so 90 wins. The comparison is strict, so in an exact tie
// the earlier yaw stays.
engine::Quaternion NovimCraftPresenter::NearestQuarterTurn(const engine::Quaternion& rotation) {
  engine::Quaternion best = engine::Quaternion::Identity();
  float bestDistance = std::numeric_limits<float>::max();
  for (float yaw : {0.f, 90.f, 180.f, 270.f}) {
    const engine::Quaternion candidate = engine::Quaternion::Euler(0, yaw, 0);
    // A quaternion and its negative are the same rotation, hence the absolute value: a yaw of 350
    // has a dot of about -0.996 with yaw 0, which must count as 10 degrees, not 350. The limit of
    // 1 keeps acos in its domain when rounding goes over.
    const float m = std::min(std::fabs(engine::Quaternion::Dot(candidate, rotation)), 1.f);
    // The angle between two unit quaternions is twice the arc cosine of their dot, turned here
    // from radians into degrees. Close to 1 it is taken as zero, so rounding noise does not count
    // as an angle.
    const float distance = m > 0.999999f ? 0.f : 2.f * std::acos(m) * 57.29578f;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// The preview in OnLateUpdate and the placement in PlaceCube both use this and GetCreatePosition,
// so a cube is put where the preview would stand at that moment.
engine::Quaternion NovimCraftPresenter::GetCreateRotation() const {
  engine::Transform* t = ActorTransform();
  return NearestQuarterTurn(t ? t->rotation() : engine::Quaternion::Identity());
}

/* COMMANDS */

void NovimCraftPresenter::HandleChatMessage(const AIChatMessage& message) {
  // Reading the command type can throw on a bad message. It is caught here so that the exception
  // does not travel back into the broker that delivers the message.
  AIChatMessageType type = AIChatMessageType::None;
  try {
    type = message.CommandType();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("creative world: {}", e.what());
    return;
  }
  if (type == AIChatMessageType::None) return;
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (c.type == type) command = &c;
  }
  if (!command) return;
  // Sky sends "sky" from the table; World has a null entry and sends the index it was given.
  const std::string novimType = command->novimType ? command->novimType : message.Index();
  // A World command keeps the target for one index alone. Where no target is kept an empty
  // reference is passed, and the creation does not depend on the selection.
  const bool keepsTarget = type == AIChatMessageType::World ? message.Index() == "007" : command->keepsTarget;
  engine::Ref<engine::SceneObject> target = keepsTarget ? selectingObject_ : engine::Ref<engine::SceneObject>();
  const std::string text = message.GetMessageWithoutCommand();
  if (type == AIChatMessageType::Character) {
    // Its request and its reply both wait for the skin.
    RequestCharacterAsync(text, command->command, novimType, target).Forget();
    return;
  }
  // The request and the reply run side by side: the reply appears after its two seconds whether or
  // not the stream has opened by then.
  RequestCreateAPI(text, command->command, type, novimType, target).Forget();
  ReplyLater("K-BPBY").Forget();
}

// The voxel base skin first; the request starts once it is on, and the reply comes 2 s
// after that. A member coroutine with its arguments by value: a capturing lambda's
// frame would not outlive the call.
engine::Task<void> NovimCraftPresenter::RequestCharacterAsync(std::string text, std::string command,
                                                              std::string novimType,
                                                              engine::Ref<engine::SceneObject> target) {
  // Taken before the first wait, because asking the presenter for it afterwards would touch an
  // object that may be gone.
  const engine::CancellationToken ct = DestroyToken();
  // A refresh function that was set takes the place of the avatar's own. With neither that nor a
  // local avatar there is nothing to wait for, and the request starts at once.
  if (skinRefresh_) {
    auto refreshing = skinRefresh_();
    co_await refreshing;
  } else if (auto* local = LocalCustomize()) {
    auto refreshing = local->RefreshSkinOrCubes();
    co_await refreshing;
  }
  ct.ThrowIfCancellationRequested();  // the skin's wait is the avatar's, not this presenter's
  RequestCreateAPI(std::move(text), std::move(command), AIChatMessageType::Character, std::move(novimType),
                   std::move(target))
      .Forget();
  auto reply = ReplyLater("K-BPBY");
  co_await reply;
}

// The key is held by value since callers do not wait for this coroutine, and its text is looked up
// only after the delay.
engine::Task<void> NovimCraftPresenter::ReplyLater(std::string key) {
  auto wait = engine::Delay(2000, DestroyToken());
  co_await wait;
  ShowAIMessage(Localized(key.c_str()));
}

void NovimCraftPresenter::ShowAIMessage(const std::string& text) { engine::Broker::Publish(AIResponseMessage(text)); }

// Uses the stream path of the configured API server when that is the development one and ends in
// "/api", which then becomes "/api/stream". In other cases, also when reading the domain throws or
// there is no domain service, the default URL is returned.
std::string NovimCraftPresenter::StreamUrl() const {
  if (!domains_) return URL;
  try {
    const std::string& api = domains_->Domain().ApiServer();
    if (api == Domain::DevelopApiServer() && api.ends_with("/api")) return api + "/stream";
  } catch (const std::exception&) {
  }
  return URL;
}

engine::Task<void> NovimCraftPresenter::RequestCreateAPI(std::string message, std::string command,
                                                         AIChatMessageType type, std::string novimType,
                                                         engine::Ref<engine::SceneObject> target) {
  // The arguments are held by value, as callers forget the task and their own strings end before
  // the request does.
  SendAIData body;
  body.command = std::move(command);
  auto user = users_->current;
  // A missing user or missing user data gives id 0, and a missing address gives an empty world id;
  // the request is sent all the same.
  body.userId = user && user->UserData() ? user->UserData()->UserID() : 0;
  body.options.novimType = std::move(novimType);
  body.options.message = std::move(message);
  if (user) {
    if (auto address = user->CurrentAddress()) body.options.worldId = address->areaName.value_or("");
  }
  // The pose is fixed when the request is made, so the creation appears where the player stood
  // when asking, even if they walk on before the stream opens.
  body.options.position = GetCreatePosition();
  const engine::Vector3 euler = GetCreateRotation().eulerDegrees();
  body.options.rotation = {SendAIData::WrapDegrees(euler.x), SendAIData::WrapDegrees(euler.y),
                           SendAIData::WrapDegrees(euler.z)};
  body.options.scale = 1;
  // The stream id is not known yet, so the state is shared with the start callback, which files it
  // under the id. Each stream has its own reader in it, so the bytes of two running streams do not
  // mix.
  auto state = std::make_shared<StreamState>();
  state->type = type;
  state->target = target;
  state->position = body.options.position;
  state->rotation = body.options.rotation;

  NetworkService::StreamOptions options;
  // The server takes the user from the access token, not from the body.
  if (const std::string token = ApiParameter::GetValue("atoken"); !token.empty()) {
    options.headers.emplace_back("Authorization", "Bearer " + token);
  }
  options.onFailed = [this](const std::string& streamId, const std::string& reason) { OnStreamFailed(streamId, reason); };
  auto posting = network_->PostWithStreamAsync(
      StreamUrl(), body.ToJson(),
      [this](std::span<const uint8_t> data, int length, const std::string& streamId) {
        OnDataReceived(std::string_view(reinterpret_cast<const char*>(data.data()), static_cast<std::size_t>(length)),
                       streamId);
      },
      [this, state](const std::string& streamId) {
        // Filed before OnStart runs, because OnStart looks the creation type up in streams_.
        streams_[streamId] = state;
        OnStart(streamId, state->position, state->rotation);
      },
      [this](const std::string& streamId) { OnComplete(streamId); }, DestroyToken(), std::move(options));
  co_await posting;
}

/* THE STREAM */

void NovimCraftPresenter::OnStart(const std::string& streamId, engine::Vector3 position,
                                  engine::Vector3 rotationDegrees) {
  NovimCraftCube* cube = SetupVoxel(streamId, position, engine::Quaternion::Euler(rotationDegrees));
  engine::Debug::Log("creative world: creation {} begins at ({:.2f}, {:.2f}, {:.2f})", streamId, position.x, position.y,
                     position.z);
  // Without a root there is nothing to announce. Without a sender the creation goes on locally.
  if (!cube || !sender_) return;
  auto& info = *voxelRootInfos_[streamId];
  if (auto it = streams_.find(streamId); it != streams_.end()) info.type = it->second->type;
  // Sends the pose the cube really has, so the others start from the same root.
  sender_->Send(WSDataType::NC_Setup,
                WSCreateVoxelStart{streamId, cube->transform().position(), cube->transform().rotation()});
}

NovimCraftCube* NovimCraftPresenter::SetupVoxel(const std::string& streamId, engine::Vector3 position,
                                                engine::Quaternion rotation, uint32_t ownerUid) {
  // An id with a live cube gives that cube back to its owner and null to another uid. If its cube
  // was destroyed, the id gets a new root whose record replaces the old one.
  if (auto it = voxelRootInfos_.find(streamId); it != voxelRootInfos_.end() && it->second->cube.Get()) {
    // A live creation keeps its owner: nobody replaces another member's cube.
    return it->second->ownerUid == ownerUid ? it->second->cube.Get() : nullptr;
  }
  auto* object = engine::SceneObject::Create(streamId, cubeParent_.Get());
  object->SetLayer(VoxelGeometry::Layer(VoxelGeometry::kNovim01));
  auto* cube = object->AddComponent<NovimCraftCube>();
  cube->SetProtoApi(api_);
  // The handler holds a reference and not the raw pointer, so a cube that was destroyed reads as
  // null.
  cube->OnExplode()
      .Subscribe([this, ref = engine::Ref<NovimCraftCube>(cube)](int32_t placeId) { OnCubeExplode(ref.Get(), placeId); })
      .AddTo(this);
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  object->transform().SetLocalScale({1, 1, 1});
  auto info = std::make_shared<VoxelRootInfo>();
  info->cube = cube;
  info->ownerUid = ownerUid;
  // Kept twice for two kinds of lookup: by stream id while voxels arrive, and in the cube list,
  // which ReceiveDelete searches by place id.
  voxelRootInfos_[streamId] = info;
  novimCraftCubes_.emplace_back(cube);
  return cube;
}

void NovimCraftPresenter::OnDataReceived(std::string_view bytes, const std::string& streamId) {
  auto found = streams_.find(streamId);
  if (found == streams_.end()) return;
  // The shared pointer keeps the state alive through the loop, whatever happens to the map entry
  // meanwhile.
  std::shared_ptr<StreamState> state = found->second;
  for (const std::string& text : state->reader.Feed(bytes)) {
    try {
      auto chunk = engine::RecordJson::FromJson<VoxelChunkData>(text);
      if (chunk.type == "url") {
        std::string url = chunk.url;
        // Only the copy is lower-cased, so ".MJS" is matched too while the address goes out as it
        // was spelled. The unsigned char matters: tolower is undefined for a negative char.
        std::transform(url.begin(), url.end(), url.begin(), [](unsigned char c) { return std::tolower(c); });
        if (url.ends_with(".mjs")) {
          // A script module is never loaded; without a target it is only named to the room.
          if (!state->target.Get() && sender_) sender_->Send(WSDataType::NC_Mjs, WSMjsData{chunk.url});
          break;
        }
      } else if (chunk.type == "cube" || chunk.type == "character") {
        // The throw lands in the catch below, so an out-of-range voxel costs its own line and is
        // neither shown nor sent.
        if (!IsSaneVoxel(chunk.GetVoxelData())) throw engine::ArgumentException("voxel out of range");
        auto info = voxelRootInfos_.find(streamId);
        // Past the cap voxels are skipped and not sent, but the loop goes on so that a "complete"
        // line is still read. The count relies on AddVoxel listing the voxel before its first
        // wait.
        if (info != voxelRootInfos_.end() && info->second->voxelDataList.size() >= kMaxVoxelsPerCreation) continue;
        AddVoxel(streamId, chunk).Forget();
        // A character voxel is added twice: to the creation's root like a cube voxel, and to the
        // local avatar.
        if (chunk.type == "character") AddVoxelToBone(streamId, chunk).Forget();
        if (sender_) {
          sender_->Send(chunk.type == "cube" ? WSDataType::NC_Create : WSDataType::NC_Character,
                        WSCreateVoxelReceivedData{chunk, streamId});
        }
      } else if (chunk.type == "complete") {
        // Set before saving starts, since OnComplete reads it to decide whether CompleteCubeAsync
        // will be the one to tell the room.
        state->completeChunk = true;
        OnCompleteChunk(streamId, chunk.novimRequestId, state->type);
      }
    } catch (const std::exception& e) {
      // One line only: the next goes on.
      engine::Debug::LogDebug("creative world: skipped a stream line: {}", e.what());
    }
  }
}

void NovimCraftPresenter::OnComplete(const std::string& streamId) {
  if (auto it = streams_.find(streamId); it != streams_.end()) it->second->reader.End();
  // Releases the AddVoxel and AddVoxelToBone coroutines waiting on this id; until then their
  // voxels stay as separate objects.
  completeFlags_.insert(streamId);
  ShowAIMessage(Localized("K-DAZU"));
  if (auto it = voxelRootInfos_.find(streamId); it != voxelRootInfos_.end()) {
    engine::Debug::Log("creative world: creation {} streamed {} voxels", streamId, it->second->voxelDataList.size());
  }
  // A cube stream with its "complete" chunk tells the room once its placement is known.
  auto info = voxelRootInfos_.find(streamId);
  const auto state = streams_.find(streamId);
  // A cube that is being stored gets its place id from the server later, and CompleteCubeAsync
  // sends it. Sending -1 here would use up the single completion record. The other streams finish
  // with -1 now.
  const bool placing = state != streams_.end() && state->second->completeChunk &&
                       state->second->type == AIChatMessageType::Cube;
  if (info != voxelRootInfos_.end() && !placing) SendComplete(streamId, -1);
}

void NovimCraftPresenter::OnStreamFailed(const std::string& streamId, const std::string& reason) {
  engine::Debug::LogWarning("creative world: the creation stream failed: {}", reason);
  if (auto it = streams_.find(streamId); it != streams_.end()) it->second->reader.End();
  // If the stream failed before a root was made, the message is all there is to do. Otherwise the
  // completion flag has to be raised, or the voxels that arrived would go on waiting for it.
  if (auto info = voxelRootInfos_.find(streamId); info != voxelRootInfos_.end()) {
    // What arrived settles here and on the others; nothing is stored.
    info->second->failed = true;
    completeFlags_.insert(streamId);
    SendComplete(streamId, -1);
  }
  ShowAIMessage(Localized("K-VXFL"));
}

// Tells the room once per creation; the first call wins. After a -1 from a failed stream, a place
// id that comes later is not sent.
void NovimCraftPresenter::SendComplete(const std::string& streamId, int32_t placeId) {
  auto info = voxelRootInfos_.find(streamId);
  if (info == voxelRootInfos_.end() || info->second->completeSent) return;
  info->second->completeSent = true;
  if (sender_) sender_->Send(WSDataType::NC_Complete, WSCreateVoxelComplete{streamId, placeId});
}

// Lists the voxel, drops it as an object of its own, waits for the creation to complete, then has
// SettleVoxel move it into the cube's mesh. Shared by own streams and by peers' creations.
engine::Task<void> NovimCraftPresenter::AddVoxel(std::string streamId, VoxelChunkData chunk) {
  auto found = voxelRootInfos_.find(streamId);
  if (found == voxelRootInfos_.end()) co_return;
  std::shared_ptr<VoxelRootInfo> info = found->second;
  NovimCraftCube* cube = info->cube.Get();
  MeshCreatePresenter* pool = meshCreatePresenter_.Get();
  if (!cube || !pool) co_return;
  const VoxelData v = chunk.GetVoxelData();
  const float s = cube->transform().localScale().y;
  // How far the voxel's bottom lies below the root. At scale 1, y -2 and height 1 put the bottom
  // at -2.5, so d is 2.5 and the root is raised by that much. A later voxel with d 3 adds only the
  // missing 0.5, and one whose bottom is above the root raises nothing.
  const float d = -((v.position.y - 0.5f * v.size.y) * s);
  if (d > info->yOffset) {
    cube->transform().SetPosition(cube->transform().position() + engine::Vector3(0, d - info->yOffset, 0));
    info->yOffset = d;
  }
  PlayVoxelFeedback();
  VoxelData kept = v.Clone();
  // The kept copy has no rotation; it is what gets stored and what the faces are counted from. The
  // dropping object below still uses the rotated original.
  kept.rotation = {0, 0, 0};
  info->voxelDataList.push_back(kept);
  ++pendingVoxels_;
  // Lowers the count however the coroutine ends, also when a cancellation is thrown at one of the
  // waits.
  struct Pending {
    int& count;
    ~Pending() { --count; }
  } pending{pendingVoxels_};
  auto dropping = pool->PlayDirection(v, &cube->transform());
  engine::Ref<engine::SceneObject> vox(co_await dropping);
  // A flag that is already up ends this wait, so a voxel whose drop finishes after the stream does
  // still settles.
  auto complete = engine::WaitUntil([this, streamId] { return completeFlags_.contains(streamId); }, DestroyToken());
  co_await complete;
  auto settle = SettleVoxel(vox, chunk, info->cube, SettleDelay(v.position.y, 500.f));
  co_await settle;
}

// Swaps a single voxel object for a voxel of the cube's mesh: wait, flash, give the object back to
// the pool, then add. The object and the cube are looked up after the waits because either can be
// gone by then. Without a pool the voxel still joins the cube.
engine::Task<void> NovimCraftPresenter::SettleVoxel(engine::Ref<engine::SceneObject> vox, VoxelChunkData chunk,
                                                    engine::Ref<NovimCraftCube> cube, int delayMs) {
  auto wait = engine::Delay(delayMs, DestroyToken());
  co_await wait;
  if (auto* pool = meshCreatePresenter_.Get()) {
    auto flash = pool->Flash(vox);
    co_await flash;
    if (auto* v = vox.Get()) pool->ReturnVox(v);
  }
  if (auto* c = cube.Get()) c->AddVoxel(chunk);
}

// Puts the voxel on the local avatar and flashes it after the same delay as its twin on the root.
// Unlike SettleVoxel it hands nothing back to a pool.
engine::Task<void> NovimCraftPresenter::AddVoxelToBone(std::string streamId, VoxelChunkData chunk) {
  LocalPlayerCustomize* local = LocalCustomize();
  if (!local) co_return;
  engine::Ref<LocalPlayerCustomize> avatar(local);
  const VoxelData v = chunk.GetVoxelData();
  auto adding = local->AddCube(streamId, v);
  engine::Ref<engine::SceneObject> vox(co_await adding);
  auto complete = engine::WaitUntil([this, streamId] { return completeFlags_.contains(streamId); }, DestroyToken());
  co_await complete;
  auto wait = engine::Delay(SettleDelay(v.position.y, 500.f), DestroyToken());
  co_await wait;
  LocalPlayerCustomize* wearer = avatar.Get();
  CharacterMeshCreator* creator = wearer ? wearer->GetCharacterMeshCreator() : nullptr;
  if (creator && vox.Get()) {
    auto flash = creator->Flash(vox);
    co_await flash;
  }
}

/* SAVING */

void NovimCraftPresenter::OnCompleteChunk(const std::string& streamId, int64_t requestId, AIChatMessageType type) {
  if (type == AIChatMessageType::Character) {
    LocalPlayerCustomize* local = LocalCustomize();
    CharacterMeshCreator* creator = local ? local->GetCharacterMeshCreator() : nullptr;
    if (!creator) return;
    // The order counts: the cubes are adjusted before their structure is read, and the data for
    // the stream is reset only after it has been read out and handed to the avatar. Without data
    // nothing is worn or stored.
    creator->AdjustCubes(streamId);
    std::optional<google::protobuf::Struct> data = creator->GetStructureData(streamId);
    if (!data) return;
    (*data->mutable_fields())["bones"] = GetBonePositionData();
    // Worn from here on, on the base skin: the others see it through the Info record.
    local->KeepStreamedCube(requestId, *data);
    creator->ResetData(streamId);
    proto::NovimCharacterUpdateRequest request;
    request.set_characterid(static_cast<int32_t>(requestId));
    *request.mutable_data() = *data;
    api_->RequestAsync<proto::NovimCharacterUpdateResponse>(request).Forget();
    return;
  }
  // The remaining types have no voxel document to store; OnComplete reports them with -1.
  if (type != AIChatMessageType::Cube) return;
  auto found = voxelRootInfos_.find(streamId);
  // Thrown into the catch of OnDataReceived, which logs the line as skipped.
  if (found == voxelRootInfos_.end()) throw engine::InvalidOperationException("no live creation for the stream");
  std::shared_ptr<VoxelRootInfo> info = found->second;
  google::protobuf::Struct document;
  auto* voxels = (*document.mutable_fields())["voxels"].mutable_list_value();
  // The raise is moved from the root into the stored voxels. With yOffset 2.5, a voxel at -2 is
  // stored at 0.5, and CompleteCubeAsync takes the same 2.5 off the root's position, so the cube
  // comes back at the same height.
  for (VoxelData& v : info->voxelDataList) {
    v.position.y += info->yOffset;
    *voxels->add_values() = v.ToValue();
  }
  proto::NovimCubeUpdateRequest update;
  update.set_cubeid(static_cast<int32_t>(requestId));
  *update.mutable_data() = document;
  api_->RequestAsync<proto::NovimCubeUpdateResponse>(update).Forget();
  CompleteCubeAsync(streamId, requestId).Forget();
}

engine::Task<void> NovimCraftPresenter::CompleteCubeAsync(std::string streamId, int64_t requestId) {
  auto found = voxelRootInfos_.find(streamId);
  if (found == voxelRootInfos_.end()) co_return;
  // The shared pointer keeps the record alive across the request, even if the map drops it
  // meanwhile.
  std::shared_ptr<VoxelRootInfo> info = found->second;
  NovimCraftCube* cube = info->cube.Get();
  if (!cube) co_return;
  // The placement stands where the creation was asked for: the voxels carry the raise.
  const engine::Vector3 position = cube->transform().position() - engine::Vector3(0, info->yOffset, 0);
  const engine::Vector3 euler = cube->transform().eulerDegrees();
  // Stays -1 when the server placed nothing or the request failed; the room is told either way.
  int32_t placeId = -1;
  try {
    const proto::NovimPlaceCreateRequest request = PlaceCreateRequest(requestId, position, euler);
    auto asking = api_->RequestAsync<proto::NovimPlaceCreateResponse>(request,
                                                                                                         DestroyToken());
    proto::NovimPlaceCreateResponse response = co_await asking;
    if (response.has_novimplace()) placeId = response.novimplace().placeid();
  } catch (const engine::OperationCanceledException&) {
    // Cancellation means the presenter is going away, so the lines below, which use its members,
    // must not run.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("creative world: the placement of a creation failed: {}", e.what());
  }
  if (placeId != -1) {
    // The id is what later matches a delete record to this cube. The cube is looked up again
    // because it may have gone during the request.
    if (auto* c = info->cube.Get()) c->SetPlaceId(placeId);
  }
  engine::Debug::Log("creative world: creation {} stored as cube {}, placed as {}", streamId, requestId, placeId);
  SendComplete(streamId, placeId);
  if (auto* bar = toolBar_.Get()) bar->Reload();
}

// Builds a row of seven numbers for each of the ten bones: the bone's number, its position in the
// reference avatar's space, and its angles as the transform gives them. A missing avatar or bone
// gives zeros, so the rows keep their count and order.
google::protobuf::Value NovimCraftPresenter::GetBonePositionData() const {
  google::protobuf::Value bones;
  bones.mutable_list_value();
  OnlinePlayerCustomize* reference = ReferenceAvatar();
  engine::Animator* animator = reference ? reference->Animator() : nullptr;
  const engine::Transform* avatar = reference ? &reference->transform() : nullptr;
  for (engine::HumanoidBone bone : kCharacterBones) {
    engine::Vector3 position{0, 0, 0}, euler{0, 0, 0};
    if (engine::Transform* t = animator ? animator->GetBoneTransform(bone) : nullptr) {
      position = avatar ? avatar->InverseTransformPoint(t->position()) : t->position();
      euler = t->eulerDegrees();
    }
    auto r = [](float v) { return data::RoundForProtoValue(v); };
    *bones.mutable_list_value()->add_values() = Numbers({static_cast<double>(static_cast<int32_t>(bone)), r(position.x),
                                                         r(position.y), r(position.z), r(euler.x), r(euler.y),
                                                         r(euler.z)});
  }
  return bones;
}

/* PLACING */

proto::NovimPlaceCreateRequest NovimCraftPresenter::PlaceCreateRequest(int64_t objectId, engine::Vector3 position,
                                                                       engine::Vector3 eulerDegrees) {
  // Shared by a finished creation and by PlaceCube. Without a user or an address the world id is
  // empty.
  proto::NovimPlaceCreateRequest request;
  std::string worldId;
  if (auto user = users_->current) {
    if (auto address = user->CurrentAddress()) worldId = address->areaName.value_or("");
  }
  request.set_worldid(worldId);
  request.set_type("cube");
  request.set_objectid(static_cast<int32_t>(objectId));
  auto& metadata = *request.mutable_metadata()->mutable_fields();
  auto vector = [](engine::Vector3 v) {
    google::protobuf::Value value;
    auto& f = *value.mutable_struct_value()->mutable_fields();
    f["x"].set_number_value(data::RoundForProtoValue(v.x));
    f["y"].set_number_value(data::RoundForProtoValue(v.y));
    f["z"].set_number_value(data::RoundForProtoValue(v.z));
    return value;
  };
  metadata["position"] = vector(position);
  metadata["rotation"] = vector(eulerDegrees);
  // Matches SetupVoxel, which gives each root unit scale.
  metadata["scale"].set_number_value(1);
  metadata["worldId"].set_string_value(worldId);
  return request;
}

void NovimCraftPresenter::ShowPlaceCubePreview(const PlaceCubeMessage& message) {
  if (auto* weapon = weaponButton_.Get()) weapon->SetUnselected();
  NovimCraftView* view = view_.Get();
  if (view) view->SetPlaceButtonImage(message.Thumbnail());
  MeshCreatePresenter* pool = meshCreatePresenter_.Get();
  // The objects of the previous preview go back to the pool before its record is overwritten;
  // afterwards nothing would refer to them and they would stay under the preview root.
  if (currentPlacePreviewInfo_ && pool) {
    for (auto& o : currentPlacePreviewInfo_->Objects) pool->ReturnVox(o.Get());
  }
  PlacePreviewInfo preview;
  preview.CubeId = message.CubeId();
  // Voxels past the cap are left out of both the preview and the cube placed from it.
  for (std::size_t i = 0; i < message.Voxels().size() && i < kMaxVoxelsPerCreation; ++i) {
    VoxelChunkData chunk;
    chunk.type = "cube";
    chunk.index = static_cast<int32_t>(i);
    chunk.SetVoxelData(message.Voxels()[i]);
    preview.Voxels.push_back(std::move(chunk));
  }
  engine::Transform* root = view ? view->PreviewRoot() : nullptr;
  // Without a pool or a preview root nothing is shown, but the voxels are kept all the same and
  // PlaceCube can still use them.
  if (pool && root) {
    for (const VoxelChunkData& chunk : preview.Voxels) preview.Objects.emplace_back(pool->SetImmediately(chunk.GetVoxelData(), root));
  }
  currentPlacePreviewInfo_ = std::move(preview);
  if (view) view->SetPlaceButtonActive(true);
}

// Can be called with no preview open, as a click on the weapon does; then it just hides the place
// button.
void NovimCraftPresenter::FinishPlaceCubePreview() {
  if (auto* view = view_.Get()) view->SetPlaceButtonActive(false);
  if (currentPlacePreviewInfo_) {
    if (auto* pool = meshCreatePresenter_.Get()) {
      for (auto& o : currentPlacePreviewInfo_->Objects) pool->ReturnVox(o.Get());
    }
  }
  currentPlacePreviewInfo_.reset();
}

engine::Task<void> NovimCraftPresenter::PlaceCube() {
  if (!currentPlacePreviewInfo_) co_return;
  // Id and voxels are copied before the request, because the preview can be replaced or finished
  // while the server answers. The preview itself stays open, so the same cube can be placed again.
  const int64_t cubeId = currentPlacePreviewInfo_->CubeId;
  std::vector<VoxelChunkData> voxels = currentPlacePreviewInfo_->Voxels;
  // Read once, so the server, the local cube and the room record get the same pose even if the
  // player moves during the request.
  const engine::Vector3 position = GetCreatePosition();
  const engine::Quaternion rotation = GetCreateRotation();
  const engine::Vector3 euler = rotation.eulerDegrees();
  const engine::Vector3 wrapped{SendAIData::WrapDegrees(euler.x), SendAIData::WrapDegrees(euler.y),
                                SendAIData::WrapDegrees(euler.z)};
  const proto::NovimPlaceCreateRequest request = PlaceCreateRequest(cubeId, position, wrapped);
  auto asking =
      api_->RequestAsync<proto::NovimPlaceCreateResponse>(request, DestroyToken());
  proto::NovimPlaceCreateResponse response = co_await asking;
  // Nothing is built or sent without a place id: no delete record could find such a cube later.
  if (!response.has_novimplace()) throw engine::InvalidOperationException("the server placed nothing");
  const int32_t placeId = response.novimplace().placeid();
  PlaceCubeAsync(position, rotation, voxels, placeId).Forget();
  PlayVoxelFeedback();
  if (sender_) {
    WSPlaceCubeData record{position, rotation, {}, placeId};
    for (const VoxelChunkData& chunk : voxels) record.voxels.push_back(chunk.GetVoxelData());
    sender_->Send(WSDataType::NC_Place, std::move(record));
  }
}

engine::Task<void> NovimCraftPresenter::PlaceCubeAsync(engine::Vector3 position, engine::Quaternion rotation,
                                                       std::vector<VoxelChunkData> voxels, int32_t placeId) {
  // A fresh id for each placement, so placing one cube twice gives two separate roots.
  NovimCraftCube* cube = SetupVoxel(engine::Uuid::NewV4(), position, rotation);
  MeshCreatePresenter* pool = meshCreatePresenter_.Get();
  if (!cube || !pool) co_return;
  cube->SetPlaceId(placeId);
  engine::Ref<NovimCraftCube> ref(cube);
  std::vector<engine::Task<void>> settling;
  for (const VoxelChunkData& chunk : voxels) {
    engine::Ref<engine::SceneObject> vox(pool->SetImmediately(chunk.GetVoxelData(), &cube->transform()));
    // With base 0, voxels at height 0 or below settle with no delay and one at height 2 after 200
    // ms, since there is no drop to wait for.
    settling.push_back(SettleVoxel(vox, chunk, ref, SettleDelay(chunk.GetVoxelData().position.y, 0.f)));
  }
  auto all = engine::WhenAll(std::move(settling));
  co_await all;
}

// Removes a peer's cube whose ticket the budget has evicted, which is why the ticket is not
// released here. An unknown ticket is ignored.
void NovimCraftPresenter::DropPlacement(uint64_t ticket) {
  auto found = placedByPeers_.find(ticket);
  if (found == placedByPeers_.end()) return;
  NovimCraftCube* cube = found->second.Get();
  placedByPeers_.erase(found);
  if (!cube) return;
  // Both containers forget the cube before it is destroyed. If it was still streaming, its later
  // create records find no root and are dropped.
  std::erase_if(novimCraftCubes_, [cube](const engine::Ref<NovimCraftCube>& c) { return !c.Get() || c.Get() == cube; });
  std::erase_if(voxelRootInfos_, [cube](const auto& entry) { return entry.second->cube.Get() == cube; });
  engine::Destroy(&cube->object());
}

// Gives back the budget of cubes that left by another way. A cube counts while it is alive and in
// the cube list; ReceiveDelete takes it off the list first, so its room is free while the burst
// still plays.
void NovimCraftPresenter::ReleaseGonePlacements() {
  for (auto it = placedByPeers_.begin(); it != placedByPeers_.end();) {
    NovimCraftCube* cube = it->second.Get();
    const bool listed = cube && std::any_of(novimCraftCubes_.begin(), novimCraftCubes_.end(),
                                            [cube](const engine::Ref<NovimCraftCube>& c) { return c.Get() == cube; });
    if (listed) {
      ++it;
      continue;
    }
    // Released before the erase, which ends the entry that holds the ticket.
    placementBudget_.Release(it->first);
    it = placedByPeers_.erase(it);
  }
}

engine::Vector3 NovimCraftPresenter::ViewerPosition() const {
  const engine::Transform* viewer = ActorTransform();
  return viewer ? viewer->position() : engine::Vector3{0, 0, 0};
}

void NovimCraftPresenter::OnCubeExplode(NovimCraftCube* /*cube*/, int32_t placeId) {
  // The exploded cube stays in the list here (its burst played, it explodes no more);
  // the others remove theirs on the record.
  engine::Debug::Log("creative world: placed cube {} blew up here", placeId);
  if (sender_) sender_->SendNoDelay(WSDataType::NC_Delete, WSDeleteCubeData{placeId}).Forget();
}

/* ROOM RECORDS */

void NovimCraftPresenter::ReceiveSetup(const WSSyncDataWithRawData& record) {
  auto start = ReadCreateVoxelStart(record.rawData);
  // A uid of 0 is refused here as in ReceiveCreate and ReceiveComplete, so it cannot own a
  // creation announced by the room.
  if (!start || record.uid == 0) return;
  if (auto it = voxelRootInfos_.find(start->StreamId); it != voxelRootInfos_.end() && it->second->cube.Get()) {
    SetupVoxel(start->StreamId, start->Position, start->Rotation, record.uid);  // a repeat changes nothing
    return;
  }
  // Each creation in progress is a scene object a voxel until it completes: one per member.
  const bool busy = std::any_of(voxelRootInfos_.begin(), voxelRootInfos_.end(), [&](const auto& entry) {
    // A creation whose cube was destroyed, or whose completion flag is up, no longer holds its
    // member back.
    return entry.second->ownerUid == record.uid && entry.second->cube.Get() && !completeFlags_.contains(entry.first);
  });
  if (busy) {
    // The insert succeeds only the first time, which limits this to one warning per member until
    // ReceiveComplete clears the entry.
    if (warnedBusy_.insert(record.uid).second) {
      engine::Debug::LogWarning("creative world: creation {} of uid {} refused, its earlier one is still streaming",
                                start->StreamId, record.uid);
    }
    return;
  }
  ReleaseGonePlacements();
  NovimCraftCube* cube = SetupVoxel(start->StreamId, start->Position, start->Rotation, record.uid);
  if (!cube) return;
  const PlacementBudget::Decision open = placementBudget_.Open(record.uid, start->Position, ViewerPosition());
  // The ticket links both ways: the creation uses it to grow and close its share, and
  // placedByPeers_ uses it to find the cube when the budget evicts it.
  voxelRootInfos_.at(start->StreamId)->budgetTicket = open.ticket;
  placedByPeers_[open.ticket] = engine::Ref<NovimCraftCube>(cube);
  engine::Debug::Log("creative world: uid {} begins creation {}", record.uid, start->StreamId);
}

void NovimCraftPresenter::ReceiveCreate(const WSSyncDataWithRawData& record) {
  auto data = ReadCreateVoxelData(record.rawData);
  if (!data) return;
  auto found = voxelRootInfos_.find(data->StreamId);
  // Only the member who announced the creation adds to it, up to the cap.
  if (found == voxelRootInfos_.end() || found->second->ownerUid != record.uid || record.uid == 0) return;
  std::shared_ptr<VoxelRootInfo> info = found->second;
  if (info->voxelDataList.size() >= kMaxVoxelsPerCreation || info->cut) return;
  // Each streamed voxel asks for room for one more. A refusal is tried once again after the gone
  // placements have been released.
  PlacementBudget::Decision grown = placementBudget_.Grow(info->budgetTicket, 1, ViewerPosition());
  if (!grown.admitted) {
    // Room held by cubes that went some other way is found only now, not on every voxel.
    ReleaseGonePlacements();
    grown = placementBudget_.Grow(info->budgetTicket, 1, ViewerPosition());
  }
  if (!grown.admitted) {
    // The cut lasts for the rest of the stream. If room came back later, voxels would otherwise be
    // added after a gap.
    info->cut = true;
    engine::Debug::LogWarning("creative world: creation {} of uid {} cut at {} voxels, over the placed-voxel budget",
                              data->StreamId, record.uid, info->voxelDataList.size());
    return;
  }
  // The evicted cubes are removed before the new voxel is added, so the scene does not hold both.
  for (uint64_t ticket : grown.evicted) DropPlacement(ticket);
  AddVoxel(data->StreamId, data->Data).Forget();
}

void NovimCraftPresenter::ReceiveComplete(const WSSyncDataWithRawData& record) {
  auto complete = ReadCreateVoxelComplete(record.rawData);
  if (!complete) return;
  auto info = voxelRootInfos_.find(complete->streamId);
  if (info == voxelRootInfos_.end() || info->second->ownerUid != record.uid || record.uid == 0) return;
  completeFlags_.insert(complete->streamId);
  // While streaming, the share grew by voxel count; at the end the budget is given the number of
  // faces that are really drawn.
  placementBudget_.Close(info->second->budgetTicket, VoxelGeometry::DrawnFaces(info->second->voxelDataList));
  warnedBusy_.erase(record.uid);
  engine::Debug::Log("creative world: uid {} completed creation {} ({} voxels, place {})", record.uid,
                     complete->streamId, info->second->voxelDataList.size(), complete->placeId);
  // A creation that was not stored keeps its cube but gets no place id, and ReceiveDelete ignores
  // -1.
  if (complete->placeId != -1) {
    if (auto* cube = info->second->cube.Get()) cube->SetPlaceId(complete->placeId);
  }
}

namespace {

// Waiting placements: a member's newest few, and a bound in all. Past them the oldest go
// unbuilt, as the budget would let the oldest of a sender go.
constexpr std::size_t kArrivedPerMember = 4;
// With four waiting per member, eight members fill it.
constexpr std::size_t kArrivedInAll = 32;
// Read at once: a burst holds a few merged meshes, not its every one, and leaves the
// shared workers to others too.
constexpr int kReadsAtOnce = 2;

}  // namespace

// Queues the raw record and starts a read if one is free; nothing is built here. PlaceArrived does
// that from the frame.
void NovimCraftPresenter::ReceivePlace(const WSSyncDataWithRawData& record) {
  std::size_t ofMember = 0;
  for (const ArrivedPlace& a : arrivedPlaces_) ofMember += a.uid == record.uid;
  // The queue is in order of arrival, so the first match from the front is the oldest. An entry
  // may be dropped while it is being read; ReadPlace then no longer finds its number.
  const auto dropOldest = [&](auto matches) {
    const auto it = std::find_if(arrivedPlaces_.begin(), arrivedPlaces_.end(), matches);
    if (it == arrivedPlaces_.end()) return;
    if (warnedQueue_.insert(it->uid).second) {
      engine::Debug::LogWarning("creative world: a placement of uid {} let go unbuilt, newer ones arrived first",
                                it->uid);
    }
    arrivedPlaces_.erase(it);
  };
  // The member's own limit comes first. With 32 waiting, 4 of them the sender's, one of the
  // sender's goes and 31 remain, so the next line does not also drop someone else's.
  if (ofMember >= kArrivedPerMember) dropOldest([&](const ArrivedPlace& a) { return a.uid == record.uid; });
  if (arrivedPlaces_.size() >= kArrivedInAll) dropOldest([](const ArrivedPlace&) { return true; });
  // The bytes are copied because they are read later and on another thread. The number identifies
  // the entry when the read comes back.
  arrivedPlaces_.push_back({.number = ++arrivals_, .uid = record.uid, .record = std::string(record.rawData)});
  ReadArrived();
}

// Works from its argument alone and uses no member, so it can be passed as a reader to a worker
// thread. A record that is no placement gives nullopt.
std::optional<NovimCraftPresenter::PreparedPlace> NovimCraftPresenter::PreparePlace(const std::string& record) {
  std::optional<WSPlaceCubeData> place = ReadPlaceCube(record);
  if (!place) return std::nullopt;
  // Merged into the cube's one mesh at once, without rotations as settled voxels are: a
  // dropping object per voxel and a mesh rebuilt as each lands would cost the frames.
  for (VoxelData& v : place->voxels) v.rotation = {0, 0, 0};
  if (place->voxels.size() > NovimCraftCube::kMaxVoxels) place->voxels.resize(NovimCraftCube::kMaxVoxels);
  // What the cube will draw, found once for the budget and the merge.
  const std::vector<uint8_t> hidden = VoxelGeometry::HiddenFaces(place->voxels);
  PreparedPlace prepared;
  prepared.faces = VoxelGeometry::DrawnFaces(hidden);
  prepared.merged = NovimCraftCube::Merge(place->voxels, hidden);
  // Moved last, because the merge above still reads the voxels.
  prepared.place = std::move(*place);
  return prepared;
}

// Starts reads from the front of the queue until two are running. The reading mark is left on
// afterwards, so an entry is not read twice.
void NovimCraftPresenter::ReadArrived() {
  for (ArrivedPlace& arrived : arrivedPlaces_) {
    if (readingPlaces_ >= kReadsAtOnce) return;
    if (arrived.reading) continue;
    arrived.reading = true;
    ++readingPlaces_;
    ReadPlace(arrived.number, std::move(arrived.record), placeReader_).Forget();
  }
}

engine::Task<void> NovimCraftPresenter::ReadPlace(uint64_t number, std::string record, PlaceReader reader) {
  // The reader and the record are moved into the job, so the worker has its own copies and touches
  // neither the queue nor the presenter.
  auto reading = engine::RunOnThreadPool(
      [reader = std::move(reader), record = std::move(record)] { return reader(record); }, DestroyToken());
  std::optional<PreparedPlace> prepared;
  try {
    prepared = co_await reading;
  } catch (const engine::OperationCanceledException&) {
    throw;  // the presenter is gone: nothing of it may be touched
  } catch (const std::exception& e) {
    // After a failed read the result stays empty but the entry is still marked read, so
    // PlaceArrived can discard it and the queue does not stop there.
    engine::Debug::LogWarning("creative world: a placement could not be read: {}", e.what());
  }
  // Counted down after a failure too; otherwise two failed reads would keep ReadArrived from
  // starting another.
  --readingPlaces_;
  // Let go meanwhile (newer ones of its member came, or too many waited): dropped unseen.
  const auto it = std::find_if(arrivedPlaces_.begin(), arrivedPlaces_.end(),
                               [number](const ArrivedPlace& a) { return a.number == number; });
  // Found by number and not through a kept reference, since the queue may have changed during the
  // read.
  if (it != arrivedPlaces_.end()) {
    it->read = true;
    it->prepared = std::move(prepared);
  }
  ReadArrived();
}

void NovimCraftPresenter::PlaceArrived() {
  // Records that are not a placement, or whose place went meanwhile, take no frame; one
  // still being read holds back those after it, so they are built in the order they came.
  std::optional<PreparedPlace> prepared;
  uint32_t uid = 0;
  // Stops at the first usable placement, so one call builds at most one cube. From a bad record, a
  // deleted one and two good ones it takes the first three, builds the third and leaves the fourth
  // for the next frame.
  while (!prepared && !arrivedPlaces_.empty() && arrivedPlaces_.front().read) {
    ArrivedPlace arrived = std::move(arrivedPlaces_.front());
    arrivedPlaces_.pop_front();
    prepared = std::move(arrived.prepared);
    if (prepared && deletedWhileWaiting_.contains(prepared->place.placeId)) prepared.reset();
    uid = arrived.uid;
  }
  // The ids matter only to placements still waiting, so an empty queue lets them go.
  if (arrivedPlaces_.empty()) deletedWhileWaiting_.clear();
  if (!prepared) return;
  // Done before asking the budget, so a placement is not refused for room that is already free.
  ReleaseGonePlacements();
  WSPlaceCubeData& place = prepared->place;
  const PlacementBudget::Decision decision =
      placementBudget_.Admit(uid, {place.voxels.size(), prepared->faces}, place.position, ViewerPosition());
  for (uint64_t ticket : decision.evicted) DropPlacement(ticket);
  if (!decision.admitted) {
    engine::Debug::LogWarning(
        "creative world: placement {} of uid {} ({} voxels, {} faces) left out, over the placed-voxel budget",
        place.placeId, uid, place.voxels.size(), prepared->faces);
    return;
  }
  if (!decision.evicted.empty()) {
    engine::Debug::Log("creative world: placement {} of uid {} took the room of {} farther or older placements",
                       place.placeId, uid, decision.evicted.size());
  }
  NovimCraftCube* cube = SetupVoxel(engine::Uuid::NewV4(), place.position, place.rotation);
  if (!cube) {
    // The ticket was granted above but is not in placedByPeers_ yet, so ReleaseGonePlacements
    // would not find it to give it back.
    placementBudget_.Release(decision.ticket);
    return;
  }
  placedByPeers_[decision.ticket] = engine::Ref<NovimCraftCube>(cube);
  // The mesh was merged on the worker, so the cube gets its voxels and their mesh together in one
  // step.
  cube->Initialize(std::move(place.voxels), place.placeId, std::move(prepared->merged));
}

void NovimCraftPresenter::ReceiveDelete(const WSSyncDataWithRawData& record) {
  auto deleted = ReadDeleteCube(record.rawData);
  if (!deleted || deleted->placeId == -1) return;
  // Not built yet: it never will be.
  if (!arrivedPlaces_.empty()) deletedWhileWaiting_.insert(deleted->placeId);
  for (auto it = novimCraftCubes_.begin(); it != novimCraftCubes_.end(); ++it) {
    NovimCraftCube* cube = it->Get();
    if (!cube || cube->PlaceId() != deleted->placeId) continue;
    // Taken off the list before the burst, so the budget counts it as gone while the object is
    // still there. The return below matters: the erase has made the iterator invalid.
    novimCraftCubes_.erase(it);
    engine::Debug::Log("creative world: uid {} deleted placed cube {}", record.uid, deleted->placeId);
    cube->PlayExplodeEffect();
    return;
  }
}

/* SELECTION */

void NovimCraftPresenter::ResetSelectingObject() {
  // Puts back the layer the object had before it was outlined; an object destroyed meanwhile needs
  // nothing.
  if (auto* selected = selectingObject_.Get()) selected->SetLayer(defaultLayer_);
  selectingObject_ = nullptr;
}

void NovimCraftPresenter::SelectAt(engine::Vector2 screenPosition) {
  // Done first for two reasons: a click that hits nothing then deselects, and a second click on
  // the same object reads its own layer below and not the outline's.
  ResetSelectingObject();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RayHit hit;
  const engine::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0});
  if (!engine::Physics::CastRay(ray, 1000.f, &hit, VoxelGeometry::NovimMask()) || !hit.collider) return;
  engine::SceneObject* object = &hit.collider->object();
  selectingObject_ = object;
  // Read before the layer is changed, since ResetSelectingObject restores it from here.
  defaultLayer_ = object->layer();
  object->SetLayer(VoxelGeometry::Layer(VoxelGeometry::kOutline));
  engine::Debug::Log("creative world: selected {}", object->name());
}

/* FRAME */

void NovimCraftPresenter::OnLateUpdate() {
  // Comes before the view is tested, so peers' cubes are built even when there is no view or
  // preview root.
  PlaceArrived();
  NovimCraftView* view = view_.Get();
  engine::Transform* root = view ? view->PreviewRoot() : nullptr;
  if (!root) return;
  // The preview follows the character each frame, turned to the nearest quarter.
  root->SetPosition(GetCreatePosition());
  root->SetRotation(GetCreateRotation());
}

void NovimCraftPresenter::OnDestroy() {
  // The cubes are children of the cube parent and go with the world.
  streams_.clear();
}

}  // namespace hv
