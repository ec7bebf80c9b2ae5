/*
 * Shows a title and a description, with the package group only on request, and publishes true when
 * that group's button is tapped. Show fills the parts before DecisionDialog::Show runs, and
 * OnStart wires the package button. BuildTemplate nests the text label in a content rect inside
 * the scrolling area and passes the parts on through SetParts.
 */
#include "Core/QuarryKnights/Widgets/ShopDescriptionDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"
#include "View/UI/TableView.h"

#include "engine/UI/Layout.h"

namespace hv {

void ShopDescriptionDialog::Show(const std::string& title, const std::string& description, bool showPackage) {
  if (auto* t = title_.Get()) t->SetText(title);
  if (auto* d = description_.Get()) {
    if (auto* label = d->Message()) label->SetText(description);
  }
  if (auto* group = packageGroup_.Get()) group->SetActive(showPackage);
  DecisionDialog::Show();
}

void ShopDescriptionDialog::OnStart() {
  DecisionDialog::OnStart();
  // The dialog's own button: its listener lives as long as the dialog.
  if (auto* b = packageButton_.Get()) {
    b->onClick.AddListener([this] {
      // A repeated tap after the first decision is ignored, so subscribers hear of the package
      // once.
      if (Decided()) return;
      OnDecided(true);
      Close();
    });
  }
}

engine::SceneObject* ShopDescriptionDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShopDescriptionDialog>(
      parent, "ShopDescriptionDialog", [](ShopDescriptionDialog& d, engine::SceneObject& body) {
        auto* title = qk_widgets::MakeLabel("Title", &body, {0, 160});
        auto* area = MakeRect("Description", &body);
        Rect(area).SetSizeDelta({500, 160});
        Rect(area).SetAnchoredPosition({0, 40});
        auto* scroll = area->AddComponent<SingleTouchScrollRect>();
        auto* content = MakeRect("Content", area);
        // Anchored across the top edge with its pivot there too, the content keeps the area's
        // width and extends downwards from the first line.
        Rect(content).SetAnchors({0, 1}, {1, 1});
        Rect(content).SetPivot({0.5f, 1});
        Rect(content).SetSizeDelta({0, 0});
        scroll->SetContent(&Rect(content));
        auto* labelObject = MakeRect("Text", content);
        Stretch(labelObject);
        auto* label = labelObject->AddComponent<engine::Label>();
        label->SetColor(kTextColor);
        labelObject->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
        auto* message = area->AddComponent<ScrollableMessage>();
        message->SetMessage(label);
        message->SetScrollRect(scroll);
        // The area is authored 160 high, so a growth of 200 lets it reach 360 before the text
        // scrolls.
        message->MinMaxDifference = DescriptionGrowth;
        auto* package = MakeRect("Package", &body);
        auto* packageButton = qk_widgets::MakeLocalizedButton("PackageButton", package, {0, -140}, "SHOP_PACKAGE");
        d.SetParts(title, message, package, packageButton);
        d.SetCloseButton(MakeCloseButton(body));
      });
}

}  // namespace hv
