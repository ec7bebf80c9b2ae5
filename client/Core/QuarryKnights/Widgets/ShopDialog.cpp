/*
 * Opens the shop on the tab named by FirstTabType and closes it from its own button. Show copies
 * that name into the current tab and its label, so FirstTabType must be set first; changing it
 * later has no effect until the next Show.
 */
#include "Core/QuarryKnights/Widgets/ShopDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"

namespace hv {

void ShopDialog::Show() {
  currentTabType_ = FirstTabType;
  if (auto* label = tabLabel_.Get()) label->SetText(currentTabType_);
  Dialog::Show();
}

void ShopDialog::OnStart() {
  Dialog::OnStart();
  // The dialog's own button: its listener lives as long as the dialog.
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

engine::SceneObject* ShopDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShopDialog>(parent, "ShopDialog", [](ShopDialog& d, engine::SceneObject& body) {
    d.SetParts(qk_widgets::MakeLabel("Tab", &body, {0, 120}), MakeButton("CloseButton", &body, {250, 160}));
  });
}

}  // namespace hv
