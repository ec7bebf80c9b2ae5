/*
 * Gathers the behaviour of several small marker gimmicks and a strict integer parser. The game
 * switch writes its state into two game models and puts them into fixed states when it is disabled
 * or destroyed. The sheep area passes on tagged sheep that enter it. Random appearance gimmicks
 * enter themselves in a registry on creation and leave it on destruction, so List holds them in
 * creation order.
 */
#include "Core/Gimmick/Markers/MarkerGimmicks.h"

#include "Core/Gimmick/Markers/MyRandom.h"
#include "Core/Service/MiniGame/MiniGameModels.h"

#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace hv {

// Accepts blanks around the number and one sign directly before the digits: " -12 " gives -12,
// while "", "- 5" and "12x" throw FormatException.
int32_t ParseDecimalInt32(std::string_view text) {
  size_t i = 0;
  auto space = [&](size_t k) { return k < text.size() && std::isspace(static_cast<unsigned char>(text[k])); };
  while (space(i)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  int64_t value = 0;
  bool overflow = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    // One above the maximum is let through because "-2147483648" needs it. Past that, the value is
    // pinned to 2^40 at each further digit, so a text of any length cannot overflow the 64-bit
    // sum.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) overflow = true, value = int64_t{1} << 40;
  }
  const size_t digitsEnd = i;
  while (space(i)) ++i;
  // The form is checked before the range, so a number that is both too long and followed by
  // letters reports a format error.
  if (digitsStart == digitsEnd || i != text.size()) {
    throw engine::FormatException("Not a decimal integer: \"" + std::string(text) + "\"");
  }
  if (negative) value = -value;
  if (overflow || value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    throw engine::OverflowException("Out of range for a 32-bit integer: \"" + std::string(text) + "\"");
  }
  return static_cast<int32_t>(value);
}

void KunaiRaidSwitchGimmick::SetGames(bool kunaiActive, bool raidActive) {
  ServiceLocator::Get<KunaiGameModel>()->SetGameActive(kunaiActive);
  ServiceLocator::Get<RaidBattleModel>()->SetGameActive(raidActive);
}

void KunaiRaidSwitchGimmick::OnDisable() {
  // Optional: at app shutdown the game models may be gone before the zone.
  if (auto* kunai = ServiceLocator::TryGet<KunaiGameModel>()) kunai->SetGameActive(false);
  if (auto* raid = ServiceLocator::TryGet<RaidBattleModel>()) raid->SetGameActive(true);
}

// Differs from OnDisable, which leaves the first game inactive.
void KunaiRaidSwitchGimmick::OnDestroy() {
  // Leaving the zone for good leaves both games active.
  if (auto* kunai = ServiceLocator::TryGet<KunaiGameModel>()) kunai->SetGameActive(true);
  if (auto* raid = ServiceLocator::TryGet<RaidBattleModel>()) raid->SetGameActive(true);
  CharacterDetector::OnDestroy();
}

// The tag is tested first; an object that has the tag but no SheepController is passed over
// silently.
void SheepArea::ColliderEntered(engine::SceneObject& colliderObject) {
  if (!colliderObject.CompareTag(SheepController::kTag)) return;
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

// Activates the child whose index was drawn and deactivates the others, so an earlier choice does
// not linger. Without children nothing is switched.
void RandomAppearanceGimmick::Select(MyRandom& random) {
  engine::Transform& t = transform();
  const int count = t.childCount();
  const int chosen = random.Range(0, count);
  for (int k = 0; k < count; ++k) t.GetChild(k)->object().SetActive(k == chosen);
}

}  // namespace hv
