// The app shell's smaller parts: the world debug page, the naming steps, the avatar
// catalog address, and the scene and dialog scopes.

#include "App/Debug/WorldDebugService.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Models/LoginModel.h"
#include "App/Models/SetupModel.h"
#include "App/ClientShell.h"
#include "App/Scenes/Naming/NamingModel.h"
#include "App/Scenes/Naming/NamingPresenter.h"
#include "App/Scenes/Title/TitleSceneView.h"
#include "Core/Records/Server/Domain.h"
#include "engine/App/Application.h"
#include "engine/UI/Canvas.h"
#include "Core/Services/Widgets/DateTimeSelectCell.h"
#include "Core/Services/Widgets/DateTimeSelectDialog.h"
#include "Localize/ILocalizationService.h"
#include "engine/UI/UiTestDriver.h"
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

// The loop is declared before the services, so it exists when they are bound and is still there
// when they are torn down, since members are destroyed in reverse order.
class ShellPartsTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_{ClientShell::BindServices};
};

// Returns null when no page has that name. The result points at the page inside the service's list
// and not at a copy, so it must not be kept across a change to that list.
const DebugMenu* FindPage(const std::string& name) {
  for (const auto& page : ServiceLocator::Get<world::DebugService>()->Pages()) {
    if (page.name == name) return &page;
  }
  return nullptr;
}

TEST_F(ShellPartsTest, DebugPageButtonsPublishOnTheGeneralStreamThenOnTheirOwn) {
  auto* debug = ServiceLocator::Get<world::DebugService>();
  debug->AddDebugMenu();
  const DebugMenu* ovra = FindPage("Ovra");
  ASSERT_NE(ovra, nullptr);
  // The sizes are asserted, not just expected: the code below picks buttons by index, and a
  // shorter page would be read past its end.
  ASSERT_EQ(ovra->items.size(), 16u);
  const DebugMenu* animation = FindPage("Animation");
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->items.size(), 7u);
  EXPECT_EQ(std::static_pointer_cast<DebugMenu::Item>(animation->items[6])->Name, "Wave_1");

  // Both subscriptions append to one list, so the comparison checks the order between the two
  // streams as well as their content.
  std::vector<std::string> heard;
  auto general = debug->OnClickedDebugMenuAsObservable().Subscribe(
      [&](DebugMenuType type) { heard.push_back("general " + std::to_string(static_cast<int>(type))); });
  auto own = debug->OnClickClearUserID().Subscribe([&](engine::Unit) { heard.push_back("own"); });
  auto& clearUserId = *std::static_pointer_cast<DebugMenu::Item>(ovra->items[4]);
  EXPECT_EQ(clearUserId.Name, "ユーザー名を削除");
  clearUserId.action();
  EXPECT_EQ(heard, (std::vector<std::string>{"general 4", "own"}));
  // A button nothing handles still publishes on both streams.
  auto ghost = debug->OnClick(DebugMenuType::DeployRozaraziMecha1).Subscribe([&](engine::Unit) { heard.push_back("mecha"); });
  std::static_pointer_cast<DebugMenu::Item>(ovra->items[12])->action();
  EXPECT_EQ(heard.back(), "mecha");
  // The entry before the last must be the general one: button 12 gives "general 12" and then
  // "mecha".
  EXPECT_EQ(heard[heard.size() - 2], "general 12");
}

// World components (the room-channel panel) follow the menu through Core's interface.
TEST_F(ShellPartsTest, TheDisableDebugUIButtonReachesWorldComponents) {
  auto* debug = ServiceLocator::Get<world::DebugService>();
  debug->AddDebugMenu();
  auto* clicks = ServiceLocator::Get<IDebugMenuClicks>();
  // Looking the service up under the interface must give the same object as the concrete type. A
  // second instance would have its own streams, and the click below would never reach the
  // subscriber.
  EXPECT_EQ(clicks, static_cast<IDebugMenuClicks*>(debug));
  int heard = 0;
  auto sub = clicks->OnClickDisableDebugUI().Subscribe([&](engine::Unit) { ++heard; });
  std::static_pointer_cast<DebugMenu::Item>(FindPage("Ovra")->items[2])->action();
  EXPECT_EQ(heard, 1);
}

