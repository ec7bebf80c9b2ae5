/*
 * Checks the choice of motion ids on its own, and then whole updates against a real customize
 * component and master data served from edited content files. Only the two ends are replaced:
 * FakeMotionSource makes controllers whose idle clip carries the set's id, and RecordingApplier
 * keeps what it is handed. IdleOf joins the two by telling which set a handed-over controller
 * idles with. Master fields must be written before Dressed, which puts the skin on and so may load
 * the collection.
 */
#include "Core/Players/Motion/PlayerMotionApplier.h"

#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/Players/Motion/IMotionControllerSource.h"

#include "engine/Core/Exception.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hv {
namespace {

const std::string kVrm1 = "common::skin::Skin::avatar-sample_vrm1";
const std::string kHat = "common::item::Item::item-sample_hat";
const std::string kBand = "common::item::Item::item-sample_band";

// Motion sets by id, each a base machine with an "idle" state whose clip is named
// after the set, so a test can tell which set's idle a controller plays.
class FakeMotionSource final : public IMotionControllerSource {
 public:
  engine::Task<std::shared_ptr<engine::AnimatorOverrideController>> LoadAsync(std::string motionId) override {
    // Noted before the check for missing ids, so `asked` also lists the loads that give nothing.
    asked.push_back(motionId);
    if (missing.count(motionId)) co_return nullptr;
    auto base = std::make_shared<engine::AnimatorController>("base");
    base->AddState("Idle", std::make_shared<engine::AnimationClip>("idle", 1.f, true));
    auto set = std::make_shared<engine::AnimatorOverrideController>(base);
    // The clip keeps the name "idle" in the base machine, which is what the applier searches by;
    // only its replacement is named after the set, "m1-idle" for "m1".
    set->SetOverride("idle", std::make_shared<engine::AnimationClip>(motionId + "-idle", 1.f, true));
    co_return set;
  }
  std::vector<std::string> asked;
  std::set<std::string> missing;
};

// Each call is stored as five controllers in the order of the arguments: 0 normal movement, 1
// attack, 2 dead, 3 sit in chair, 4 knock-back. The tests index by these positions.
struct RecordingApplier final : IMotionApplier {
  void SetRuntimeAnimatorControllers(Controller n, Controller a, Controller d, Controller s, Controller k) override {
    calls.push_back({n, a, d, s, k});
    // Sampled during the call, since the pivot is shown again before a test could look. Without a
    // pivot set nothing is sampled.
    if (pivot) pivotShownAtCall.push_back(pivot->IsActiveSelf());
  }
  std::vector<std::vector<Controller>> calls;
  engine::SceneObject* pivot = nullptr;
  std::vector<bool> pivotShownAtCall;
};

// Goes through the "Idle" state and the controller's overrides, so it names the clip that would
// play and not the base machine's placeholder.
std::string IdleOf(const IMotionApplier::Controller& controller) {
  if (!controller) return "<none>";
  return controller->ClipFor(*controller->FindState("Idle"))->name();
}

class PlayerMotionApplierTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    ServiceLocator::Add<IMotionControllerSource>(source_ = new FakeMotionSource());
  }
  void TearDown() override {
    // The avatar goes while the services of the base fixture still exist, and two frames run
    // before those are taken down.
    if (avatar_.root) engine::DestroyNow(avatar_.root);
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }
  // Sets fields of a served master entry (before the collection is first loaded).
  void SetMasterFields(const std::string& collection, const std::string& id, const devserver::Json& fields) {
    const auto path = ContentDir() / "avatar/master" / (collection + ".json");
    std::ifstream in(path);
    devserver::Json master = devserver::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    for (auto& entry : master["avatars"]) {
      // Merges the fields into the matching entry: named ones are replaced, the others stay. An id
      // that matches no entry leaves the data unchanged.
      if (entry["id"] == id) entry.update(fields);
    }
    WriteContent("avatar/master/" + collection + ".json", master.dump());
  }
  // The skin has to be on before any update, because the applier looks up the master entry of
  // CurrentSkin; the expectation makes a failed dressing visible here.
  OnlinePlayerCustomize* Dressed() {
    avatar_ = testing::MakeAvatarObjects("Player");
    auto* customize = testing::MakeAvatar<OnlinePlayerCustomize>(avatar_);
    Await(customize->RequestUpdateSkin(kVrm1, nullptr, false));
    EXPECT_EQ(customize->CurrentSkin().Address, kVrm1);
    return customize;
  }

  FakeMotionSource* source_ = nullptr;
  testing::TestAvatar avatar_;
};

TEST(PlayerMotionApplierIds, TheItemComesFirstThenTheSkinThenTheDefaults) {
  // The "defaults" case still gives an item animation, because normal movement is the one kind
  // that has no default to fall back on.
  struct Case {
    const char* name;
    std::vector<std::string> given;  // item animation, item attack, skin animation, attack, dead, sit
    std::vector<std::string> chosen;
  } cases[] = {
      {"item over skin", {"m1", "a1", "m2", "a2", "d2", "s2"}, {"m1", "a1", "d2", "s2", "knockback_default"}},
      {"skin when the item has none", {"", "", "m2", "a2", "d2", "s2"}, {"m2", "a2", "d2", "s2", "knockback_default"}},
      {"defaults", {"m1", "", "", "", "", ""},
       {"m1", "attack_default", "dead_default", "sit_in_chair_default", "knockback_default"}},
  };
  for (const Case& c : cases) {
    auto ids = PlayerMotionApplier::ChooseMotionIds(c.given[0], c.given[1], c.given[2], c.given[3], c.given[4],
                                                    c.given[5]);
    EXPECT_EQ((std::vector<std::string>{ids.normalMovement, ids.attack, ids.dead, ids.sitInChair, ids.knockBack}),
              c.chosen)
        << c.name;
  }
}

