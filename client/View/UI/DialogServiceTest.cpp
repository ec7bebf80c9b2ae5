/*
 * Runs the dialog service against real templates, a master and a UI scene, all set up by the
 * fixture. Most tests start a load, step frames or time until it settles, then check the loader's
 * list, the handler's background and the count of live template instances. Sorting orders are
 * compared as exact numbers: levels lie 100 apart, neighbours in a level 2 apart, and the
 * background 1 below the dialog it serves. Destruction and fades need frames to take effect, so
 * the stepping between a call and its check matters.
 */
#include "View/UI/DialogService.h"

#include "View/UI/DialogTestSupport.h"
#include "View/UI/DialogBackKeyBinding.h"

#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"

#include <type_traits>

namespace hv::testing {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

class DialogServiceTest : public DialogFixture {};

TEST_F(DialogServiceTest, LoadsADialogByClassUnderTheUiCanvasWithoutShowingIt) {
  auto load = service().LoadDialogAsync<NoticeDialog>(nullptr, {});
  EXPECT_FALSE(load.IsCompleted());
  NoticeDialog* dialog = Await(load);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->object().parent(), ui.Find("UI/Canvas"));
  // The first order of the Normal band.
  EXPECT_EQ(dialog->GetSortingOrder(), 10000);
  EXPECT_TRUE(dialog->canvas()->overrideSorting());
  EXPECT_FALSE(dialog->IsShowing());
  EXPECT_EQ(loader().GetLoadedDialog<NoticeDialog>(), dialog);
  EXPECT_EQ(loader().GetLoadedDialog<AlertDialog>(), nullptr);
  // The list counts a dialog from its loading on, although it is not showing yet.
  EXPECT_EQ(loader().CurrentDisplayedDialogList().size(), 1u);
  EXPECT_EQ(loader().DialogHandler(), Handler());
  // Until it is shown the body waits below the screen, its top edge on the bottom edge.
  EXPECT_FLOAT_EQ(BodyY(dialog), -960.f - 200.f);
}

TEST_F(DialogServiceTest, ASecondLoadOfAClassWhileOneIsLoadingOrOpenYieldsNone) {
  // Both forms of load share the one-per-class guard.
  auto typed = service().LoadDialogAsync<NoticeDialog>(nullptr, {});
  // Started before the first load is awaited, so all three requests overlap.
  auto typedAgain = service().LoadDialogAsync<NoticeDialog>(nullptr, {});
  auto byType = service().LoadDialogAsync(DialogType::Of<NoticeDialog>(), nullptr, {});
  NoticeDialog* first = Await(typed);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Await(typedAgain), nullptr);
  EXPECT_EQ(Await(byType), nullptr);
  // The first load has completed by now, so this refusal comes from the open dialog and not from a
  // pending load.
  EXPECT_EQ(Load<NoticeDialog>(), nullptr) << "open";
  // The refused requests have left no stray instance behind.
  EXPECT_EQ(engine::AssetRegistry::Instance().InstanceCount(), 1u);

  service().DestroyDialog(first);
  // Gives the destruction a frame to take effect before the list is checked.
  RunFrames(1);
  EXPECT_TRUE(loader().CurrentDisplayedDialogList().empty());
  EXPECT_NE(Load<NoticeDialog>(), nullptr) << "a new dialog once the old one is gone";
}

TEST_F(DialogServiceTest, RunTimeTypeLoadsKeepOneDialogPerClassAndItsEntryUntilItGoes) {
  auto a = service().LoadDialogAsync(DialogType::Of<NoticeDialog>(), nullptr, {});
  auto b = service().LoadDialogAsync(DialogType::Of<NoticeDialog>(), nullptr, {});
  IDialog* dialog = Await(a);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Await(b), nullptr) << "overlapping run-time-type loads make one dialog";
  EXPECT_EQ(engine::AssetRegistry::Instance().InstanceCount(), 1u);
  // Entries are keyed by class name; at() throws if the entry is missing.
  EXPECT_EQ(loader().CurrentDisplayedDialogList().at("NoticeDialog"), dialog);

  auto later = service().LoadDialogAsync(DialogType::Of<NoticeDialog>(), nullptr, {});
  EXPECT_EQ(Await(later), nullptr);
  // The entry must still point to the first dialog: cleaning up after a refused load must not
  // erase what another load registered.
  EXPECT_EQ(loader().CurrentDisplayedDialogList().at("NoticeDialog"), dialog) << "a refused load removes nothing";

  service().DestroyDialog(dialog);
  RunFrames(1);
  auto again = service().LoadDialogAsync(DialogType::Of<NoticeDialog>(), nullptr, {});
  IDialog* next = Await(again);
  EXPECT_NE(next, nullptr);
  // The name is free again after destruction and now leads to the new dialog.
  EXPECT_EQ(loader().CurrentDisplayedDialogList().at("NoticeDialog"), next);
}

