#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"

#include "Core/World/Gimmick/Markers/MyRandom.h"
#include "Core/World/MiniGame/MiniGameModels.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

void KunaiRaidSwitchGimmick::SetGames(bool kunaiActive, bool raidActive) {
  ServiceLocator::Get<KunaiGameModel>()->SetGameActive(kunaiActive);
  ServiceLocator::Get<RaidBattleGameActive>()->SetGameActive(raidActive);
}

void KunaiRaidSwitchGimmick::OnDisable() {
  // Optional: at app shutdown the game models may be gone before the zone.
  if (auto* kunai = ServiceLocator::TryGet<KunaiGameModel>()) kunai->SetGameActive(false);
  if (auto* raid = ServiceLocator::TryGet<RaidBattleGameActive>()) raid->SetGameActive(true);
}

void KunaiRaidSwitchGimmick::OnDestroy() {
  // Leaving the zone for good leaves both games active.
  if (auto* kunai = ServiceLocator::TryGet<KunaiGameModel>()) kunai->SetGameActive(true);
  if (auto* raid = ServiceLocator::TryGet<RaidBattleGameActive>()) raid->SetGameActive(true);
  CharacterDetector::OnDestroy();
}

void SheepArea::ColliderEntered(engine::SceneObject& colliderObject) {
  if (!colliderObject.HasTag(SheepController::kTag)) return;
  if (auto* sheep = colliderObject.GetComponent<SheepController>()) onEnter_.OnNext(sheep);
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
