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
// On a canvas taller than wide the bodies are as wide as a 720-point phone screen holds
// at scale 1, and taller, so their lists show more rows. The emote shop puts its preview
// above its list instead of beside it.
constexpr engine::Vector2 kPortraitList{680, 1100};
constexpr engine::Vector2 kPortraitEmote{680, 1240};
constexpr float kPortraitRight = 680.f / 2;

// The top row of a portrait body of height `height`: title, wallet (if any), close.
std::vector<FitBodyToCanvas::Place> PortraitTopRow(float height, engine::Label* title, engine::Label* wallet,
                                                   engine::Button* close) {
  const float row = height / 2 - 50;
  std::vector<FitBodyToCanvas::Place> places = {{&title->object(), {-110, row}, {360, 60}},
                                                {&close->object(), {kPortraitRight - 50, row}, {72, 72}}};
  if (wallet != nullptr) places.push_back({&wallet->object(), {170, row}, {160, 60}});
  return places;
}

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
    auto* fit = body.AddComponent<FitBodyToCanvas>();
    auto* title = Title(body, "Emotes");
    auto* close = MakeButton("CloseButton", &body, {600, kBody.y / 2 - 50});
    Rect(&close->object()).SetSizeDelta({72, 72});
    WireClose(d, close);
    QKEmoteView::Parts p;
    p.list = ListArea(body, {600, 640}, {300, -40});
    p.walletText = qk_widgets::MakeWalletLabel("Wallet", &body, {400, kBody.y / 2 - 50}, {200, 60});
    // The preview avatar on the left, playing the selected emote, in a frame that moves
    // with the layout: a reset of the camera puts the picture back where it started in it.
    auto* frame = MakeRect("PreviewFrame", &body);
    Rect(frame).SetSizeDelta({560, 520});
    Rect(frame).SetAnchoredPosition({-330, 40});
    auto* image = MakeRect("PreviewImage", frame);
    Stretch(image);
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
    // Upright: the picture at the left under the top row, the name and price at its
    // right, the list below.
    auto places = PortraitTopRow(kPortraitEmote.y, title, p.walletText, close);
    places.insert(places.end(), {{frame, {-140, 300}, {360, 400}},
                                 {&p.nameText->object(), {190, 420}, {280, 60}},
                                 {&p.purchaseButton->object(), {190, 300}, {200, 80}},
                                 {&p.purchasedMessage->object(), {190, 300}, {280, 60}},
                                 {p.list->transform().parent()->owner(), {0, -260}, {640, 680}}});
    fit->SetPortrait(kPortraitEmote, places);
    auto* view = d.object().AddComponent<QKEmoteView>();
    view->SetParts(p);
    auto* preview = ShopPreviewAvatar::Build(&d.object(), engine::RectTransform::Of(image), rotate);
    d.object().AddComponent<QKEmotePresenter>()->SetParts(view, preview);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

// The worker shop's and the gacha's frame: title, close, wallet and the list of their
// cells; upright, taller and narrower.
template <class View, class D>
typename View::Parts ListShopBody(D& dialog, engine::SceneObject& body, const char* title) {
  Rect(&body).SetSizeDelta(kBody);
  auto* fit = body.AddComponent<FitBodyToCanvas>();
  auto* titleLabel = Title(body, title);
  auto* close = Close(body);
  WireClose(dialog, close);
  typename View::Parts p;
  p.list = ListArea(body, {600, 660}, {0, -60});
  p.walletText = qk_widgets::MakeWalletLabel("Wallet", &body, {200, kBody.y / 2 - 50}, {160, 60});
  p.loadingImage = Spinner(body);
  auto places = PortraitTopRow(kPortraitList.y, titleLabel, p.walletText, close);
  places.push_back({p.list->transform().parent()->owner(), {0, -40}, {620, 940}});
  fit->SetPortrait(kPortraitList, places);
  return p;
}

engine::SceneObject* BuildWorkerShop(engine::SceneObject* parent) {
  return BuildDialog<QKWorkerShopDialog>(parent, "QKWorkerShopDialog", [](QKWorkerShopDialog& d, engine::SceneObject& body) {
    auto* view = d.object().AddComponent<QKWorkerShopView>();
    view->SetParts(ListShopBody<QKWorkerShopView>(d, body, "Workers"));
    d.object().AddComponent<QKWorkerShopPresenter>()->SetView(view);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

engine::SceneObject* BuildGacha(engine::SceneObject* parent) {
  return BuildDialog<QKGachaDialog>(parent, "QKGachaDialog", [](QKGachaDialog& d, engine::SceneObject& body) {
    auto* view = d.object().AddComponent<QKGachaView>();
    view->SetParts(ListShopBody<QKGachaView>(d, body, "Gacha"));
    d.object().AddComponent<QKGachaPresenter>()->SetView(view);
    d.object().AddComponent<QKShopDialogLifetimeScope>();  // last: injects the presenter
  });
}

engine::SceneObject* BuildPresentBox(engine::SceneObject* parent) {
  return BuildDialog<PresentBoxDialog>(parent, "PresentBoxDialog", [](PresentBoxDialog& d, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta(kBody);
    auto* fit = body.AddComponent<FitBodyToCanvas>();
    auto* title = Title(body, "Presents");
    auto* close = Close(body);
    WireClose(d, close);
    PresentBoxView::Parts p;
    p.list = ListArea(body, {680, 700}, {0, -60});
    auto places = PortraitTopRow(kPortraitList.y, title, nullptr, close);
    places.push_back({p.list->transform().parent()->owner(), {0, -40}, {660, 940}});
    fit->SetPortrait(kPortraitList, places);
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
