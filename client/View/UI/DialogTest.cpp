/*
 * Drives dialogs through showing, closing, cancelling and destruction on a stepped clock, and
 * checks what a caller sees: task results, published events and the body's place. A test loads a
 * dialog through the fixture, starts a motion, steps time with AdvanceSeconds or RunFrames, and
 * looks again. The show motion lasts 0.3 s, so a step of 0.4 s passes its end while 0.1 or 0.2 s
 * stops inside it. A dialog class stays taken until its dialog is destroyed, so a test needing a
 * second dialog uses another class or first lets the old one go.
 */
#include "View/UI/Dialog.h"

#include "View/UI/DialogTestSupport.h"
#include "View/UI/TweenAnimationFactories.h"

#include "engine/Async/Waits.h"
#include "engine/UI/Screen.h"

namespace hv::testing {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;
using Timing = DialogCompletionTiming;

// The centred body covers x 240 to 840 and y 760 to 1160 (540 ± 300, 960 ± 200). TouchOutside taps
// at the body's middle x and misses it by height alone, 1700 being past 1160, so a much taller
// body would need another point.
class DialogTest : public DialogFixture {
 protected:
  // Outside the 600 x 400 body in the middle of the 1080 x 1920 screen.
  void TouchOutside() { ui.TapAt({540, 1700}); }
};

// Records an assets loader's calls.
class RecordingAssetsLoader : public IAssetsLoader {
 public:
  engine::Task<void> LoadAssetsAsync(engine::CancellationToken ct) override {
    ++loads;
    // Suspends for a frame, so that a show which waits for its assets cannot complete within the
    // ShowAsync call; the test relies on seeing it incomplete first.
    auto wait = engine::NextFrame(ct);
    co_await wait;
  }
  void UnlaodAssets() override { ++unloads; }
  int loads = 0;
  int unloads = 0;
};

TEST_F(DialogTest, ShowAsyncCompletesWhenShowingStartsOrWhenTheBodyHasSlidIn) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  int shown = 0;
  // The comparison binds tighter than the addition, so an event counts only if it carries this
  // very dialog.
  dialog->OnShownAsObservable().Subscribe([&](Dialog* d) { shown += d == dialog; });

  auto started = dialog->ShowAsync(Timing::ShowingStarted, {});
  ASSERT_TRUE(started.IsCompleted());
  EXPECT_TRUE(started.Result());
  EXPECT_EQ(shown, 1);
  // The start place is half the screen plus half the body below the centre: -(1920 / 2 + 400 / 2)
  // = -1160, which puts the body's top edge exactly on the screen's bottom edge.
  EXPECT_FLOAT_EQ(BodyY(dialog), -1160.f) << "before the body moves";
  EXPECT_TRUE(dialog->IsAnimating());
  EXPECT_FALSE(dialog->IsShowing());
  AdvanceSeconds(0.4);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_FLOAT_EQ(BodyY(dialog), 0.f);

  // A second class, because the first dialog is still open and holds its own.
  auto* other = Load<SecondNoticeDialog>();
  ASSERT_NE(other, nullptr);
  auto finished = other->ShowAsync(Timing::ShowingFinished, {});
  AdvanceSeconds(0.2);
  EXPECT_FALSE(finished.IsCompleted()) << "the 0.3 s motion is still playing";
  EXPECT_LT(BodyY(other), 0.f);
  EXPECT_TRUE(Await(finished));
  EXPECT_TRUE(other->IsShowing());
  EXPECT_FLOAT_EQ(BodyY(other), 0.f);
}

