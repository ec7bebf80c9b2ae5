/*
 * Turns environment entries into changes to the scene, the player's movement and the music. Setup,
 * ReloadEnvironment and operator records all end in ChangeEnvironment, which walks the entries in
 * order and has Apply pick one handler for each type. A handler rejects bad input by throwing, and
 * ChangeEnvironment logs that and goes on. Music takes a second path: SetBGM only drives the audio
 * player, whose state changes then make the audio service load, play or stop the track. Fetching
 * the environment also stores the area's master data, which SetBGM needs to resolve its paths, so
 * a fetch has to come before any music entry.
 */
#include "Core/World/Stage/StageManager.h"

#include "AV/AudioService.h"
#include "AV/AudioSettingsService.h"
#include "Base/ServiceLocator.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/Media/AudioPlayer.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/World/Stage/SkyboxManager.h"

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace hv {
namespace {

// As a float this rounds to 2147483648. Multiplied by an acceleration of 50 it gives about
// 1.07e11, still far inside the float range.
constexpr float kHugeFactor = static_cast<float>(std::numeric_limits<int32_t>::max());

engine::Color ColorOf(const StageManager::EntryData& data) {
  return EnvironmentMasterData::ConvertIntArrayToColor(&data.color);
}

// Returns a reference, so the fallback text is static and outlives the call; a real name is valid
// only as long as its entry.
const std::string& NameOf(const EnvironmentMasterData::Data::Environment& entry) {
  static const std::string kUnnamed = "(unnamed)";
  return entry.name ? *entry.name : kUnnamed;
}

}  // namespace

// A null list set keeps the empty default, so the handlers can use lists_ without a null check. A
// null receiver is accepted too; Setup then subscribes to no records.
void StageManager::Constructor(std::shared_ptr<hv::WSClientReceiver> wsClientReceiver,
                               std::shared_ptr<const StageEnvironmentLists> lists) {
  wsClientReceiver_ = std::move(wsClientReceiver);
  if (lists) lists_ = std::move(lists);
}

void StageManager::SetAudioPlayer(AudioPlayer* player) { audioPlayer_ = engine::Ref<AudioPlayer>(player); }

/* OPERATIONS */

engine::Task<void> StageManager::Setup() {
  // This first fetch is awaited for its failure: if there is no area or no master data it throws
  // here, before any subscription has been made.
  auto first = GetCurrentEnvironmentMasterData(true);
  co_await first;
  // The player has to be watched before the entries are applied, or the state change caused by a
  // music entry's Play would go unnoticed and no track would start.
  if (AudioPlayer* player = audioPlayer_.Get()) {
    // Ends with this manager; the player going first ends its stream anyway.
    player->OnStateChangedObservable().Subscribe([this](AudioPlayer* p) { OnAudioStateChanged(p); }).AddTo(this);
  }
  auto second = GetCurrentEnvironmentMasterData(true);
  std::shared_ptr<const EnvironmentMasterData> environment = co_await second;
  auto apply = ChangeEnvironment(environment, false);
  co_await apply;
  // Live records are taken only after the area's own entries are in place, so the starting values
  // cannot overwrite an operator's change.
  if (wsClientReceiver_) {
    wsClientReceiver_
        ->Subscribe(WSDataType::Graphic, [this](const WSSyncDataWithRawData& record) { ChangeGraphicByWS(record); })
        .AddTo(this);
  }
  // Skip(1) leaves the first value unused, so the barriers keep what the entries gave them. A
  // later value turns them off for a performer and on, fully opaque, for anyone else.
  users_->current  // there since start-up: the current area was read from it
      ->UserData()
      ->OnUpdateIsPerformer()
      .Skip(1)
      .Subscribe([this](bool isPerformer) { SetStaffOnly(!isPerformer, 255); })
      .AddTo(this);
}

engine::Task<void> StageManager::ReloadEnvironment() {
  // Passing false asks for the master data without the cache. The fetch also replaces
  // areaMasterData_, so music paths are resolved against the reloaded record from here on.
  auto get = GetCurrentEnvironmentMasterData(false);
  std::shared_ptr<const EnvironmentMasterData> environment = co_await get;
  auto apply = ChangeEnvironment(environment, true);
  co_await apply;
}

// Stores the master data on the manager before returning its environment part. That part may be
// null even when the area was found, and ChangeEnvironment accepts this as nothing to do.
engine::Task<std::shared_ptr<const EnvironmentMasterData>> StageManager::GetCurrentEnvironmentMasterData(
    bool useCache) {
  auto repository = users_->current;
  std::optional<Address> address = repository ? repository->CurrentAddress() : std::nullopt;
  std::string areaName = address && address->areaName ? *address->areaName : std::string();
  if (areaName.empty()) throw engine::InvalidOperationException("stage: no current area, so no environment");
  auto fetch = areaMasterDataService_->GetAreaMasterData(areaName, useCache, DestroyToken());
  std::shared_ptr<AreaMasterData> master = co_await fetch;
  if (!master) throw engine::InvalidOperationException("stage: no master data for the area " + areaName);
  areaMasterData_ = master;
  co_return master->environmentMasterData;
}

engine::Task<void> StageManager::ChangeEnvironment(std::shared_ptr<const EnvironmentMasterData> environmentMasterData,
                                                   bool forceUpdate) {
  if (!environmentMasterData) co_return;
  // A copy: a reload may replace the record while a skybox entry is awaited.
  const std::vector<EnvironmentMasterData::Data::Environment> entries = environmentMasterData->Environments();
  // Each entry is awaited before the next begins, so later entries win over earlier ones for the
  // same setting. Apply takes the entry by reference and may suspend; the local copy keeps it
  // alive meanwhile.
  for (const auto& entry : entries) {
    try {
      auto apply = Apply(entry, forceUpdate);
      co_await apply;
    } catch (const engine::OperationCanceledException&) {
      // Cancellation ends the whole run, while any other exception costs only the entry that
      // raised it.
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("stage: the {} entry '{}' was not applied: {}", entry.type.value_or("(no type)"),
                                NameOf(entry), e.what());
    }
  }
}

engine::Task<void> StageManager::Apply(const EnvironmentMasterData::Data::Environment& entry, bool forceUpdate) {
  const EntryData& data = entry.data;
  switch (AreaEnvironment::ToEnum(entry.type)) {
    case AreaEnvironment::Type::AmbientColor:
      ChangeAmbientColor(data);
      break;
    case AreaEnvironment::Type::Emission:
      ControlEmissionObject(data);
      break;
    case AreaEnvironment::Type::Model:
      ChangeVisible(data, forceUpdate);
      break;
    case AreaEnvironment::Type::Effect:
      ControlEffect(data);
      break;
    case AreaEnvironment::Type::StaffOnly:
      SetEnableStaffOnly(data);
      break;
    case AreaEnvironment::Type::BGM:
      SetBGM(data);
      break;
    case AreaEnvironment::Type::Fog:
      SetFog(data);
      break;
    case AreaEnvironment::Type::BackGround:
      SetBackGround(data);
      break;
    // The braces are needed because a later case label may not jump past the initialised variable.
    // This is the one type that is awaited, so the entries after it wait for the sky.
    case AreaEnvironment::Type::SkyBox: {
      auto sky = SetSkyBox(data);
      co_await sky;
      break;
    }
    case AreaEnvironment::Type::Gravity:
      SetGravity(data.strength);
      break;
    case AreaEnvironment::Type::PlayerStatus:
      SetPlayerStatus(data.jump_count, data.jump_power, data.move_speed);
      break;
    case AreaEnvironment::Type::ObjectAnim:
      ControlObjectAnimation(data, forceUpdate);
      break;
    case AreaEnvironment::Type::None:
      engine::Debug::Log("stage: the entry '{}' has the unknown type '{}'; skipped", NameOf(entry),
                         entry.type.value_or("(none)"));
      break;
  }
}

void StageManager::ChangeGraphicByWS(const WSSyncDataWithRawData& record) {
  // The receiver already drops Graphic records without the operator mark; a record
  // made on this client is no operator's either.
  if (!record.fromOperator) {
    engine::Debug::LogWarning("stage: a Graphic record not sent by an operator was ignored");
    return;
  }
  std::shared_ptr<const EnvironmentMasterData> environment;
  // The raw data is parsed inside the try, so an unreadable record ends here with a log line
  // instead of throwing into the receiver's callback.
  try {
    environment = std::make_shared<EnvironmentMasterData>(
        WSSyncData<EnvironmentMasterData>::ConvertTo(record.GetRawData()));
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("stage: a Graphic record could not be read: {}", e.what());
    return;
  }
  // The task runs on by itself and the receiver does not wait for it. With forceUpdate false, a
  // "model" entry equal to the last one applied is skipped.
  ChangeEnvironment(std::move(environment), false).Forget();
}

/* HANDLERS */

void StageManager::ChangeAmbientColor(const EntryData& data) {
  auto& rs = engine::RenderSettings::Current();
  rs.ambientLight = ColorOf(data);
  rs.UpdateEnvironment();
}

void StageManager::ControlEmissionObject(const EntryData& data) {
  auto group = lists_->EmissionObjDic.find(data.target_group);
  if (group == lists_->EmissionObjDic.end()) return;
  // Checked before the first material is touched, so a bad number never leaves a group half
  // changed. An unknown group has already returned quietly by then.
  if (!std::isfinite(data.intensity)) {
    throw engine::ArgumentException("emission needs a finite intensity");
  }
  const engine::Color color = ColorOf(data);
  // With an intensity of 3 the factor is 1.5: a red of 0.8 glows at 1.2, and a base alpha of 0.5
  // becomes 0.75 in the emission colour.
  const float k = data.intensity * 0.5f;
  for (const auto& ref : group->second) {
    engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    for (const auto& material : renderer->materials()) {
      if (!material) continue;
      // Materials changed here are destroyed in OnDestroy. The search keeps each one in the list
      // once, however many entries or renderers lead to it.
      if (std::find(needDestroyMatList_.begin(), needDestroyMatList_.end(), material) == needDestroyMatList_.end()) {
        needDestroyMatList_.push_back(material);
      }
      // The material's own alpha is kept, so recolouring does not alter how transparent the object
      // is.
      const float alpha = material->GetColor(ShaderPropertyID_BaseColor).a;
      material->SetColor(ShaderPropertyID_BaseColor, engine::Color(color.r, color.g, color.b, alpha));
      material->SetColor(ShaderPropertyID_EmissionColor, engine::Color(color.r * k, color.g * k, color.b * k, alpha * k));
    }
    renderer->owner()->SetActive(data.enable);
  }
}

void StageManager::ChangeVisible(const EntryData& data, bool forceUpdate) {
  // A single entry is remembered, not one per group, so only a repeat of the last applied one is
  // skipped. An entry for an unknown group returns before it would be remembered.
  if (!forceUpdate && previousEnvironmentData_ && data.Equals(&*previousEnvironmentData_)) return;
  auto group = lists_->ChangeVisibleByAdminDic.find(data.target_group);
  if (group == lists_->ChangeVisibleByAdminDic.end()) return;
  for (const auto& ref : group->second) {
    engine::SceneObject* object = ref.Get();
    if (!object) continue;
    auto item = lists_->FieldItemGimmickDic.find(object);
    if (item != lists_->FieldItemGimmickDic.end()) {
      // A field item is switched as a gimmick: its pick-up stops along with its looks.
      if (engine::SceneObject* fieldItem = item->second.Get()) {
        if (auto* gimmick = fieldItem->GetComponent<FieldItemGimmick>()) {
          gimmick->SetEnableGimmick(data.visible);
          gimmick->SetActiveFieldItem(data.visible);
        }
      }
      // Skips the node's own SetActive even when the field item or its gimmick is gone: a node
      // listed with a field item is never switched directly.
      continue;
    }
    object->SetActive(data.visible);
  }
  previousEnvironmentData_ = data;
}

void StageManager::ControlEffect(const EntryData& data) {
  std::vector<engine::ParticleRenderer*> effects;
  // When the live table is supplied it replaces EffectObjDic entirely; a group missing from it is
  // not looked up in the other one.
  if (lists_->CurrentEffectObjDic) {
    auto current = lists_->CurrentEffectObjDic();
    auto found = current.find(data.target_group);
    if (found != current.end()) effects = std::move(found->second);
  } else {
    auto found = lists_->EffectObjDic.find(data.target_group);
    if (found != lists_->EffectObjDic.end()) {
      for (const auto& ref : found->second) effects.push_back(ref.Get());
    }
  }
  for (engine::ParticleRenderer* effect : effects) {
    if (!effect) continue;
    // Play and Stop are called only on a real change, so repeating an entry does not restart an
    // effect that is already running.
    if (data.enable && !effect->isPlaying()) effect->Play();
    if (!data.enable && effect->isPlaying()) effect->Stop();
    // The scale multiplies the template's size, not the present one, so applying 2 twice still
    // gives twice the template. A scale that is not finite leaves the size alone, but the effect
    // is still started or stopped.
    if (std::isfinite(data.scale) && lists_->FireEffectLocalScale) {
      effect->transform().SetLocalScale(*lists_->FireEffectLocalScale * data.scale);
    }
  }
}

void StageManager::SetEnableStaffOnly(const EntryData& data) {
  // A performer never meets the barriers, whatever the entry says.
  auto repository = users_->current;
  // Without a repository the user counts as no performer and the entry decides. A performer still
  // gets the entry's alpha, because only the colliders are forced off.
  const bool performer = repository && repository->UserData()->IsPerformer();
  SetStaffOnly(performer ? false : data.enable, data.alpha);
}

void StageManager::SetStaffOnly(bool enable, int32_t alpha) {
  // Wraps any integer into 0..255 like a byte: 300 becomes 44 and 256 becomes 0. The remainder of
  // a negative number is negative in C++, so 256 is added and the remainder taken again: -1 gives
  // 255.
  const float a = static_cast<float>(((alpha % 256) + 256) % 256) / 255.f;
  for (const auto& ref : lists_->StaffOnlyObjList) {
    engine::Collider* collider = ref.Get();
    if (!collider) continue;
    // Set before the renderer is looked up, so a barrier without one is still switched.
    collider->SetEnabled(enable);
    auto* renderer = collider->owner()->GetComponent<engine::Renderer>();
    if (!renderer) continue;
    std::shared_ptr<engine::Material> material = renderer->material();
    if (!material) continue;
    const engine::Color c = material->GetColor(ShaderPropertyID_BaseColor);
    // Clamps each channel to 0..1 and rounds it to a whole 255th: 0.5 becomes 128/255, about
    // 0.502. Running it again on the result changes nothing.
    auto to8 = [](float v) { return std::round(std::clamp(v, 0.f, 1.f) * 255.f) / 255.f; };
    material->SetColor(ShaderPropertyID_BaseColor, engine::Color(to8(c.r), to8(c.g), to8(c.b), a));
  }
}

void StageManager::SetBGM(const EntryData& data) {
  AudioPlayer* player = audioPlayer_.Get();
  // Without a player a music entry is ignored quietly. The checks after this all come before the
  // first change to the player, so a rejected entry leaves the current music as it was.
  if (!player) return;
  if (!std::isfinite(data.volume)) throw engine::ArgumentException("music needs a finite volume");
  if (!areaMasterData_) throw engine::InvalidOperationException("music before the area's master data");
  std::optional<std::string> url = areaMasterData_->TryResolveRelative_AbsolutePath(data.uri);
  if (!url || url->empty()) {
    throw engine::ArgumentException("the music '" + data.uri + "' is not a file of the world folder");
  }
  // Read before SetURL overwrites it; the comparison further down needs the old address to tell a
  // new track from a repeat.
  const std::string previousUrl = player->URL();
  player->SetURL(*url);
  loadedBGMList_.push_back(*url);
  player->SetVolume(data.volume);
  // Has to be set before Play, because StartMusic returns without loading anything while the
  // source is Local.
  player->SetAudioFileSource(AudioPlayer::AudioFileSourceType::URL);
  // Same track and same playing state means that only the volume can differ, so it goes straight
  // to the live source and the track does not start over. A new address stops the player, and
  // starts it again if the entry is enabled.
  if (data.enable == player->IsPlaying() && *url == previousUrl) {
    if (auto* source = audio_->BGMMainSource()) source->SetVolume(data.volume);
  } else if (!data.enable) {
    player->Stop();
  } else {
    player->Stop();
    player->Play();
  }
}

void StageManager::SetFog(const EntryData& data) {
  SkyboxManager::SetFog(ColorOf(data), FogData::ToEnum(data.mode), data.intensity, data.enable);
}

void StageManager::SetBackGround(const EntryData& data) { SkyboxManager::SetBackGround(ColorOf(data)); }

// The data is taken by value so that the coroutine holds its own copy while it is suspended.
engine::Task<void> StageManager::SetSkyBox(EntryData data) {
  auto set = SkyboxManager::SetSkybox(skyboxes_, data.rotation, data.exposure, data.value, data.enable, DestroyToken());
  co_await set;
}

void StageManager::SetGravity(float strength) {
  if (!std::isfinite(strength)) throw engine::ArgumentException("gravity needs a finite strength");
  auto* physics = physics_;
  // Compared with the gravity now in force, whoever set it: at 10, a request for 10.05 is ignored
  // and one for 10.2 is applied. The reset in OnDestroy passes through the same threshold.
  if (std::fabs(strength - physics->Gravity().Value()) < 0.1f) return;
  physics->SetGravity(strength, PhysicsService::PriorityType::Admin);
}

void StageManager::SetPlayerStatus(int32_t jumpCount, float jumpPower, float moveSpeed) {
  // Everything is checked before the first assignment, so a rejected entry changes none of the
  // movement values.
  if (jumpCount < 0 || !std::isfinite(jumpPower) || !std::isfinite(moveSpeed)) {
    throw engine::ArgumentException("player status needs a jump count of 0 or more and finite speeds");
  }
  auto* vertical = vertical_;
  if (jumpCount == 0) {
    vertical->canJump = false;
  } else {
    vertical->canJump = true;
    // The first jump starts on the ground, so a count of 2 leaves one jump in the air. In the call
    // that follows, a count of 9 keeps respawning available and 10 turns it off.
    vertical->availableNotGroundedJumpsCount = jumpCount - 1;
    respawn_->SetRespawnAvailable(
        jumpCount < 10, RespawnAvailability::RespawnAvailableFilters::JumpCount);
  }
  // Power and speed are multiples of the defaults: a jump power of 1.5 gives a speed of 15, and a
  // move speed of 2 gives a limit of 16.
  vertical->jumpSpeed = jumpPower * defaultJumpSpeed;
  planar_->BoostSpeedLimit = moveSpeed * defaultMoveSpeed;
  if (localPlayerMovement_) {
    // Above twice the normal speed, speed changes on stable ground take effect at once.
    const float f = moveSpeed > 2.f ? kHugeFactor : 1.f;
    // Worked out from the defaults each time, so a lower speed later restores the normal 50 and
    // 40. A move speed of exactly 2 still counts as normal.
    localPlayerMovement_->stableGroundedAcceleration = defaultStableGroundedAcceleration * f;
    localPlayerMovement_->stableGroundedDeceleration = defaultStableGroundedDeceleration * f;
  }
}

void StageManager::ControlObjectAnimation(const EntryData& data, bool forceUpdate) {
  if (!forceUpdate && previousEnvironmentData_ && data.Equals(&*previousEnvironmentData_)) return;
  switches_->SetSwitchState(data.target_group, data.enable);
}

/* MUSIC */

void StageManager::OnAudioStateChanged(AudioPlayer* player) {
  // Music starts only when the player is playing and has an address; a null player, an empty
  // address or a stop ends the current track.
  if (player && !player->URL().empty() && player->IsPlaying()) {
    StartMusic().Forget();
  } else {
    audio_->StopBGM(0.f);
  }
}

engine::Task<void> StageManager::StartMusic() {
  // A new start cancels the preload before it, so the latest track wins. The new source is linked
  // to the destroy token, so either a newer start or the manager's end cancels it.
  if (cts_) cts_->Cancel();
  cts_.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource(std::vector<engine::CancellationToken>{DestroyToken()}));
  // Kept as a local because a later call may replace cts_ while this one is waiting; reading cts_
  // after the await could yield the newer call's token.
  engine::CancellationToken token = cts_->Token();
  AudioPlayer* player = audioPlayer_.Get();
  if (!player || player->AudioFileSource() == AudioPlayer::AudioFileSourceType::Local) co_return;
  const std::string url = player->URL();
  bool loaded = false;
  try {
    auto preload = audio_->PreloadBGM(url, token);
    loaded = co_await preload;
  } catch (const engine::OperationCanceledException&) {
    // The two causes of cancellation part here: the manager's end is passed on, while being
    // replaced by a newer start is normal and ends quietly.
    if (DestroyToken().IsCancellationRequested()) throw;
    co_return;
  }
  // A preload may still finish successfully after its token was cancelled, so the token is checked
  // again before playing.
  if (!loaded || token.IsCancellationRequested()) co_return;
  // The player may have gone during the wait, so it is fetched again. Its volume is read
  // afterwards and includes changes made meanwhile.
  player = audioPlayer_.Get();
  if (!player) co_return;
  auto* audio = audio_;
  audio->PlayBGM(url, player->Volume(), 0.f);
  if (engine::AudioSource* source = audio->BGMMainSource(); source && source->isPlaying()) {
    engine::Debug::Log("stage: music {} at volume {} (music setting {})", url, source->volume(),
                       audioSettings_->GetBGMVolume());
  }
}

/* LIFETIME */

void StageManager::OnDestroy() {
  for (auto& material : needDestroyMatList_) {
    if (material) material->Destroy();
    material.reset();
  }
  needDestroyMatList_.clear();
  // Comes before the tracks are released, so a preload still under way cannot go on to play one of
  // them.
  if (cts_) cts_->Cancel();
  // At shutdown the services may already be gone: nothing is left to put back then.
  if (auto* audio = ServiceLocator::TryGet<AudioService>()) {
    audio->StopBGM(0.f);
    for (const auto& url : loadedBGMList_) audio->ReleaseBGM(url);
  }
  // The lookup shows whether the service still exists, which the stored pointer cannot tell. The
  // values restore the defaults: one jump in the air, respawning available, a jump speed of 10 and
  // a move limit of 8.
  if (vertical_ && ServiceLocator::TryGet<VerticalMovementParameters>()) SetPlayerStatus(2, 1.f, 1.f);
  if (physics_ && ServiceLocator::TryGet<PhysicsService>()) SetGravity(PhysicsService::kDefaultGravity);
}

}  // namespace hv
