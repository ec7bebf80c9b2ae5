// The app shell's utilities: quit confirmation, area reload shortcut, window style,
// pointer lock and gauge, each where the app places it.

#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaArrivalPresenter.h"
#include "App/Shell/AppQuitPresenter.h"
#include "App/Shell/CursorLocker.h"
#include "App/Shell/Gauge.h"
#include "App/Shell/ReloadAreaPresenter.h"
#include "App/Shell/WindowService.h"
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/World/Area/SceneLoader.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Localize/ILocalizationService.h"

#include "engine/App/Application.h"
#include "engine/App/DesktopWindow.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hv {
namespace {

using engine::Key;

// Gives each test its own loop and the shell's service bindings. services_ is declared after
// loop_, so it is built once the loop exists and torn down before the loop goes.
class ShellUtilitiesTest : public ::testing::Test {
 protected:
  engine::SceneObject* Canvas() {
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    return canvas;
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_{ClientShell::BindServices};
};

/* QUIT CONFIRMATION */

TEST_F(ShellUtilitiesTest, TheTitleMenuAsksBeforeQuittingAndDecliningKeepsTheAppRunning) {
  // Serves only to check the state OnCreate leaves behind; the button clicked below belongs to the
  // Title scene.
  auto* detached = AppQuitPresenter::BuildQuitButton(Canvas(), {0, 0});
  EXPECT_FALSE(detached->object().IsActiveSelf()) << "inactive until its scene shows it";

  ClientShell::RegisterScenes();
  ASSERT_NE(engine::SceneManager::Instance().LoadScene("Title"), nullptr);
  engine::testing::RunFrames(1);
  engine::UiTestDriver ui;
  ui.Click(ui.FindByName("SettingsButton"));
  engine::testing::RunFrames(2);
  auto* quit = ui.FindByName("QuitButton");
  ASSERT_NE(quit, nullptr);
  // Being active also tells this button apart from the inactive one of the same name built at the
  // top.
  ASSERT_TRUE(quit->IsActiveInHierarchy()) << "the desktop build offers quitting";

  // OnSelectedButton forgets its task, so no caller would see an exception from ConfirmAsync; this
  // subscription turns one into a test failure.
  const int unobserved = engine::UnobservedExceptions::Subscribe(
      [](const std::exception_ptr& e) { ADD_FAILURE() << engine::ExceptionMessage(e); });
  // The dialog loads asynchronously, so a click has to be followed by running the loop. The wait
  // asks for IsShowing as well as for the object, because the dialog exists before ConfirmAsync
  // has filled it and called Show. If the limit is reached, the EXPECT fails and the result may be
  // null.
  auto openDialog = [&] {
    ui.Click(quit);
    CustomizableCommonDialog* dialog = nullptr;
    EXPECT_TRUE(engine::testing::RunUntil(
        [&] {
          dialog = engine::SceneManager::Instance().FindFirstObjectByType<CustomizableCommonDialog>();
          return dialog != nullptr && dialog->IsShowing();
        },
        300));
    return dialog;
  };
  auto* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  auto& texts = *ServiceLocator::Get<ILocalizationService>();
  EXPECT_EQ(dialog->RawTitle(), texts.GetLocalizedValue("APPQUIT_DIALOG_TITLE"));
  EXPECT_EQ(dialog->RawMessage(), texts.GetLocalizedValue("APPQUIT_DIALOG_MESSAGE"));
  EXPECT_FALSE(dialog->cancelButton()->object().IsActiveSelf()) << "the close button declines";

  // The Ref tests false once its dialog is destroyed, so it can still be asked after the close,
  // when the raw pointer must not be used.
  engine::Ref<CustomizableCommonDialog> declined(dialog);
  ui.Click(&dialog->closeButton()->object());
  engine::testing::AdvanceSeconds(2);  // the dialog's background fades out too
  EXPECT_FALSE(declined) << "closed";
  EXPECT_FALSE(engine::Application::Instance().QuitRequested());

  // Starts from the same button, so it also shows that declining leaves the presenter able to ask
  // again.
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  ui.Click(&dialog->okButton()->object());
  EXPECT_TRUE(engine::Application::Instance().QuitRequested());
  engine::UnobservedExceptions::Unsubscribe(unobserved);
}

/* AREA RELOAD */

struct GatedAreaLoader final : IAreaSceneLoader {
  // The two vectors run in parallel: asked[i] is the address of call i, and gates[i] is what the
  // test completes or fails to end that call.
  std::vector<std::shared_ptr<const Address>> asked;
  std::vector<engine::TaskCompletionSource<void>> gates;
  // The returned task stays pending until the test acts on its gate, which holds ReloadArea at its
  // co_await.
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address, std::optional<std::string>) override {
    asked.push_back(std::move(address));
    gates.emplace_back();
    return gates.back().GetTask();
  }
};

TEST_F(ShellUtilitiesTest, ACombinationFiresWhenFullyHeldWithOneKeyDownThisFrame) {
  const std::vector<ReloadAreaPresenter::KeyCombination> ctrlR = {{Key::LeftControl, Key::R}};
  // A table with one keyless combination, not an empty table: GetKeys accepts it, so GetAnyKeyDown
  // has to be the check that rejects it.
  const std::vector<ReloadAreaPresenter::KeyCombination> noKeys = {{}};
  auto& in = engine::Input::State();
  struct Frame {
    std::vector<Key> press;
    bool ctrlRFires;
  };
  // Each frame presses its keys on top of what earlier frames hold.
  const Frame frames[] = {
      {{Key::R}, false},               // R alone
      {{Key::LeftControl}, true},      // R held, control goes down
      {{}, false},                     // both held, nothing new
      {{Key::A, Key::Escape}, false},  // other keys
  };
  // Nothing is released, so the held keys grow from R to R and LeftControl, and at last A and
  // Escape join them. Only the second frame has both keys of the pair held and one of them going
  // down. The fourth frame has new presses too, but none of them belongs to the pair.
  for (const Frame& frame : frames) {
    for (Key key : frame.press) in.PressKey(key);
    engine::testing::RunFrames(1);
    EXPECT_EQ(ReloadAreaPresenter::CheckShortcutKey(ctrlR), frame.ctrlRFires);
    EXPECT_FALSE(ReloadAreaPresenter::CheckShortcutKey(noKeys)) << "no key of it can go down";
    EXPECT_FALSE(ReloadAreaPresenter::CheckShortcutKey(ReloadAreaPresenter::ShortcutKeyArray()));
  }
  // A check for all of no keys is true and a check for any of no keys is false; together they keep
  // a keyless combination from firing.
  EXPECT_TRUE(ReloadAreaPresenter::GetKeys({}));
  EXPECT_FALSE(ReloadAreaPresenter::GetAnyKeyDown({}));
  in.PressKey(Key::R);  // again: down without a release does not count twice
  engine::testing::RunFrames(1);
  EXPECT_FALSE(ReloadAreaPresenter::CheckShortcutKey(ctrlR));
}

TEST_F(ShellUtilitiesTest, ReloadsRunOneAtATimeAndAFailureStopsLaterOnes) {
  auto* loader = new GatedAreaLoader();
  // Has to come before Inject below, because Construct stores the loader pointer it is given and
  // later changes to the locator would not reach the presenter.
  ServiceLocator::Add<IAreaSceneLoader>(loader);
  UserRepository::Init();
  auto here = std::make_shared<const Address>("novim-skyland", "east");
  UserRepository::GetInstance()->SetCurrentAddress(here);
  auto* presenter =
      TemplateLifetimeScope::Inject(engine::SceneObject::Create("Area")->AddComponent<ReloadAreaPresenter>());

  // The app's empty table: no key reloads, frame after frame.
  auto& in = engine::Input::State();
  // The keys stay down here too, so the second step holds LeftControl and R with R just pressed,
  // the very state that fires in the test above when the pair is in the table.
  for (Key key : {Key::LeftControl, Key::R, Key::F5, Key::Escape}) {
    in.PressKey(key);
    engine::testing::RunFrames(1);
  }
  EXPECT_TRUE(loader->asked.empty());

  // The first call runs up to the closed gate before it returns, so reloadingArea_ is already set
  // when the second one starts and that one never gets to the loader.
  auto first = presenter->ReloadArea();
  auto second = presenter->ReloadArea();
  EXPECT_TRUE(second.IsCompleted()) << "ends at once while one runs";
  ASSERT_EQ(loader->asked.size(), 1u);
  // Compares shared pointers, so it expects the same Address object that was set, not merely an
  // equal one.
  EXPECT_EQ(loader->asked[0], here) << "the user's current address";
  EXPECT_TRUE(presenter->IsReloadingArea());
  // Opening the gate resumes ReloadArea on the spot: the checks that follow hold without another
  // frame being run.
  loader->gates[0].TrySetResult();
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(presenter->IsReloadingArea());

  auto failing = presenter->ReloadArea();
  ASSERT_EQ(loader->asked.size(), 2u);
  // Gate 1 belongs to this call, since the one turned away never made a gate. The exception leaves
  // ReloadArea at its co_await, before the flag is cleared, and that is why the next call ends at
  // once.
  loader->gates[1].TrySetException(std::make_exception_ptr(engine::IOException("area gone")));
  EXPECT_THROW(failing.Result(), engine::IOException);
  EXPECT_TRUE(presenter->IsReloadingArea());
  auto after = presenter->ReloadArea();
  EXPECT_TRUE(after.IsCompleted());
  EXPECT_EQ(loader->asked.size(), 2u) << "no reload after a failed one";
}

// Goes straight to the shell's scene change, as the world runtime's loader ends; the
// loader itself needs a server (see AreaSceneTest).
struct SceneOnlyAreaLoader final : IAreaSceneLoader {
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address>, std::optional<std::string>) override {
    return ServiceLocator::Get<IAreaSceneReplacer>()->ReplaceAreaSceneAsync(std::nullopt);
  }
};

