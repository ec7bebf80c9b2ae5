/*
 * Shows the states of three kinds of ad as coloured cells in the top left corner and reports
 * clicks on them. OnCreate builds the cells and keeps their images; OnUpdate polls the ads service
 * and repaints only when the states differ from those last shown. While there is no service, the
 * colours stay as they are.
 */
#include "GameFramework/Ads/AdStatesDisplay.h"

#include "Base/ServiceLocator.h"
#include "View/UI/InvisibleRaycastTarget.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/SafeArea.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Font.h"
#include "engine/UI/Layout.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

}  // namespace

engine::Color AdStatesDisplay::StateColor(AdState state) {
  switch (state) {
    case AdState::Loading: return {1, 1, 0, BackgroundAlpha};
    case AdState::Ready: return {0, 1, 0, BackgroundAlpha};
    case AdState::NotReady: break;
  }
  // Red serves NotReady and also a value outside the enum.
  return {1, 0, 0, BackgroundAlpha};
}

void AdStatesDisplay::OnCreate() {
  object().SetName("AdStatesDisplay");
  if (!engine::RectTransform::Of(&object())) {
    throw engine::InvalidOperationException("AdStatesDisplay needs a UI object");
  }
  Rect(&object()).SetAnchors({0, 0}, {1, 1});
  Rect(&object()).SetSizeDelta({0, 0});
  object().AddComponent<SafeArea>();

  auto* root = MakeRect("AdStates", &object());
  Rect(root).SetAnchors({0, 1}, {0, 1});
  Rect(root).SetPivot({0, 1});
  Rect(root).SetSizeDelta(RootSizeDelta);
  Rect(root).SetAnchoredPosition({0, 0});
  root->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(static_cast<float>(RectSpasing));
  // The cells' images and labels ignore raycasts, so this target is what lets the button receive
  // clicks across the whole row.
  root->AddComponent<InvisibleRaycastTarget>();
  // The listener holds a Ref, so a click that arrives after the display is gone does nothing.
  engine::Ref<AdStatesDisplay> self(this);
  root->AddComponent<engine::Button>()
      ->onClick.AddListener([self] {
        if (auto* display = self.Get()) display->clicked_.OnNext(engine::Unit{});
      })
      .AddTo(this);

  // The operating system's Arial, or its closest match.
  static const std::shared_ptr<engine::Font> font = [] {
    // Runs once, as the font is a static shared by later displays; a failed lookup falls back to
    // the default font.
    try {
      return engine::Font::FromSystem("Arial");
    } catch (const std::exception&) {
      return engine::Font::Default();
    }
  }();
  for (size_t i = 0; i < AdStateTexts.size(); ++i) {
    auto* cell = MakeRect(AdStateTexts[i], root);
    auto* background = cell->AddComponent<engine::Image>();
    background->SetColor(StateColor(AdState::NotReady));
    background->SetRaycastTarget(false);
    backgrounds_[i] = background;
    auto* textObject = MakeRect("Text", cell);
    Rect(textObject).SetAnchors({0, 0}, {1, 1});
    Rect(textObject).SetSizeDelta({0, 0});
    auto* text = textObject->AddComponent<engine::Label>();
    if (font) text->SetFont(font);
    text->SetText(AdStateTexts[i]);
    text->SetColor(StateTextColor);
    text->SetFontSize(StateTextFontSize);
    text->SetAlignment(engine::Alignment::MiddleCenter);
    text->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
    text->SetVerticalOverflow(engine::Label::VerticalOverflow::Overflow);
    text->SetRaycastTarget(false);
    texts_[i] = text;
  }
  // Without a service the cells keep the NotReady red set above until OnUpdate finds one.
  if (auto states = ReadStates()) Paint(*states);
}

void AdStatesDisplay::OnUpdate() {
  const auto states = ReadStates();
  if (states && states != shown_) Paint(*states);
}

std::optional<AdStatesDisplay::States> AdStatesDisplay::ReadStates() {
  auto* ads = ServiceLocator::TryGet<AdsService>();
  if (!ads) return std::nullopt;
  // The order must match AdStateTexts, because Paint pairs states with cells by index.
  return States{ads->BannerAdState(), ads->InterstitialAdState(), ads->RewardedVideoAdState()};
}

void AdStatesDisplay::Paint(const States& states) {
  shown_ = states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (auto* background = backgrounds_[i].Get()) background->SetColor(StateColor(states[i]));
  }
}

}  // namespace hv
