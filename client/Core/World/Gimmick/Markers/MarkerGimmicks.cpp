#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"

#include "Core/World/Gimmick/Markers/MyRandom.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

void KunaiRaidSwitchGimmick::SetGames(bool kunaiActive, bool raidActive) {
  flags_->SetKunaiGameActive(kunaiActive);
  flags_->SetRaidGameActive(raidActive);
}

void KunaiRaidSwitchGimmick::OnDisable() {
  // Optional: at app shutdown the flags may be gone before the zone.
  if (auto* flags = ServiceLocator::TryGet<MiniGameFlags>()) {
    flags->SetKunaiGameActive(false);
    flags->SetRaidGameActive(true);
  }
}

void KunaiRaidSwitchGimmick::OnDestroy() {
  // Leaving the zone for good leaves both games active.
  if (auto* flags = ServiceLocator::TryGet<MiniGameFlags>()) {
    flags->SetKunaiGameActive(true);
    flags->SetRaidGameActive(true);
  }
  CharacterDetector::OnDestroy();
}

void SheepArea::ColliderEntered(engine::SceneObject& colliderObject) {
  if (colliderObject.HasTag(kSheepTag)) onEnter_.OnNext(&colliderObject);
}

const std::vector<RandomAppearanceGimmick*>& RandomAppearanceGimmick::List() {
  return ServiceLocator::Get<RandomAppearanceRegistry>()->List();
}

void RandomAppearanceGimmick::OnCreate() { ServiceLocator::Get<RandomAppearanceRegistry>()->list_.push_back(this); }

void RandomAppearanceGimmick::OnDestroy() {
  // Optional: the registry may already be shut down when the app ends.
  if (auto* registry = ServiceLocator::TryGet<RandomAppearanceRegistry>()) {
    auto& list = registry->list_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void RandomAppearanceGimmick::Select(MyRandom& random) {
  engine::Transform& t = transform();
  const int count = t.childCount();
  const int chosen = random.Range(0, count);
  for (int k = 0; k < count; ++k) t.GetChild(k)->object().SetActive(k == chosen);
}

}  // namespace hv
