/*
 * Builds the "FirstPlay" screen in code and connects its view to the naming model. A press goes
 * from a control's listener to NamingView, which keeps the chosen values and publishes a bare
 * signal; NamingPresenter turns that signal into a call on the model. The model answers with a
 * step, which either switches the visible panel or, when it is Completed, starts the sign-up with
 * the year and month the view holds. Callbacks hold handles rather than raw pointers, because the
 * view, the presenter or a dialog can be gone by the time one runs.
 */
#include "App/Scenes/Naming/NamingPresenter.h"

#include "App/Data/AssetAddresses.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Scenes/StartScreenParts.h"
#include "Core/Records/User/UserName.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RectTransform.h"

#include <utility>

namespace hv {

// Panels, labels and the field are kept as handles; the buttons are only wired and not kept. Call
// it once for a set of parts: a second call adds a second listener to the same controls, and one
// press then acts twice.
void NamingView::SetParts(const Parts& parts) {
  namingPanel_ = parts.naming;
  yearPanel_ = parts.year;
  monthPanel_ = parts.month;
  field_ = parts.namingField;
  yearLabel_ = parts.yearText;
  monthLabel_ = parts.monthText;
  engine::Ref<NamingView> self(this);
  // Each listener lives on its control's object and finds the view through a handle.
  auto wire = [&](engine::Button* button, void (NamingView::*press)()) {
    // A part left null is skipped, and the remaining controls are still wired.
    if (button == nullptr) return;
    button->onClick.AddListener([self, press] {
      if (auto* v = self.Get()) (v->*press)();
    });
  };
  wire(parts.nameSetButton, &NamingView::OnClickedNameSetButton);
  wire(parts.openYearSelectDialogButton, &NamingView::OnClickedOpenYearSelectDialogButton);
  wire(parts.yearSetButton, &NamingView::OnClickedYearSetButton);
  wire(parts.openMonthSelectDialogButton, &NamingView::OnClickedOpenMonthSelectDialogButton);
  wire(parts.monthSetButton, &NamingView::OnClickedMonthSetButton);
  wire(parts.backButton, &NamingView::OnClickedBackButton);
  if (auto* field = parts.namingField) {
    // Mirrors the typed text into namingField_, so a confirmation reads that string and not the
    // control.
    field->onValueChanged.AddListener([self](const std::string& text) {
      if (auto* v = self.Get()) v->namingField_ = text;
    });
    // The return key confirms, as the button does.
    field->onSubmit.AddListener([self](const std::string&) {
      if (auto* v = self.Get()) v->OnClickedNameSetButton();
    });
  }
}

void NamingView::OnStart() {
  birthYear_ = 2000;
  // Gives the year a text before a chooser has been used: with nothing chosen the labels read
  // "2000" and "-".
  if (yearText_.empty()) yearText_ = std::to_string(birthYear_);
  ShowChosen();
}

// Stores the text itself, because the field is set without notifying and its change listener does
// not run. Without a field the text is still kept.
void NamingView::SetNamingFieldText(std::string text) {
  namingField_ = std::move(text);
  if (auto* field = field_.Get()) field->SetTextWithoutNotify(namingField_);
}

// Shows the panel of the given step and hides the other two. Completed matches no panel and would
// blank the screen; the presenter does not pass it on, so the last panel stays up during the
// sign-up.
void NamingView::SetStep(NamingStep step) {
  shownStep_ = step;
  if (auto* p = namingPanel_.Get()) p->SetActive(step == NamingStep::Naming);
  if (auto* p = yearPanel_.Get()) p->SetActive(step == NamingStep::Year);
  if (auto* p = monthPanel_.Get()) p->SetActive(step == NamingStep::Month);
}

void NamingView::ShowChosen() {
  if (auto* label = yearLabel_.Get()) label->SetText(yearText_);
  if (auto* label = monthLabel_.Get()) label->SetText(monthText_.empty() ? std::string("-") : monthText_);
}

void NamingView::OnClickedNameSetButton() {
  // Out of range: ignored without a message.
  if (!NamingModel::IsAcceptableName(namingField_)) return;
  // Stored before the signal, because the presenter's subscriber reads UserName() while OnNext
  // runs. A rejected text leaves the last accepted name in place.
  userName_ = namingField_;
  nameSet_.OnNext(engine::Unit{});
}

void NamingView::OnClickedOpenYearSelectDialogButton() {
  OpenChooserAsync(DateTimeSelectDialog::DateTimeType::Year).Forget();
}

void NamingView::OnClickedOpenMonthSelectDialogButton() {
  OpenChooserAsync(DateTimeSelectDialog::DateTimeType::Month).Forget();
}

// Loads the chooser, seeds it with the current value and shows it. The task ends there: the choice
// arrives later, through the subscription to the dialog's closing. The token ties the loading to
// the life of the view.
engine::Task<void> NamingView::OpenChooserAsync(DateTimeSelectDialog::DateTimeType type) {
  auto loading = dialogs_->LoadDialogAsync<DateTimeSelectDialog>(nullptr, DestroyToken());
  DateTimeSelectDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return;  // one is open already
  const bool year = type == DateTimeSelectDialog::DateTimeType::Year;
  // Only months need names; for a year the array goes in as twelve empty strings.
  std::array<std::string, 12> monthNames;
  if (!year) {
    auto* texts = texts_;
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
          // Value and text change together, so the label keeps matching the number that the
          // sign-up sends.
          self->birthYear_ = value;
          self->yearText_ = chooser->GetDateTimeText(value);
        } else {
          self->birthMonth_ = value;
          self->monthText_ = chooser->GetDateTimeText(value);
        }
        self->ShowChosen();
      })
      .AddTo(*dialog);
  // Shown last, so the dialog cannot close before it is set up and its closing has a listener.
  dialog->Show();
}