// The accepted range is 1 to 16 units. Fifteen letters and an emoji make 15 + 2 = 17 and fail,
// while fourteen make 16 and pass, although both names have more than 16 bytes.
TEST_F(ShellPartsTest, NamesCountUtf16CodeUnits) {
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"", false},
      {"a", true},
      {std::string(16, 'a'), true},
      {std::string(17, 'a'), false},
      {"\xE3\x81\x82", true},                                     // one kana: one unit, three bytes
      {std::string(15, 'a') + "\xF0\x9F\x98\x80", false},         // an emoji is two units
      {std::string(14, 'a') + "\xF0\x9F\x98\x80", true},
      {" padded ", true},                                         // no trimming
  };
  for (const auto& c : cases) EXPECT_EQ(NamingModel::IsAcceptableName(c.name), c.accepted) << c.name;
}

TEST_F(ShellPartsTest, NamingStepsMoveAndGoBackAsTheSceneDefines) {
  // The setters do not look at the current step: SetBirthMonth() goes to Completed even from
  // Naming. Going back from Completed changes nothing but still publishes, so five calls give five
  // events, and subscribing alone gives none.
  NamingModel model;
  std::vector<NamingStep> published;
  auto sub = model.OnStepChanged().Subscribe([&](NamingStep step) { published.push_back(step); });
  model.SetBirthYear();         // Month
  model.BackToPreviousStep();   // Year
  model.BackToPreviousStep();   // Naming
  model.SetBirthMonth();        // Completed
  model.BackToPreviousStep();   // stays Completed
  EXPECT_EQ(published, (std::vector<NamingStep>{NamingStep::Month, NamingStep::Year, NamingStep::Naming,
                                                NamingStep::Completed, NamingStep::Completed}));
}

TEST_F(ShellPartsTest, TheNamingChoosersHandTheViewTheChosenYearAndMonth) {
  ClientShell::RegisterScenes();
  ASSERT_NE(engine::SceneManager::Instance().LoadScene("FirstPlay"), nullptr);
  engine::testing::RunFrames(1);
  auto* view = engine::SceneManager::Instance().FindFirstObjectByType<NamingView>();
  ASSERT_NE(view, nullptr);
  engine::UiTestDriver ui;
  // Gives the chooser only while it is showing. One that exists but is not showing counts as none,
  // so the waits below do not act on it too early.
  const auto shownChooser = [] {
    auto* dialog = engine::SceneManager::Instance().FindFirstObjectByType<DateTimeSelectDialog>();
    return dialog && dialog->IsShowing() ? dialog : nullptr;
  };
  // Picks `value` in a freshly opened chooser and waits for it to close.
  const auto choose = [&](int value) {
    DateTimeSelectDialog* dialog = nullptr;
    // The condition also stores the chooser it finds in `dialog`, so the wait both checks for it
    // and fetches it.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return (dialog = shownChooser()) != nullptr; }));
    if (!dialog) return;
    // As a user does: the list scrolled until the value's row is in view, then tapped
    // (the list takes no taps past its edges).
    auto* list = &dialog->GetTableView()->object();
    // The bound keeps a missing value from looping forever: after 60 drags nothing has been
    // tapped, the chooser stays open and the wait for it to go reports the failure.
    for (int step = 0; step < 60; ++step) {
      const engine::Rect view = engine::RectTransform::Of(list)->WorldRect();
      engine::SceneObject* row = nullptr;
      // Looked up afresh on each pass, because a drag moves the rows and a pointer from the pass
      // before may no longer belong to this value.
      for (auto* cell : dialog->GetTableView()->GetCells()) {
        auto* date = cell->object().GetComponent<DateTimeSelectCell>();
        if (date && date->DateTime() == value && cell->object().IsActiveInHierarchy()) row = &cell->object();
      }
      const float y = row ? engine::RectTransform::Of(row)->WorldRect().center().y : -1e9f;
      // The row's centre must lie more than 10 units inside both edges. With a view from 100 to
      // 400 that means between 110 and 390: a centre at 105 is dragged by +120, one at 395 by
      // -120. The -1e9 used without a row decides nothing, as both tests check `row` first.
      if (row && y > view.yMin() + 10 && y < view.yMax() - 10) {
        ui.Click(row);
        break;
      }
      // A row below the view comes up with an upward drag; above it, or none yet, down.
      ui.Drag(list, {0, row && y <= view.yMin() + 10 ? 120.f : -120.f});
      engine::testing::RunFrames(1);
    }
    // Gone, not only closed: while it exists a new chooser is refused.
    EXPECT_TRUE(engine::testing::RunUntilReal(
        [] { return engine::SceneManager::Instance().FindFirstObjectByType<DateTimeSelectDialog>() == nullptr; }));
  };

  view->OnClickedOpenYearSelectDialogButton();
  view->OnClickedOpenYearSelectDialogButton();  // the second press finds one open
  choose(2002);
  EXPECT_EQ(view->BirthYear(), 2002);
  EXPECT_EQ(view->YearText(), "2002");
  view->OnClickedOpenMonthSelectDialogButton();
  choose(5);
  EXPECT_EQ(view->BirthMonth(), 5);
  // Checked on its own because the comparison below would also hold if both texts were empty.
  EXPECT_FALSE(view->MonthText().empty());
  // Months count from 1 and the key table from 0, so May (5) is found at index 4.
  EXPECT_EQ(view->MonthText(),
            ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(DateTimeSelectDialog::monthLocalizedKeys[4]));
  // The year chooser opens on the year chosen before.
  view->OnClickedOpenYearSelectDialogButton();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return shownChooser() != nullptr; }));
  EXPECT_EQ(shownChooser()->Selected(), 2002);
}

