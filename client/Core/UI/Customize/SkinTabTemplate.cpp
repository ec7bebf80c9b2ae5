#include "Core/UI/Customize/SkinTabTemplate.h"

#include "Core/UI/Customize/SkinRowCellLifetimeScope.h"
#include "Core/UI/Customize/SkinCellController.h"
#include "Core/UI/Customize/SkinCustomizeController.h"
#include "Core/UI/Customize/SkinRowCellPresenter.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/SkinCell.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"

#include <string>

namespace hv::customize_dialog {

namespace {

using namespace dialog_templates;

constexpr float kSlot = 130.f;

engine::RecyclingListView* MakeList(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                    engine::Vector2 position) {
  auto* list = MakeRect(name, parent);
  Rect(list).SetSizeDelta(size);
  Rect(list).SetAnchoredPosition(position);
  Rect(list).SetPivot({0.5f, 1.f});
  list->AddComponent<engine::Image>()->SetColor(engine::Color(0.9f, 0.9f, 0.9f, 1.f));
  return MakeVerticalList(list);
}

// One slot: its model, view, presenter and scope, and the widgets the view finds by name.
void MakeSlot(engine::SceneObject* row, int index, float x) {
  auto* slot = MakeRect("Slot" + std::to_string(index), row);
  Rect(slot).SetSizeDelta({kSlot - 10, kSlot - 10});
  Rect(slot).SetAnchoredPosition({x, 0});
  auto* container = MakeRect(SkinRowCellView::kContainer, slot);
  Stretch(container);
  container->AddComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
  container->AddComponent<engine::Button>();
  auto image = [&](const char* name, engine::Color color) {
    auto* o = MakeRect(name, container);
    Stretch(o);
    auto* i = o->AddComponent<engine::Image>();
    i->SetColor(color);
    i->SetRaycastTarget(false);
    return i;
  };
  image(SkinRowCellView::kBackground, engine::Color(0.8f, 0.8f, 0.8f, 1.f));
  image(SkinRowCellView::kIcon, engine::Color::White());
  image(SkinRowCellView::kEquip, engine::Color(0.26f, 0.52f, 0.84f, 0.4f))->SetEnabled(false);
  image(SkinRowCellView::kUnusable, engine::Color(0, 0, 0, 0.5f))->owner()->SetActive(false);
  slot->AddComponent<SkinRowCellModel>();
  slot->AddComponent<SkinRowCellView>();
  slot->AddComponent<SkinRowCellPresenter>();
  slot->AddComponent<SkinRowCellLifetimeScope>();  // last: it finds the presenter
}

engine::SceneObject* MakeRowTemplate(const std::string& name, engine::SceneObject* parent, int slots, float width) {
  auto* row = MakeRect(name, parent);
  Rect(row).SetSizeDelta({width, kSlot});
  row->AddComponent<SkinCell>();
  const float first = -(slots - 1) * kSlot / 2.f;
  for (int i = 0; i < slots; ++i) MakeSlot(row, i, first + i * kSlot);
  return row;
}

}  // namespace

void BuildSkinTab(const TabParts& parts) {
  auto* panel = parts.panel;
  // The grid on the left, the variants of the worn group in a column on the right.
  auto* grid = MakeList("SkinGrid", panel, {680, 680}, {-90, 340});
  auto* gridController = grid->owner()->AddComponent<SkinCellController>();
  auto* variants = MakeList("SkinVariants", panel, {150, 0}, {350, 340});
  auto* variantController = variants->owner()->AddComponent<SkinCustomizeController>();
  variantController->maxHeight = 680;
  variantController->SetScroller(variants, MakeRowTemplate("SkinVariantCellTemplate", variants->owner(), 1, 150),
                                 engine::RectTransform::Of(variants->owner()));
  gridController->SetScroller(grid, MakeRowTemplate("SkinCellTemplate", grid->owner(),
                                                    gridController->numberOfCellsPerRow, 680));
  gridController->SetCustomizeDialog(parts.dialog);
  gridController->SetSkinCustomizeController(variantController);
}

}  // namespace hv::customize_dialog
