/*
 * Drives update attempts against a fake application at internal version 10, using a real dialog, a
 * recording URL opener and simulated time. A typical test takes a service from FreshService, calls
 * TryUpdateAsync with a minimum version, waits for the dialog, presses a button in it and steps
 * the clock to see when the attempt ends and with what result. FreshService turns off both
 * quitting and endless waiting, so a test switches on just the option it examines. A second
 * fixture leaves the dialog unregistered to cover an attempt that has nothing to show.
 */
#include "GameFramework/AppUpdate/AppUpdateService.h"

#include "GameFramework/AppUpdate/AppUpdateDialog.h"

#include "Base/ApplicationService.h"
#include "Base/ApplicationServiceImplFake.h"
#include "Localize/StandInLocalizationService.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Texture2D.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

constexpr const char* kStoreUrl = "https://store.example.test/app";
constexpr const char* kIconAddress = "Test/Textures/UpdateIcon";

using engine::apptest::RecordingUrlOpener;

class AppUpdateServiceTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    // The address here and the Asset value in the master row below must be the same string,
    // because the row is what ties the dialog's name to its template.
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/AppUpdateDialog", AppUpdateDialog::BuildTemplate);
    masterEntries_.push_back({{"dialogName", "AppUpdateDialog"}, {"Asset", "Dialogs/AppUpdateDialog"}});
  }
  void SetUp() override {
    DialogFixture::SetUp();
    engine::Application::Instance().SetUrlOpener(urls);
    engine::AssetRegistry::Instance().RegisterAsset(kIconAddress, icon);
    InstallApp(kStoreUrl);
  }
  // Internal version 10.
  static void InstallApp(const std::string& storeUrl) {
    // The fields are filled in first, because the move hands the fake over to the
    // ApplicationService and leaves no handle here to change it through.
    auto fake = std::make_unique<ApplicationServiceImplFake>();
    fake->internalVersion = "10";
    fake->storeUrl = storeUrl;
    ServiceLocator::Add<ApplicationService>(new ApplicationService(std::move(fake)));
  }
  // A fresh service that neither quits nor waits for ever.
  static AppUpdateService& FreshService() {
    // The service is given the ApplicationService registered at this moment, so InstallApp has to
    // run first for another store address to count.
    auto* service = new AppUpdateService(ServiceLocator::Get<ApplicationService>(), ServiceLocator::Get<DialogService>());
    service->SetAppQuitIfUpdateRequired(false);
    service->SetWaitForeverIfUpdateRequired(false);
    ServiceLocator::Add<GFIAppUpdateService>(service);
    return *service;
  }
  // Null once no update dialog is loaded, which is how the tests see that it has gone.
  AppUpdateDialog* Displayed() { return loader().GetLoadedDialog<AppUpdateDialog>(); }
  // Runs until the update dialog has finished its show motion.
  AppUpdateDialog* WaitForDialog() {
    AppUpdateDialog* dialog = nullptr;
    // The lambda stores what it finds on every poll, so after a timeout the result may be null or
    // a dialog still in motion. EXPECT does not stop the test, which is why several callers assert
    // on the pointer before using it.
    EXPECT_TRUE(engine::testing::RunUntil(
        [&] {
          dialog = Displayed();
          return dialog && dialog->IsShowing() && !dialog->IsAnimating();
        },
        300));
    return dialog;
  }
  static engine::SceneObject* Part(Dialog* d, const std::string& name) {
    auto* t = d->Body()->transform().Find(name);
    return t ? t->owner() : nullptr;
  }

  // Kept by the fixture as well as given to the application, so that a test can read back which
  // addresses were opened.
  std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
  std::shared_ptr<engine::Texture2D> icon = std::make_shared<engine::Texture2D>(4, 4);
};

TEST_F(AppUpdateServiceTest, ARequiredUpdatePutsTheLocalisedDialogWithTheIconOnTheStackAndWaits) {
  StandInLocalizationService::Install().SetTable(
      {{"APPUPDATE_DIALOG_TITLE", "New version"}, {"APPUPDATE_DIALOG_MESSAGE", "Please update the app."}});
  auto& service = FreshService();
  // Points the loader at the address under which SetUp registered the icon, before the attempt
  // starts. The later comparison is by pointer, so it proves that this very texture is shown.
  service.AssetsLoader->SetIconTextureAddress(kIconAddress);
  auto attempt = service.TryUpdateAsync("11", {});

  AppUpdateDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  const auto stack = Handler()->DialogsIn(DialogLevel::Normal);
  EXPECT_NE(std::find(stack.begin(), stack.end(), static_cast<IDialog*>(dialog)), stack.end());
  EXPECT_EQ(Part(dialog, "Title")->GetComponent<engine::Label>()->text(), "New version");
  EXPECT_EQ(Part(dialog, "Message")->GetComponent<engine::Label>()->text(), "Please update the app.");
  EXPECT_EQ(dialog->iconImage()->texture(), icon);

  // Five seconds is far more than the one-second delay that follows an answer, so an attempt still
  // open here is waiting for a button and not for a timer.
  engine::testing::AdvanceSeconds(5.0);
  EXPECT_FALSE(attempt.IsCompleted());
  EXPECT_TRUE(urls->opened.empty());
  // Gives the icon back while the asset registry is still there.
  engine::Destroy(dialog->owner());
  engine::testing::RunFrames(1);
}