TEST_F(ShellUtilitiesTest, TheAreaSceneCarriesTheShortcutAndAMobileLockButtonAndReloadsThroughTheShellLoader) {
  ClientShell::RegisterScenes();
  UserRepository::Init();
  ASSERT_NE(dynamic_cast<SceneLoader*>(ServiceLocator::Get<IAreaSceneLoader>()), nullptr)
      << "the shell binds the world runtime's loader";
  // Takes the place of the binding just checked, and does so before the area scene is built,
  // because the scene's presenter receives its loader on injection.
  ServiceLocator::Add<IAreaSceneLoader>(new SceneOnlyAreaLoader());
  auto* loader = ServiceLocator::Get<IAreaSceneLoader>();

  // The counter is not reset here, so arrivals are checked against this start value: one more
  // after entering, two more after the reload.
  const int arrivals = AreaArrivalPresenter::ArrivalCount();
  auto entering = loader->ReplaceAreaAsync(std::make_shared<const Address>(Address::GetDefaultAddress()), std::nullopt);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return entering.IsCompleted(); }, 600));
  // Rethrows an error of the finished task, so a failed entry shows up here and not as a missing
  // presenter further down.
  entering.Result();
  engine::testing::RunFrames(2);
  EXPECT_EQ(AreaArrivalPresenter::ArrivalCount(), arrivals + 1);
  auto* presenter = engine::SceneManager::Instance().FindFirstObjectByType<ReloadAreaPresenter>();
  ASSERT_NE(presenter, nullptr);
  engine::UiTestDriver ui;
  auto* lockButton = ui.FindByName("CursorLockButton");
  ASSERT_NE(lockButton, nullptr);
  // AddAreaShellUtilities does not call Initialize, so OnStart takes the branch that disables the
  // image. The object itself stays, which is why it can be found by name.
  EXPECT_FALSE(lockButton->GetComponent<engine::Image>()->enabled()) << "the app shell's kind stays Mobile";

  // Taken before the reload, because the raw pointer is of no use once its scene has been
  // replaced. The wait below watches the arrival count, as the task has been let go.
  engine::Ref<ReloadAreaPresenter> old(presenter);
  presenter->ReloadArea().Forget();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return AreaArrivalPresenter::ArrivalCount() == arrivals + 2; }, 600));
  EXPECT_FALSE(old) << "the reload replaced the scene that asked for it";
  EXPECT_NE(engine::SceneManager::Instance().FindFirstObjectByType<ReloadAreaPresenter>(), nullptr);
}