TEST_F(PlayerMotionApplierTest, OneItemGivesItsSetWithTheWalkIdleInAttackAndKnockBackAndOnlyThen) {
  SetMasterFields("item", "item-sample_hat", {{"animation", "m1"}});
  SetMasterFields("skin", "avatar-sample_vrm1", {{"animation", "m2"}, {"attack_animation", "skin-attack"}});
  auto* customize = Dressed();
  RecordingApplier applier;
  // Lets the recorder see whether the avatar is hidden at the moment of the hand-over.
  applier.pivot = avatar_.pivot;
  PlayerMotionApplier motion(customize, &applier, ServiceLocator::Get<AvatarMasterDataService>(), source_);
  motion.Start();

  // Through the equipment stream, as the scope wires it.
  auto equipping = customize->RequestEquipItem(std::make_shared<ItemEquipData>(ItemEquipData{kHat, {{}}}), {});
  // Waits for both, because the subscription starts the update without awaiting it: the equip
  // request may complete before the applier is called.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return equipping.IsCompleted() && !applier.calls.empty(); }));
  ASSERT_EQ(applier.calls.size(), 1u);
  EXPECT_EQ(applier.pivotShownAtCall, std::vector<bool>{false}) << "hidden while the set is handed over";
  EXPECT_TRUE(avatar_.pivot->IsActiveSelf());
  // "m1" stands here and not "m2", as the item outranks the skin; the attack comes from the skin
  // because the item's entry was given none.
  EXPECT_EQ(source_->asked,
            (std::vector<std::string>{"m1", "skin-attack", "dead_default", "sit_in_chair_default", "knockback_default"}));
  const auto& set = applier.calls[0];
  EXPECT_EQ(IdleOf(set[0]), "m1-idle");
  EXPECT_EQ(IdleOf(set[1]), "m1-idle") << "attack idles as the walk does";
  // Death is not given the walk's idle and keeps the one of its own set.
  EXPECT_EQ(IdleOf(set[2]), "dead_default-idle");
  EXPECT_EQ(IdleOf(set[4]), "m1-idle") << "knock-back idles as the walk does";

  // A second item leaves the set; back to the hat alone it is applied again; with
  // none it stays.
  Await(customize->RequestEquipItem(std::make_shared<ItemEquipData>(ItemEquipData{kBand, {{}, {}}}), {}));
  // The frames give an unwanted update time to show itself; with two items it should return at
  // once.
  engine::testing::RunFrames(5);
  EXPECT_EQ(applier.calls.size(), 1u);
  Await(customize->RequestRemoveItem(kBand));
  engine::testing::RunFrames(5);
  EXPECT_EQ(applier.calls.size(), 2u);
  Await(customize->RequestRemoveItem(kHat));
  engine::testing::RunFrames(5);
  EXPECT_EQ(applier.calls.size(), 2u);
}

TEST_F(PlayerMotionApplierTest, AMissingKindIsLeftEmptySoTheStateKeepsItsDefaultAndAnUnlistedItemFails) {
  SetMasterFields("item", "item-sample_hat", {{"animation", "m1"}});
  auto* customize = Dressed();
  RecordingApplier applier;
  // Start is not called, so the counts below come only from the updates each step awaits itself.
  PlayerMotionApplier motion(customize, &applier, ServiceLocator::Get<AvatarMasterDataService>(), source_);

  source_->missing = {"dead_default"};
  Await(motion.UpdateMotionByItemAsync({kHat}, {}));
  ASSERT_EQ(applier.calls.size(), 1u);
  EXPECT_FALSE(applier.calls[0][2]) << "handed over empty: the state keeps its own";
  EXPECT_TRUE(applier.calls[0][3]);

  // Without its walk either: the default walk plays, the avatar is worn and shown.
  source_->missing = {"m1"};
  Await(motion.UpdateMotionByItemAsync({kHat}, {}));
  ASSERT_EQ(applier.calls.size(), 2u);
  EXPECT_FALSE(applier.calls[1][0]);
  // The attack is still handed over when the walk is missing; it then simply idles with its own
  // clip.
  EXPECT_TRUE(applier.calls[1][1]);
  EXPECT_TRUE(avatar_.pivot->IsActiveSelf());

  // An item the collection does not list.
  source_->missing.clear();
  // The lookup fails before any motion is loaded, so the applier's count stays at two, and the
  // pivot, hidden by then, is shown again while the exception unwinds.
  EXPECT_THROW(Await(motion.UpdateMotionByItemAsync({"common::item::Item::item-ghost"}, {})),
               engine::NotFoundException);
  EXPECT_TRUE(avatar_.pivot->IsActiveSelf());
  EXPECT_EQ(applier.calls.size(), 2u);
}

}  // namespace
}  // namespace hv
