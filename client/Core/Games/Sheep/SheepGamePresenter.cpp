/*
 * Connects the rules in state_ with the scene of one sheep match. SetupAsync waits for the room
 * and then the area, builds state_, and subscribes to the pen, shop, buttons, room socket and HP.
 * Input from those sources goes to state_ first, and scene changes follow what it answers, while
 * its Listener callbacks (OnSheepShown, OnSheepRemoved, OnSheepCarried, OnSheepReturned) make,
 * move and destroy the objects. sheepObjects_ links the two sides under "slot/id" keys, so a key
 * has to change whenever a sheep changes pens.
 */
#include "Core/Games/Sheep/SheepGamePresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/Records/Address/Address.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// Null when the avatar has no animator or its rig gives no left hand; OnSheepCarried then uses the
// player's own transform.
engine::Transform* LeftHandOf(engine::SceneObject& avatar) {
  engine::Animator* animator = avatar.GetComponentInChildren<engine::Animator>(true);
  return animator ? animator->GetBoneTransform(engine::HumanoidBone::LeftHand) : nullptr;
}

}  // namespace

/* SET-UP */

void SheepGamePresenter::Constructor(LocalPlayerCustomize* customize, OnlineUsersManager* onlineUsers) {
  localPlayerCustomize = engine::Ref<LocalPlayerCustomize>(customize);
  onlineUsersManager = engine::Ref<OnlineUsersManager>(onlineUsers);
}

void SheepGamePresenter::SetParts(SheepGameView* v, SheepShopPresenter* shop, SheepWSPresenter* ws) {
  view = engine::Ref<SheepGameView>(v);
  shopPresenter = engine::Ref<SheepShopPresenter>(shop);
  wsPresenter = engine::Ref<SheepWSPresenter>(ws);
}

// Call it before Setup: SetupAsync builds state_ from the catalog and hands the maker to the shop,
// and OnSheepShown makes no sheep while the maker is empty.
void SheepGamePresenter::SetSheepTemplates(SheepShopPresenter::SheepMaker maker, SheepGameState::Catalog catalog) {
  maker_ = std::move(maker);
  catalog_ = std::move(catalog);
}

// Relies on uint32_t wrapping at 32 bits. Bytes are taken as unsigned char, so ids outside ASCII
// hash alike on platforms where char is signed. For example, "a" gives 0xE40C292C.
uint32_t SheepGamePresenter::SeedOf(const std::string& roomId) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : roomId) hash = (hash ^ c) * 16777619u;
  return hash;
}

// Returns before the game is ready, because the task goes on by itself. state_ stays null until
// the room and the area have arrived, which is why the button and message handlers test it.
void SheepGamePresenter::Setup() { SetupAsync().Forget(); }

