#pragma once
// NamingPresenter and NamingView: the "FirstPlay" scene, in which a new account gets
// its name (1 to 16 UTF-16 code units). A confirmed name is saved and the sign-up is
// sent with birth year 2000 and month 0 unless the choosers were used; then "Title"
// opens. Back at the name panel leads to "SignUp".
//
//   hv::NamingPresenter::RegisterScene();
//   view->SetNamingFieldText("Mika"); view->OnClickedNameSetButton();   // a confirmation
//
// Main thread only.

#include "App/Models/LoginModel.h"
#include "App/Scenes/Naming/NamingModel.h"
#include "Base/AppService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "Core/Services/Widgets/DateTimeSelectDialog.h"
#include "View/Scenes/SceneBase.h"
#include "View/Scenes/SceneService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace engine {
class Button;
class InputField;
class Label;
class SceneObject;
}  // namespace engine

namespace hv {

class NamingView : public engine::Behaviour, public engine::Injectable {
 public:
  // From the scene's FirstPlayLifetimeScope.
  HV_INJECT(AppService<DialogService>, AppService<ILocalizationService>)
  void Construct(DialogService* dialogs, ILocalizationService* texts) {
    dialogs_ = dialogs;
    texts_ = texts;
  }

  struct Parts {
    engine::SceneObject* naming = nullptr;
    engine::SceneObject* year = nullptr;
    engine::SceneObject* month = nullptr;
    engine::InputField* namingField = nullptr;
    engine::Button* nameSetButton = nullptr;
    engine::Button* openYearSelectDialogButton = nullptr;
    engine::Label* yearText = nullptr;
    engine::Button* yearSetButton = nullptr;
    engine::Button* openMonthSelectDialogButton = nullptr;
    engine::Label* monthText = nullptr;
    engine::Button* monthSetButton = nullptr;
    engine::Button* backButton = nullptr;
  };
  // The screen's objects, set in the scene: their controls are wired to the view here.
  void SetParts(const Parts& parts);

  const std::string& UserName() const { return userName_; }
  int BirthYear() const { return birthYear_; }
  int BirthMonth() const { return birthMonth_; }
  NamingStep ShownStep() const { return shownStep_; }

  // As typing into the name field does.
  void SetNamingFieldText(std::string text);
  // What the chooser dialogs hand back when they close.
  void SetBirthYear(int year) { birthYear_ = year; }
  void SetBirthMonth(int month) { birthMonth_ = month; }
  // The year and month choosers: a press while a chooser is open does nothing. When
  // the chooser closes, its value and text become the view's.
  void OnClickedOpenYearSelectDialogButton();
  void OnClickedOpenMonthSelectDialogButton();
  const std::string& YearText() const { return yearText_; }
  const std::string& MonthText() const { return monthText_; }

  void OnClickedNameSetButton();
  // True once the scene listens to the name confirmation.
  bool IsNameSetButtonWired() const { return nameSet_.HasObservers(); }
  void OnClickedYearSetButton() { yearSet_.OnNext(engine::Unit{}); }
  void OnClickedMonthSetButton() { monthSet_.OnNext(engine::Unit{}); }
  void OnClickedBackButton() { back_.OnNext(engine::Unit{}); }

  engine::Observable<engine::Unit> OnClickedNameSetButtonObservable() const { return nameSet_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedYearSetButtonObservable() const { return yearSet_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedMonthSetButtonObservable() const { return monthSet_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedBackButtonObservable() const { return back_.AsObservable(); }

  void SetStep(NamingStep step);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> OpenChooserAsync(DateTimeSelectDialog::DateTimeType type);
  void ShowChosen();

  DialogService* dialogs_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  engine::Ref<engine::SceneObject> namingPanel_, yearPanel_, monthPanel_;
  engine::Ref<engine::InputField> field_;
  engine::Ref<engine::Label> yearLabel_, monthLabel_;

  std::string namingField_;
  std::string yearText_;
  std::string monthText_;
  std::string userName_;
  int birthYear_ = 2000;
  int birthMonth_ = 0;
  NamingStep shownStep_ = NamingStep::Naming;
  engine::Subject<engine::Unit> nameSet_, yearSet_, monthSet_, back_;
};

class NamingPresenter : public SceneBase, public engine::Injectable {
 public:
  static void RegisterScene();
  // From the scene's FirstPlayLifetimeScope.
  HV_INJECT(NamingView, AppService<LoginModel>, AppService<SceneService>, AppService<UserRepositorySlot>)
  void Construct(NamingView* view, LoginModel* login, SceneService* scenes, UserRepositorySlot* user) {
    namingView_ = view;
    model_.SetServices({login, scenes, user});
  }
  NamingView* View() const { return namingView_.Get(); }
  NamingModel& Model() { return model_; }

 protected:
  void OnStart() override;
  void OnDestroy() override { subscriptions_.Dispose(); }

 private:
  engine::Ref<NamingView> namingView_;
  NamingModel model_;
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