// OK counts as an update only when there is a store address to open. With an empty address the
// result is false, the same as for closing or destroying the dialog.
TEST_F(AppUpdateServiceTest, TheDialogsAnswerIsTheResultOneSecondLater) {
  struct Case {
    const char* name;
    const char* storeUrl;
    const char* action;  // "ok", "close" or "destroy"
    bool result;
  };
  const Case cases[] = {
      {"OK with a store address", kStoreUrl, "ok", true},
      {"OK without a store address", "", "ok", false},
      {"close", kStoreUrl, "close", false},
      {"destruction", kStoreUrl, "destroy", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all rows, so addresses from the previous row must go before this
    // one is judged.
    urls->opened.clear();
    InstallApp(c.storeUrl);
    auto attempt = FreshService().TryUpdateAsync("11", {});
    AppUpdateDialog* dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);

    const std::string action = c.action;
    if (action == "ok") ui.Click(Part(dialog, "OkButton"));
    if (action == "close") ui.Click(Part(dialog, "CloseButton"));
    if (action == "destroy") engine::Destroy(dialog->owner());
    engine::testing::RunFrames(1);
    // Comparing the whole list also catches an address opened twice: a true row expects exactly
    // one entry, a false row none.
    const std::vector<std::string> opened = c.result ? std::vector<std::string>{kStoreUrl} : std::vector<std::string>{};
    EXPECT_EQ(urls->opened, opened);

    // One frame and 0.9 seconds stay just short of the full second; Await then runs out the
    // remainder.
    engine::testing::AdvanceSeconds(0.9);
    EXPECT_FALSE(attempt.IsCompleted()) << "the second after the dialog has not passed";
    EXPECT_EQ(Await(attempt), c.result);
    EXPECT_FALSE(engine::Application::Instance().QuitRequested());
    // Gives the dialog time to leave before the next row, where WaitForDialog could otherwise pick
    // up the old one.
    engine::testing::AdvanceSeconds(1.0);
    EXPECT_EQ(Displayed(), nullptr) << "the dialog is gone";
  }
}

TEST_F(AppUpdateServiceTest, TheQuitOptionQuitsTheAppOneSecondAfterTheDialog) {
  auto& service = FreshService();
  service.SetAppQuitIfUpdateRequired(true);
  auto attempt = service.TryUpdateAsync("11", {});
  ui.Click(Part(WaitForDialog(), "OkButton"));
  // At 0.9 seconds no quit may have been requested; by the time the attempt has completed it must
  // have been. The attempt still reports true, so quitting does not replace the result.
  engine::testing::AdvanceSeconds(0.9);
  EXPECT_FALSE(engine::Application::Instance().QuitRequested());
  EXPECT_TRUE(Await(attempt));
  EXPECT_TRUE(engine::Application::Instance().QuitRequested());
}

TEST_F(AppUpdateServiceTest, TheWaitForeverOptionHoldsUntilTheCallerCancels) {
  auto& service = FreshService();
  service.SetWaitForeverIfUpdateRequired(true);
  engine::CancellationTokenSource cts;
  auto attempt = service.TryUpdateAsync("11", cts.Token());
  ui.Click(Part(WaitForDialog(), "OkButton"));
  engine::testing::AdvanceSeconds(30.0);
  EXPECT_FALSE(attempt.IsCompleted());
  EXPECT_EQ(urls->opened, std::vector<std::string>{kStoreUrl});
  // OK has already opened the store, yet the cancelled wait ends in false and not in the true that
  // the button alone would have given.
  cts.Cancel();
  EXPECT_FALSE(Await(attempt));
}

TEST_F(AppUpdateServiceTest, CancellingWhileTheDialogShowsYieldsFalseAtOnce) {
  engine::CancellationTokenSource cts;
  auto attempt = FreshService().TryUpdateAsync("11", cts.Token());
  ASSERT_NE(WaitForDialog(), nullptr);
  cts.Cancel();
  // A single frame is enough here, so the one-second delay after an answer does not apply to
  // cancellation. The caller's token gives a normal false result, whereas the end of the service
  // gives a cancelled task.
  engine::testing::RunFrames(1);
  ASSERT_TRUE(attempt.IsCompleted());
  EXPECT_FALSE(attempt.Result());
  EXPECT_TRUE(urls->opened.empty());
}

