/*
 * Builds the update dialog on the common message body, fills in its localised texts at creation
 * and puts the app icon on it once a texture is supplied.
 */
#include "GameFramework/AppUpdate/AppUpdateDialog.h"

#include "Localize/ILocalizationService.h"
#include "View/UI/DialogTemplates.h"

#include <utility>

namespace hv {

engine::SceneObject* AppUpdateDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<AppUpdateDialog>(parent, "AppUpdateDialog", [](AppUpdateDialog& dialog, engine::SceneObject& body) {
    WireMessage(dialog, body);
    auto* icon = MakeRect("Icon", &body);
    Rect(icon).SetSizeDelta({120, 120});
    Rect(icon).SetAnchoredPosition({-200, 100});
    auto* image = icon->AddComponent<engine::RawImage>();
    // The icon is decoration and must not catch taps meant for the dialog.
    image->SetRaycastTarget(false);
    dialog.SetIconImage(image);
  });
}

void AppUpdateDialog::OnCreate() {
  // The base class sets itself up first, then its title and message are replaced.
  MessageDialog::OnCreate();
  auto& texts = *ServiceLocator::Get<ILocalizationService>();
  SetRawTitle(texts.GetLocalizedValue(TitleKey));
  SetRawMessage(texts.GetLocalizedValue(MessageKey));
}

void AppUpdateDialog::ApplyTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return;
  // The image reference may be empty, as a template need not provide an icon.
  if (auto* image = iconImage_.Get()) image->SetTexture(std::move(texture));
}

}  // namespace hv