TEST_F(DialogTest, MisusedShowAndCloseFailWithTheirMessages) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  // These closes are kept as tasks so that each error can be read from its own task below. The
  // order matters: every call is made in the state its expected message belongs to, and the 0.4 s
  // step ends the show motion between the two groups.
  auto tooEarly = dialog->CloseAsync(Timing::ClosingFinished, {});
  dialog->Show();
  dialog->Show();
  auto showTiming = dialog->CloseAsync(Timing::ShowingFinished, {});
  auto whileShowing = dialog->CloseAsync(Timing::ClosingStarted, {});
  AdvanceSeconds(0.4);
  dialog->Show();
  ASSERT_TRUE(Await(dialog->CloseAsync(Timing::ClosingStarted, {})));
  auto whileClosing = dialog->CloseAsync(Timing::ClosingStarted, {});

  // Nothing holds the outcome of a bare Show, so its errors arrive in the fixture's list. The
  // second call meets the running motion, the third finds the dialog already shown. The failed
  // closes are held by the test and add nothing here.
  EXPECT_EQ(failures, (std::vector<std::string>{"ShowAsync was called while animating.", "ShowAsync was called already."}));
  struct Case {
    const engine::Task<bool>* task;
    std::string message;
  };
  const Case cases[] = {
      {&tooEarly, "CloseAsync was called before ShowAsync had not been finished."},
      {&showTiming, "CloseAsync with ShowingFinished is not allowed."},
      {&whileShowing, "CloseAsync was called before ShowAsync had not been finished."},
      {&whileClosing, "CloseAsync was called before ShowAsync had not been finished."},
  };
  // No frame runs after the last CloseAsync, so this also requires a refused close to be faulted
  // as soon as it returns.
  for (const auto& c : cases) {
    ASSERT_TRUE(c.task->IsFaulted()) << c.message;
    EXPECT_EQ(engine::ExceptionMessage(c.task->Exception()), c.message);
  }
  // A timing that makes no sense for a close is an argument error; a valid timing at the wrong
  // moment is an operation error. Callers can tell the two apart by type.
  EXPECT_THROW(showTiming.Result(), engine::ArgumentException);
  EXPECT_THROW(tooEarly.Result(), engine::InvalidOperationException);
}

// A close button tapped while the body still slides in: the tap is kept, not lost to
// the early-close failure, and the dialog closes once it is in; taps repeated during
// the motion close it once.
TEST_F(DialogTest, ACloseDuringTheShowMotionClosesOnceTheBodyIsIn) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  // Without this the dialog would be destroyed after closing, and its body could not be measured
  // below.
  dialog->AutoDestroyOnClosed = false;
  int closedEvents = 0;
  dialog->OnClosedAsObservable().Subscribe([&](Dialog*) { ++closedEvents; });
  dialog->Show();
  AdvanceSeconds(0.1);
  ASSERT_TRUE(dialog->IsAnimating());
  dialog->Close();
  dialog->Close();
  EXPECT_EQ(closedEvents, 0) << "not during the show motion";
  // Brings the total to 0.4 s, just past the 0.3 s show but well short of the close motion's end.
  // The closed event is therefore seen as closing starts, and the later count shows that the end
  // of the motion adds no second one.
  AdvanceSeconds(0.3);
  EXPECT_EQ(closedEvents, 1);
  EXPECT_FALSE(dialog->IsShowing());
  AdvanceSeconds(0.4);
  EXPECT_FLOAT_EQ(BodyY(dialog), -1160.f) << "back below the screen";
  EXPECT_EQ(closedEvents, 1);
  EXPECT_TRUE(failures.empty()) << failures.front();

  // A show that is cancelled during its motion leaves nothing for the kept close.
  auto* other = Load<SecondNoticeDialog>();
  ASSERT_NE(other, nullptr);
  other->AutoDestroyOnClosed = false;
  engine::CancellationTokenSource cts;
  // ShowingStarted completes the task at once, yet the token still governs the motion that
  // follows, which is why cancelling later has an effect.
  other->ShowAsync(Timing::ShowingStarted, cts.Token()).Forget();
  AdvanceSeconds(0.1);
  other->Close();
  cts.Cancel();
  AdvanceSeconds(0.5);
  EXPECT_FALSE(other->IsShowing());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DialogTest, ATouchOutsideTheBodyClosesTheShownDialogOnly) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  // One task covers the dialog's whole life: it is started by the show but completes only when the
  // closing motion has ended.
  auto closed = dialog->ShowAsync(Timing::ClosingFinished, {});
  RunFrames(1);
  TouchOutside();
  EXPECT_TRUE(dialog->IsAnimating()) << "a touch during the show motion does nothing";
  AdvanceSeconds(0.4);
  ASSERT_TRUE(dialog->IsShowing());

  ui.Click(dialog->Body());
  EXPECT_TRUE(dialog->IsShowing()) << "a touch on the body is not outside";
  TouchOutside();
  EXPECT_FALSE(dialog->IsShowing());
  EXPECT_FALSE(closed.IsCompleted()) << "the body is sliding out";
  EXPECT_TRUE(Await(closed));
  // The closing task completes before the object is gone; destruction needs this further frame.
  RunFrames(1);
  EXPECT_EQ(loader().GetLoadedDialog<NoticeDialog>(), nullptr) << "destroyed after closing";

  auto* guarded = Open<SecondNoticeDialog>();
  ASSERT_NE(guarded, nullptr);
  // Both ways out are switched off together, so the touch and the back key below must each be
  // ignored for the dialog to stay open.
  guarded->IsOutsideTouchCloseEnabled = false;
  guarded->IsAndroidBackKeyEnabled = false;
  TouchOutside();
  ui.PressBack();
  EXPECT_TRUE(guarded->IsShowing());
}

