#include "App/Scenes/Naming/NamingPresenter.h"

#include "App/LifetimeScopes/ShellLifetimeScopes.h"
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
