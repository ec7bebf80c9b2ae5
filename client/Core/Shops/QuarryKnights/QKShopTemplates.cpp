#include "Core/Shops/QuarryKnights/QKShopTemplates.h"

#include "Core/Shops/Present/PresentBoxPresenter.h"
#include "Core/Shops/QuarryKnights/QKShopPresenters.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/Shops/Shop/ShopView.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Render/Camera.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollView.h"

namespace hv {

namespace {

using namespace dialog_templates;

constexpr engine::Vector2 kBody{720, 860};

engine::Button* Close(engine::SceneObject& body) {
  auto* close = MakeButton("CloseButton", &body, {kBody.x / 2 - 50, kBody.y / 2 - 50});
  Rect(&close->object()).SetSizeDelta({72, 72});
  return close;
}

// A list that scrolls by drag and wheel: the views put their rows into the returned
// content, which stacks them from the top and grows with them, so none is out of reach.
engine::SceneObject* ListArea(engine::SceneObject& body, engine::Vector2 size, engine::Vector2 at) {
  auto* list = MakeRect("List", &body);
  Rect(list).SetSizeDelta(size);
  Rect(list).SetAnchoredPosition(at);
  list->AddComponent<engine::Image>()->SetColor({0.93f, 0.93f, 0.95f, 1.f});
  list->AddComponent<engine::Mask>();
  auto* content = MakeRect("Content", list);
  Rect(content).SetAnchors({0, 1}, {1, 1});
  Rect(content).SetPivot({0.5f, 1});
  Rect(content).SetSizeDelta({0, 0});
  auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
  column->SetPadding({0, 0, 10, 10});
  column->SetSpacing(8);
  column->SetChildAlignment(engine::Alignment::UpperCenter);
  column->SetChildControlSize(false, false);
  column->SetChildForceExpand(false, false);
  content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  auto* scroll = list->AddComponent<engine::ScrollView>();
  scroll->SetContent(&Rect(content));
  scroll->SetHorizontal(false);
  return content;
}

LoadingImage* Spinner(engine::SceneObject& body) {
  auto* spinner = MakeRect("Loading", &body);
  Rect(spinner).SetSizeDelta({80, 80});
  spinner->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* loading = spinner->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&spinner->transform());
  return loading;
}

template <class D>
void WireClose(D& dialog, engine::Button* close) {
  engine::Ref<D> ref(&dialog);
  close->onClick.AddListener([ref] {
    if (auto* d = ref.Get()) d->Close();
  });
}

engine::Label* Title(engine::SceneObject& body, const char* text) {
  auto* title = qk_widgets::MakeLabel("Title", &body, {-80, kBody.y / 2 - 50}, {400, 60});
  title->SetText(text);
  return title;
}

engine::SceneObject* BuildEmoteShop(engine::SceneObject* parent) {
  return BuildDialog<QKEmoteDialog>(parent, "QKEmoteDialog", [](QKEmoteDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({1300, kBody.y});
    body.AddComponent<FitBodyToCanvas>();
    Title(body, "Emotes");
    auto* close = MakeButton("CloseButton", &body, {600, kBody.y / 2 - 50});
    Rect(&close->object()).SetSizeDelta({72, 72});
    WireClose(d, close);
    QKEmoteView::Parts p;
    p.list = ListArea(body, {600, 640}, {300, -40});
    p.walletText = qk_widgets::MakeWalletLabel("Wallet", &body, {400, kBody.y / 2 - 50}, {200, 60});
    // The preview avatar on the left, playing the selected emote.
    auto* image = MakeRect("PreviewImage", &body);
    Rect(image).SetSizeDelta({560, 520});
    Rect(image).SetAnchoredPosition({-330, 40});
    image->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    p.previewImage = image;
    auto* pivot = engine::SceneObject::Create("PreviewCameraPivot", image);
    auto* cameraObject = engine::SceneObject::Create("PreviewCamera", pivot);
    cameraObject->transform().SetLocalPosition({0.f, 0.f, -5.f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* rotate = image->AddComponent<ShopRotateCharacterView>();
    rotate->SetParts({&pivot->transform(), camera, engine::RectTransform::Of(image), nullptr});
    p.nameText = qk_widgets::MakeLabel("EmoteName", &body, {-330, -260}, {520, 60});
    p.purchaseButton = qk_widgets::MakePurchaseButton("PurchaseButton", &body, {-330, -350});
    p.purchasedMessage = qk_widgets::MakeLabel("PurchasedMessage", &body, {-330, -350}, {400, 60});
    p.purchasedMessage->SetText("Purchased");
    p.purchasedMessage->object().SetActive(false);
    p.loadingImage = Spinner(body);
    auto* view = d.object().AddComponent<QKEmoteView>();
    view->SetParts(p);
    auto* preview = ShopPreviewAvatar::Build(&d.object(), engine::RectTransform::Of(image), rotate);
    d.object().AddComponent<QKEmotePresenter>()->SetParts(view, preview);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

engine::SceneObject* BuildWorkerShop(engine::SceneObject* parent) {
  return BuildDialog<QKWorkerShopDialog>(parent, "QKWorkerShopDialog", [](QKWorkerShopDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta(kBody);
    body.AddComponent<FitBodyToCanvas>();
    Title(body, "Workers");
    WireClose(d, Close(body));
    QKWorkerShopView::Parts p;
    p.list = ListArea(body, {600, 660}, {0, -60});
    p.walletText = qk_widgets::MakeWalletLabel("Wallet", &body, {200, kBody.y / 2 - 50}, {160, 60});
    p.loadingImage = Spinner(body);
    auto* view = d.object().AddComponent<QKWorkerShopView>();
    view->SetParts(p);
    d.object().AddComponent<QKWorkerShopPresenter>()->SetView(view);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

engine::SceneObject* BuildGacha(engine::SceneObject* parent) {
  return BuildDialog<QKGachaDialog>(parent, "QKGachaDialog", [](QKGachaDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta(kBody);
    body.AddComponent<FitBodyToCanvas>();
    Title(body, "Gacha");
    WireClose(d, Close(body));
    QKGachaView::Parts p;
    p.list = ListArea(body, {600, 660}, {0, -60});
    p.walletText = qk_widgets::MakeWalletLabel("Wallet", &body, {200, kBody.y / 2 - 50}, {160, 60});
    p.loadingImage = Spinner(body);
    auto* view = d.object().AddComponent<QKGachaView>();
    view->SetParts(p);
    d.object().AddComponent<QKGachaPresenter>()->SetView(view);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

engine::SceneObject* BuildPresentBox(engine::SceneObject* parent) {
  return BuildDialog<PresentBoxDialog>(parent, "PresentBoxDialog", [](PresentBoxDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta(kBody);
    body.AddComponent<FitBodyToCanvas>();
    Title(body, "Presents");
    WireClose(d, Close(body));
    PresentBoxView::Parts p;
    p.list = ListArea(body, {680, 700}, {0, -60});
    auto* empty = qk_widgets::MakeLabel("EmptyNotice", &body, {0, 0}, {500, 60});
    empty->object().AddComponent<LocalizedText>()->SetKey("PRESENT_NONE");
    empty->object().SetActive(false);
    p.emptyNotice = &empty->object();
    auto* hint = MakeRect("TapHint", &body);
    Rect(hint).SetSizeDelta({40, 40});
    hint->AddComponent<engine::Image>()->SetColor({0.95f, 0.3f, 0.3f, 1.f});
    hint->SetActive(false);
    p.tapHint = hint;
    p.loadingImage = Spinner(body);
    auto* view = d.object().AddComponent<PresentBoxView>();
    view->SetParts(p);
    d.object().AddComponent<PresentBoxPresenter>()->SetParts(&d, view);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

}  // namespace

std::vector<qk_dialogs::Template> QuarryKnightsTemplates() {
  return {{"QKEmoteDialog", BuildEmoteShop},
          {"QKWorkerShopDialog", BuildWorkerShop},
          {"QKGachaDialog", BuildGacha},
          {"PresentBoxDialog", BuildPresentBox}};
}

}  // namespace hv