TEST_F(DialogTest, ClosingAwaitsTheChosenMomentAndDestructionFirstYieldsFalse) {
  auto* dialog = Open<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->AutoDestroyOnClosed = false;  // kept, so that its body can be looked at afterwards
  int closedEvents = 0;
  dialog->OnClosedAsObservable().Subscribe([&](Dialog*) { ++closedEvents; });
  auto started = dialog->CloseAsync(Timing::ClosingStarted, {});
  ASSERT_TRUE(started.IsCompleted());
  EXPECT_TRUE(started.Result());
  EXPECT_EQ(closedEvents, 1);
  AdvanceSeconds(0.4);
  EXPECT_FLOAT_EQ(BodyY(dialog), -1160.f) << "back below the screen";

  // Destroyed before it closes: the awaited close yields false.
  auto* other = Open<SecondNoticeDialog>();
  ASSERT_NE(other, nullptr);
  auto closing = other->CloseAsync(Timing::ClosingFinished, {});
  // Destroying the dialog in mid-motion must still complete the waiting task, with false and no
  // exception, or whoever awaits the close would hang.
  service().DestroyDialog(other);
  EXPECT_FALSE(Await(closing));
}

TEST_F(DialogTest, ACancelledShowPlaysItsMotionThenFailsTheEventAndCleansUp) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  bool shownFailed = false;
  // The second handler receives the stream's error. A cancelled show thus reaches subscribers as a
  // cancellation error, while the caller's own task below yields plain false.
  dialog->OnShownAsObservable().Subscribe([](Dialog*) {}, [&](std::exception_ptr e) {
    shownFailed = engine::IsCancellation(e);
  });
  engine::CancellationTokenSource cts;
  auto show = dialog->ShowAsync(Timing::ShowingFinished, cts.Token());
  // Lets the motion get under way, so that the cancel lands inside it and not before it.
  RunFrames(2);
  cts.Cancel();
  RunFrames(1);
  EXPECT_TRUE(dialog->IsAnimating()) << "the motion is not cut short";
  EXPECT_FALSE(Await(show));
  EXPECT_TRUE(shownFailed);
  RunFrames(1);
  EXPECT_EQ(loader().GetLoadedDialog<NoticeDialog>(), nullptr) << "cleaned up and destroyed";
}

TEST_F(DialogTest, ExtraAssetsLoadBeforeTheShowAndUnloadWithTheDialog) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  // The test shares ownership of the loader, so its counters can still be read after the dialog
  // has closed and been destroyed.
  auto assets = std::make_shared<RecordingAssetsLoader>();
  dialog->AssetsLoader = assets;
  int loadedEvents = 0;
  int shownEvents = 0;
  // Counts a load event only while no shown event has come, so the expected 1 proves the order as
  // well as the number.
  dialog->OnAssetsLoadedAsObservable().Subscribe([&](engine::Unit) { loadedEvents += shownEvents == 0; });
  dialog->OnShownAsObservable().Subscribe([&](Dialog*) { ++shownEvents; });
  auto shown = dialog->ShowAsync(Timing::ShowingStarted, {});
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(Await(shown));
  EXPECT_EQ(assets->loads, 1);
  EXPECT_EQ(loadedEvents, 1) << "loaded before it showed";
  EXPECT_TRUE(dialog->IsAssetsLoaded());

  AdvanceSeconds(0.4);
  dialog->Close();
  AdvanceSeconds(0.4);
  EXPECT_EQ(assets->unloads, 1);
}