TEST_F(AppUpdateServiceTest, TheServicesEndCancelsARunningAttemptWithoutTouchingTheService) {
  for (const bool duringDialog : {true, false}) {
    SCOPED_TRACE(duringDialog ? "while the dialog shows" : "while waiting for ever");
    // Held by the test and not by the locator, so that it can be destroyed at a chosen moment. The
    // wait-forever option is left as constructed, and the second pass relies on it to keep the
    // attempt open two seconds after OK.
    auto service = std::make_unique<AppUpdateService>(ServiceLocator::Get<ApplicationService>(),
                                                      ServiceLocator::Get<DialogService>());
    service->SetAppQuitIfUpdateRequired(false);
    auto attempt = service->TryUpdateAsync("11", {});
    AppUpdateDialog* dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    if (!duringDialog) {
      ui.Click(Part(dialog, "OkButton"));
      engine::testing::AdvanceSeconds(2.0);
    }
    ASSERT_FALSE(attempt.IsCompleted());
    service.reset();
    EXPECT_TRUE(engine::testing::RunUntil([&] { return attempt.IsCompleted(); }, 2));
    EXPECT_TRUE(attempt.IsCanceled());
    // A dialog left over from this pass is removed so that the next pass waits for its own.
    if (Displayed()) engine::Destroy(Displayed()->owner());
    engine::testing::AdvanceSeconds(1.0);
  }
}

TEST_F(AppUpdateServiceTest, NoRequiredUpdateOrACancelledCallShowsNoDialog) {
  struct Case {
    const char* minVersion;
    bool cancelled;
  };
  // With internal version 10, the minimums 10 and 9 ask for nothing, and 0, an empty string and
  // 2.1 are not positive whole numbers. The last row does require an update, but its token is
  // cancelled before the call.
  const Case cases[] = {{"10", false}, {"9", false}, {"0", false}, {"", false}, {"2.1", false}, {"11", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minVersion);
    engine::CancellationTokenSource cts;
    if (c.cancelled) cts.Cancel();
    auto attempt = FreshService().TryUpdateAsync(c.minVersion, cts.Token());
    EXPECT_FALSE(Await(attempt));
    // The extra frames would reveal a dialog that opens only after the attempt has returned.
    engine::testing::RunFrames(5);
    EXPECT_EQ(Displayed(), nullptr);
  }
}

TEST_F(AppUpdateServiceTest, TheUpdateRuleComparesPositiveWholeNumbers) {
  struct Case {
    const char* internal;
    const char* minimum;
    bool required;
  };
  // An update is required only when both values are positive whole numbers and the minimum is the
  // larger, as with 10 and 11. Trailing letters, a leading space, or a minimum such as 99999999999
  // that exceeds the 32-bit range mean no update.
  const Case cases[] = {
      {"10", "11", true}, {"10", "10", false}, {"10", "9", false},  {"0", "11", false},   {"10", "0", false},
      {"-5", "11", false}, {"10", "-3", false}, {"", "11", false},   {"10", "", false},    {"10", "11a", false},
      {"10", " 11", false}, {"10", "99999999999", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppUpdateService::IsUpdateRequired(c.internal, c.minimum), c.required) << c.internal << " " << c.minimum;
  }
  // A malformed internal version throws, unlike a malformed minimum, which merely gives false.
  EXPECT_THROW(AppUpdateService::IsUpdateRequired("1.2", "11"), engine::FormatException);
}

class AppUpdateServiceWithoutDialogTest : public AppUpdateServiceTest {
 protected:
  // Overriding with an empty body keeps both the template and the master row of the update dialog
  // out of the set-up.
  void RegisterMoreTemplates() override {}
};

TEST_F(AppUpdateServiceWithoutDialogTest, ARequiredUpdateWithNoDialogToShowStillKeepsToTheOptions) {
  auto& service = FreshService();
  auto answered = service.TryUpdateAsync("11", {});
  // The one-second delay holds even though no dialog was shown, and the answer after it is false.
  engine::testing::AdvanceSeconds(0.9);
  EXPECT_FALSE(answered.IsCompleted());
  EXPECT_FALSE(Await(answered));

  // A forced update is not skipped because its dialog is missing.
  service.SetWaitForeverIfUpdateRequired(true);
  // The same service takes a second attempt after the first has ended, and the option changed in
  // between applies to it.
  auto held = service.TryUpdateAsync("11", {});
  engine::testing::AdvanceSeconds(30.0);
  EXPECT_FALSE(held.IsCompleted());
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace hv::testing
