#pragma once
// KunaiGameCancelDialog: asks whether to give up the running kunai game. Its cancel
// button decides true (the game ends) and closes it; its close button closes it with no
// decision, and the game goes on.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::KunaiGameCancelDialog>(nullptr, token);
//   dialog->OnDecidedAsObservable().Subscribe([](bool cancel) { ... });
//   dialog->Show();
//
// Main thread only.

#include "View/UI/DecisionDialog.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class LocalizedText;

class KunaiGameCancelDialog : public DecisionDialog {
 public:
  static constexpr const char* TitleKey = "K-X5EV";
  static constexpr const char* MessageKey = "K-7EJL";

  void SetParts(engine::Button* cancelButton, LocalizedText* titleText, LocalizedText* messageText);
  engine::Button* CancelButton() const { return cancelButton_.Get(); }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> cancelButton_;
  engine::Ref<LocalizedText> titleText_;
  engine::Ref<LocalizedText> messageText_;
};

}  // namespace hv
