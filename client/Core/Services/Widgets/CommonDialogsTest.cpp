/*
 * Drives the common dialogs through the dialog service with real clicks and checks their events,
 * vibrations and destruction. The fixture registers a template for each dialog, and the tests load
 * one, show it, click a part by its name and advance time until it is gone. A fake vibration
 * service records the calls, and a Ref to the dialog tells whether it is still alive. The date
 * picker tests also look into the table's cells, and the last test checks a counter of open
 * dialogs.
 */
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "Core/Services/Widgets/CountableDialogHandler.h"
#include "Localize/LocalizeServiceBindings.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/Services/Widgets/DateTimeSelectCell.h"
#include "Core/Services/Widgets/DateTimeSelectDialog.h"
#include "Core/Services/Widgets/VRMUploadCompleteDialog.h"
#include "Core/Services/Widgets/WarningMessageDialog.h"

#include "AV/VibrationServiceFake.h"
#include "View/UI/DialogTestSupport.h"

#include <ctime>

namespace hv::testing {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// The year in local time, since the expected end of the picker's year list moves with the clock.
// tm_year counts from 1900, so 1900 is added back.
int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Two distinct colours, so that a cell's image colour tells whether the cell is highlighted.
const engine::Color kNormal = engine::Color::White();
const engine::Color kSelected{1.f, 0.f, 0.f, 1.f};

// A 500 x 600 list of 500 x 100 rows: six rows in view.
void WireDatePicker(DateTimeSelectDialog& dialog, engine::SceneObject& body) {
  DateTimeSelectDialog::BuildList(dialog, body, kNormal, kSelected);
}

// Sets up what the dialogs need before any is loaded: the localisation services, the vibration
// fake and the templates. The names given to the buttons here are the ones the tests pass to Part,
// so both must change together.
class CommonDialogsTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    BindLocalizeServices();
    vibration = new VibrationServiceFake();
    // Must come before the first Load, because dialogs such as ApiErrorHandlerDialog have this
    // service injected. The fixture keeps the plain pointer only to read the recorded calls.
    ServiceLocator::Add<IVibrationService>(vibration);
    RegisterTemplate<ApiErrorHandlerDialog>("ApiErrorHandlerDialog", [](ApiErrorHandlerDialog& d, engine::SceneObject& body) {
      d.SetMainButton(MakeButton("MainButton", &body, {150, -120}));
      d.SetDefaultCloseButton(MakeButton("CloseButton", &body, {-150, -120}));
    });
    RegisterTemplate<CustomizableCommonDialog>("CustomizableCommonDialog",
                                               [](CustomizableCommonDialog& d, engine::SceneObject& body) {
                                                 WireMessage(d, body);
                                                 d.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
                                                 d.SetIconRawImage(MakeRect("Icon", &body)->AddComponent<engine::RawImage>());
                                                 // Only LogOut and Ad get an icon; the test of the
                                                 // customizable dialog relies on Success having no
                                                 // entry.
                                                 d.SetIconDataArray({{CustomizableCommonDialog::IconType::LogOut, logOutIcon},
                                                                     {CustomizableCommonDialog::IconType::Ad, adIcon}});
                                               });
    RegisterTemplate<WarningMessageDialog>("WarningMessageDialog", [](WarningMessageDialog& d, engine::SceneObject& body) {
      d.SetMainButton(MakeButton("MainButton", &body, {150, -120}));
      d.SetCloseButton(MakeButton("CloseButton", &body, {-150, -120}));
      d.SetTitleText(MakeRect("Title", &body)->AddComponent<engine::Label>());
    });
    RegisterTemplate<VRMUploadCompleteDialog>("VRMUploadCompleteDialog",
                                              [](VRMUploadCompleteDialog& d, engine::SceneObject& body) {
                                                d.SetOkButton(MakeButton("OkButton", &body, {150, -120}));
                                                d.SetCloseButton(MakeButton("CloseButton", &body, {-150, -120}));
                                              });
    RegisterTemplate<DateTimeSelectDialog>("DateTimeSelectDialog", WireDatePicker);
    RegisterMaster("Dialog/WidgetMaster");
    loader().SetMasterAddress("Dialog/WidgetMaster");
  }

  // Shows a loaded dialog and lets its motion end.
  template <class T>
  T* Shown(T* dialog) {
    // An ASSERT cannot be used in a function that returns a value, so a null dialog is recorded as
    // a failure and handed back for the caller to check.
    EXPECT_NE(dialog, nullptr);
    if (dialog) {
      auto shown = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished, {});
      EXPECT_TRUE(Await(shown));
    }
    return dialog;
  }
  // Looks a part up by name under the dialog's body and gives null when there is none.
  static engine::SceneObject* Part(Dialog* d, const std::string& name) {
    auto* t = d->Body()->transform().Find(name);
    return t ? t->owner() : nullptr;
  }
  // Searches the cells the table holds at the moment, so a value whose row has no cell gives null.
  // The value is a year or a month number, not a row index.
  static DateTimeSelectCell* CellOf(DateTimeSelectDialog* d, int value) {
    for (auto* cell : d->GetTableView()->GetCells()) {
      auto* dateCell = cell->object().GetComponent<DateTimeSelectCell>();
      if (dateCell && dateCell->DateTime() == value) return dateCell;
    }
    return nullptr;
  }

  // Shared by all tests and compared by pointer, so the two icons differ although both are plain 4
  // x 4 textures.
  static inline std::shared_ptr<engine::Texture2D> logOutIcon = engine::Texture2D::Create(4, 4);
  static inline std::shared_ptr<engine::Texture2D> adIcon = engine::Texture2D::Create(4, 4);
  VibrationServiceFake* vibration = nullptr;
};

