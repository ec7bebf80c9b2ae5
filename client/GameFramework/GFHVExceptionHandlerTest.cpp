/*
 * Follows a failure from a forgotten task through the global exception handler to the "Error"
 * dialog. Tests choose the build kind, install the handler, let a task fail with nobody awaiting
 * it, then run frames and look for a loaded dialog. The debug flag and the handler are global
 * state, so the fixture puts back the flag and a default handler after each test.
 */
#include "GameFramework/GFHVExceptionHandler.h"
#include "GameFramework/GameFrameworkServiceBindings.h"

#include "Base/HVCoreException.h"
#include "Base/HVException.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

namespace hv::testing {
namespace {

// Throws only after a frame has passed, when the caller has already let go of the task with
// Forget.
engine::Task<void> FailNextFrameAsync(std::exception_ptr error) {
  auto frame = engine::NextFrame();
  co_await frame;
  std::rethrow_exception(error);
}

class GFHVExceptionHandlerTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<MessageDialog>("MessageDialog", WireMessage<MessageDialog>);
  }
  void SetUp() override {
    DialogFixture::SetUp();
    BindGameFrameworkServices();  // what the framework's dialog service is made with
    engine::Application::Instance().SetIdentifier("jp.example.world");
    wasDebugBuild_ = engine::Debug::isDebugBuild();
  }
  void TearDown() override {
    engine::Debug::SetDebugBuild(wasDebugBuild_);
    HVException::SetHandler(std::make_shared<DefaultHVExceptionHandler>());
    DialogFixture::TearDown();
  }
  MessageDialog* Shown() {
    // The failure comes a frame late and its dialog is loaded without anyone waiting, so a few
    // frames must run before looking.
    engine::testing::RunFrames(5);
    return loader().GetLoadedDialog<MessageDialog>();
  }
  bool wasDebugBuild_ = false;
};

TEST_F(GFHVExceptionHandlerTest, DevelopmentBuildsShowAHandledFailureOnceInAnErrorDialog) {
  engine::Debug::SetDebugBuild(true);
  ASSERT_TRUE(GFHVExceptionHandler::InstallIfWanted(false));
  // Kept in a variable because the same exception object is thrown twice; a new one with equal
  // text would be a separate failure.
  auto error = std::make_exception_ptr(HVCoreException("Dialog master is missing"));
  FailNextFrameAsync(error).Forget();
  MessageDialog* dialog = Shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->RawTitle(), "Error");
  EXPECT_EQ(dialog->RawMessage(), "Dialog master is missing");

  // The same failure again is already handled: no second dialog once the first is gone.
  service().DestroyDialog(dialog);
  engine::testing::RunFrames(1);
  FailNextFrameAsync(error).Forget();
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(GFHVExceptionHandlerTest, ReleaseBuildsOnlyLogUnlessTheAppAsksForTheDialog) {
  engine::Debug::SetDebugBuild(false);
  // False means no handler was set, so the one already in place takes the failure below.
  EXPECT_FALSE(GFHVExceptionHandler::InstallIfWanted(false));
  FailNextFrameAsync(std::make_exception_ptr(HVCoreException("lost"))).Forget();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(failures.size(), 1u) << "still handled and reported";

  ASSERT_TRUE(GFHVExceptionHandler::InstallIfWanted(true));
  // A plain standard exception reaches the dialog too, and its text has no brackets to strip.
  FailNextFrameAsync(std::make_exception_ptr(std::runtime_error("plain"))).Forget();
  MessageDialog* dialog = Shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->RawMessage(), "plain");
}

// No dialog template: the dialog cannot be shown, which is logged and not handled
// again as a failure of its own (that would ask for another dialog without end).
class GFHVExceptionHandlerWithoutDialogTest : public GFHVExceptionHandlerTest {
 protected:
  // Leaves MessageDialog without a template, which makes the load fail.
  void RegisterMoreTemplates() override {}
};

TEST_F(GFHVExceptionHandlerWithoutDialogTest, AnErrorDialogThatCannotBeShownIsOnlyLogged) {
  engine::Debug::SetDebugBuild(true);
  ASSERT_TRUE(GFHVExceptionHandler::InstallIfWanted(false));
  FailNextFrameAsync(std::make_exception_ptr(HVCoreException("first"))).Forget();
  // Far more frames than Shown() runs, so a failure that kept causing another would push the count
  // past one.
  engine::testing::RunFrames(30);
  EXPECT_EQ(loader().GetLoadedDialog<MessageDialog>(), nullptr);
  EXPECT_EQ(failures.size(), 1u);
}

TEST(GFHVExceptionHandlerStripTest, BracketedPartsAndTheSpaceAfterThemGo) {
  // In "[a] middle [b]  tail" the greedy match runs from the first "[" to the last "]" and takes
  // "middle" along, leaving "tail". The dot does not match a newline, so in the last case each
  // line loses its own bracket.
  const std::pair<const char*, const char*> cases[] = {
      {"[jp.example.world] Dialog master is missing", "Dialog master is missing"},
      {"[a] middle [b]  tail", "tail"},
      {"no brackets here", "no brackets here"},
      {"[only]", ""},
      {"[a] one\n[b] two", "one\ntwo"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GFHVExceptionHandler::StripBrackets(in), out) << in;
}

}  // namespace
}  // namespace hv::testing
