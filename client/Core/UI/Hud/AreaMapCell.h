#pragma once
// AreaMapCell: one world of the area map: its world id on the label, and a tap that
// enters the world. AreaMapDialog: the dialog that hosts the map; its template holds
// the map's presenter and cells.

#include "View/UI/Dialog.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <functional>
#include <string>

namespace hv {

class AreaMapCell : public engine::Behaviour {
 public:
  AreaMapCell() = default;
  // A copy made from a template finds its own widgets: the template's would point into
  // the template's tree.
  AreaMapCell(const AreaMapCell& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(AreaMapCell)

  void SetWidgets(engine::Button* button, engine::Label* areaID) {
    button_ = button;
    areaID_ = areaID;
  }

  // Shows the id and makes a tap call loadArea(id), in place of any earlier listener.
  void SetData(const std::string& id, std::function<void(std::string)> loadArea) {
    if (!button_) button_ = object().GetComponentInChildren<engine::Button>(true);
    if (!areaID_) areaID_ = object().GetComponentInChildren<engine::Label>(true);
    if (areaID_) areaID_->SetText(id);
    if (!button_) return;
    button_->onClick.RemoveAllListeners();
    button_->onClick.AddListener([id, loadArea = std::move(loadArea)] { loadArea(id); });
  }

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Label> areaID_;
};

class AreaMapDialog : public Dialog {};

}  // namespace hv
