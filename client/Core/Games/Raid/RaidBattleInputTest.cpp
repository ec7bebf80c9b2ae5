// The raid's computer input (keyboard, mouse clicks and a gamepad) and its attack and
// emote lists.
#include "Core/Games/Raid/AttackAndEmoteListController.h"
#include "Core/Games/Raid/RaidBattleInputHandlerPC.h"
#include "Core/Games/Raid/RaidBattleTemplate.h"
#include "Core/Games/Raid/RaidBattleView.h"

#include "Base/ServiceLocatorTestScope.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/UI/RecyclingListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using B = engine::GamepadButton;
using engine::testing::RunFrames;

class RaidInputTest : public testing::DialogFixture {
 protected:
  // The handler reads this same state through engine::Input, so a press made here reaches it
  // without any mock. The tests run a frame after each simulated press before asking for its
  // value.
  engine::InputState& in = engine::Input::State();
};

// Checks the pad's values one press at a time, then the different treatment of pad and keyboard
// while a dialog is displayed.
TEST_F(RaidInputTest, AGamepadAnswersFirstAndOnlyItAttacksThroughADialog) {
  RaidBattleInputHandlerPC input(nullptr, ServiceLocator::Get<DialogService>());
  in.ConnectGamepad("pad");
  struct Case {
    std::vector<B> pressed;
    std::string_view action;
    float value;
  };
  // The third row presses two buttons to fix their precedence: West wins over DpadUp. The last row
  // shows that the pad has no answer for ChangeWeaponByKey; with no number key down, the keyboard
  // adds nothing and the result is 0.
  const Case cases[] = {
      {{B::DpadDown}, RaidBattleInputHandlerPC::ChangeWeapon, 1},
      {{B::DpadUp}, RaidBattleInputHandlerPC::ChangeWeapon, -1},
      {{B::DpadUp, B::West}, RaidBattleInputHandlerPC::ChangeWeapon, 1},
      {{B::DpadRight}, RaidBattleInputHandlerPC::ChangeAttackOrEmoteByIndex, 1},
      {{B::DpadLeft}, RaidBattleInputHandlerPC::ChangeAttackOrEmoteByIndex, 2},
      {{B::DpadDown}, RaidBattleInputHandlerPC::ChangeWeaponByKey, 0},
  };
  for (const Case& c : cases) {
    for (B b : c.pressed) in.PressGamepadButton(b);
    RunFrames(1);
    EXPECT_EQ(input.GetFloat(c.action), c.value) << c.action << " " << c.pressed.size();
    // Releasing the buttons leaves none held over into the next case, where an extra one could
    // change the answer.
    for (B b : c.pressed) in.ReleaseGamepadButton(b);
    RunFrames(1);
    EXPECT_EQ(input.GetFloat(c.action), 0.f) << "only the frame of the press";
  }

  in.PressGamepadButton(B::East);
  RunFrames(1);
  // The pad button is already held when the dialog opens, so the next check depends on the held
  // state and not on a fresh press.
  auto* dialog = Load<testing::NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(input.GetBool(RaidBattleInputHandlerPC::Attack)) << "a held pad button attacks through a dialog";
  in.ReleaseGamepadButton(B::East);
  in.TapKey(engine::Key::F);
  RunFrames(1);
  EXPECT_FALSE(input.GetBool(RaidBattleInputHandlerPC::Attack)) << "F waits for the dialog";
  engine::DestroyNow(&dialog->object());
  // A second tap is needed because a key counts only in the frame it goes down; the tap made under
  // the dialog is not remembered.
  in.TapKey(engine::Key::F);
  RunFrames(1);
  EXPECT_TRUE(input.GetBool(RaidBattleInputHandlerPC::Attack));
  // The input state is reached by reference and not owned by the test, so the pad is taken out of
  // it again.
  in.DisconnectGamepad();
}

TEST_F(RaidInputTest, KeysAndClicksGiveTheirValuesOncePerPress) {
  RaidBattleInputHandlerPC input(nullptr, ServiceLocator::Get<DialogService>());
  // With no drag detector the test plays its part and calls OnClick itself. No mouse button was
  // released, so this is an attack click, and the frame that follows shows that it waits to be
  // read.
  input.OnClick();
  RunFrames(1);
  EXPECT_TRUE(input.GetBool(RaidBattleInputHandlerPC::Attack));
  EXPECT_FALSE(input.GetBool(RaidBattleInputHandlerPC::Attack)) << "a click is read once";
  // Press and release get a frame each, since OnClick looks for a button released in the current
  // frame. It therefore has to be called before another frame runs.
  in.PressMouseButton(engine::MouseButton::Right);
  RunFrames(1);
  in.ReleaseMouseButton(engine::MouseButton::Right);
  RunFrames(1);
  input.OnClick();
  EXPECT_FALSE(input.GetBool(RaidBattleInputHandlerPC::Attack)) << "a right click changes weapon, it does not attack";
  EXPECT_EQ(input.GetFloat(RaidBattleInputHandlerPC::ChangeWeapon), 1.f);
  // The first read cleared the pending right click, so one click moves on by one weapon only.
  EXPECT_EQ(input.GetFloat(RaidBattleInputHandlerPC::ChangeWeapon), 0.f);
  struct Case {
    engine::Key key;
    std::string_view action;
    float value;
  };
  for (const Case& c : {Case{engine::Key::Q, RaidBattleInputHandlerPC::ChangeAttackOrEmoteByIndex, 1},
                        Case{engine::Key::E, RaidBattleInputHandlerPC::ChangeAttackOrEmoteByIndex, 2},
                        Case{engine::Key::Alpha3, RaidBattleInputHandlerPC::ChangeWeaponByKey, 3},
                        Case{engine::Key::Alpha0, RaidBattleInputHandlerPC::ChangeWeaponByKey, 10},
                        Case{engine::Key::Minus, RaidBattleInputHandlerPC::ChangeWeaponByKey, 11}}) {
    in.TapKey(c.key);
    RunFrames(1);
    EXPECT_EQ(input.GetFloat(c.action), c.value) << c.action;
    // An action name the handler does not know gives 0 even in the frame a mapped key goes down.
    EXPECT_EQ(input.GetFloat("Jump"), 0.f);
  }
}