TEST_F(ShellPartsTest, TheTitleBlinksItsLabelAndItsButtonsToggleTheMenuAndOpenTheLinks) {
  // Stands in for the real opener, so a link button leaves its address in a list and no browser is
  // started.
  struct Recorder final : engine::IUrlOpener {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
      opened.push_back(url);
      return true;
    }
  };
  auto recorder = std::make_shared<Recorder>();
  engine::Application::Instance().SetUrlOpener(recorder);
  ClientShell::RegisterScenes();
  ASSERT_NE(engine::SceneManager::Instance().LoadScene("Title"), nullptr);
  engine::testing::RunFrames(1);
  auto* view = engine::SceneManager::Instance().FindFirstObjectByType<TitleSceneView>();
  ASSERT_NE(view, nullptr);
  engine::UiTestDriver ui;
  auto* label = ui.FindByName("TapToStart");
  ASSERT_NE(label, nullptr);
  auto* group = label->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // In-cubic: slow at first; down to 0 at 1.2 s, and back up by 2.4 s.
  engine::testing::AdvanceSeconds(0.6);
  // Halfway down, an in-cubic fade is at 1 - 0.5^3 = 0.875, inside these bounds. A linear one
  // would be at 0.5 and fail.
  EXPECT_GT(group->alpha(), 0.8f);
  EXPECT_LT(group->alpha(), 0.95f);
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_LT(group->alpha(), 0.05f);
  engine::testing::AdvanceSeconds(1.2);
  EXPECT_GT(group->alpha(), 0.95f);

  auto* menu = ui.FindByName("MenuWindow")->GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(menu->alpha(), 0.f);
  ui.Click(ui.FindByName("SettingsButton"));
  engine::testing::RunFrames(2);
  EXPECT_TRUE(view->IsMenuWindowActive());
  EXPECT_EQ(menu->alpha(), 1.f);
  ui.Click(ui.FindByName("TwitterButton"));
  // No frame is run between the click and this check, so the link has to be opened within the
  // click itself.
  EXPECT_EQ(recorder->opened, std::vector<std::string>{Domain::TwitterUrl});
  int joins = 0;
  auto joined = view->OnClickedJoinButtonListener.AddListener([&] { ++joins; });
  ui.Click(ui.FindByName("JoinButton"));
  engine::testing::RunFrames(2);
  EXPECT_EQ(joins, 1);
  // After the join button the menu is closed again, in the view's own state and in the alpha that
  // is drawn.
  EXPECT_FALSE(view->IsMenuWindowActive());
  EXPECT_EQ(menu->alpha(), 0.f);
  // The opener was set on the shared application instance, so it is taken off again and later
  // tests do not write to this recorder.
  engine::Application::Instance().SetUrlOpener(nullptr);
}