// The order matters: the room gives the slot, the slot picks the spawn point and the pen, and the
// marker lists are read only once the area is complete. Without a room presenter or a slot it ends
// early, leaving state_ null and nothing subscribed.
engine::Task<void> SheepGamePresenter::SetupAsync() {
  // The avatar and the remote players live in scopes beside the game's: taken from the
  // scene when nobody handed them over.
  auto& scenes = engine::SceneManager::Instance();
  if (!localPlayerCustomize) localPlayerCustomize = engine::Ref<LocalPlayerCustomize>(scenes.FindFirstObjectByType<LocalPlayerCustomize>(true));
  if (!onlineUsersManager) onlineUsersManager = engine::Ref<OnlineUsersManager>(scenes.FindFirstObjectByType<OnlineUsersManager>(true));
  SheepWSPresenter* ws = wsPresenter.Get();
  if (ws == nullptr) {
    engine::Debug::LogError("{}: no room presenter: the sheep game stays off", object().name());
    co_return;
  }
  ws->SetParam(param());
  auto joined = ws->SetupAsync();
  co_await joined;
  const auto& room = ws->CurrentRoomInfo();
  // Slot 0 is a valid room slot; only a negative number means that none was given.
  if (!room || !room->success || room->slot_number < 0) {
    engine::Debug::LogError("sheep game: the matching room gave no slot");
    co_return;
  }
  // Room slots count from 0, pens and spawn markers from 1: room slot 0 owns pen 1.
  const int32_t selfSlot = room->slot_number + 1;
  members = room;
  engine::Debug::Log("sheep game: slot {} of room {}", selfSlot, room->room_id);

  // Respawns land at the slot's player spawn point.
  if (auto user = services_.user ? services_.user->current : nullptr) {
    const std::optional<Address> current = user->CurrentAddress();
    // The area name is kept and only the spot changes, so the player in pen 2 gets spot "2" of the
    // same area.
    user->SetCurrentAddress(std::make_shared<Address>(current ? current->areaName : std::nullopt, std::to_string(selfSlot)));
  }

  auto complete = engine::WaitUntil(
      [this] {
        // Without a param or an importer the wait ends at once instead of holding the game back
        // for good.
        if (!param() || !param()->AreaImporter) return true;  // no area to wait for
        return param()->AreaImporter->IsComplete();
      },
      DestroyToken());
  co_await complete;

  state_ = std::make_unique<SheepGameState>(catalog_, *this);
  if (SheepShopPresenter* shop = shopPresenter.Get()) {
    shop->SetSheepMaker(maker_);
    // Throws for a world without both markers: the game stops here.
    IRoomChannel* channel = services_.room;
    // Seed and clock are both shared by the room: every client hashes the same room id and reads
    // the server's time, not its own.
    shop->Setup(services_.gimmicks, SeedOf(room->room_id),
                [channel]() -> int64_t { return channel->ServerTimeMs(); });
  }

  GimmickService* gimmicks = services_.gimmicks;
  // Takes in the pens of all slots, not just ours. OnSheepShown drops a sheep whose slot has no
  // entry in sheepSpawnPoints, so the map is filled before Start.
  for (SheepSpawnPoint* point : gimmicks->GetGimmickList<SheepSpawnPoint>()) {
    sheepSpawnPoints[point->ID()] = engine::Ref<engine::Transform>(&point->transform());
    state_->AddPen(point->ID());
  }
  state_->Start(selfSlot, ws->CurrentSendData().uid);

  for (SheepArea* area : gimmicks->GetGimmickList<SheepArea>()) {
    // Only the local player's own pen is watched; sheep entering another pen are not handled here.
    if (area->ID() != selfSlot) continue;
    area->OnEnterSheepAreaAsObservable()
        .Subscribe([this](engine::SceneObject* entered) {
          auto* sheep = entered->GetComponent<SheepController>();
          if (sheep == nullptr) return;
          // The old slot and id are copied before the record changes, since they form the old key.
          // Sheep "7" brought from pen 3 to pen 1 moves from "3/7" to "1/7"; with the old entry
          // left behind, pen 3 would still list it.
          const int32_t from = sheep->sheepData().slotNumber;
          const std::string id = sheep->sheepData().sheepID;
          if (!state_->EnterOwnPen(from, id)) return;
          sheepObjects_.erase(Key(from, id));
          sheep->sheepData().slotNumber = state_->SelfSlot();
          sheepObjects_[Key(state_->SelfSlot(), id)] = engine::Ref<SheepController>(sheep);
          // If the sheep that came in was the carried one, state_ has no grabbed sheep now, so the
          // carry limits on movement are lifted.
          if (state_->GrabbedSheep().empty() && carrying_) SetCarrying(false);
          LogPen(from);
          LogPen(state_->SelfSlot());
          ShowButtons();
        })
        .AddTo(this);
  }

  if (SheepShopPresenter* shop = shopPresenter.Get()) {
    shop->OnBuySheepAsObservable()
        .Subscribe([this](SheepController* sheep) {
          // A copy, because the record is still needed for the log after TryBuy, and the object
          // itself goes back to the shop.
          const SheepData bought = sheep->sheepData();
          // A refused purchase leaves the sheep on the belt and the money display as it was.
          if (!state_->TryBuy(bought.sheepType, bought.buyPrice)) return;
          engine::Debug::Log("sheep game: bought a sheep of type {} for {} (money {})",
                             static_cast<int>(bought.sheepType), bought.buyPrice, state_->CurrentMoney());
          // The belt's object never moves into the pen; sheep in pens are separate objects made by
          // OnSheepShown.
          if (SheepShopPresenter* s = shopPresenter.Get()) s->ReturnSheep(sheep);
          ShowMoney();
        })
        .AddTo(this);
  }

  if (SheepGameView* v = view.Get()) {
    if (engine::Button* grab = v->GrabButton()) grab->onClick.AddListener([this] { OnGrabButton(); }).AddTo(this);
    if (engine::Button* toss = v->ThrowButton()) toss->onClick.AddListener([this] { OnThrowButton(); }).AddTo(this);
  }
  ShowButtons();
  ShowMoney();

  ws->OnReceiveRoomInfoAsObservable()
      .Subscribe([this](const RoomMatchingData::Data& data) {
        if (SheepGameView* v = view.Get()) v->UpdateMemberCount(data.total_players, data.max_slots());
        // OnReceiveMsg looks senders up in this list, so it has to follow each room update as
        // players come and go.
        members = data;
      })
      .AddTo(this);
  ws->OnReceiveMsgAsObservable()
      .Subscribe([this](const SheepWSPresenter::Message& message) { OnReceiveMsg(message); })
      .AddTo(this);
  ws->OnRegularlyEventAsObservable()
      .Subscribe([this](engine::Unit) {
        if (SheepWSPresenter* w = wsPresenter.Get()) w->Send(state_->SendData());
        // Marked only after SendData has been read and passed on, so the mark cannot affect the
        // record being sent.
        state_->MarkSent();
      })
      .AddTo(this);

  if (OnlineUsersManager* users = onlineUsersManager.Get()) {
    users->OnLeaveSomeoneObservable()
        .Subscribe([this](OnlinePlayer* player) {
          if (player != nullptr) state_->PlayerLeft(player->UserId());
        })
        .AddTo(this);
  }
  // Read once during set-up: turning touches on later does not start the timer.
  if (services_.script->touches) {
    engine::Observables::Interval(1.0)
        .Subscribe([this](int64_t) { ScriptedTouches(); })
        .AddTo(this);
  }
  if (auto user = services_.user ? services_.user->current : nullptr) {
    // A hit while carrying drops the sheep at its pen, and the hands are free again.
    user->UserData()->OnUpdateHP().Skip(1)
        .Subscribe([this](int32_t) {
          if (!state_->CanThrow()) return;
          // The slot has to be read while the grab still stands; after Release it could no longer
          // be used to find the object.
          const int32_t slot = state_->GrabbedSlot();
          const std::string id = state_->Release();
          SetCarrying(false);
          if (SheepController* sheep = SheepObject(slot, id)) {
            PutDown(*sheep);
            // Position is set after PutDown, which keeps the place in the world where the hand
            // held the sheep.
            if (engine::Transform* point = SpawnPointOf(slot)) sheep->transform().SetPosition(point->position());
          }
          ShowButtons();
        })
        .AddTo(this);
  }
}

