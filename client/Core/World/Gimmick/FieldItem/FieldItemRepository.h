#pragma once
// FieldItemRepository: the run-wide count of collected field items (0..99) and the
// values the item throw needs. One instance per service registry; Init replaces it
// with a fresh one, as the "Setup" scene does at start-up.
//
//   auto* items = hv::FieldItemRepository::GetInstance();
//   items->GetItem();                                   // count + 1, at most 99
//   items->CurrentItemCountProperty().Subscribe([](int32_t n) { Show(n); });
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/FieldItem/IFieldItemRepository.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <string>

namespace hv {

class FieldItemRepository : public Service<FieldItemRepository>, public IFieldItemRepository {
 public:
  static constexpr int32_t ItemMaxCount = 99;
  static constexpr float ItemScaleOffset = 0.64f;
  // The respawn time of a fresh repository, and the one Reset goes back to.
  static constexpr int32_t DefaultItemRespawnTime = 10;

  // Starts over with a fresh instance (count 0, respawn time 10).
  void Init() override;
  static FieldItemRepository* GetInstance() { return ServiceLocator::Get<FieldItemRepository>(); }

  int32_t CurrentItemCount() const { return currentItemCountProperty_.Value(); }
  engine::ReadOnlyReactiveProperty<int32_t> CurrentItemCountProperty() const { return currentItemCountProperty_; }
  engine::Transform* GachaBoxTransform() const { return gachaBoxTransform_.Get(); }
  engine::Transform* LocalPlayerTransform() const { return localPlayerTransform_.Get(); }
  engine::SceneObject* FieldItemObject() const { return fieldItemObject_.Get(); }
  int32_t ItemRespawnTime() const { return itemRespawnTime_; }
  const std::string& CurrentItemName() const { return currentItemName_; }
  int32_t RequiredItemCount() const { return requiredItemCount_; }

  // One more, unless the count is at ItemMaxCount.
  void GetItem();
  // One fewer, never below 0.
  void UseItem();
  // Count 0 and every reference cleared. The respawn time goes back to its default:
  // a reset that zeroed it would make every item of the following areas reappear
  // the instant it is taken.
  void Reset();

  // Negative times are refused (logged); they would end the wait before it starts.
  void SetItemRespawnTime(int32_t seconds);
  void SetLocalPlayerTransform(engine::Transform* transform) { localPlayerTransform_ = transform; }
  void SetRequiredItemCount(int32_t count) { requiredItemCount_ = count; }
  // Keeps the first object it is given: the first field item of an area is the
  // template of thrown items.
  void SetFieldItemObject(engine::SceneObject* object);
  // Whether remote players take field items (for the whole run; Reset keeps it).
  bool CanBeObtainedByOnlinePlayer() const { return canBeObtainedByOnlinePlayer_; }
  void SetCanBeObtainedByOnlinePlayer(bool can) { canBeObtainedByOnlinePlayer_ = can; }

 private:
  void Clear();

  engine::Ref<engine::Transform> gachaBoxTransform_;
  engine::Ref<engine::Transform> localPlayerTransform_;
  engine::Ref<engine::SceneObject> fieldItemObject_;
  std::string currentItemName_;
  int32_t itemRespawnTime_ = DefaultItemRespawnTime;
  int32_t requiredItemCount_ = 0;
  engine::ReactiveProperty<int32_t> currentItemCountProperty_{0};
  bool canBeObtainedByOnlinePlayer_ = true;
};

}  // namespace hv
