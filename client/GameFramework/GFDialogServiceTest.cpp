/*
 * Checks which flows the dialog service starts under which conditions, and what a message dialog
 * ends up holding. The fixture registers a consent double that logs each flow by name and a
 * remote-config fake, then tests set their flags, run one operation to completion and compare the
 * log. Message dialogs go through the real loading path with a registered template.
 */
#include "GameFramework/GFDialogService.h"
#include "GameFramework/GameFrameworkServiceBindings.h"

#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFRemoteConfigServiceFake.h"

#include "View/UI/DialogTestSupport.h"

namespace hv::testing {
namespace {

// Records which flows ran; consent is answered with `refuse`.
struct RecordingConsent final : GFConsentServicesStandIn {
  bool GDPRNeeded() override { return needed; }
  bool GDPRRefused() override { return refused; }
  engine::Task<void> ConfirmGDPRAsync() override {
    calls.push_back("gdpr");
    // The answer changes only when consent is needed, so a refusal set beforehand stays in place
    // when no question is asked.
    if (needed) refused = refuse;
    co_return;
  }
  engine::Task<void> ConfirmDataPrivacyNoticeAsync() override {
    calls.push_back("privacy");
    co_return;
  }
  bool IsConnected() override { return connected; }
  engine::Task<void> ShowNetworkErrorWhileOfflineAsync() override {
    calls.push_back("network");
    co_return;
  }
  bool needed = false, refuse = false, refused = false, connected = true;
  std::vector<std::string> calls;
};

class GFDialogServiceTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<MessageDialog>("MessageDialog", WireMessage<MessageDialog>);
  }
  void SetUp() override {
    DialogFixture::SetUp();
    BindGameFrameworkServices();  // the app-update service the dialogs are made with
    consent_ = new RecordingConsent();
    // The dialog service keeps the pointers it is constructed with, so both doubles must be
    // registered before a test first calls dialogs().
    ServiceLocator::Add<GFIConsentServices>(consent_);
    remote_ = new GFRemoteConfigServiceFake();
    ServiceLocator::Add<GFIRemoteConfigService>(remote_);
  }
  GFDialogService& dialogs() { return *ServiceLocator::Get<GFDialogService>(); }
  // Bounded, so a task that never completes fails the test instead of hanging it.
  void Run(engine::Task<void> task) { EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 300)); }

  RecordingConsent* consent_ = nullptr;
  GFRemoteConfigServiceFake* remote_ = nullptr;
};

TEST_F(GFDialogServiceTest, AMessageDialogShowsItsTextsAsPassedAndNothingWhenBothAreEmpty) {
  Run(dialogs().ShowMessageDialogAsync("", ""));
  EXPECT_EQ(loader().GetLoadedDialog<MessageDialog>(), nullptr);

  Run(dialogs().ShowMessageDialogAsync("", "Only a message"));
  auto* dialog = loader().GetLoadedDialog<MessageDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::testing::AdvanceSeconds(1.0);  // the show motion plays out
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_EQ(dialog->RawTitle(), "");
  EXPECT_EQ(dialog->RawMessage(), "Only a message");

  // One message dialog at a time: a second ends without one.
  Run(dialogs().ShowMessageDialogAsync("Error", "second"));
  // Still the first text: the second call completed, as Run checks, but changed nothing.
  EXPECT_EQ(loader().GetLoadedDialog<MessageDialog>()->RawMessage(), "Only a message");
}

TEST_F(GFDialogServiceTest, TheDataPrivacyNoticeFollowsOnlyARefusalGivenNow) {
  struct Case {
    bool needed, refuse, alreadyRefused;
    std::vector<std::string> calls;
  };
  // The second row is the telling one: refused is already true but needed is false, so only "gdpr"
  // is logged. In the last row the refusal is made inside ConfirmGDPRAsync, and "privacy" follows.
  const Case cases[] = {
      {false, false, false, {"gdpr"}},
      {false, false, true, {"gdpr"}},
      {true, false, false, {"gdpr"}},
      {true, true, false, {"gdpr", "privacy"}},
  };
  for (const auto& c : cases) {
    consent_->needed = c.needed;
    consent_->refuse = c.refuse;
    consent_->refused = c.alreadyRefused;
    // One recorder serves every row, so the log must start empty each time.
    consent_->calls.clear();
    Run(dialogs().ShowGDPRDialogIfNeededAsync());
    EXPECT_EQ(consent_->calls, c.calls) << c.needed << c.refuse << c.alreadyRefused;
  }
}

TEST_F(GFDialogServiceTest, TheNetworkErrorDialogShowsOnlyOfflineWhenOfflinePlayIsBlocked) {
  consent_->connected = false;
  remote_->SetBlockOfflinePlay(false);
  Run(dialogs().ShowNetworkErrorDialogIfOffline());
  EXPECT_TRUE(consent_->calls.empty());
  // Still offline with an empty log, so the single "network" entry below comes from this switch
  // alone.
  remote_->SetBlockOfflinePlay(true);
  Run(dialogs().ShowNetworkErrorDialogIfOffline());
  EXPECT_EQ(consent_->calls, (std::vector<std::string>{"network"}));
}

}  // namespace
}  // namespace hv::testing
