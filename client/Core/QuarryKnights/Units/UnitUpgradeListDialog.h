#pragma once
// UnitUpgradeListDialog: the list of held characters and weapons to upgrade, with the
// tabs all, "character" and "weapon". It shows the cells it is given and publishes the
// tab and the cell tapped; what to show is the presenter's (UnitUpgradeListPresenter).
//
// Main thread only.

#include "Core/QuarryKnights/Units/UnitUpgradeCell.h"
#include "View/UI/DecisionDialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <string>
#include <vector>

namespace hv {

class UnitUpgradeListDialog : public DecisionDialog {
 public:
  // Replaces the cells (made at once, destroyed at the end of the frame).
  void ShowCells(const std::vector<UnitUpgradeCell::Data>& cells);
  const std::vector<engine::Ref<UnitUpgradeCell>>& Cells() const { return cells_; }
  UnitUpgradeCell* FindCell(const std::string& assetId) const;

  // "" for all, "character" or "weapon".
  engine::Observable<std::string> OnTabSelected() const { return tab_.AsObservable(); }
  engine::Observable<proto::UserAsset> OnCellSelected() const { return cellSelected_.AsObservable(); }

  /* TEMPLATE PARTS */
  void SetParts(engine::SceneObject* content, engine::Button* all, engine::Button* characters, engine::Button* weapons) {
    content_ = content;
    allTab_ = all;
    characterTab_ = characters;
    weaponTab_ = weapons;
  }
  // The template's body; the presenter's template (BuildUnitUpgradeListDialog) adds
  // the presenter and its scope.
  static void BuildParts(UnitUpgradeListDialog& dialog, engine::SceneObject& body);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> content_;
  engine::Ref<engine::Button> allTab_;
  engine::Ref<engine::Button> characterTab_;
  engine::Ref<engine::Button> weaponTab_;
  std::vector<engine::Ref<UnitUpgradeCell>> cells_;
  engine::Subject<std::string> tab_;
  engine::Subject<proto::UserAsset> cellSelected_;
};

}  // namespace hv