void SheepGamePresenter::ScriptedTouches() {
  if (!state_) return;
  std::vector<SheepController*> own;
  const std::string prefix = std::to_string(state_->SelfSlot()) + "/";
  // Keys sort as text, so one pen's sheep lie side by side from lower_bound on. The slash in the
  // prefix keeps pen 1 apart from pen 10: "10/4" does not start with "1/".
  for (auto it = sheepObjects_.lower_bound(prefix); it != sheepObjects_.end() && it->first.starts_with(prefix); ++it) {
    if (SheepController* sheep = it->second.Get()) own.push_back(sheep);
  }
  // Collected first: a touch may change the set.
  for (SheepController* sheep : own) sheep->PlayerTouched();
  if (SheepShopPresenter* shop = shopPresenter.Get()) {
    for (SheepController* sheep : shop->ActiveSheep()) {
      // A price equal to the money still counts as affordable: with 50 in hand, a sheep for 50 is
      // touched and one for 51 is passed over.
      if (sheep->sheepData().buyPrice > state_->CurrentMoney()) continue;
      sheep->PlayerTouched();
      // One belt sheep per tick. Stopping here also avoids walking on through a list that the
      // purchase may have changed.
      break;
    }
  }
}

void SheepGamePresenter::OnDestroy() {
  // The player's jumps and run speed are the world's again, carried or not. At app exit
  // the movement settings may be gone before the game: looked up late, never made again.
  carrying_ = false;
  // Written directly rather than through SetCarrying, which uses the pointers in services_ without
  // checking them.
  if (auto* jumps = ServiceLocator::TryGet<VerticalMovementParameters>()) jumps->availableNotGroundedJumpsCount = 1;
  if (auto* limits = ServiceLocator::TryGet<PlanarMovementLimits>()) {
    limits->BoostSpeedLimit = PlanarMovementParameters::DefaultBoostSpeedLimit;
  }
  CustomGameBase::OnDestroy();
}

