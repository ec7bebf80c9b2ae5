/*
 * Builds the object trees of the web dialogs in code and lists each build function under its
 * dialog's name. A builder gives BuildDialog a callback that lays out the body, creates the parts
 * and hands them to the dialog, while shared helpers place the page below a header strip and the
 * buttons inside that strip. Order matters within a callback: the web view has to exist before the
 * components that take it, and where a lifetime scope is added it comes after the components it
 * injects.
 */
#include "Core/UI/WebView/WebViewDialogTemplates.h"

#include "Core/World/Gimmick/Text/OpenURLDialog.h"
#include "Core/UI/WebView/FullScreenWebViewPresenter.h"
#include "Core/UI/WebView/LabelHyperLinkClicker.h"
#include "Core/UI/WebView/WebViewCommandPresenters.h"
#include "Core/UI/WebView/WebViewDialogLifetimeScope.h"
#include "Core/Services/WebView/OvraCanvasWebView.h"
#include "Core/Services/Widgets/SafeAreaAdjuster.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"
#include "Core/Services/WebView/OpenLinksInDefaultBrowser.h"
#include "Core/Services/WebView/StandaloneWebViewDialog.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

namespace hv::web_view_dialogs {

namespace {

using namespace dialog_templates;

// Height of the header strip. The page's top edge, the button height, the title and the progress
// strip are all derived from it, so they move together when it changes.
constexpr float kHeader = 90;

// The page's object: the body below its header.
OvraCanvasWebView* PageArea(engine::SceneObject& body) {
  // With the anchors on the parent's corners the offsets are insets. The negative top offset
  // lowers the upper edge by the header: a body 940 high leaves 850 for the page.
  auto* page = MakeRect("WebView", &body);
  Rect(page).SetAnchors({0, 0}, {1, 1});
  Rect(page).SetOffsetMin({0, 0});
  Rect(page).SetOffsetMax({0, -kHeader});
  return page->AddComponent<OvraCanvasWebView>();
}

// fromLeft is measured from the left edge, or from the right edge when right is set, where it is
// negated to point inwards. Buttons are 140 wide, so callers that step by 150 (90, 240, 390) leave
// a gap of 10 between neighbours.
engine::Button* HeaderButton(const std::string& name, engine::SceneObject& body, float fromLeft, bool right = false) {
  auto* button = MakeButton(name, &body, {0, 0});
  Rect(&button->object()).SetAnchors({right ? 1.f : 0.f, 1}, {right ? 1.f : 0.f, 1});
  Rect(&button->object()).SetSizeDelta({140, kHeader - 16});
  Rect(&button->object()).SetAnchoredPosition({right ? -fromLeft : fromLeft, -kHeader / 2});
  auto* label = MakeRect("Label", &button->object());
  Stretch(label);
  auto* text = label->AddComponent<engine::Label>();
  // The object's name selects the text, and a name that matches none of the first three gets the
  // reload text. Renaming a button or adding a new one therefore means changing this choice too.
  label->AddComponent<LocalizedText>()->SetKey(name == "CloseButton"     ? "COMMON_CLOSE"
                                                : name == "BackButton"    ? "WEBVIEW_BACK"
                                                : name == "ForwardButton" ? "WEBVIEW_NEXT"
                                                                          : "WEBVIEW_RELOAD");
  text->SetFontSize(28);
  text->SetColor({1, 1, 1, 1});
  text->SetAlignment(engine::Alignment::MiddleCenter);
  // The label covers the whole button, so it must not catch the tap meant for the button beneath
  // it.
  text->SetRaycastTarget(false);
  return button;
}

engine::SceneObject* BuildFullScreen(engine::SceneObject* parent) {
  return BuildDialog<FullScreenWebViewDialog>(
      parent, "FullScreenWebViewDialog", [](FullScreenWebViewDialog& dialog, engine::SceneObject& body) {
        Stretch(&body);
        auto* adjuster = body.AddComponent<SafeAreaAdjuster>();
        auto* webView = PageArea(body);
        auto* close = HeaderButton("CloseButton", body, 90, true);
        auto* loading = MakeRect("LoadingImage", &body);
        Rect(loading).SetSizeDelta({96, 96});
        loading->AddComponent<engine::Image>()->SetColor(kButtonColor);
        // The dialog gets its page, loading image, adjuster and close button before the presenters
        // that refer to the dialog are added.
        dialog.SetParts(webView, loading, adjuster, close);
        body.AddComponent<FullScreenWebViewPresenter>()->SetDialog(&dialog);
        // Of the three command presenters this one also needs the dialog, because a start action
        // closes it.
        body.AddComponent<WebViewBattleActionPresenter>()->SetParts(webView, &dialog);
        body.AddComponent<WebViewChangeAreaPresenters>()->SetWebView(webView);
        body.AddComponent<WebViewSafeAreaPresenter>()->SetWebView(webView);
        // Links out of the game's pages open in the desktop's browser; the pages' own
        // links keep working in the dialog.
        auto* links = body.AddComponent<OpenLinksInDefaultBrowser>();
        links->SetOutsideOnly(true);
        links->SetWebView(webView);
        dialog.object().AddComponent<WebViewDialogLifetimeScope>();  // last: injects the presenters
      });
}

// A world's link offer: the message is rich text whose links open when tapped.
engine::SceneObject* BuildOpenUrl(engine::SceneObject* parent) {
  return BuildDialog<OpenURLDialog>(parent, "OpenURLDialog", [](OpenURLDialog& dialog, engine::SceneObject& body) {
    WireMessage(dialog, body);
    // The clicker has to sit on the same object as the label whose links it opens, so the label is
    // looked up by name among the body's children. Without a "Message" child that has a Label, no
    // clicker is added.
    for (const auto& child : body.children()) {
      if (child->name() != "Message") continue;
      if (auto* message = child->GetComponent<engine::Label>()) {
        child->AddComponent<LabelHyperLinkClicker>()->SetLabel(message);
      }
    }
    auto* image = MakeRect("Image", &body);
    Rect(image).SetSizeDelta({160, 90});
    Rect(image).SetAnchoredPosition({-200, -120});
    dialog.SetImage(image->AddComponent<engine::RawImage>());
    // A text of its own, handed to the dialog through SetButtonLabel. It ignores raycasts, so a
    // tap on the words goes to whatever lies under them.
    auto* okLabel = MakeRect("OkLabel", &body);
    Rect(okLabel).SetSizeDelta({140, 60});
    Rect(okLabel).SetAnchoredPosition({150, -120});
    auto* label = okLabel->AddComponent<engine::Label>();
    label->SetColor({1, 1, 1, 1});
    label->SetFontSize(26);
    label->SetAlignment(engine::Alignment::MiddleCenter);
    label->SetRaycastTarget(false);
    dialog.SetButtonLabel(label);
    dialog.object().AddComponent<WebViewDialogLifetimeScope>();  // last: injects the link clicker
  });
}

engine::SceneObject* BuildStandalone(engine::SceneObject* parent) {
  return BuildDialog<StandaloneWebViewDialog>(
      parent, "StandaloneWebViewDialog", [](StandaloneWebViewDialog& dialog, engine::SceneObject& body) {
        // Full screen less a margin: the canvas counts pixels.
        Stretch(&body);
        // With stretched anchors these are insets of 40 on each side: a parent of 1920 by 1080
        // gives a body of 1840 by 1000.
        Rect(&body).SetOffsetMin({40, 40});
        Rect(&body).SetOffsetMax({-40, -40});
        // The parts are gathered in one struct and handed over at the end, when each has been
        // created.
        StandaloneWebViewDialog::Parts parts;
        parts.webView = PageArea(body);
        parts.backButton = HeaderButton("BackButton", body, 90);
        parts.forwardButton = HeaderButton("ForwardButton", body, 240);
        parts.reloadButton = HeaderButton("ReloadButton", body, 390);
        parts.closeButton = HeaderButton("CloseButton", body, 90, true);
        auto* title = MakeRect("Title", &body);
        // Anchored to the middle of the top edge, so the title stays centred while the left and
        // right buttons keep to their own edges.
        Rect(title).SetAnchors({0.5f, 1}, {0.5f, 1});
        Rect(title).SetSizeDelta({900, kHeader});
        Rect(title).SetAnchoredPosition({0, -kHeader / 2});
        parts.titleText = title->AddComponent<engine::Label>();
        parts.titleText->SetColor(kTextColor);
        parts.titleText->SetFontSize(32);
        parts.titleText->SetAlignment(engine::Alignment::MiddleCenter);
        parts.titleText->SetRaycastTarget(false);
        auto* progress = MakeRect("ProgressWindow", &body);
        // The anchors span the full width, so a width delta of 0 means as wide as the body. The
        // strip is 8 high and sits at the line where the header meets the page.
        Rect(progress).SetAnchors({0, 1}, {1, 1});
        Rect(progress).SetSizeDelta({0, 8});
        Rect(progress).SetAnchoredPosition({0, -kHeader});
        auto* bar = MakeRect("ProgressBar", progress);
        Stretch(bar);
        parts.progressBar = bar->AddComponent<engine::Image>();
        parts.progressBar->SetColor(kButtonColor);
        // A filled image draws just the given fraction of its width, so 0 starts with an empty bar
        // and 0.5 would show the left or right half.
        parts.progressBar->SetType(engine::Image::Type::Filled);
        parts.progressBar->SetFillMethod(engine::Image::FillMethod::Horizontal);
        parts.progressBar->SetFillAmount(0);
        // The window and the bar are separate parts, so the whole strip can be hidden apart from
        // how far the bar is filled.
        parts.progressWindow = progress;
        dialog.SetParts(parts);
      });
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The names serve callers as the last part of an asset path, such as
// "Dialogs/OpenURLDialog", and have to match on both sides.
const std::vector<Template>& Templates() {
  static const std::vector<Template> all = {{"FullScreenWebViewDialog", BuildFullScreen},
                                            {"StandaloneWebViewDialog", BuildStandalone},
                                            {"OpenURLDialog", BuildOpenUrl}};
  return all;
}

}  // namespace hv::web_view_dialogs