// The raid's HUD lists as the template builds them.
class RaidListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = BuildRaidBattle(nullptr);
    view = root->GetComponent<RaidBattleView>();
    RunFrames(1);
  }
  // Runs before the fixture's members are destroyed, so the raid's objects go while the loop and
  // the services still exist.
  void TearDown() override { engine::DestroyNow(root); }

  static AttackAndEmoteListController::AttackData Entry(AttackType type, const char* name) {
    AttackAndEmoteListController::AttackData d;
    d.AttackType = type;
    d.Name = name;
    return d;
  }
  // Returns just the cells the scroller currently shows, not every entry. The tests index the
  // result by entry, so they rely on the rows being visible and coming in list order.
  std::vector<AttackAndEmoteListCell*> ShownRows(AttackAndEmoteListController* list) {
    std::vector<AttackAndEmoteListCell*> out;
    for (const auto& [index, rect] : list->scroller()->VisibleCells()) {
      out.push_back(rect->owner()->GetComponent<AttackAndEmoteListCell>());
    }
    return out;
  }

  // Declared first, so it is constructed before the services and outlives them.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  engine::SceneObject* root = nullptr;
  RaidBattleView* view = nullptr;
};

// Follows one view through two list updates: three attacks with an emote list, then two attacks
// alone. In between it checks the selection marks and the taps.
TEST_F(RaidListsTest, ListsShowTheEntriesMarkTheSelectionAndATapPicksItsAttack) {
  std::vector<AttackType> picked;
  view->OnSelectAttack().Subscribe([&picked](AttackType t) { picked.push_back(t); });
  // The first inner list fills the attack list, the second the emote list. Three attacks are the
  // smallest number that opens the panel.
  view->UpdateAttackAndEmoteList({{Entry(AttackType::ContinuousSword, "Sword"), Entry(AttackType::DozerozBomb, "Bomb"),
                                   Entry(AttackType::RirozazMeteor, "Meteor")},
                                  {Entry(AttackType::OniAttack1, "Wave")}});
  RunFrames(1);
  EXPECT_TRUE(view->attackAndEmoteUIView->IsDisplay()) << "more than two attacks open the panel";
  EXPECT_TRUE(view->emoteListController->scroller()->object().IsActiveSelf());
  EXPECT_FALSE(view->changeWeaponButton->IsActiveSelf());
  auto rows = ShownRows(view->attackListController.Get());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1]->Text()->text(), "Bomb");

  view->ChangeWeapon(AttackType::DozerozBomb);
  // The rows are fetched again after the change instead of reusing the old pointers, because a
  // recycling list may give its cells to other entries.
  rows = ShownRows(view->attackListController.Get());
  std::vector<bool> marked;
  for (auto* row : rows) marked.push_back(row->Selector()->IsActiveSelf());
  EXPECT_EQ(marked, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(ShownRows(view->emoteListController.Get())[0]->Selector()->IsActiveSelf());

  view->ChangeWeapon(AttackType::GunAttack);  // in neither list: every mark goes
  for (auto* row : ShownRows(view->attackListController.Get())) EXPECT_FALSE(row->Selector()->IsActiveSelf());

  ShownRows(view->attackListController.Get())[2]->Button()->onClick.Invoke();
  ShownRows(view->emoteListController.Get())[0]->Button()->onClick.Invoke();
  // Taps in both lists arrive through the same stream. The exact comparison also shows that the
  // two ChangeWeapon calls above reported no pick of their own.
  EXPECT_EQ(picked, (std::vector<AttackType>{AttackType::RirozazMeteor, AttackType::OniAttack1}));

  // Two attacks: no panel, the change button instead; one list: no emote list.
  view->UpdateAttackAndEmoteList({{Entry(AttackType::ContinuousSword, "Sword"), Entry(AttackType::DozerozBomb, "Bomb")}});
  RunFrames(1);
  // The panel was open after the first update, so this proves that a shorter list closes it again,
  // not merely that it starts closed.
  EXPECT_FALSE(view->attackAndEmoteUIView->IsDisplay());
  EXPECT_TRUE(view->changeWeaponButton->IsActiveSelf());
  EXPECT_FALSE(view->emoteListController->scroller()->object().IsActiveSelf());
}

}  // namespace
}  // namespace hv
