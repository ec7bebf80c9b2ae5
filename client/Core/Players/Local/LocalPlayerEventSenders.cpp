/*
 * Passes local events on to the room as records, and ties taps and animation marks to the app's
 * services. The usual path is that Construct stores the collaborators, OnStart subscribes to a
 * stream, and the handler builds a record and gives it to the sender. The customisation sender
 * subscribes in Construct instead. Subscriptions are bound to their component with AddTo, and an
 * event that finds no sender is dropped without a message.
 */
#include "Core/Players/Local/LocalPlayerEventSenders.h"

#include "AV/IVibrationService.h"
#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Local/LocalPlayerSendTime.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Reactive/Operators.h"

namespace hv {

/* EMOTE */

void LocalPlayerEmoteSender::SetEmoteController(EmoteController* emoteController) {
  // Must be called before OnStart, which reads the controller once; a controller set later is not
  // subscribed.
  emoteController_ = engine::Ref<EmoteController>(emoteController);
}

void LocalPlayerEmoteSender::OnStart() {
  auto* emotes = emoteController_.Get();
  if (!emotes) return;
  emotes->OnEmoteAsObservable()
      .Subscribe([this](const EmoteEvent& e) {
        if (!wsClientSender_) return;
        EmoteData emote;
        emote.id = e.EmoteId;
        emote.counter = e.Counter;
        // The emote travels as JSON text inside the animation record. The clock is read when the
        // emote event arrives, not when the subscription is made.
        wsClientSender_->Send(WSDataType::Animation,
                              SyncPlayerAnimationData(PlayerAnimationType::Emote,
                                                      AnimationRecordTms(LocalPlayerServerNowMs(*room_.Get())),
                                                      engine::RecordJson::ToJson(emote)));
      })
      .AddTo(this);
}

/* CUSTOMIZE */

void LocalPlayerCustomizeSender::Construct(WSClientSender* wsClientSender, AvatarRepository* avatars) {
  wsClientSender_ = wsClientSender;
  // Subscribed here and not in OnStart, so changes made before the component starts are sent too.
  // This handler keeps the plain repository pointer for its catalog lookup, so the repository must
  // outlive the subscription.
  avatars->OnUpdateSkin()
      .Subscribe([this, avatars](const std::string& address) { Send(address, avatars->AvatarInfoFor(address)); })
      .AddTo(this);
  avatars->OnEquipItem()
      .Subscribe([this](const AvatarRepository::EquipEvent& e) { Send(ItemDataChangeInfoType::Equip, e.first); })
      .AddTo(this);
  avatars->OnRemoveItem()
      .Subscribe([this](const std::shared_ptr<ItemEquipData>& item) { Send(ItemDataChangeInfoType::Unequip, item); })
      .AddTo(this);
  // The event holds the item first and the kind of change second, the reverse of the order Send
  // takes.
  avatars->OnChangeItemData()
      .Subscribe([this](const AvatarRepository::ChangeEvent& e) { Send(e.second, e.first); })
      .AddTo(this);
}

// A skin change fills the address and the catalog entry; the item fields keep their defaults. The
// item overload below does the opposite with the catalog entry.
void LocalPlayerCustomizeSender::Send(const std::string& address, std::shared_ptr<AvatarInfo> avatarInfo) {
  if (!wsClientSender_) return;
  SyncPlayerCustomizeData data;
  data.address = address;
  data.avatarInfo = std::move(avatarInfo);
  wsClientSender_->Send(WSDataType::Customize, std::move(data));
}

void LocalPlayerCustomizeSender::Send(ItemDataChangeInfoType changeType, std::shared_ptr<ItemEquipData> itemData) {
  if (!wsClientSender_ || !itemData) return;
  SyncPlayerCustomizeData data;
  // The address is copied before the pointer is moved into the record; after the move itemData
  // would be empty.
  data.address = itemData->address;
  data.itemData = std::move(itemData);
  data.itemDataChangeInfoType = changeType;
  wsClientSender_->Send(WSDataType::Customize, std::move(data));
}

/* GACHA */

void LocalPlayerGachaExecuteSender::Construct(WSClientSender* wsClientSender, GetItemHandler* getItemHandler) {
  wsClientSender_ = wsClientSender;
  getItemHandler_ = engine::Ref<GetItemHandler>(getItemHandler);
}

void LocalPlayerGachaExecuteSender::OnStart() {
  auto* handler = getItemHandler_.Get();
  if (!handler) return;
  handler->GachaExecute()
      .Subscribe([this](const engine::Vector3& at) { Send(at); })
      .AddTo(this);
}

void LocalPlayerGachaExecuteSender::Send(engine::Vector3 gachaBoxPosition) {
  if (wsClientSender_) wsClientSender_->Send(WSDataType::Gacha_Execute, SyncGachaExecutetData{gachaBoxPosition});
}

/* WEAK-POINT MULTIPLIER */

void LocalPlayerWeakPointDamageMultiplierSender::OnStart() {
  // The user is looked up once, at start, so the slot must be filled by then; without a user
  // nothing is subscribed.
  auto user = users_ ? users_->current : nullptr;
  if (!user) return;
  user->UserData()
      ->OnUpdateWeakPointDamageMultiplier()
      .Subscribe([this](float multiplier) {
        if (wsClientSender_) {
          wsClientSender_->Send(WSDataType::Change_WeakPointDamageMultiplier,
                                SyncChangeWeakPointDamageMultiplierData{multiplier});
        }
      })
      .AddTo(this);
}

/* GETTER */

void LocalPlayerGetter::Construct(LocalPlayer* localPlayer, engine::CharacterActor* characterActor) {
  localPlayer_ = engine::Ref<engine::Component>(localPlayer);
  localPlayerRaw_ = localPlayer;
  characterActor_ = engine::Ref<engine::CharacterActor>(characterActor);
}

// The Ref tells whether the component still exists, and the plain pointer keeps its full type, so
// no cast is needed. The plain pointer must not be used without that check.
LocalPlayer* LocalPlayerGetter::GetLocalPlayer() const { return localPlayer_ ? localPlayerRaw_ : nullptr; }

/* STEP VIBRATION */

void StepVibrator::OnStart() {
  auto* trigger = trigger_.Get();
  // Copied to a local so that the handler captures the service pointer and not this component.
  IVibrationService* vibration = vibration_;
  if (!trigger || !vibration) return;
  trigger->onReceivedDoClipEventSubject()
      .ThrottleFirst(kWindowSeconds)
      .Subscribe([vibration](const EmoteClipEvent& e) {
        if (e.stringParameter == VibrationId) vibration->Vibrate(VibrationType::Selection);
      })
      .AddTo(this);
}

/* STATUS BUTTON */

void LocalPlayerStatusButton::Construct(IPlayerStatusTapSource* handler, IPlayerStatusTapReport* view,
                                        UserRepositorySlot* users) {
  handler_ = handler;
  view_ = view;
  users_ = users;
}

void LocalPlayerStatusButton::OnStart() {
  if (!handler_) return;
  handler_->RaycastTargetSubject()
      .Subscribe([this](engine::SceneObject* tapped) {
        // Read at each tap, so the button may be set or replaced after the start.
        engine::SceneObject* own = button_.Get();
        // The own button is tested first, because a missing button and a null tapped object would
        // otherwise compare equal and count as a hit.
        if (!own || tapped != own || !view_) return;
        auto user = users_ ? users_->current : nullptr;
        // A tap with no current user is still reported, with null data, so the view has to accept
        // null.
        view_->OnClickedLocalPlayerStatusButton(user ? user->UserData() : nullptr);
      })
      .AddTo(this);
}

}  // namespace hv
