/*
 * A notice with a localized title and message that the player can dismiss with its OK button,
 * which publishes no choice of its own. BuildTemplate assembles the widgets and registers the
 * buttons, and OnStart connects OK to closing.
 */
#include "Core/QuarryKnights/Fortress/WorkerShortageDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"

namespace hv {

void WorkerShortageDialog::OnStart() {
  DecisionDialog::OnStart();
  // The OK button must be set by now; one set later gets no listener here.
  if (auto* b = ok_.Get()) b->onClick.AddListener([this] { Close(); });
}

engine::SceneObject* WorkerShortageDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<WorkerShortageDialog>(parent, "WorkerShortageDialog",
                                           [](WorkerShortageDialog& d, engine::SceneObject& body) {
    qk_widgets::MakeLocalizedLabel("Title", &body, {0, 130})->SetKey("K-WK01");
    qk_widgets::MakeLocalizedLabel("Message", &body, {0, 30}, {560, 120})->SetKey("K-WK02");
    d.SetOkButton(qk_widgets::MakeLocalizedButton("OkButton", &body, {0, -120}, "COMMON_OK"));
    d.SetCloseButton(MakeCloseButton(body));
  });
}

}  // namespace hv