TEST_F(DialogServiceTest, LoadsThatFindNothingYieldNone) {
  struct Case {
    const char* what;
    std::function<engine::Task<IDialog*>()> load;
  };
  // The first type is missing from the master, so no template is made; the second has a template
  // that carries no dialog component, which must be released again.
  const Case cases[] = {
      {"no master entry", [&] { return service().LoadDialogAsync(DialogType::Of<DefaultDialogHandler>(), nullptr, {}); }},
      {"no dialog on the template", [&] { return service().LoadDialogAsync(DialogType::Of<NotADialog>(), nullptr, {}); }},
  };
  for (const auto& c : cases) {
    // Each load starts only here, after the previous one has settled, so the cases cannot disturb
    // each other.
    auto task = c.load();
    EXPECT_EQ(Await(task), nullptr) << c.what;
  }
  RunFrames(1);
  EXPECT_EQ(engine::AssetRegistry::Instance().InstanceCount(), 0u) << "a template without the class is released";

  // A scene without a "UI" root has no stack.
  auto& scenes = engine::SceneManager::Instance();
  scenes.RegisterScene("Empty", [](engine::Scene&) { engine::SceneObject::Create("World"); });
  // Loaded additively, so the fixture's scene with its UI root stays open and the lookup has to
  // respect the scene passed in.
  engine::Scene* empty = scenes.LoadScene("Empty", engine::LoadSceneMode::Additive);
  auto none = service().LoadDialogAsync<NoticeDialog>(empty, {});
  EXPECT_EQ(Await(none), nullptr);
  // From here a null scene means the empty one, so the same class that loads elsewhere finds no
  // stack.
  scenes.SetActiveScene(empty);
  EXPECT_EQ(Load<NoticeDialog>(), nullptr) << "no scene given: the active scene";
}

TEST_F(DialogServiceTest, LevelsKeepHigherDialogsAboveLowerOnesWhateverTheOrderOfLoading) {
  // The Warning dialog is loaded first on purpose: the Normal ones that follow must still go below
  // it.
  auto* alert = Load<AlertDialog>();
  auto* first = Load<NoticeDialog>();
  auto* second = Load<SecondNoticeDialog>();
  auto* third = Load<ThirdNoticeDialog>();
  auto* fatal = Load<FatalDialog>();
  ASSERT_TRUE(alert && first && second && third && fatal);
  // A level adds 100 to the order: Normal starts at 10000, Warning at 10100 and Critical at 10200.
  // Within a level each further dialog adds 2, hence 10000, 10002 and 10004.
  EXPECT_EQ(alert->GetSortingOrder(), 10100);
  EXPECT_EQ(first->GetSortingOrder(), 10000);
  EXPECT_EQ(second->GetSortingOrder(), 10002);
  EXPECT_EQ(third->GetSortingOrder(), 10004);
  EXPECT_EQ(fatal->GetSortingOrder(), 10200);
  auto* background = Handler()->Background();
  ASSERT_NE(background, nullptr);
  // One below the topmost dialog: 10200 - 1. The step of 2 between dialogs leaves this odd order
  // free for the background.
  EXPECT_EQ(background->GetComponent<engine::Canvas>()->sortingOrder(), 10199);

  // The background moves back below the new topmost dialog, directly before it.
  service().DestroyDialog(fatal);
  // With both upper dialogs gone the third Normal dialog, at 10004, is topmost, so the background
  // belongs at 10003.
  service().DestroyDialog(alert);
  RunFrames(1);
  EXPECT_EQ(background->GetComponent<engine::Canvas>()->sortingOrder(), 10003);
  // Sibling order has to agree with sorting order, so the background sits immediately before the
  // dialog in the hierarchy too.
  EXPECT_EQ(background->transform().GetSiblingIndex() + 1, third->transform().GetSiblingIndex());

  // A Warning opened over three Normals: the band's first order and priority.
  auto* again = Load<AlertDialog>();
  ASSERT_NE(again, nullptr);
  // The order depends on the dialogs of its own level, not on how many lie below: three Normals do
  // not push it past 10100.
  EXPECT_EQ(again->GetSortingOrder(), 10100);
  EXPECT_EQ(background->GetComponent<engine::Canvas>()->sortingOrder(), 10099);
}