/* OBJECTS */

engine::Transform* SheepGamePresenter::SpawnPointOf(int32_t slot) const {
  auto it = sheepSpawnPoints.find(slot);
  return it == sheepSpawnPoints.end() ? nullptr : it->second.Get();
}

// Null both for an unknown key and for an entry whose object is gone, so callers have to test the
// result.
SheepController* SheepGamePresenter::SheepObject(int32_t slot, const std::string& sheepId) const {
  auto it = sheepObjects_.find(Key(slot, sheepId));
  return it == sheepObjects_.end() ? nullptr : it->second.Get();
}

void SheepGamePresenter::OnSheepShown(const SheepData& data) {
  engine::Transform* point = SpawnPointOf(data.slotNumber);
  if (point == nullptr || !maker_) return;
  SheepController* sheep = maker_(data.sheepType, object());
  if (sheep == nullptr) return;
  // Only the id and slot are taken from the record; the other values are those the maker gave the
  // object. Both are set before Activate and before LogPen reads them.
  sheep->sheepData().sheepID = data.sheepID;
  sheep->sheepData().slotNumber = data.slotNumber;
  sheep->SetLocalPlayerSlot(state_->SelfSlot());
  sheep->transform().SetPosition(point->position());
  sheep->transform().SetRotation(engine::Quaternion::Identity());
  sheep->Activate();
  sheepObjects_[Key(data.slotNumber, data.sheepID)] = engine::Ref<SheepController>(sheep);
  WireSheep(*sheep);
  LogPen(data.slotNumber);
}

void SheepGamePresenter::LogPen(int32_t slot) const {
  // Sorted by id (the map's order), so that two clients' lines about one pen compare.
  std::string line;
  const std::string prefix = std::to_string(slot) + "/";
  for (auto it = sheepObjects_.lower_bound(prefix); it != sheepObjects_.end() && it->first.starts_with(prefix); ++it) {
    const SheepController* sheep = it->second.Get();
    if (sheep == nullptr) continue;
    if (!line.empty()) line += ", ";
    line += sheep->sheepData().sheepID + " wool " + std::to_string(sheep->sheepData().woolValue);
  }
  engine::Debug::Log("sheep game: pen {} holds [{}]", slot, line);
}