/* WINDOW STYLE */

TEST_F(ShellUtilitiesTest, TheWindowStyleReachesTheDesktopWindowOnlyWhenThereIsOne) {
  struct CountingWindow final : engine::IDesktopWindow {
    int styled = 0;
    void ApplyAppWindowStyle() override { ++styled; }
  };
  WindowService desktop;
  ASSERT_NE(dynamic_cast<WindowServiceMacImpl*>(desktop.Impl()), nullptr) << "the desktop build's implementation";
  desktop.HideFullScreenButton();  // headless: nothing to style, nothing fails

  auto window = std::make_shared<CountingWindow>();
  engine::DesktopWindow::Current().Install(window);
  desktop.HideFullScreenButton();
  EXPECT_EQ(window->styled, 1);

  WindowService phone(nullptr);
  phone.HideFullScreenButton();
  EXPECT_EQ(window->styled, 1) << "without an implementation nothing happens";
  // Current() is not local to this test, so the counting window is taken out again by hand.
  engine::DesktopWindow::Current().Install(nullptr);
}

/* POINTER LOCK */

TEST_F(ShellUtilitiesTest, OnlyThePCCursorKindLocksThePointerAndEscapeFreesIt) {
  struct Case {
    VAZInputHandlerType kind;
    bool locks;
  };
  const Case cases[] = {
      {VAZInputHandlerType::Mobile, false},
      {VAZInputHandlerType::PCDrag, false},
      {VAZInputHandlerType::PCCursor, true},
  };
  auto& in = engine::Input::State();
  // Each pass goes through start, Escape and click. For PCCursor the lock state runs from Confined
  // to Locked, None and Locked again; for the other two kinds it stays Confined and the pointer
  // stays visible throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // A state of someone else's that a locker of another kind must leave alone.
    engine::Input::SetCursorLockState(engine::CursorLockMode::Confined);
    engine::Input::SetCursorVisible(true);
    auto* canvas = Canvas();
    auto* button = CursorLocker::BuildLockButton(canvas);
    auto* locker = button->object().GetComponent<CursorLocker>();
    EXPECT_EQ(locker->InputHandlerType(), VAZInputHandlerType::Mobile);
    // Has to come before the first frame, in which OnStart reads the kind; afterwards it would be
    // too late for the initial lock.
    locker->Initialize(c.kind);
    engine::testing::RunFrames(1);
    const auto untouched = engine::CursorLockMode::Confined;
    EXPECT_EQ(engine::Input::cursorLockState(), c.locks ? engine::CursorLockMode::Locked : untouched);
    EXPECT_EQ(engine::Input::cursorVisible(), !c.locks);
    EXPECT_EQ(button->object().GetComponent<engine::Image>()->enabled(), c.locks);

    in.PressKey(Key::Escape);
    engine::testing::RunFrames(1);
    EXPECT_EQ(engine::Input::cursorLockState(), c.locks ? engine::CursorLockMode::None : untouched);
    EXPECT_TRUE(engine::Input::cursorVisible());
    // Without the release, the next pass's press would not count as going down, and Escape would
    // have no effect there.
    in.ReleaseKey(Key::Escape);

    // Raises the event directly, so the handler's own check of the kind is tested even where the
    // button's image is disabled.
    button->onClick.Invoke();
    EXPECT_EQ(engine::Input::cursorLockState(), c.locks ? engine::CursorLockMode::Locked : untouched);
    EXPECT_EQ(engine::Input::cursorVisible(), !c.locks);
    // Removes the locker along with its canvas, so that it takes no part in the next pass.
    engine::Destroy(canvas);
    engine::testing::RunFrames(1);
  }
}

/* GAUGE */

TEST_F(ShellUtilitiesTest, AGaugeIsAFilledImageAndStaysOneInACopy) {
  auto* original = engine::SceneObject::Create<engine::RectTransform>("Gauge", Canvas());
  // A quarter lies away from both ends of the range, so a copy that fell back to empty or full
  // would be noticed. It is also exact in binary, which allows the plain comparison below.
  original->AddComponent<Gauge>()->SetFillAmount(0.25f);
  // Copying does not run the default constructor that sets the type and the fill method, so both
  // have to come across with the image's own fields.
  auto* copy = engine::Instantiate(original)->GetComponent<Gauge>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type(), engine::Image::Type::Filled);
  EXPECT_EQ(copy->fillMethod(), engine::Image::FillMethod::Horizontal);
  EXPECT_EQ(copy->fillAmount(), 0.25f);
}

}  // namespace
}  // namespace hv