TEST_F(DialogServiceTest, AnOrderSetInTheTemplateIsKeptAndTheNextDialogIsOrderedFromIt) {
  auto* pinned = Load<PinnedDialog>();
  auto* next = Load<NoticeDialog>();
  ASSERT_TRUE(pinned && next);
  EXPECT_EQ(pinned->GetSortingOrder(), 10050);
  // The next order is the highest in the level plus 2, so 10050 leads to 10052 and not to the
  // usual 10000.
  EXPECT_EQ(next->GetSortingOrder(), 10052);
}

TEST_F(DialogServiceTest, BackgroundFadesInAndOutAndADialogAskedForDuringTheFadeOutComesAfterIt) {
  auto* dialog = Load<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* background = Handler()->Background();
  ASSERT_NE(background, nullptr);
  // Held by a reference that knows when it is gone: a new background may take the old
  // one's address.
  engine::Ref<std::remove_pointer_t<decltype(background)>> first(background);
  EXPECT_EQ(background->object().name(), "DialogBackground");
  // A new background starts fully transparent and is already animating.
  EXPECT_FLOAT_EQ(background->color().a, 0.f);
  EXPECT_TRUE(Handler()->IsAnimating());
  AdvanceSeconds(0.5);
  // Half a second covers the fade in, which ends at an alpha of 100/255, about 0.39.
  EXPECT_NEAR(background->color().a, 100.f / 255.f, 1e-5);
  EXPECT_FALSE(Handler()->IsAnimating());

  service().DestroyDialog(dialog);
  // Lets the destruction take effect, so that the fade out is under way when the next load is
  // asked for.
  RunFrames(1);
  // A different class, so the wait seen below comes from the fade and not from the one-per-class
  // guard.
  auto later = service().LoadDialogAsync<SecondNoticeDialog>(nullptr, {});
  AdvanceSeconds(0.2);
  EXPECT_TRUE(Handler()->IsAnimating()) << "fading out";
  EXPECT_FALSE(later.IsCompleted()) << "waits for the fade out";
  EXPECT_NE(BackgroundObject(), nullptr);
  auto* next = Await(later);
  ASSERT_NE(next, nullptr);
  auto* fresh = Handler()->Background();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(first) << "the faded background was destroyed and a new one made";

  service().DestroyDialog(next);
  AdvanceSeconds(0.5);
  EXPECT_EQ(BackgroundObject(), nullptr);
  // Once the last dialog has gone and the fade is over, both the object and the handler's pointer
  // to it are cleared.
  EXPECT_EQ(Handler()->Background(), nullptr);
}

TEST_F(DialogServiceTest, ADialogWithoutBackgroundNeitherMakesNorMovesIt) {
  auto* alone = Load<BareDialog>();
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(Handler()->Background(), nullptr);
  service().DestroyDialog(alone);
  RunFrames(1);

  auto* notice = Load<NoticeDialog>();
  ASSERT_NE(notice, nullptr);
  // Lets the fade in finish, so that the check for animation at the end can only catch a fade out.
  AdvanceSeconds(0.5);
  auto* bare = Load<BareDialog>();
  ASSERT_NE(bare, nullptr);
  auto* background = Handler()->Background();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(bare->GetSortingOrder(), 10002);
  // The background belongs to the notice at 10000, hence 9999; the bare dialog at 10002 does not
  // draw it upwards.
  EXPECT_EQ(background->GetComponent<engine::Canvas>()->sortingOrder(), 9999) << "stays below the dialog that wants it";
  service().DestroyDialog(bare);
  RunFrames(1);
  EXPECT_EQ(Handler()->Background(), background);
  EXPECT_EQ(background->GetComponent<engine::Canvas>()->sortingOrder(), 9999);
  EXPECT_FALSE(Handler()->IsAnimating()) << "no fade out while a dialog still wants it";
}

