/*
 * Shows one row for each record it is given and passes taps on tabs and rows on as observables,
 * without deciding which records belong to a tab. BuildParts lays out the tabs and the content
 * area, OnStart hooks up the tabs, and ShowCells discards the old rows and builds new ones. Row
 * taps are relayed through cellSelected_, so subscribers stay connected when the rows are
 * replaced.
 */
#include "Core/QuarryKnights/Units/UnitUpgradeListDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"

namespace hv {

void UnitUpgradeListDialog::OnStart() {
  DecisionDialog::OnStart();
  // The dialog's own tabs: their listeners live as long as the dialog.
  if (auto* b = allTab_.Get()) b->onClick.AddListener([this] { tab_.OnNext(""); });
  if (auto* b = characterTab_.Get()) b->onClick.AddListener([this] { tab_.OnNext("character"); });
  if (auto* b = weaponTab_.Get()) b->onClick.AddListener([this] { tab_.OnNext("weapon"); });
}

void UnitUpgradeListDialog::ShowCells(const std::vector<UnitUpgradeCell::Data>& cells) {
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) {
      // Gone from the list at once; destroyed at the end of the frame.
      c->object().SetActive(false);
      engine::Destroy(&c->object());
    }
  }
  // Cleared before the content check, so that a missing content area leaves an empty list and not
  // references to destroyed rows.
  cells_.clear();
  auto* content = content_.Get();
  if (content == nullptr) return;
  float y = 0;
  for (const auto& data : cells) {
    auto* cell = UnitUpgradeCell::Build("Cell_" + data.asset.assetid(), content, y);
    // Rows are 44 high and 48 apart, at 0, -48, -96 and so on.
    y -= 48;
    cell->SetData(data);
    // Tied to the cell and not to the dialog, so the subscription ends with its row.
    cell->OnSelected().Subscribe([this](const proto::UserAsset& a) { cellSelected_.OnNext(a); }).AddTo(cell);
    cells_.emplace_back(cell);
  }
}

// The pointer is good only until the next ShowCells, which destroys the rows; look it up again
// after a rebuild.
UnitUpgradeCell* UnitUpgradeListDialog::FindCell(const std::string& assetId) const {
  for (const auto& cell : cells_) {
    if (auto* c = cell.Get(); c != nullptr && c->CurrentData().asset.assetid() == assetId) return c;
  }
  return nullptr;
}

void UnitUpgradeListDialog::BuildParts(UnitUpgradeListDialog& d, engine::SceneObject& body) {
  using namespace dialog_templates;
  Rect(&body).SetSizeDelta({600, 520});
  // The tabs stand left of the close square in the top right corner.
  auto* all = qk_widgets::MakeLocalizedButton("AllTab", &body, {-210, 220}, "QK_TAB_ALL");
  auto* characters = qk_widgets::MakeLocalizedButton("CharacterTab", &body, {-40, 220}, "QK_TAB_CHARACTERS");
  auto* weapons = qk_widgets::MakeLocalizedButton("WeaponTab", &body, {130, 220}, "QK_TAB_WEAPONS");
  for (auto* b : {all, characters, weapons}) Rect(&b->object()).SetSizeDelta({160, 50});
  auto* content = MakeRect("Content", &body);
  Rect(content).SetSizeDelta({560, 40});
  Rect(content).SetAnchoredPosition({0, 150});
  auto* close = MakeCloseButton(body, 50);
  d.SetParts(content, all, characters, weapons);
  d.SetCloseButton(close);
}

}  // namespace hv
