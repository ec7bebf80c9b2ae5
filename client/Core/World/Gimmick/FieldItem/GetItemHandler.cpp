/*
 * Runs an area's item pick-ups and the throw of collected items at a box. OnStart clears leftovers
 * and reads the rules, items enter the number table through RegisterFieldItemGimmick, and UseItem
 * checks its conditions before starting RunUseItem. That coroutine calls ItemThrow once per
 * required item, lowers the repository's count each time, and then plays the closing sound,
 * vibration and aura. isThrowing_ spans the whole sequence and keeps a second one from starting.
 */
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"

#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Gimmick/FieldItem/ItemJump.h"
#include "Core/Services/User/UserRepository.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

#include <cctype>

namespace hv {

namespace {
constexpr int32_t kItemGotSE = 29;
constexpr int32_t kHandlerPickUpSE = 49;
constexpr std::string_view kCollectItemRule = "collect_item";
constexpr std::string_view kPrizeRule = "prize";


// Empty text counts as blank. The loop variable is unsigned because std::isspace is undefined for
// negative char values, which UTF-8 bytes can give.
bool IsBlank(const std::string& text) {
  for (unsigned char c : text) {
    if (!std::isspace(c)) return false;
  }
  return true;
}
}  // namespace

// A copy has its own tables and streams; it keeps the scene configuration.
GetItemHandler::GetItemHandler(const GetItemHandler& other)
    : engine::Behaviour(other),
      repository_(other.repository_),
      sound_(other.sound_),
      vibration_(other.vibration_),
      user_(other.user_),
      localPlayerTransform_(other.localPlayerTransform_),
      getItemAuraParticle_(other.getItemAuraParticle_) {}

void GetItemHandler::OnStart() {
  FieldItemRepository& repository = *repository_;
  // A repository with a count or an item name still holds an earlier run's state. The reset has to
  // come before the required count is written below.
  if (repository.CurrentItemCount() > 0 || !repository.CurrentItemName().empty()) repository.Reset();
  // No world data feeds the handler's rules yet.
  customRules_.clear();
  repository.SetRequiredItemCount(0);
  const bool found = SetCustomRules(customRules_);
  isGachaRuleArea_.OnNext(found);
  if (found) {
    // The data can be dereferenced here because found is true only after a collect rule was seen,
    // and that branch assigns it.
    repository.SetItemRespawnTime(collectItemData_->dropIntervalSec);
    repository.SetLocalPlayerTransform(localPlayerTransform_.Get());
  }
}

// When a type occurs twice the later rule wins, and a rule without a type is passed over. A list
// with just one of the two kinds still stores that rule but returns false; an empty list leaves
// the stored rules as they were.
bool GetItemHandler::SetCustomRules(const std::vector<CustomRules>& rules) {
  if (rules.empty()) return false;
  bool collect = false;
  bool prize = false;
  for (const CustomRules& rule : rules) {
    if (!rule.type) continue;
    if (*rule.type == kCollectItemRule) {
      collectItem_ = rule;
      collectItemData_ = rule.data;
      collect = true;
    } else if (*rule.type == kPrizeRule) {
      prize_ = rule;
      prizeData_ = rule.data;
      prize = true;
    }
  }
  return collect && prize;
}

void GetItemHandler::PlayGetItemEffect() {
  if (engine::ParticleRenderer* aura = getItemAuraParticle_.Get()) aura->Play();
}

bool GetItemHandler::RegisterFieldItemGimmick(int32_t number, FieldItemGimmick* gimmick) {
  auto it = fieldItemGimmickDic_.find(number);
  // Only a living holder blocks a number. Once the item registered as 4 is destroyed, its
  // reference reads null and another item may take 4.
  if (it != fieldItemGimmickDic_.end() && it->second.Get()) {
    engine::Debug::LogWarning("GetItemHandler: field item number {} is registered already; {} stays inert", number,
                              gimmick ? gimmick->name() : std::string("(none)"));
    return false;
  }
  fieldItemGimmickDic_[number] = gimmick;
  return true;
}

FieldItemGimmick* GetItemHandler::FindFieldItemGimmick(int32_t number) const {
  auto it = fieldItemGimmickDic_.find(number);
  return it == fieldItemGimmickDic_.end() ? nullptr : it->second.Get();
}

void GetItemHandler::UpdateCurrentItemNum(int32_t number) {
  auto user = user_->current;
  // Without a user, or with a blank id, neither the sound nor the stream fires.
  if (!user || IsBlank(user->UserData()->TwitterId())) return;
  sound_->PlaySE(kItemGotSE, 1.f);
  itemGotSubject_.OnNext(number);
}

void GetItemHandler::UseItem() {
  FieldItemRepository& repository = *repository_;
  // Nothing names a gacha box yet; without one a throw has no target, and the items
  // are kept instead of being spent on nothing.
  if (!repository.GachaBoxTransform() || isThrowing_) {
    engine::Debug::LogWarning("GetItemHandler: no gacha box to throw items at");
    return;
  }
  // Nobody waits for the sequence; the caller follows it through IsThrowing() and the streams.
  RunUseItem().Forget();
}

engine::Task<void> GetItemHandler::RunUseItem() {
  FieldItemRepository& repository = *repository_;
  // Raised before the first wait, so a UseItem() call made while this coroutine is suspended is
  // refused.
  isThrowing_ = true;
  if (engine::Transform* box = repository.GachaBoxTransform()) gachaExecute_.OnNext(box->position());
  // The required count is read again on each pass. With 3 items the loop takes about 0.9 s and the
  // whole sequence about 2.9 s; with 0 nothing is thrown, yet onItemThrown_ still fires.
  for (int32_t i = 0; i < repository.RequiredItemCount(); ++i) {
    ItemThrow();
    repository.UseItem();
    auto gap = engine::DelaySeconds(0.3, DestroyToken());
    co_await gap;
  }
  onItemThrown_.OnNext(engine::Unit{});
  auto settle = engine::DelaySeconds(1.0, DestroyToken());
  co_await settle;
  sound_->PlaySE(kHandlerPickUpSE, 1.f);
  vibration_->Vibrate(VibrationType::ImpactHeavy);
  PlayGetItemEffect();
  auto aura = engine::DelaySeconds(1.0, DestroyToken());
  co_await aura;
  isThrowing_ = false;
}

void GetItemHandler::ItemThrow() {
  FieldItemRepository& repository = *repository_;
  engine::SceneObject* original = repository.FieldItemObject();
  engine::Transform* from = repository.LocalPlayerTransform();
  engine::Transform* box = repository.GachaBoxTransform();
  if (!original || !from || !box) return;
  engine::SceneObject* copy =
      engine::Instantiate(original, nullptr, from->position(), engine::Quaternion::Identity());
  copy->SetActive(true);
  const engine::Transform* parent = original->transform().parent();
  // The copy is created without a parent, so the scale of the original's parent is applied by
  // hand; a parentless original counts as scale one.
  copy->transform().SetLocalScale((parent ? parent->localScale() : engine::Vector3::One()) *
                                  FieldItemRepository::ItemScaleOffset);
  copy->transform().SetRotation(original->transform().rotation());
  // The callback captures the vibration pointer by value and not the handler, so it doesn't touch
  // this object. The jump destroys the copy when it completes.
  StartItemJump(*copy, box->position(), 3.f, 1.f,
                [vibration = vibration_] { vibration->Vibrate(VibrationType::ImpactHeavy); });
}

}  // namespace hv
