#include "Core/Shops/Shop/ShopDialogTemplates.h"

#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeTemplate.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageTemplate.h"
#include "Core/Shops/QuarryKnights/QKShopTemplates.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/Render/Camera.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Mask.h"

namespace hv::shop_dialogs {

namespace {

using namespace dialog_templates;

constexpr engine::Vector2 kBody{1700, 940};
// On a canvas taller than wide: as wide as a 720-point phone screen holds, the tabs in
// two rows over the preview, and the lists below it (or in its place).
constexpr engine::Vector2 kPortraitBody{680, 1240};
constexpr float kPortraitTop = kPortraitBody.y / 2;
constexpr float kPortraitWidth = 660;  // the panels', 10 from the body's sides
constexpr float kTabStep = 158;

EasyFadeUIView* Faded(engine::SceneObject* o, bool shown) {
  o->AddComponent<engine::CanvasGroup>();
  auto* fade = o->AddComponent<EasyFadeUIView>();
  fade->SetInitDisplay(shown);
  return fade;
}

engine::SceneObject* Panel(const char* name, engine::SceneObject* parent, engine::Vector2 size, engine::Vector2 at) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(at);
  return o;
}

// A recycling list filling `panel`.
engine::RecyclingListView* ListIn(engine::SceneObject* panel, float spacing) {
  auto* list = MakeRect("List", panel);
  Stretch(list);
  list->AddComponent<engine::Image>()->SetColor({0.93f, 0.93f, 0.95f, 1.f});
  list->AddComponent<engine::Mask>();  // a card or row half scrolled out ends at the panel's edge
  auto* view = MakeVerticalList(list);
  view->SetSpacing(spacing);
  return view;
}

LoadingImage* Spinner(engine::SceneObject* parent, const char* name, engine::Vector2 at) {
  auto* spinner = MakeRect(name, parent);
  Rect(spinner).SetSizeDelta({80, 80});
  Rect(spinner).SetAnchoredPosition(at);
  spinner->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* loading = spinner->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&spinner->transform());
  return loading;
}

struct PortraitList {
  ShopListControllerBase* list;
  engine::SceneObject* cellTemplate;
};

// The shop's portrait places, and its lists' portrait cells: the top row (back, tab
// picture, wallet, close), the tabs, the preview with its picture left of its name,
// price and buttons, then the lists; the gem notes along the foot.
void ArrangePortrait(engine::SceneObject& body, const ShopView::Parts& p, engine::Button* close,
                     engine::SceneObject* pictureFrame, PortraitList icons, PortraitList rows, PortraitList cards,
                     PortraitList grid) {
  auto* fit = body.AddComponent<FitBodyToCanvas>();
  constexpr float kTopRow = kPortraitTop - 50;
  auto* preview = &p.previewUIView->object();
  fit->SetPortrait(kPortraitBody, {
      {&close->object(), {kPortraitBody.x / 2 - 60, kTopRow}, {80, 80}},
      {&p.walletText->object(), {110, kTopRow}, {220, 60}},
      {p.tabHeaderParent, {-50, kTopRow}, {120, 120}},
      {&p.backButton->object(), {-kPortraitBody.x / 2 + 110, kTopRow}, {200, 80}},
      {p.tabBar, {0, kPortraitTop - 165}, {kPortraitWidth, 136}},
      {preview, {0, 180}, {kPortraitWidth, 400}},
      {pictureFrame, {-140, 0}, {360, 360}},
      {&p.nameText->object(), {190, 160}, {280, 60}},
      {&p.purchaseButton->object(), {190, 50}, {200, 80}},
      {&p.purchasedMessage->object(), {190, 50}, {280, 60}},
      {&p.customizeButton->object(), {190, -50}, {200, 80}},
      {&p.infoButton->object(), {190, -140}, {200, 80}},
      {&p.iconStyleUIView->object(), {0, -290}, {kPortraitWidth, 520}},
      {&p.listStyleUIView->object(), {0, -290}, {kPortraitWidth, 520}},
      {&p.cellStyleUIView->object(), {0, -80}, {kPortraitWidth, 920}},
      {&p.gridStyleUIView->object(), {0, -105}, {kPortraitWidth, 970}},
      {p.coinDescriptionGroup, {-40, -kPortraitTop + 45}, {600, 60}},
      {&p.adsEditButton->object(), {kPortraitBody.x / 2 - 90, -kPortraitTop + 45}, {160, 60}},
  });
  for (const PortraitList& l : {icons, rows, cards, grid}) UsePortraitCells(*fit, *l.list, l.cellTemplate);
  engine::Ref<engine::GridLayoutGroup> tabs(p.tabBar->GetComponent<engine::GridLayoutGroup>());
  fit->OnTurned()
      .Subscribe([tabs](bool portrait) {
        if (auto* grid = tabs.Get()) {
          grid->SetChildAlignment(portrait ? engine::Alignment::MiddleCenter : engine::Alignment::MiddleLeft);
        }
      })
      .AddTo(fit);
}

}  // namespace