// Runs the same steps for both buttons. The order matters to owners: they hear of the close first,
// then of the retry, and only then that the dialog has closed.
TEST_F(CommonDialogsTest, ApiErrorDialogPublishesCloseBeforeRetryAndOnlyCloseFromTheCloseButton) {
  struct Case {
    std::string button;
    std::vector<std::string> events;
  };
  for (const Case& c : {Case{"MainButton", {"close", "retry", "closed"}}, Case{"CloseButton", {"close", "closed"}}}) {
    SCOPED_TRACE(c.button);
    auto* dialog = Shown(Load<ApiErrorHandlerDialog>());
    ASSERT_NE(dialog, nullptr);
    // The raw pointer dangles once the dialog is destroyed; the Ref turns false instead and can
    // still be tested.
    engine::Ref<Dialog> alive(dialog);
    std::vector<std::string> events;
    dialog->OnCloseObservable().Subscribe([&](engine::Unit) { events.push_back("close"); });
    dialog->OnClickedReRequestObservable().Subscribe([&](engine::Unit) { events.push_back("retry"); });
    dialog->OnClosedAsObservable().Subscribe([&](Dialog*) { events.push_back("closed"); });
    // A point away from the dialog's buttons; with outside closing switched off, no event may
    // follow.
    ui.TapAt({540, 1700});
    EXPECT_TRUE(events.empty()) << "an outside touch does not close it";
    ui.Click(Part(dialog, c.button));
    // Checked before time is advanced: all events come with the click, while the destruction
    // checked below comes after the closing motion.
    EXPECT_EQ(events, c.events);
    AdvanceSeconds(0.5);
    EXPECT_FALSE(alive) << "destroyed after closing";
  }
  // Two passes with one Close each make two calls, so showing through ShowAsync adds none.
  EXPECT_EQ(vibration->Calls().size(), 2u) << "each Close vibrates";
  EXPECT_TRUE(failures.empty());
}

// Uses two dialogs in turn: the first is prepared before it is shown and answers through OK, the
// second is closed with its close button.
TEST_F(CommonDialogsTest, CustomizableDialogPicksIconsRenamesHidesAndDecides) {
  auto* dialog = Load<CustomizableCommonDialog>();
  ASSERT_NE(dialog, nullptr);
  // The icon, the cancel button and the message are set on a loaded dialog that has not been shown
  // yet.
  dialog->SetIconType(CustomizableCommonDialog::IconType::Ad);
  EXPECT_EQ(dialog->IconRawImage()->texture(), adIcon);
  dialog->SetIconType(CustomizableCommonDialog::IconType::Success);
  EXPECT_EQ(dialog->IconRawImage()->texture(), adIcon) << "a type without an entry leaves the icon";
  dialog->SetEnabledCancelButton(false);
  EXPECT_FALSE(dialog->cancelButton()->object().IsActiveSelf());
  dialog->SetRawMessage("Log out?");
  Shown(dialog);

  std::vector<bool> decisions;
  dialog->OnDecidedAsObservable().Subscribe([&](bool ok) { decisions.push_back(ok); });
  ui.Click(Part(dialog, "OkButton"));
  // Exactly one decision, true, is published for one click on OK.
  EXPECT_EQ(decisions, std::vector<bool>{true});
  EXPECT_TRUE(dialog->IsShowing()) << "OK leaves the dialog to its owner";
  // OK has not closed the dialog, so the test does it as an owner would, and lets the motion end
  // before the next dialog is loaded.
  dialog->Close();
  AdvanceSeconds(0.5);

  auto* second = Shown(Load<CustomizableCommonDialog>());
  ASSERT_NE(second, nullptr);
  engine::Ref<Dialog> alive(second);
  ui.Click(Part(second, "CloseButton"));
  // The fake has recorded since the start of the test, so one entry means that both dialogs
  // together vibrated once.
  EXPECT_EQ(vibration->Calls(), std::vector<VibrationType>{VibrationType::Selection});
  AdvanceSeconds(0.5);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(failures.empty());
}

