/*
 * Lays out one row of the upgrade list, fills it from a record and turns a tap on it into a
 * published record. Build makes the scene objects and hands them to SetParts; SetData then stores
 * a record and writes the labels from it, and SetRemaining refreshes the time while that record is
 * upgrading. The parts are held as references that may be empty, so each one is checked for null
 * before use.
 */
#include "Core/QuarryKnights/Units/UnitUpgradeCell.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"

#include "engine/UI/Image.h"

#include <algorithm>
#include <cstdio>

namespace hv {

void UnitUpgradeCell::SetParts(engine::Button* button, engine::Label* name, engine::Label* level,
                               engine::Label* rarity, engine::SceneObject* canUpgradeMark,
                               engine::Label* countdown) {
  button_ = button;
  name_ = name;
  level_ = level;
  rarity_ = rarity;
  canUpgradeMark_ = canUpgradeMark;
  countdown_ = countdown;
}

// The handler reads data_ when the tap comes, so a refilled cell publishes the record set last.
void UnitUpgradeCell::OnStart() {
  // The cell's own button: its listener lives as long as the cell.
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { selected_.OnNext(data_.asset); });
}

void UnitUpgradeCell::SetData(Data data) {
  data_ = std::move(data);
  if (auto* l = name_.Get()) l->SetText(data_.asset.assetid());
  if (auto* l = level_.Get()) l->SetText(LevelText());
  // One star per point of rarity. The clamp comes before the cast because a negative number would
  // turn into a huge string length: -1 gives no stars, 12 gives ten.
  if (auto* l = rarity_.Get()) l->SetText(std::string(static_cast<std::size_t>(std::clamp(data_.rarity, 0, 10)), '*'));
  // An upgrading record cannot be upgraded again until it finishes.
  if (auto* m = canUpgradeMark_.Get()) m->SetActive(data_.canUpgrade && !data_.asset.isupgrading());
  // For a running upgrade only the visibility is set here; the text waits for the next
  // SetRemaining.
  if (auto* c = countdown_.Get()) {
    c->object().SetActive(data_.asset.isupgrading());
    if (!data_.asset.isupgrading()) c->SetText("");
  }
}

void UnitUpgradeCell::SetRemaining(std::int64_t remainingMs) {
  // Without this check a late tick would write over the text that SetData has blanked.
  if (!data_.asset.isupgrading()) return;
  if (auto* c = countdown_.Get()) c->SetText(FormatRemaining(remainingMs));
}

bool UnitUpgradeCell::CanUpgradeShown() const {
  auto* m = canUpgradeMark_.Get();
  return m != nullptr && m->IsActiveSelf();
}

std::string UnitUpgradeCell::LevelText() const { return "Lv." + std::to_string(data_.asset.level()); }

std::string UnitUpgradeCell::CountdownText() const {
  auto* c = countdown_.Get();
  return c != nullptr ? c->text() : std::string();
}

std::string UnitUpgradeCell::FormatRemaining(std::int64_t remainingMs) {
  // Whole seconds, rounded up: a countdown shows 0:00:00 only once it has run out.
  const std::int64_t seconds = std::max<std::int64_t>(0, (remainingMs + 999) / 1000);
  // Examples: 1 ms gives 0:00:01, 3,661,000 ms gives 1:01:01, and zero or less gives 0:00:00.
  // Hours are not wrapped into days, so 25 hours read 25:00:00.
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

UnitUpgradeCell* UnitUpgradeCell::Build(const std::string& name, engine::SceneObject* parent, float y) {
  using namespace dialog_templates;
  auto* button = MakeButton(name, parent, {0, y});
  Rect(&button->object()).SetSizeDelta({560, 44});
  auto* o = &button->object();
  auto label = [&](const char* n, float x, float w) {
    auto* l = qk_widgets::MakeLabel(n, o, {x, 0}, {w, 44});
    l->SetColor(engine::Color::White());
    return l;
  };
  auto* nameLabel = label("Name", -180, 180);
  auto* level = label("Level", -30, 100);
  auto* rarity = label("Rarity", 70, 100);
  auto* mark = MakeRect("CanUpgradeMark", o);
  Rect(mark).SetSizeDelta({24, 24});
  Rect(mark).SetAnchoredPosition({140, 0});
  auto* markImage = mark->AddComponent<engine::Image>();
  markImage->SetColor(engine::Color8(80, 200, 90, 255).ToColor());
  // The mark lies over the button, so it must not catch the tap meant for the row.
  markImage->SetRaycastTarget(false);
  auto* countdown = label("Countdown", 220, 120);
  auto* cell = o->AddComponent<UnitUpgradeCell>();
  // OnStart hooks its listener to button_, so the parts have to be set before it runs.
  cell->SetParts(button, nameLabel, level, rarity, mark, countdown);
  return cell;
}

}  // namespace hv