TEST_F(DialogTest, ADialogThatStaysAfterClosingCanBeShownAgainAndKeepsItsClass) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->AutoDestroyOnClosed = false;
  ASSERT_TRUE(Await(dialog->ShowAsync(Timing::ShowingFinished, {})));
  ASSERT_TRUE(Await(dialog->CloseAsync(Timing::ClosingFinished, {})));
  RunFrames(2);
  EXPECT_FLOAT_EQ(BodyY(dialog), -1160.f);
  // Twice the height moves the hidden place with it: 960 + 800 / 2 = 1360. Were it left at -1160,
  // the taller body's top 200 points would show on the screen.
  Rect(dialog->Body()).SetSizeDelta({600, 800});
  EXPECT_FLOAT_EQ(BodyY(dialog), -1360.f) << "kept below the screen on resize";
  EXPECT_EQ(Load<NoticeDialog>(), nullptr) << "its class stays taken while it lives";
  EXPECT_NE(Handler()->Background(), nullptr) << "the background it asked for stays";

  // The rule against a second show applies to a dialog that is open; once closed, the same object
  // may go through the full cycle again.
  EXPECT_TRUE(Await(dialog->ShowAsync(Timing::ShowingFinished, {})));
  EXPECT_FLOAT_EQ(BodyY(dialog), 0.f);
}

TEST_F(DialogTest, OkCancelDecidesOnceAndOnlyCancelCloses) {
  auto* dialog = Open<TestOkCancelDialog>();
  ASSERT_NE(dialog, nullptr);
  std::vector<bool> decisions;
  bool completed = false;
  // The stream ends with its first decision, so later clicks have nothing to publish to.
  dialog->OnDecidedAsObservable().Subscribe([&](bool ok) { decisions.push_back(ok); }, [&] { completed = true; });
  ui.Click(dialog->okButton()->owner());
  EXPECT_EQ(decisions, std::vector<bool>{true});
  EXPECT_TRUE(completed);
  EXPECT_TRUE(dialog->IsShowing()) << "OK leaves it open for its owner";
  ui.Click(dialog->cancelButton()->owner());
  EXPECT_TRUE(dialog->IsShowing()) << "nothing once decided";
  EXPECT_EQ(decisions.size(), 1u);

  // Opened on top of the undestroyed first dialog, hence of another class. OK behaves differently
  // here: it decides and closes in one click.
  auto* ok = Open<TestMessageDialog>();
  ASSERT_NE(ok, nullptr);
  bool decided = false;
  ok->OnDecidedAsObservable().Subscribe([&](bool v) { decided = v; });
  ui.Click(ok->okButton()->owner());
  EXPECT_TRUE(decided);
  EXPECT_FALSE(ok->IsShowing()) << "a message dialog's OK closes it";
}

TEST_F(DialogTest, CancelDecidesNoAndClosingOtherwisePublishesNoDecision) {
  auto* cancel = Open<TestOkCancelDialog>();
  ASSERT_NE(cancel, nullptr);
  std::vector<bool> decisions;
  cancel->OnDecidedAsObservable().Subscribe([&](bool ok) { decisions.push_back(ok); });
  ui.Click(cancel->cancelButton()->owner());
  EXPECT_EQ(decisions, std::vector<bool>{false});
  EXPECT_FALSE(cancel->IsShowing());
  // Lets the cancelled dialog finish closing, so that it does not lie over the ones opened next.
  AdvanceSeconds(0.5);

  // The ways to leave without an answer: the close button, the back key and a touch outside. Each
  // must close the dialog without publishing true or false.
  const std::function<void(TestMessageDialog*)> closers[] = {
      [&](TestMessageDialog* d) { ui.Click(d->closeButton()->owner()); },
      [&](TestMessageDialog*) { ui.PressBack(); },
      [&](TestMessageDialog*) { TouchOutside(); },
  };
  for (const auto& close : closers) {
    auto* dialog = Open<TestMessageDialog>();
    ASSERT_NE(dialog, nullptr);
    int published = 0;
    dialog->OnDecidedAsObservable().Subscribe([&](bool) { ++published; });
    close(dialog);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(published, 0);
    // Each pass opens the same class, which loads only after the previous dialog has been
    // destroyed; without this wait the next Open would yield null.
    AdvanceSeconds(0.5);
  }
}