namespace {

// A panel of the screen: its heading, and what it holds at the centre.
engine::SceneObject* Step(engine::SceneObject* canvas, const char* name, const char* headingKey, bool shown) {
  auto* panel = start_screen::MakePanel(canvas, name, {640, 420});
  // Offsets count from the panel's centre, y upwards: the panel is 420 high and ends at 210, and a
  // heading 60 high at 150 spans 120 to 180.
  start_screen::MakeText(panel, "Heading", headingKey, {0, 150}, {580, 60}, 34);
  panel->SetActive(shown);
  return panel;
}

// The three panels (the name, the birth year, the birth month) and the back control.
void BuildScreen(NamingView& view, engine::SceneObject* root) {
  namespace A = Constants::AAS::Addresses;
  using dialog_templates::MakeRect;
  using dialog_templates::Rect;
  auto* canvas = start_screen::MakeCanvas("FirstPlayCanvas", root);
  start_screen::MakeBackdrop(canvas);

  // Only this panel starts visible. It must agree with the model's initial step, which is not sent
  // to the view.
  auto* naming = Step(canvas, "NamingPanel", "NAMING_HEADING", true);
  auto* fieldObject = MakeRect("NamingField", naming);
  Rect(fieldObject).SetSizeDelta({440, 72});
  Rect(fieldObject).SetAnchoredPosition({0, 50});
  fieldObject->AddComponent<engine::Image>()->SetColor(dialog_templates::kBodyColor);
  auto* field = fieldObject->AddComponent<engine::InputField>();
  // No more can be typed than the OK accepts, so a name never fails without a word.
  field->SetCharacterLimit(static_cast<int>(UserName::kMaxUnits));
  auto* textArea = MakeRect("TextArea", fieldObject);
  Rect(textArea).SetSizeDelta({410, 64});
  // The mask clips long text to this area and takes its shape from the image, which is not drawn.
  // Neither the area nor the label takes raycasts, so a press reaches the field's own image.
  textArea->AddComponent<engine::Image>()->SetRaycastTarget(false);
  textArea->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  auto* text = MakeRect("Text", textArea);
  Rect(text).SetSizeDelta({410, 64});
  auto* fieldLabel = text->AddComponent<engine::Label>();
  fieldLabel->SetColor(dialog_templates::kTextColor);
  fieldLabel->SetFontSize(30);
  fieldLabel->SetAlignment(engine::Alignment::MiddleLeft);
  fieldLabel->SetRaycastTarget(false);
  field->SetTextComponent(fieldLabel);
  dialog_templates::AttachCaret(*field, textArea);
  start_screen::MakeText(naming, "Hint", "NAMING_HINT", {0, -20}, {580, 40}, 22);
  auto* nameSet = start_screen::MakeTextButton(naming, "NameSetButton", "NAMING_OK", {0, -120}, {300, 80});

  auto* year = Step(canvas, "YearPanel", "NAMING_YEAR_HEADING", false);
  auto [openYear, yearText] = start_screen::MakeValueButton(year, "OpenYearSelectDialogButton", {0, 20}, {300, 80});
  auto* yearSet = start_screen::MakeTextButton(year, "YearSetButton", "NAMING_NEXT", {0, -120}, {300, 80});

  auto* month = Step(canvas, "MonthPanel", "NAMING_MONTH_HEADING", false);
  auto [openMonth, monthText] = start_screen::MakeValueButton(month, "OpenMonthSelectDialogButton", {0, 20}, {300, 80});
  auto* monthSet = start_screen::MakeTextButton(month, "MonthSetButton", "NAMING_OK", {0, -120}, {300, 80});

  // A child of the canvas and not of a panel, so it stays visible when the step changes.
  auto* back = start_screen::MakeIconButton(canvas, "BackButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconBackPng, {0, 0});
  // Both anchors sit in the top left corner, which keeps the button 64 units in from the left and
  // 64 down whatever the canvas size.
  Rect(&back->object()).SetAnchors({0, 1}, {0, 1});
  Rect(&back->object()).SetAnchoredPosition({64, -64});

  view.SetParts({.naming = naming,
                 .year = year,
                 .month = month,
                 .namingField = field,
                 .nameSetButton = nameSet,
                 .openYearSelectDialogButton = openYear,
                 .yearText = yearText,
                 .yearSetButton = yearSet,
                 .openMonthSelectDialogButton = openMonth,
                 .monthText = monthText,
                 .monthSetButton = monthSet,
                 .backButton = back});
}

}  // namespace

void NamingPresenter::RegisterScene() {
  const std::string name = "FirstPlay";
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("FirstPlayScene");
    // Dialogs of this scene (messages, the app update) open under its "UI" root.
    dialog_templates::BuildUIRoot();
    engine::SceneObject::Create("FirstPlayCamera")->AddComponent<engine::Camera>();
    // The view gets its parts before the presenter is added, and the scope comes last, when both
    // components it injects into are on the object.
    BuildScreen(*root->AddComponent<NamingView>(), root);
    root->AddComponent<NamingPresenter>();
    root->AddComponent<FirstPlayLifetimeScope>();
  });
  // An address already registered under this name is left as it is.
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

// Relies on Construct having delivered the view; without one nothing is subscribed and the buttons
// have no effect on the model. The subscriptions are collected so that OnDestroy can end them
// together.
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
    // Year and month are read at this moment: a name confirmed without using the choosers sends
    // 2000 and 0. The task is not awaited, as it may outlast this scene.
    self->model_.GoToTitleSceneOnce(viewRef->BirthYear(), viewRef->BirthMonth()).Forget();
  }));
}

}  // namespace hv
