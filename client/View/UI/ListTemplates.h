#pragma once
// ListTemplates: the two scrolling lists that templates built in code use, beside
// DialogTemplates' rects and buttons.
//
//   auto* list = MakeRect("EmoteList", canvas);            // sized and placed by the caller
//   auto* rows = MakeVerticalList(list);                   // rows recycled as they scroll
//
//   auto* table = MakeTableList(&body, {500, 400}, {500, 100}, [](engine::SceneObject& cell) {
//     cell.AddComponent<MyCell>();                         // the cell's own parts
//   });
//
// Main thread only.

#include "View/UI/DialogTemplates.h"
#include "View/UI/TableView.h"
#include "View/UI/TableViewCell.h"

#include "engine/UI/Mask.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"

namespace hv::dialog_templates {

// Canvas units a list moves per wheel notch (a notch is one unit of scroll delta).
inline constexpr float kWheelStep = 60;

// A vertical recycling list on `list`: a scroll view clipped to a stretched viewport,
// and content that grows down from the top; a wheel notch moves it kWheelStep.
inline engine::RecyclingListView* MakeVerticalList(engine::SceneObject* list) {
  auto* scroll = list->AddComponent<engine::ScrollView>();
  auto* viewport = MakeRect("Viewport", list);
  Stretch(viewport);
  // The mask's shape only: taps on the empty list go through as before.
  viewport->AddComponent<engine::Image>()->SetRaycastTarget(false);
  viewport->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  auto* content = MakeRect("Content", viewport);
  Rect(content).SetAnchors({0, 1}, {1, 1});
  Rect(content).SetPivot({0.5f, 1});
  scroll->SetViewport(&Rect(viewport));
  scroll->SetContent(&Rect(content));
  scroll->SetHorizontal(false);
  scroll->SetScrollSensitivity(kWheelStep);
  return list->AddComponent<engine::RecyclingListView>();
}

// A table of listSize under parent that scrolls under one finger without inertia and
// stops at its ends. Its cell template (cellSize, an image and a button, kept off) goes
// to addCellParts before the table takes it.
template <class AddCellParts>
TableView* MakeTableList(engine::SceneObject* parent, engine::Vector2 listSize, engine::Vector2 cellSize,
                         AddCellParts addCellParts) {
  auto* list = MakeRect("List", parent);
  Rect(list).SetSizeDelta(listSize);
  list->AddComponent<engine::Image>();
  // Rows half scrolled past an end are cut there, not drawn over the dialog around.
  list->AddComponent<engine::Mask>();
  auto* scroll = list->AddComponent<SingleTouchScrollRect>();
  scroll->SetInertia(false);
  scroll->SetMovementType(engine::ScrollView::MovementType::Clamped);
  scroll->SetScrollSensitivity(kWheelStep);
  scroll->SetContent(&Rect(MakeRect("Content", list)));
  auto* cellObject = MakeRect("Cell", list);
  cellObject->SetActive(false);
  Rect(cellObject).SetSizeDelta(cellSize);
  cellObject->AddComponent<engine::Image>();
  cellObject->AddComponent<engine::Button>();
  auto* cellTemplate = cellObject->AddComponent<TableViewCell>();
  addCellParts(*cellObject);
  auto* table = list->AddComponent<TableView>();
  table->SetCellTemplate(cellTemplate);
  table->SetScrollRect(scroll);
  return table;
}

}  // namespace hv::dialog_templates
