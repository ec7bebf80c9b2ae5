// The unit detail dialog opened from the fortress island against the development
// server, tapped through as a player would: its choices reach the server as one unit-set
// update when it closes.
#include "Core/QuarryKnights/QuarryKnightsBindings.h"
#include "Core/QuarryKnights/Fortress/QKFortressPresenter.h"
#include "Core/QuarryKnights/Units/UnitDetailPresenter.h"
#include "Core/QuarryKnights/Widgets/QKDialogTestSupport.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/QuarryKnights/UnitRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunUntilReal;

// Signs up a fresh player, builds the fortress by hand and drives its interface by object name.
// Open and Close tap as a player would and wait until the dialog has really come or gone, so a
// test can check the requests sent between the two.
class UnitDetailTest : public testing::SessionFixture {
 protected:
  UnitDetailTest() : SessionFixture(BindFortressServices) {}

  void SetUp() override {
    SessionFixture::SetUp();
    SignUp("Keeper");
    // Each Await finishes before the next step, so the master data and the world information are
    // there before the fortress objects are created.
    Await(ServiceLocator::Get<QKMasterDataService>()->GetAndCacheMasterData());
    qk_dialogs::RegisterForTests();
    Units().Init();
    engine::SceneObject::Create("skyland_castle");
    Await(AreaInformationService::GetWorldInfo("novim-skyland"));
    auto* object = engine::SceneObject::Create("Fortress");
    view = object->AddComponent<QKFortressView>();
    object->AddComponent<QKFortressPresenter>()->SetParts(view, nullptr);
    object->AddComponent<QKFortressLifetimeScope>();
    AdvanceSeconds(0.1);
  }
  void TearDown() override {
    AdvanceSeconds(1.0);
    SessionFixture::TearDown();
  }

  UnitRepository& Units() { return *ServiceLocator::Get<UnitRepository>(); }
  // FindByName throws when nothing matches. Turning that into null lets the waiting loops below
  // ask again and again until an object appears or disappears.
  engine::SceneObject* Active(const std::string& name) {
    try {
      return ui.FindByName(name);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  UnitDetailDialog* Open() {
    ui.Click(ui.FindByName("FortressUnitButton"));
    UnitDetailDialog* dialog = nullptr;
    // The dialog does not come within the click itself, so this polls for it. A failed EXPECT does
    // not stop the test: Open then returns null, which the caller has to check before using the
    // dialog.
    EXPECT_TRUE(RunUntilReal([&] {
      auto* o = Active("UnitDetailDialog");
      dialog = o ? o->GetComponent<UnitDetailDialog>() : nullptr;
      return dialog != nullptr;
    }));
    AdvanceSeconds(0.5);
    return dialog;
  }
  void Close() {
    ui.Click(ui.FindByName("CloseButton"));
    // Waits for the dialog to be gone, so that the next Open cannot pick up the old one.
    EXPECT_TRUE(RunUntilReal([&] { return Active("UnitDetailDialog") == nullptr; }));
  }

  QKFortressView* view = nullptr;
  engine::UiTestDriver ui;
};

// A new account's first deck: ch_001 with wp_001 (selected), ch_002 with wp_002, ch_003.
TEST_F(UnitDetailTest, TheChangesGoOutAsOneUpdateWhenTheDialogClosesAndARefusalKeepsThem) {
  ASSERT_TRUE(view->IsUnitButtonShown()) << "the player's own island";
  ServiceLocator::Get<TutorialService>()->SetIsTutorial(true);
  AdvanceSeconds(0.1);
  EXPECT_FALSE(view->IsUnitButtonShown()) << "not during the opening tutorial";
  ServiceLocator::Get<TutorialService>()->SetIsTutorial(false);
  AdvanceSeconds(0.1);
  ASSERT_EQ(Units().UnitDataList().size(), 3u);
  // A copy, not a reference: it is compared with the repository's unit later and must keep the
  // values from before the change.
  const UnitData first = Units().UnitDataList()[0];

  Open();
  Close();
  AdvanceSeconds(0.5);
  EXPECT_EQ(CountOf("UnitSetUpdateRequest"), 0) << "closed as it opened: nothing to send";

  UnitDetailDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->CharacterText(), "ch_001  Lv.1");
  // Three taps make two changes, as the second weapon tap overrides the first. Buttons are looked
  // up by name for each tap because every choice rebuilds both rows.
  ui.Click(ui.FindByName("Character_ch_002"));
  ui.Click(ui.FindByName("Weapon_wp_003"));
  ui.Click(ui.FindByName("Weapon_none"));
  AdvanceSeconds(0.5);
  EXPECT_EQ(dialog->CharacterText(), "ch_002  Lv.1");
  EXPECT_EQ(dialog->WeaponText(), "-");
  EXPECT_EQ(CountOf("UnitSetUpdateRequest"), 0) << "nothing while it is open";
  // The dialog already shows ch_002 here, yet the repository must still hold the old unit: the
  // presenter edits its own copy.
  EXPECT_EQ(Units().UnitDataList()[0], first) << "the repository's unit waits for the close";
  Close();
  // The request goes out after the close, so the count is polled rather than read at once.
  ASSERT_TRUE(RunUntilReal([&] { return CountOf("UnitSetUpdateRequest") == 1; }));
  const devserver::Json sent = LastData("UnitSetUpdateRequest");
  EXPECT_EQ(sent["setId"], first.unitId);
  EXPECT_EQ(sent["characterId"], "ch_002");
  EXPECT_EQ(sent["weaponId"], "") << "no weapon is sent as the empty id";
  ASSERT_TRUE(Units().SelectedUnitData().Value());
  EXPECT_EQ(Units().SelectedUnitData().Value()->avatarAddress, "common::skin::Skin::ch_002");
  // Gives a second, unwanted request time to show up before counting again.
  AdvanceSeconds(1.0);
  EXPECT_EQ(CountOf("UnitSetUpdateRequest"), 1) << "once";
  // Fetches the user detail from the server again. Without it, the next check could pass on the
  // repository's local change alone.
  Await(AreaInformationService::GetUserInfo());
  EXPECT_EQ(Units().UnitDataList()[0].avatarAddress, "common::skin::Skin::ch_002") << "the server stored it";

  // A refusal: its note is shown, and the unit stays as the dialog left it.
  Server().Api().RegisterCommand("UnitSetUpdateRequest", [](const devserver::Json&) {
    // Takes the place of the server's own handling, so the update below is refused.
    return devserver::Json{{"success", false}, {"note", "not now"}};
  });
  // The unit now opens with ch_002, so picking ch_003 is a real change and a request is sent.
  Open();
  ui.Click(ui.FindByName("Character_ch_003"));
  Close();
  ASSERT_TRUE(RunUntilReal([&] { return shown_.size() == 1; })) << "the refusal's note";
  // The count runs over the whole test: one request from the accepted change and one from the
  // refused one.
  EXPECT_EQ(CountOf("UnitSetUpdateRequest"), 2);
  EXPECT_EQ(LastData("UnitSetUpdateRequest")["characterId"], "ch_003");
  // The refusal rolls nothing back: both the list and the selected unit keep ch_003.
  EXPECT_EQ(Units().UnitDataList()[0].avatarAddress, "common::skin::Skin::ch_003");
  EXPECT_EQ(Units().SelectedUnitData().Value()->avatarAddress, "common::skin::Skin::ch_003");
}

}  // namespace
}  // namespace hv