engine::SceneObject* BuildShopDialog(engine::SceneObject* parent) {
  return BuildDialog<ShopDialog>(parent, "ShopDialog", [](ShopDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta(kBody);
    auto* close = MakeButton("CloseButton", &body, {kBody.x / 2 - 60, kBody.y / 2 - 50});
    Rect(&close->object()).SetSizeDelta({80, 80});
    // The dialog names its first tab here; the tab bar shows it, so the label stays hidden.
    auto* tabLabel = qk_widgets::MakeLabel("Tab", &body, {0, -kBody.y / 2 - 40}, {10, 10});
    tabLabel->object().SetActive(false);
    d.SetParts(tabLabel, close);

    ShopView::Parts p;
    auto* templates = MakeRect("CellTemplates", &body);
    templates->SetActive(false);

    // The tabs across the top, the gem wallet at the right.
    p.tabBar = Panel("TabBar", &body, {1300, 72}, {-180, kBody.y / 2 - 50});
    // In rows that wrap at the bar's width: one in landscape, two in portrait.
    auto* tabGrid = p.tabBar->AddComponent<engine::GridLayoutGroup>();
    tabGrid->SetCellSize({150, 64});
    tabGrid->SetSpacing({kTabStep - 150, 8});
    tabGrid->SetChildAlignment(engine::Alignment::MiddleLeft);
    p.walletText = qk_widgets::MakeWalletLabel("Wallet", &body, {kBody.x / 2 - 240, kBody.y / 2 - 50}, {220, 60});
    // The current tab's picture in the top row, left of the wallet: below it the lists
    // would cover it.
    p.tabHeaderParent = Panel("TabHeader", &body, {120, 120}, {kBody.x / 2 - 420, kBody.y / 2 - 50});
    p.tabHeaderParent->transform().SetLocalScale({0.6f, 0.6f, 1.f});

    // The preview panel on the left: the avatar's picture, the item's name and price.
    auto* preview = Panel("PreviewPanel", &body, {560, 780}, {-540, -60});
    p.previewUIView = Faded(preview, false);
    // From the top down, all within the panel: the picture, the name, the price, and
    // the placement and information buttons.
    // The picture in a frame that moves with the layout: a reset of the camera puts the
    // picture itself back where it started in its frame.
    auto* frame = Panel("PreviewFrame", preview, {460, 460}, {0, 150});
    auto* image = MakeRect("PreviewImage", frame);
    Stretch(image);
    image->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});  // the camera's picture shows through
    p.previewImage = image;
    auto* pivot = engine::SceneObject::Create("PreviewCameraPivot", image);
    auto* cameraObject = engine::SceneObject::Create("PreviewCamera", pivot);
    cameraObject->transform().SetLocalPosition({0.f, 0.f, -5.f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* rotate = image->AddComponent<ShopRotateCharacterView>();
    rotate->SetParts({&pivot->transform(), camera, engine::RectTransform::Of(image), Spinner(image, "PreviewLoading", {0, 0})});
    p.rotateCharacterView = rotate;
    p.nameText = qk_widgets::MakeLabel("ItemName", preview, {0, -120}, {520, 60});
    p.purchaseButton = qk_widgets::MakePurchaseButton("PurchaseButton", preview, {0, -205});
    p.purchasedMessage = qk_widgets::MakeLabel("PurchasedMessage", preview, {0, -205}, {400, 60});
    p.purchasedMessage->object().SetActive(false);
    p.customizeButton = qk_widgets::MakeLocalizedButton("CustomizeButton", preview, {-130, -305}, "SHOP_PLACE");
    p.infoButton = qk_widgets::MakeLocalizedButton("InfoButton", preview, {130, -305}, "SHOP_INFO");

    // The four list styles on the right (full width without the preview).
    auto* iconPanel = Panel("IconStyle", &body, {1060, 780}, {290, -60});
    p.iconStyleUIView = Faded(iconPanel, false);
    p.iconStyle = iconPanel->AddComponent<ShopIconStyleListController>();
    p.iconStyle->SetScroller(ListIn(iconPanel, 8), shop_cells::MakeIconRowTemplate(templates, 6, 170));

    auto* listPanel = Panel("ListStyle", &body, {1060, 780}, {290, -60});
    p.listStyleUIView = Faded(listPanel, false);
    p.listStyle = listPanel->AddComponent<ShopListStyleListController>();
    p.listStyle->SetScroller(ListIn(listPanel, 4), shop_cells::MakeRowTemplate(templates, 1040));

    // Shorter than the others: the gem tab's note and buttons go below it.
    auto* cellPanel = Panel("CellStyle", &body, {1640, 720}, {0, -30});
    p.cellStyleUIView = Faded(cellPanel, false);
    p.cellStyle = cellPanel->AddComponent<ShopCellStyleListController>();
    p.cellStyle->SetScroller(ListIn(cellPanel, 8), shop_cells::MakeCardTemplate(templates, 1600));

    auto* gridPanel = Panel("GridStyle", &body, {1640, 780}, {0, -60});
    p.gridStyleUIView = Faded(gridPanel, false);
    p.gridStyle = gridPanel->AddComponent<ShopIconStyleListController>();
    p.gridStyle->SetScroller(ListIn(gridPanel, 8), shop_cells::MakeIconRowTemplate(templates, 8, 200));

    // The coin description note (prices in yen) and the advertisement edit button.
    constexpr float kNoteRow = -kBody.y / 2 + 45;
    p.coinDescriptionGroup = Panel("CoinDescription", &body, {600, 60}, {-500, kNoteRow});
    qk_widgets::MakeLabel("Note", p.coinDescriptionGroup, {-100, 0}, {380, 60})
        ->object().AddComponent<LocalizedText>()->SetKey("SHOP_GEMS_BY_SOURCE");
    p.coinDescriptionButton = qk_widgets::MakeCaptionedButton("CoinDescriptionButton", p.coinDescriptionGroup, {160, 0}, "?");
    Rect(&p.coinDescriptionButton->object()).SetSizeDelta({60, 60});
    p.coinDescriptionGroup->SetActive(false);
    p.adsEditButton = qk_widgets::MakeLocalizedButton("AdsEditButton", &body, {500, kNoteRow}, "SHOP_EDIT");
    Rect(&p.adsEditButton->object()).SetSizeDelta({200, 60});
    p.adsEditButton->object().SetActive(false);
    p.backButton =
        qk_widgets::MakeLocalizedButton("BackButton", &body, {-kBody.x / 2 + 120, kBody.y / 2 - 140}, "SHOP_BACK");
    p.loadingImage = Spinner(&body, "Loading", {0, 0});

    ArrangePortrait(body, p, close, frame, {p.iconStyle, shop_cells::MakeIconRowTemplate(templates, 4, 165)},
                    {p.listStyle, shop_cells::MakeRowTemplate(templates, kPortraitWidth - 20)},
                    {p.cellStyle, shop_cells::MakeCardTemplate(templates, kPortraitWidth - 20)},
                    {p.gridStyle, shop_cells::MakeIconRowTemplate(templates, 3, 215)});

    auto* view = d.object().AddComponent<ShopView>();
    p.previewAvatar = ShopPreviewAvatar::Build(&d.object(), engine::RectTransform::Of(image), rotate);
    view->SetParts(p);
    d.object().AddComponent<ShopLifetimeScope>();  // last: it finds the view and the dialog
  });
}

const std::vector<qk_dialogs::Template>& Templates() {
  static const std::vector<qk_dialogs::Template> all = [] {
    std::vector<qk_dialogs::Template> list = {
        {"ShopDialog", BuildShopDialog},
        {"ShopConfirmDialog", ShopConfirmDialog::BuildTemplate},
        {"ReceiveRewardDialog", ReceiveRewardDialog::BuildTemplate},
        {"ShowAdDialog", ShowAdDialog::BuildTemplate},
        {"ShopPackageDialog", BuildShopPackageDialog},
        {"ShopCustomizeDialog", BuildShopCustomizeDialog},
    };
    for (const auto& t : QuarryKnightsTemplates()) list.push_back(t);
    return list;
  }();
  return all;
}

}  // namespace hv::shop_dialogs
