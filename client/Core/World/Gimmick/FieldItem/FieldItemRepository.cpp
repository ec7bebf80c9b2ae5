/*
 * Holds the run's item count and the values for the throw, and keeps GetItem and UseItem from
 * moving the count out of 0 to 99.
 */
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"

#include "engine/Core/Debug.h"

namespace hv {

void FieldItemRepository::Init() { Clear(); }

// Works in place, so pointers to the repository held elsewhere stay valid; the switch for remote
// pick-ups is left as it is.
void FieldItemRepository::Clear() {
  currentItemCountProperty_.SetValue(0);
  gachaBoxTransform_ = nullptr;
  localPlayerTransform_ = nullptr;
  fieldItemObject_ = nullptr;
  currentItemName_.clear();
  itemRespawnTime_ = DefaultItemRespawnTime;
  requiredItemCount_ = 0;
}

void FieldItemRepository::GetItem() {
  const int32_t count = CurrentItemCount();
  if (count < ItemMaxCount) currentItemCountProperty_.SetValue(count + 1);
}

void FieldItemRepository::UseItem() {
  const int32_t count = CurrentItemCount();
  if (count > 0) currentItemCountProperty_.SetValue(count - 1);
}

void FieldItemRepository::Reset() { Clear(); }

void FieldItemRepository::SetItemRespawnTime(int32_t seconds) {
  // Zero is accepted and lets an item reappear at once.
  if (seconds < 0) {
    engine::Debug::LogWarning("FieldItemRepository: respawn time {} refused", seconds);
    return;
  }
  itemRespawnTime_ = seconds;
}

void FieldItemRepository::SetFieldItemObject(engine::SceneObject* object) {
  // Clear empties the slot, so the next object handed in after it is kept.
  if (!fieldItemObject_.Get()) fieldItemObject_ = object;
}

}  // namespace hv
