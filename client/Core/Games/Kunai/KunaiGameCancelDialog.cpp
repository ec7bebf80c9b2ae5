/*
 * Sets the dialog's title and message keys when it starts, and makes the cancel button decide with
 * true and then close. BuildTemplate assembles the dialog in code and passes its parts to
 * SetParts, which has to run before OnStart because the parts are used there; a part that is
 * missing is skipped.
 */
#include "Core/Games/Kunai/KunaiGameCancelDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"

namespace hv {

void KunaiGameCancelDialog::SetParts(engine::Button* cancelButton, LocalizedText* titleText,
                                     LocalizedText* messageText) {
  cancelButton_ = cancelButton;
  titleText_ = titleText;
  messageText_ = messageText;
}

void KunaiGameCancelDialog::OnStart() {
  DecisionDialog::OnStart();
  if (auto* title = titleText_.Get()) title->SetKey(TitleKey);
  if (auto* message = messageText_.Get()) message->SetKey(MessageKey);
  if (auto* cancel = cancelButton_.Get()) {
    cancel->onClick.AddListener([self = engine::Ref<KunaiGameCancelDialog>(this)] {
      // The weak reference covers a dialog that is already gone, and the Decided test ignores a
      // click after a decision.
      if (!self || self->Decided()) return;
      self->OnDecided(true);
      self->Close();
    });
  }
}

engine::SceneObject* KunaiGameCancelDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<KunaiGameCancelDialog>(parent, "KunaiGameCancelDialog",
                                            [](KunaiGameCancelDialog& d, engine::SceneObject& body) {
    d.SetParts(qk_widgets::MakeLocalizedButton("CancelButton", &body, {0, -120}, "COMMON_OK"),
               qk_widgets::MakeLocalizedLabel("Title", &body, {0, 130}),
               qk_widgets::MakeLocalizedLabel("Message", &body, {0, 30}, {560, 120}));
    d.SetCloseButton(MakeCloseButton(body));
  });
}

}  // namespace hv
