#include "App/Scenes/Naming/NamingPresenter.h"

#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void NamingView::OnClickedNameSetButton() {
  // Out of range: ignored without a message.
  if (!NamingModel::IsAcceptableName(namingField_)) return;
  userName_ = namingField_;
  nameSet_.OnNext(engine::Unit{});
}

void NamingView::OnClickedOpenYearSelectDialogButton() {
  OpenChooserAsync(DateTimeSelectDialog::DateTimeType::Year).Forget();
}

void NamingView::OnClickedOpenMonthSelectDialogButton() {
  OpenChooserAsync(DateTimeSelectDialog::DateTimeType::Month).Forget();
}

engine::Task<void> NamingView::OpenChooserAsync(DateTimeSelectDialog::DateTimeType type) {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<DateTimeSelectDialog>(nullptr, DestroyToken());
  DateTimeSelectDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return;  // one is open already
  const bool year = type == DateTimeSelectDialog::DateTimeType::Year;
  std::array<std::string, 12> monthNames;
  if (!year) {
    auto* texts = ServiceLocator::Get<ILocalizationService>();
    for (size_t i = 0; i < monthNames.size(); ++i) {
      monthNames[i] = texts->GetLocalizedValue(DateTimeSelectDialog::monthLocalizedKeys[i]);
    }
  }
  dialog->Setup(type, year ? birthYear_ : birthMonth_, std::move(monthNames));
  engine::Ref<NamingView> self(this);
  engine::Ref<DateTimeSelectDialog> chooser(dialog);
  // Ends with the dialog; the view may be gone first.
  dialog->OnClosedAsObservable()
      .Subscribe([self, chooser, year](Dialog*) {
        if (!self || !chooser) return;
        const int value = chooser->Selected();
        if (year) {
          self->birthYear_ = value;
          self->yearText_ = chooser->GetDateTimeText(value);
        } else {
          self->birthMonth_ = value;
          self->monthText_ = chooser->GetDateTimeText(value);
        }
      })
      .AddTo(*dialog);
  dialog->Show();
}

void NamingPresenter::RegisterScene() {
  const std::string name = "FirstPlay";
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("FirstPlayScene");
    // Dialogs of this scene (messages, the app update) open under its "UI" root.
    dialog_templates::BuildUIRoot();
    root->AddComponent<NamingView>();
    root->AddComponent<NamingPresenter>();
    root->AddComponent<FirstPlayLifetimeScope>();
  });
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

void NamingPresenter::OnStart() {
  engine::Debug::Log("scene FirstPlay started");
  NamingView* view = namingView_.Get();
  if (!view) return;
  engine::Ref<NamingPresenter> self(this);
  engine::Ref<NamingView> viewRef(view);
  subscriptions_.Add(view->OnClickedNameSetButtonObservable().Subscribe([self, viewRef](engine::Unit) {
    if (self && viewRef) self->model_.SetName(viewRef->UserName());
  }));
  subscriptions_.Add(view->OnClickedYearSetButtonObservable().Subscribe([self](engine::Unit) {
    if (self) self->model_.SetBirthYear();
  }));
  subscriptions_.Add(view->OnClickedMonthSetButtonObservable().Subscribe([self](engine::Unit) {
    if (self) self->model_.SetBirthMonth();
  }));
  subscriptions_.Add(view->OnClickedBackButtonObservable().Subscribe([self](engine::Unit) {
    if (self) self->model_.BackToPreviousStep();
  }));
  subscriptions_.Add(model_.OnStepChanged().Subscribe([self, viewRef](NamingStep step) {
    if (!self || !viewRef) return;
    if (step != NamingStep::Completed) {
      viewRef->SetStep(step);
      return;
    }
    self->model_.GoToTitleSceneOnce(viewRef->BirthYear(), viewRef->BirthMonth()).Forget();
  }));
}

}  // namespace hv
