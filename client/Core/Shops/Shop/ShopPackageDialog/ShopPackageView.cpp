/*
 * Fills the package dialog, forwards its widget events and builds its object tree.
 * BuildShopPackageDialog makes the widgets, hands them to the view as Parts, then adds the
 * presenter and its scope. Clicks leave through the view's observables, and the presenter answers
 * with Setup and SetSelected. Both show names through ShowName, which falls back to the cell
 * source when an item has no name of its own, so SetCellSource has to be called before them.
 */
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageView.h"

#include "Core/Shops/Shop/ShopPackagePresenter.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopView.h"
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageTemplate.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/UI/ScrollView.h"

namespace hv {

void ShopPackageView::OnStart() {
  if (auto* list = parts_.list) {
    list->OnCellSelected().Subscribe([this](const ShopCellDataPtr& d) { selected_.OnNext(d); }).AddTo(this);
  }
  if (auto* b = parts_.customizeButton) b->onClick.AddListener([this] { customize_.OnNext(); });
  if (auto* b = parts_.infoButton) b->onClick.AddListener([this] { info_.OnNext(); });
  // Hidden until the presenter has tried the first content on, so the player does not see the
  // avatar change.
  SetPreviewVisible(false);
  for (auto* scroll : object().GetComponentsInChildren<engine::ScrollView>()) {
    // Multiplies whatever each scroll view already has, so running this twice would give 400 times
    // the sensitivity, not 20.
    scroll->SetScrollSensitivity(scroll->scrollSensitivity() * 20.f);
  }
}

// A package without `includes` gives an empty list, not an error.
void ShopPackageView::Setup(const ShopItemData& package) {
  ShowName(NameLabel::Package, package);
  if (auto* list = parts_.list) list->CreateList(package.includes.value_or(std::vector<ShopItemData>{}));
}

void ShopPackageView::SetSelected(const ShopItemData& item) {
  if (auto* list = parts_.list) list->SetSelected(item.id);
  ShowName(NameLabel::Item, item);
  // The customise dialog edits the placement of a worn item; skins and emotes have none, so the
  // button goes away for them.
  if (auto* b = parts_.customizeButton) b->object().SetActive(item.type == ShopItemData::Type::Item);
  if (auto* b = parts_.infoButton) b->object().SetActive(true);
}

void ShopPackageView::ShowName(NameLabel which, const ShopItemData& item) {
  engine::Label* label = LabelOf(which);
  if (label == nullptr) return;
  label->SetText(item.GetName());
  // Recorded before any load starts: LoadNameAsync compares against it to learn whether the label
  // still belongs to its item.
  NamedIdOf(which) = item.id;
  if (label->text().empty()) LoadNameAsync(which, item).Forget();
}

// The item is taken by value because the caller's reference may be gone by the time the name
// arrives.
engine::Task<void> ShopPackageView::LoadNameAsync(NameLabel which, ShopItemData item) {
  auto loading = LoadShownNameAsync(cellSource_, item, DestroyToken());
  const std::optional<std::string> shown = co_await loading;
  // Select A, then B before A's name has loaded: the recorded id is now B's, so A's late name is
  // dropped and B's stays.
  if (!shown || NamedIdOf(which) != item.id) co_return;
  if (auto* label = LabelOf(which)) label->SetText(*shown);
}

void ShopPackageView::SetPreviewVisible(bool visible) {
  if (auto* image = parts_.previewImage) image->SetActive(visible);
}

engine::SceneObject* BuildShopPackageDialog(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShopPackageDialog>(parent, "ShopPackageDialog", [](ShopPackageDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({1400, 860});
    auto* fit = body.AddComponent<FitBodyToCanvas>();
    auto* close = MakeButton("CloseButton", &body, {640, 380});
    Rect(&close->object()).SetSizeDelta({80, 80});
    d.SetCloseButton(close);
    ShopPackageView::Parts p;
    p.packageName = qk_widgets::MakeLabel("PackageName", &body, {0, 380}, {800, 60});
    // The picture in a frame that moves with the layout, as the shop's; under it the
    // item's name and its buttons, clear of the body's foot.
    auto* frame = MakeRect("PreviewFrame", &body);
    Rect(frame).SetSizeDelta({520, 580});
    Rect(frame).SetAnchoredPosition({-380, 30});
    auto* image = MakeRect("PreviewImage", frame);
    Stretch(image);
    // Alpha 0, so this image draws nothing; the preview picture made from the same rectangle is
    // what the player sees.
    image->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    auto* rotate = image->AddComponent<ShopPackageRotateCharacterView>();
    p.previewImage = image;
    p.previewPicture = ShopPreviewAvatar::MakePicture(engine::RectTransform::Of(image));
    p.itemName = qk_widgets::MakeLabel("ItemName", &body, {-380, -295}, {520, 60});
    p.customizeButton = qk_widgets::MakeLocalizedButton("CustomizeButton", &body, {-500, -375}, "SHOP_PLACE");
    p.infoButton = qk_widgets::MakeLocalizedButton("InfoButton", &body, {-260, -375}, "SHOP_INFO");
    auto* listPanel = MakeRect("Contents", &body);
    Rect(listPanel).SetSizeDelta({760, 700});
    Rect(listPanel).SetAnchoredPosition({280, -40});
    auto* templates = MakeRect("CellTemplates", &body);
    // The row templates live under an inactive object, so they do not show as rows themselves.
    templates->SetActive(false);
    auto* listObject = MakeRect("List", listPanel);
    Stretch(listObject);
    listObject->AddComponent<engine::Image>()->SetColor({0.93f, 0.93f, 0.95f, 1.f});
    auto* recycler = MakeVerticalList(listObject);
    p.list = listPanel->AddComponent<ShopListStyleListController>();
    p.list->SetScroller(recycler, shop_cells::MakeRowTemplate(templates, 740));
    // Upright: the name and close along the top, the picture at the left under them with
    // the item's name and buttons at its right, the contents below.
    constexpr engine::Vector2 kPortraitBody{680, 1240};
    // 1240 / 2 - 50 = 570 above the centre. The close button's x is 680 / 2 - 50 = 290, so with
    // its width of 80 it ends at 330, 10 inside the body's edge.
    constexpr float kTopRow = kPortraitBody.y / 2 - 50;
    fit->SetPortrait(kPortraitBody, {{&close->object(), {kPortraitBody.x / 2 - 50, kTopRow}, {80, 80}},
                                     {&p.packageName->object(), {-40, kTopRow}, {520, 60}},
                                     {frame, {-140, 300}, {360, 400}},
                                     {&p.itemName->object(), {190, 420}, {280, 60}},
                                     {&p.customizeButton->object(), {190, 300}, {200, 80}},
                                     {&p.infoButton->object(), {190, 200}, {200, 80}},
                                     {listPanel, {0, -260}, {660, 680}}});
    // Portrait needs its own row: the panel shrinks from 760 to 660, so the row goes from 740 to
    // 640 and keeps the same 20 to spare.
    UsePortraitCells(*fit, *p.list, shop_cells::MakeRowTemplate(templates, 640));
    auto* view = d.object().AddComponent<ShopPackageView>();
    view->SetParts(p);
    d.object().AddComponent<ShopPackagePresenter>()->SetParts(view, &d, rotate);
    d.object().AddComponent<ShopPackageLifetimeScope>();  // last: injects the presenter
  });
}

}  // namespace hv