TEST_F(ShellPartsTest, TheAvatarCatalogAddressNamesEnvironmentAndTarget) {
  // The resource root already ends in a slash, and the result must not have a second one there.
  EXPECT_EQ(GetAvatarCatalogUrl("https://res.example/", "prod", "Android"),
            "https://res.example/avatar/vandu-aas/prod/Android/catalog_v0.0.1.json");
  // No login has run in this test, and the value is then an empty string.
  EXPECT_EQ(LoginModel::GetTid(), "");
}

// Built, not started: the scope wires the scene while its builder runs.
template <class Presenter, class View>
void ExpectSceneWiresItsPresenter(const std::string& scene) {
  // Three scenes share these assertions, so the trace tells which one failed. A failed ASSERT
  // leaves only this helper, and the caller goes on to the next scene.
  SCOPED_TRACE(scene);
  ASSERT_NE(engine::SceneManager::Instance().LoadScene(scene), nullptr);
  auto* presenter = engine::SceneManager::Instance().FindFirstObjectByType<Presenter>();
  auto* view = engine::SceneManager::Instance().FindFirstObjectByType<View>();
  ASSERT_NE(presenter, nullptr);
  ASSERT_NE(view, nullptr);
  // No frame has run since LoadScene, so the view must have been handed over during the load.
  EXPECT_EQ(presenter->View(), view);
}

TEST_F(ShellPartsTest, StartUpScenesHandTheirPresentersTheirViewsThroughTheirScopes) {
  ClientShell::RegisterScenes();
  ExpectSceneWiresItsPresenter<TitleScenePresenter, TitleSceneView>("Title");
  ExpectSceneWiresItsPresenter<SignUpPresenter, SignUpView>("SignUp");
  ExpectSceneWiresItsPresenter<NamingPresenter, NamingView>("FirstPlay");
}

TEST_F(ShellPartsTest, ADialogScopeRegistersItsCanvasScalerOnlyWhenSet) {
  auto* bare = engine::SceneObject::Create("Dialog");
  // Kept inactive while it is put together, so that the scope does not come alive before its
  // fields are set.
  bare->SetActive(false);
  auto* scope = bare->AddComponent<DialogLifetimeScope>();
  bare->SetActive(true);
  // Activation may already have built the scope. It is built by hand only when that has not
  // happened, so it is never built twice.
  if (!scope->IsBuilt()) scope->Build();
  EXPECT_TRUE(scope->IsBuilt());
  // ResolveAll is used because an absent scaler is the expected result here and shows as an empty
  // list.
  EXPECT_TRUE(scope->ResolveAll<engine::CanvasScaler>().empty());

  auto* scaled = engine::SceneObject::Create("ScaledDialog");
  scaled->SetActive(false);
  auto* scaler = scaled->AddComponent<engine::CanvasScaler>();
  auto* withScaler = scaled->AddComponent<DialogLifetimeScope>();
  // Must be set before the object is activated: a scope that builds first would see no scaler and
  // register none.
  withScaler->canvasScaler = scaler;
  scaled->SetActive(true);
  if (!withScaler->IsBuilt()) withScaler->Build();
  EXPECT_EQ(withScaler->Resolve<engine::CanvasScaler>(), scaler);
}

}  // namespace
}  // namespace hv::testing
