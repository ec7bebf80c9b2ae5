/*
 * Puts a quit button and its presenter on one object and turns a click into a confirmation dialog.
 * The click runs OnSelectedButton, which detaches ConfirmAsync; that loads the dialog, fills it
 * and ends after Show, so the answer arrives later through the subscription. Injection has to come
 * before the first click, because ConfirmAsync uses both services without a null check.
 */
#include "App/Shell/AppQuitPresenter.h"

#include "Base/TemplateLifetimeScope.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

namespace hv {

engine::Button* AppQuitPresenter::BuildQuitButton(engine::SceneObject* parent, engine::Vector2 position) {
  engine::Button* button = dialog_templates::MakeButton("QuitButton", parent, position);
  auto* presenter = TemplateLifetimeScope::Inject(button->object().AddComponent<AppQuitPresenter>());
  engine::Ref<AppQuitPresenter> ref(presenter);
  // Owned by the button's own object, like the presenter: the handle may go.
  button->onClick.AddListener([ref] {
    if (auto* p = ref.Get()) p->OnSelectedButton();
  });
  return button;
}

void AppQuitPresenter::OnCreate() { object().SetActive(false); }

void AppQuitPresenter::OnSelectedButton() { ConfirmAsync().Forget(); }

engine::Task<void> AppQuitPresenter::ConfirmAsync() {
  engine::Task<CustomizableCommonDialog*> loading =
      dialogs_->LoadDialogAsync<CustomizableCommonDialog>(nullptr, DestroyToken());
  CustomizableCommonDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  auto& texts = *texts_;
  dialog->SetRawTitle(texts.GetLocalizedValue("APPQUIT_DIALOG_TITLE"));
  dialog->SetRawMessage(texts.GetLocalizedValue("APPQUIT_DIALOG_MESSAGE"));
  dialog->SetIconType(CustomizableCommonDialog::IconType::AppQuit);
  dialog->SetEnabledCancelButton(false);
  // Subscribed before Show, so no answer can come too early. The lambda captures nothing and so
  // does not depend on the presenter.
  dialog->OnDecidedAsObservable()
      .Subscribe([](bool decided) {
        if (decided) engine::Application::Instance().Quit();
      })
      .AddTo(*dialog);
  dialog->Show();
}

}  // namespace hv
