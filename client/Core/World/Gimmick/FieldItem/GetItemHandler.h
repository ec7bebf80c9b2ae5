#pragma once
// GetItemHandler: the area's hub between its field items, the collected count and the
// rest of the world: the table of items by number, the stream of taken items, the
// local player's pick-up aura and the item throw towards a gacha box. One per area
// scene, registered in the area's scope so that its field items receive it.

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "engine/DI/LifetimeScope.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace hv {

class FieldItemGimmick;

class GetItemHandler : public engine::Behaviour, public engine::Injectable {
 public:
  GetItemHandler() = default;
  GetItemHandler(const GetItemHandler& other);
  HV_CLONEABLE(GetItemHandler)

  // From the area's scope, before the first frame.
  HV_INJECT(AppService<FieldItemRepository>, AppService<ISoundEffectService>, AppService<IVibrationService>,
            AppService<UserRepositorySlot>)
  void Construct(FieldItemRepository* repository, ISoundEffectService* sound, IVibrationService* vibration,
                 UserRepositorySlot* user) {
    repository_ = repository;
    sound_ = sound;
    vibration_ = vibration;
    user_ = user;
  }

  /* SCENE CONFIGURATION */
  void SetLocalPlayerTransform(engine::Transform* transform) { localPlayerTransform_ = transform; }
  void SetGetItemAuraParticle(engine::ParticleRenderer* particle) { getItemAuraParticle_ = particle; }

  /* PICK-UPS */
  // Publish the number on FieldItemGotSubject: a local and a remote pick-up.
  void GetFieldItem(int32_t number) { fieldItemGotSubject_.OnNext(number); }
  void OnItemObtainedByOnlinePlayer(int32_t number) { fieldItemGotSubject_.OnNext(number); }
  void PlayGetItemEffect();
  // False (logged) when the number is taken already: that item stays inert.
  bool RegisterFieldItemGimmick(int32_t number, FieldItemGimmick* gimmick);
  // Sound 29 and the number on ItemGotSubject, for a user with a Twitter id only.
  void UpdateCurrentItemNum(int32_t number);
  void SetIsOpeningDialog(bool isOpen) { isOpeningDialog_ = isOpen; }

  /* THROW */
  // Starts the throw of RequiredItemCount items towards the gacha box.
  void UseItem();
  void ItemThrow();

  /* STATE */
  bool IsOpeningDialog() const { return isOpeningDialog_; }
  bool IsThrowing() const { return isThrowing_; }
  engine::Observable<int32_t> ItemGotSubject() const { return itemGotSubject_.AsObservable(); }
  engine::Observable<int32_t> FieldItemGotSubject() const { return fieldItemGotSubject_.AsObservable(); }
  engine::Observable<bool> IsGachaRuleArea() const { return isGachaRuleArea_.AsObservable(); }
  engine::Observable<engine::Vector3> GachaExecute() const { return gachaExecute_.AsObservable(); }
  engine::Observable<engine::Unit> OnItemThrown() const { return onItemThrown_.AsObservable(); }
  const std::optional<CustomRuleData>& CollectItemData() const { return collectItemData_; }
  const std::optional<CustomRuleData>& PrizeData() const { return prizeData_; }
  // The item of that number, or null (none registered, or destroyed).
  FieldItemGimmick* FindFieldItemGimmick(int32_t number) const;
  const std::map<int32_t, engine::Ref<FieldItemGimmick>>& FieldItemGimmickDic() const { return fieldItemGimmickDic_; }

  // Takes the "collect_item" and "prize" rules; true only when both are present.
  bool SetCustomRules(const std::vector<CustomRules>& rules);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunUseItem();

  FieldItemRepository* repository_ = nullptr;
  ISoundEffectService* sound_ = nullptr;
  IVibrationService* vibration_ = nullptr;
  UserRepositorySlot* user_ = nullptr;
  engine::Ref<engine::Transform> localPlayerTransform_;
  engine::Ref<engine::ParticleRenderer> getItemAuraParticle_;
  std::vector<CustomRules> customRules_;
  std::optional<CustomRules> collectItem_;
  std::optional<CustomRules> prize_;
  std::optional<CustomRuleData> collectItemData_;
  std::optional<CustomRuleData> prizeData_;
  bool isOpeningDialog_ = false;
  bool isThrowing_ = false;
  engine::Subject<int32_t> itemGotSubject_;
  engine::Subject<int32_t> fieldItemGotSubject_;
  engine::Subject<bool> isGachaRuleArea_;
  engine::Subject<engine::Vector3> gachaExecute_;
  engine::Subject<engine::Unit> onItemThrown_;
  std::map<int32_t, engine::Ref<FieldItemGimmick>> fieldItemGimmickDic_;
};

}  // namespace hv