// Called once for each object made by OnSheepShown. The subscriptions are tied to the sheep, not
// to the presenter, so they end with it; wiring one object twice would count its wool twice.
void SheepGamePresenter::WireSheep(SheepController& sheep) {
  sheep.OnGetWoolAsObservable()
      .Subscribe([this](int32_t wool) {
        state_->AddWool(wool);
        engine::Debug::Log("sheep game: sheared for {} (money {})", wool, state_->CurrentMoney());
        ShowMoney();
      })
      .AddTo(&sheep);
  engine::Ref<SheepController> ref(&sheep);
  sheep.OnTouchBeginAsObservable()
      .Subscribe([this, ref](engine::Unit) {
        // The slot is read at the moment of the touch, not captured, because a sheep that enters
        // our pen gets a new slotNumber.
        if (SheepController* s = ref.Get()) state_->TouchBegin(s->sheepData().slotNumber, s->sheepData().sheepID);
        ShowButtons();
      })
      .AddTo(&sheep);
  sheep.OnTouchEndAsObservable()
      .Subscribe([this, ref](engine::Unit) {
        if (SheepController* s = ref.Get()) state_->TouchEnd(s->sheepData().sheepID);
        ShowButtons();
      })
      .AddTo(&sheep);
}

void SheepGamePresenter::OnSheepRemoved(const SheepData& data) {
  // A sheep that was never shown, or is already removed, has no entry and is ignored.
  auto it = sheepObjects_.find(Key(data.slotNumber, data.sheepID));
  if (it == sheepObjects_.end()) return;
  if (SheepController* sheep = it->second.Get()) engine::Destroy(&sheep->object());
  sheepObjects_.erase(it);
  LogPen(data.slotNumber);
  // Removal may have taken the very sheep in the player's hand; without this the jump and speed
  // limits would stay on with nothing carried.
  if (carrying_ && state_->GrabbedSheep().empty()) SetCarrying(false);
  ShowButtons();
}

// Returns true only if the sheep was really put in the carrier's hand. An unknown player, a sheep
// not shown here or too great a distance gives false and leaves the sheep where it is.
bool SheepGamePresenter::OnSheepCarried(uint32_t carrierUid, const SheepData& data) {
  OnlineUsersManager* users = onlineUsersManager.Get();
  OnlinePlayer* player = users ? users->Find(carrierUid) : nullptr;
  SheepController* sheep = SheepObject(data.slotNumber, data.sheepID);
  if (player == nullptr || sheep == nullptr) return false;
  // A carry we saw is what a later theft claim is judged by: only a player by the sheep takes it.
  const float distance = (player->transform().position() - sheep->transform().position()).magnitude();
  if (distance > CarryReach) {
    engine::Debug::LogWarning("sheep: uid {} claims to carry sheep {} from {:.0f} m away", carrierUid, data.sheepID,
                              distance);
    return false;
  }
  engine::Transform* hand = LeftHandOf(player->object());
  sheep->SetStateToGrabbed(hand ? *hand : player->transform());
  return true;
}

void SheepGamePresenter::OnSheepReturned(const SheepData& data) {
  SheepController* sheep = SheepObject(data.slotNumber, data.sheepID);
  if (sheep == nullptr) return;
  PutDown(*sheep);
  // The sheep goes to the local player's own spawn point, whatever place the carrier had reached.
  if (engine::Transform* point = SpawnPointOf(state_->SelfSlot())) sheep->transform().SetPosition(point->position());
}

void SheepGamePresenter::PutDown(SheepController& sheep) {
  // Reparenting with true keeps the world position, so the sheep leaves from where the hand was.
  // The rotation is reset after that because it is relative to the new parent.
  sheep.Activate();
  sheep.transform().SetParent(&transform(), true);
  sheep.transform().SetLocalRotation(engine::Quaternion::Identity());
}

/* THE LOCAL PLAYER */

engine::Transform* SheepGamePresenter::LocalLeftHand() const {
  // Falls back step by step: the left hand bone, then the avatar's root, then the game's own
  // transform, so the result is never null.
  LocalPlayerCustomize* customize = localPlayerCustomize.Get();
  // Without an avatar (none is loaded yet) the game itself holds the sheep.
  if (customize == nullptr) return const_cast<engine::Transform*>(&transform());
  engine::Animator* animator = customize->Animator();
  engine::Transform* hand = animator ? animator->GetBoneTransform(engine::HumanoidBone::LeftHand) : nullptr;
  return hand ? hand : &customize->transform();
}