TEST_F(DialogTest, EachTextIsWrittenToItsLabelOnlyWhenItChanges) {
  auto* dialog = Load<TestMessageDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* message = dialog->Body()->transform().Find("Message")->owner()->GetComponent<engine::Label>();
  int writes = 0;
  // Counts real changes of the label, so the repeated identical text must stop short of it: two
  // calls, one write.
  message->textChanged.AddListener([&](const std::string&) { ++writes; });
  dialog->SetRawMessage("Saved.");
  dialog->SetRawMessage("Saved.");
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(message->text(), "Saved.");
  EXPECT_EQ(dialog->RawMessage(), "Saved.");
  dialog->SetRawTitle("Done");
  EXPECT_EQ(dialog->RawTitle(), "Done");
  EXPECT_EQ(dialog->Body()->transform().Find("Title")->owner()->GetComponent<engine::Label>()->text(), "Done");
}

TEST_F(DialogTest, MotionFactoriesMoveBetweenTheCentreAndEachEdge) {
  // Only loaded, never shown, so no show motion of its own moves the body while the factories are
  // tried.
  auto* dialog = Load<BareDialog>();
  ASSERT_NE(dialog, nullptr);
  auto& body = Rect(dialog->Body());
  struct Case {
    const char* name;
    std::shared_ptr<RectTweenFactory> factory;
    engine::Vector2 start;
    engine::Vector2 end;
  };
  // The body is 600 x 400 with its pivot in the middle, on a 1080 x 1920 screen.
  const Case cases[] = {
      {"bottom to centre", std::make_shared<FromBottomToCenterTweenFactory>(), {0, -1160}, {0, 0}},
      {"top to centre", std::make_shared<FromTopToCenterTweenFactory>(), {0, 1160}, {0, 0}},
      {"left to centre", std::make_shared<FromLeftToCenterTweenFactory>(), {-840, 0}, {0, 0}},
      {"right to centre", std::make_shared<FromRightToCenterTweenFactory>(), {840, 0}, {0, 0}},
      {"current to bottom", std::make_shared<FromCurrentToBottomTweenFactory>(), {10, 20}, {10, -1160}},
      {"current to top", std::make_shared<FromCurrentToTopTweenFactory>(), {10, 20}, {10, 1160}},
      {"current to left", std::make_shared<FromCurrentToLeftTweenFactory>(), {10, 20}, {-840, 20}},
      {"current to right", std::make_shared<FromCurrentToRightTweenFactory>(), {10, 20}, {840, 20}},
  };
  for (const auto& c : cases) {
    // An off-centre start tells the two kinds apart: motions to the centre must replace both
    // coordinates, while those from the current place keep the one they do not move along, such as
    // x = 10 when leaving by the bottom. Sideways the distance is 1080 / 2 + 600 / 2 = 840.
    body.SetAnchoredPosition({10, 20});
    auto tween = c.factory->CreateTween(dialog->canvas(), body, 0.3f, &dialog->object());
    EXPECT_FALSE(tween->IsPlaying()) << c.name;
    EXPECT_EQ(tween->GetEase(), engine::Ease::OutCubic) << c.name;
    RunFrames(1);
    // The tween has not been played yet, but the body must already stand at the start, or it would
    // flash at its old place before the motion.
    EXPECT_EQ(body.anchoredPosition(), c.start) << c.name;
    tween->Play();
    AdvanceSeconds(0.4);
    EXPECT_EQ(body.anchoredPosition(), c.end) << c.name;
  }

  auto* image = dialog->Body()->GetComponent<engine::Image>();
  // The factory is a temporary that is gone after this statement, so the tween must not depend on
  // it. A fade needs no canvas, as it measures no edges.
  auto fade = FadeTweenFactory(0.25f).CreateTween(nullptr, *image, 0.2f, &dialog->object());
  EXPECT_FALSE(fade->IsPlaying());
  fade->Play();
  AdvanceSeconds(0.3);
  EXPECT_FLOAT_EQ(image->color().a, 0.25f);
}

}  // namespace
}  // namespace hv::testing