// The main button closes the dialog as well, so its click runs the close action and then the main
// actions in the order they were added.
TEST_F(CommonDialogsTest, WarningDialogRunsTheCloseActionBeforeTheMainButtonActions) {
  auto* dialog = Load<WarningMessageDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::Ref<Dialog> alive(dialog);
  auto init = dialog->Init(nullptr, "Camera", "Body text", "OK");
  // Init returns a task; with these arguments it is already complete on return, so the title can
  // be read straight away.
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(Part(dialog, "Title")->GetComponent<engine::Label>()->text(), "Camera");
  std::vector<std::string> actions;
  dialog->SetMainButtonEvent([&] { actions.push_back("main 1"); });
  // A second call adds an action and does not replace the first.
  dialog->SetMainButtonEvent([&] { actions.push_back("main 2"); });
  // Registered last but expected first, so the order comes from the dialog and not from the order
  // of registration.
  dialog->SetCloseEvent([&] { actions.push_back("closed"); });
  Shown(dialog);
  ui.Click(Part(dialog, "MainButton"));
  EXPECT_EQ(actions, (std::vector<std::string>{"closed", "main 1", "main 2"}));
  // One click that both closes the dialog and runs two actions still makes a single vibration.
  EXPECT_EQ(vibration->Calls().size(), 1u);
  AdvanceSeconds(0.5);
  EXPECT_FALSE(alive);
}

// Both buttons lead to the same end, so each gets a freshly loaded dialog and the same check.
TEST_F(CommonDialogsTest, UploadCompleteDialogClosesOnEitherButton) {
  for (const char* button : {"OkButton", "CloseButton"}) {
    SCOPED_TRACE(button);
    auto* dialog = Shown(Load<VRMUploadCompleteDialog>());
    ASSERT_NE(dialog, nullptr);
    engine::Ref<Dialog> alive(dialog);
    ui.Click(Part(dialog, button));
    AdvanceSeconds(0.5);
    EXPECT_FALSE(alive);
  }
  // Covers both passes: this dialog closes without any vibration, unlike the error dialog.
  EXPECT_TRUE(vibration->Calls().empty());
}

// The years run from 1900 to the current one, and an initial year outside that range moves to the
// nearer end. The list is scrolled so that the selected year has four rows above it where
// possible.
TEST_F(CommonDialogsTest, YearPickerClampsTheInitialYearAndOffsetsTheList) {
  const int thisYear = ThisYear();
  struct Case {
    int initial;
    int selected;
    int offsetIndex;
  };
  // The index is the selected year less 1900 less 4, and at least 0: 1990 gives 90 - 4 = 86, 1900
  // would give -4 and so gives 0, and the current year gives itself less 1904.
  for (const Case& c : {Case{1850, 1900, 0}, Case{1990, 1990, 86}, Case{thisYear + 5, thisYear, thisYear - 1904}}) {
    SCOPED_TRACE(c.initial);
    auto* dialog = Load<DateTimeSelectDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(DateTimeSelectDialog::DateTimeType::Year, c.initial);
    EXPECT_EQ(dialog->Selected(), c.selected);
    EXPECT_EQ(dialog->AvailableYears().front(), 1900);
    EXPECT_EQ(dialog->AvailableYears().back(), thisYear);
    auto* table = dialog->GetTableView();
    EXPECT_EQ(table->GetIndexAtOffset(table->GetOffset()), c.offsetIndex);
    // Finding a cell also shows that the selected year's row was really laid out after the scroll.
    auto* cell = CellOf(dialog, c.selected);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->DateTimeText(), std::to_string(c.selected));
    EXPECT_EQ(cell->CellImage()->color(), kSelected);
    // The dialog was never shown, so it is removed through the service and not by closing it.
    service().DestroyDialog(dialog);
    RunFrames(2);
  }
}