// Keeps the flag and both movement settings in step, so carrying starts and ends through here
// during play. Carrying means no jumps in mid-air and a boost limit of 5.28; otherwise one such
// jump and the default limit.
void SheepGamePresenter::SetCarrying(bool carrying) {
  carrying_ = carrying;
  services_.jumps->availableNotGroundedJumpsCount = carrying ? 0 : 1;
  services_.limits->BoostSpeedLimit =
      carrying ? CarryBoostSpeedLimit : PlanarMovementParameters::DefaultBoostSpeedLimit;
}

void SheepGamePresenter::OnGrabButton() {
  if (!state_ || !state_->CanGrab()) return;
  const std::string id = state_->Grab();
  // GrabbedSlot is meaningful only after Grab has chosen the sheep, so the lookup comes second.
  SheepController* sheep = SheepObject(state_->GrabbedSlot(), id);
  if (sheep != nullptr) {
    if (engine::Transform* hand = LocalLeftHand()) sheep->SetStateToGrabbed(*hand);
  }
  // Applies even if no object was found, because state_ counts the sheep as grabbed either way.
  SetCarrying(true);
  ShowButtons();
}

void SheepGamePresenter::Throw(engine::RigidBody& body, engine::Vector3 forward) {
  // A kinematic body ignores forces, so this has to come before AddForce.
  body.SetKinematic(false);
  body.SetUseGravity(true);
  // Normalizing keeps the strength at 100 whatever the tilt. Forward (0, 0, 1) becomes (0, 0.5,
  // 1), of length 1.118, and gives an impulse of about (0, 44.7, 89.4).
  body.AddForce((forward + engine::Vector3(0, 0.5f, 0)).normalized() * ThrowImpulse, engine::ForceMode::Impulse);
}

void SheepGamePresenter::OnThrowButton() {
  if (!state_ || !state_->CanThrow()) return;
  const int32_t slot = state_->GrabbedSlot();
  const std::string id = state_->Release();
  SetCarrying(false);
  if (SheepController* sheep = SheepObject(slot, id)) {
    // Detached from the hand first, so that the impulse moves a free sheep and not a child of the
    // avatar.
    PutDown(*sheep);
    if (engine::RigidBody* rb = sheep->Rb()) {
      // World forward serves when there is no avatar to take a direction from.
      engine::Vector3 forward = engine::Vector3::Forward();
      if (LocalPlayerCustomize* customize = localPlayerCustomize.Get()) forward = customize->transform().forward();
      Throw(*rb, forward);
    }
  }
  ShowButtons();
}

/* OTHER PLAYERS */

void SheepGamePresenter::OnReceiveMsg(const SheepWSPresenter::Message& message) {
  if (!state_ || !members) return;
  // Who sent it is the server's stamp; its slot is the room's slot of that uid.
  const std::optional<int32_t> slot = SheepWSPresenter::SlotOf(*members, message.senderUid);
  // A sender who is not in the latest member list has no pen, so the message is dropped.
  if (!slot) return;
  state_->Receive(message.data, message.senderUid, *slot);
  ShowButtons();
}

/* VIEW */

void SheepGamePresenter::ShowButtons() {
  // Has to be called after anything that may change what can be grabbed or thrown, as the buttons
  // do not follow state_ by themselves.
  SheepGameView* v = view.Get();
  if (v == nullptr || !state_) return;
  v->ShowGrabButton(state_->CanGrab());
  v->ShowThrowButton(state_->CanThrow());
}

void SheepGamePresenter::ShowMoney() {
  // Does nothing until both the view and state_ exist; SetupAsync calls it once to show the
  // starting money.
  if (SheepGameView* v = view.Get(); v != nullptr && state_) v->UpdateCurrentMoney(state_->CurrentMoney());
}

}  // namespace hv