TEST_F(DialogServiceTest, CancellationFailsTheLoadAndLeavesTheClassLoadable) {
  // Cancelled while it waits for the background's fade.
  auto* first = Load<NoticeDialog>();
  ASSERT_NE(first, nullptr);
  engine::CancellationTokenSource cts;
  // The first dialog's background is still fading in, which holds this load back long enough to
  // cancel it.
  auto waiting = service().LoadDialogAsync<SecondNoticeDialog>(nullptr, cts.Token());
  RunFrames(2);
  EXPECT_FALSE(waiting.IsCompleted());
  cts.Cancel();
  RunFrames(1);
  EXPECT_TRUE(waiting.IsCanceled());

  // Cancelled while the template is being instantiated: nothing is left behind.
  AdvanceSeconds(0.5);
  engine::CancellationTokenSource during;
  auto instantiating = service().LoadDialogAsync<SecondNoticeDialog>(nullptr, during.Token());
  RunFrames(1);  // the fade wait ends and the instantiation starts
  during.Cancel();
  RunFrames(2);
  EXPECT_TRUE(instantiating.IsCanceled());
  // Only the first dialog's instance remains; the half-made one has been released.
  EXPECT_EQ(engine::AssetRegistry::Instance().InstanceCount(), 1u);

  // Neither cancellation may leave the class marked as loading, or this load would yield none.
  EXPECT_NE(Load<SecondNoticeDialog>(), nullptr);
}

TEST_F(DialogServiceTest, AMasterThatCannotBeLoadedFailsTheLoadAndIsTriedAgain) {
  loader().SetMasterAddress("Dialog/Missing");
  auto failing = service().LoadDialogAsync<NoticeDialog>(nullptr, {});
  EXPECT_TRUE(engine::testing::RunUntil([&] { return failing.IsCompleted(); }, 10));
  // A missing master is an error, so the load faults, unlike a missing entry, which yields none.
  EXPECT_TRUE(failing.IsFaulted());
  loader().SetMasterAddress("Dialog/DialogMaster");
  // The same class loads once the address is right: the failure is not remembered, and the class
  // is not left blocked.
  EXPECT_NE(Load<NoticeDialog>(), nullptr);

  nlohmann::json twice = {{"dialogs", {{{"dialogName", "A"}, {"Asset", "x"}}, {{"dialogName", "A"}, {"Asset", "y"}}}}};
  // Two entries share the name "A", which would make the lookup by class name ambiguous, so
  // parsing refuses them.
  EXPECT_THROW(DefaultDialogMaster::FromJson(twice), engine::FormatException);
}

TEST_F(DialogServiceTest, MasterSettingsGiveTheBandsTheirBaseAndTheBackgroundItsLook) {
  // The colour gives only red and alpha, and the fade takes no time.
  RegisterMaster("Dialog/CustomMaster", {{"sortingOrder", 500}, {"backgroundColor", {{"r", 1}, {"a", 0.5}}}, {"backgroundFadeDuration", 0}});
  loader().SetMasterAddress("Dialog/CustomMaster");
  auto* dialog = Load<AlertDialog>();
  ASSERT_NE(dialog, nullptr);
  // The base 500, plus 100 for the Warning level, plus 1 for the first dialog of a band.
  EXPECT_EQ(dialog->GetSortingOrder(), 601);
  // With a fade duration of 0, two frames are enough to reach the full alpha of 0.5.
  RunFrames(2);
  auto color = Handler()->Background()->color();
  EXPECT_FLOAT_EQ(color.r, 1.f);
  EXPECT_FLOAT_EQ(color.a, 0.5f);
}

TEST_F(DialogServiceTest, TheBackKeyClosesOnlyTheTopmostDialog) {
  auto* lower = Open<NoticeDialog>();
  auto* upper = Open<SecondNoticeDialog>();
  ASSERT_TRUE(lower && upper);
  // A scene script, below every dialog.
  int sceneScriptPresses = 0;
  // Priority -1 puts this subscriber behind the dialogs, which take the key while one is open.
  auto sceneScript =
      ServiceLocator::Get<IDialogBackKeyService>()->Subscribe([&](engine::Unit) { ++sceneScriptPresses; }, -1);

  ui.PressBack();
  // IsShowing turns false as soon as the close starts; the object lives on until its closing
  // motion ends.
  EXPECT_FALSE(upper->IsShowing());
  EXPECT_TRUE(lower->IsShowing());
  AdvanceSeconds(0.5);
  EXPECT_EQ(loader().GetLoadedDialog<SecondNoticeDialog>(), nullptr) << "closed and destroyed";

  ui.PressBack();
  EXPECT_FALSE(lower->IsShowing());
  // Lets the last dialog finish closing and go, so that nothing above the scene script takes the
  // third press.
  AdvanceSeconds(0.5);
  ui.PressBack();
  // Exactly 1 also shows that the two earlier presses stopped at the dialogs.
  EXPECT_EQ(sceneScriptPresses, 1) << "with no dialog left the key reaches the scene";
  // The handler captures a local by reference, so the subscription must end before the test
  // returns.
  sceneScript.Dispose();
}

}  // namespace
}  // namespace hv::testing