// Months are numbered from 1 while the names are held from index 0, so month 1 reads names[0] and
// month 12 reads names[11].
TEST_F(CommonDialogsTest, MonthPickerShowsTheNamesItIsGivenAndHighlightsNothingAtFirst) {
  auto* dialog = Load<DateTimeSelectDialog>();
  ASSERT_NE(dialog, nullptr);
  std::array<std::string, 12> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = "M" + std::to_string(i + 1);
  // The first name breaks the M pattern, so the label of month 1 can only come from this entry.
  names[0] = "January";
  dialog->Setup(DateTimeSelectDialog::DateTimeType::Month, 5, names);
  // 0 is no month, which leaves the picker without a selection until a tap.
  EXPECT_EQ(dialog->Selected(), 0) << "the initial month is not applied";
  EXPECT_EQ(dialog->GetDateTimeText(0), "");
  // 0 and 13 lie just outside the twelve months and give an empty text, not a read outside the
  // array.
  EXPECT_EQ(dialog->GetDateTimeText(13), "");
  EXPECT_EQ(dialog->GetDateTimeText(1), "January");
  EXPECT_EQ(dialog->GetDateTimeText(12), "M12");
  ASSERT_NE(CellOf(dialog, 1), nullptr);
  EXPECT_EQ(CellOf(dialog, 1)->DateTimeText(), "January");
  for (int month : {1, 2, 3}) EXPECT_EQ(CellOf(dialog, month)->CellImage()->color(), kNormal);
}

// A tap stores the selection and highlights its cell at once, but the close follows later; during
// that wait further taps must change nothing.
TEST_F(CommonDialogsTest, APickerTapSelectsAndClosesAfterADelayAndASecondTapIsIgnored) {
  auto* dialog = Load<DateTimeSelectDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::Ref<Dialog> alive(dialog);
  dialog->Setup(DateTimeSelectDialog::DateTimeType::Month, 0);
  Shown(dialog);
  std::vector<int> readAtClose;
  // Reads the selection inside the closed event, the moment at which an owner would collect the
  // result.
  dialog->OnClosedAsObservable().Subscribe([&](Dialog*) { readAtClose.push_back(dialog->Selected()); });

  auto* february = CellOf(dialog, 2);
  auto* march = CellOf(dialog, 3);
  ASSERT_NE(february, nullptr);
  ASSERT_NE(march, nullptr);
  ui.Click(&february->object());
  EXPECT_EQ(dialog->Selected(), 2);
  EXPECT_EQ(february->CellImage()->color(), kSelected);
  // The highlight is visible during this wait, before the dialog starts to close.
  EXPECT_TRUE(readAtClose.empty()) << "the close waits 100 ms";
  // A second tap inside the delay.
  march->object().GetComponent<engine::Button>()->onClick.Invoke();
  // March was invoked directly on its button, without moving time on, so the call falls inside the
  // delay. February stays selected and March is not highlighted.
  EXPECT_EQ(dialog->Selected(), 2);
  EXPECT_EQ(march->CellImage()->color(), kNormal);

  // 0.2 s is past the 100 ms delay, so the closed event has come, exactly once and with February.
  AdvanceSeconds(0.2);
  EXPECT_EQ(readAtClose, std::vector<int>{2});
  // A further half second covers the closing motion, after which the dialog is destroyed.
  AdvanceSeconds(0.5);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(failures.empty()) << "no second close was asked for";
}

// The count goes up as dialogs open and comes down one by one as they go away.
TEST_F(CommonDialogsTest, CountableHandlerCountsLiveDialogs) {
  // The handler is added before any dialog opens, and the check on Handler() below confirms that
  // the dialogs use this very component.
  auto* handler = UiRoot()->AddComponent<CountableDialogHandler>();
  std::vector<int> counts;
  // The subscriber receives the current value at once, which is the leading 0 in the expected
  // list.
  handler->DialogCount().Subscribe([&](int n) { counts.push_back(n); });
  auto* first = Open<NoticeDialog>();
  auto* second = Open<SecondNoticeDialog>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Handler(), handler);
  EXPECT_EQ(handler->DialogCount().Value(), 2);
  first->Close();
  second->Close();
  AdvanceSeconds(1.0);
  // Both closes are asked for before time moves on, yet the count still passes through 1 on its
  // way from 2 to 0.
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 1, 0}));
}

}  // namespace
}  // namespace hv::testing
