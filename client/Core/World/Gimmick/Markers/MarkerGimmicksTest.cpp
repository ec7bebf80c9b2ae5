/*
 * Checks the seeded random sequence, the child selection built on it, the marker zones and the id
 * parser. The scene tests each open a test loop and a service scope before creating objects,
 * because the gimmicks look up their registry or flags there. Zones are driven by calling their
 * enter and exit methods directly, so no physics has to run. Results are read from the shared
 * flags or collected through subscriptions.
 */
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Markers/MyRandom.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Core/OverflowException.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hv;

// Fails if the generator, its seeding or the mapping to a range changes, any of which would make
// clients disagree.
TEST(MyRandomTest, TheSameSeedGivesThePinnedSequenceOnEveryClient) {
  // Every client must draw these for seed 20240101: the values are the wire contract.
  MyRandom random(20240101);
  std::vector<int32_t> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(random.Range(0, 1000));
  EXPECT_EQ(ints, (std::vector<int32_t>{467, 528, 76, 447, 691, 715}));
  // This is the seventh draw, so it also pins how far the six integer draws advanced the state.
  EXPECT_FLOAT_EQ(random.Range(0.f, 1.f), 0.92499006f);
}

// Records the shared generator alone, then again from the same seed with two private sequences
// drawing in between; equal lists prove the independence.
TEST(MyRandomTest, SequencesNeitherDisturbNorAreDisturbedByTheSharedGenerator) {
  engine::Random::InitState(7);
  std::vector<int32_t> globalAlone;
  for (int i = 0; i < 4; ++i) globalAlone.push_back(engine::Random::Range(0, 1 << 30));

  engine::Random::InitState(7);
  MyRandom a(99), b(99);
  std::vector<int32_t> globalMixed, fromA, fromB;
  for (int i = 0; i < 4; ++i) {
    fromA.push_back(a.Range(0, 1 << 30));
    globalMixed.push_back(engine::Random::Range(0, 1 << 30));
    fromB.push_back(b.Range(0, 1 << 30));
    // Both sequences draw one float here, which keeps them in step for the next round.
    EXPECT_FLOAT_EQ(a.Range(-5.f, 5.f), b.Range(-5.f, 5.f));
  }
  EXPECT_EQ(globalMixed, globalAlone);
  EXPECT_EQ(fromA, fromB);

  // An empty integer range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  for (int i = 0; i < 200; ++i) {
    const int32_t r = a.Range(0, 3);
    ASSERT_TRUE(r >= 0 && r < 3) << r;
    const float f = a.Range(0.f, 1.f);
    ASSERT_TRUE(f >= 0.f && f <= 1.f) << f;
  }
  // By now a has drawn hundreds of values more than b, so matching a fresh sequence shows that
  // reseeding leaves nothing of the old state.
  a.setSeed(99);
  MyRandom c(99);
  EXPECT_EQ(a.state(), c.state());
}

TEST(RandomAppearanceTest, SelectShowsExactlyOneChildTheSameForTheSameSeed) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto make = [] {
    auto* node = engine::SceneObject::Create("Choices");
    for (int i = 0; i < 4; ++i) engine::SceneObject::Create("Choice" + std::to_string(i), node);
    return node->AddComponent<RandomAppearanceGimmick>();
  };
  auto* first = make();
  auto* second = make();
  auto* empty = engine::SceneObject::Create("Empty")->AddComponent<RandomAppearanceGimmick>();
  // Registration happens as each component is added, so the list can be checked without running a
  // frame.
  EXPECT_EQ(RandomAppearanceGimmick::List(), (std::vector<RandomAppearanceGimmick*>{first, second, empty}));

  auto shown = [](RandomAppearanceGimmick* g) {
    std::vector<int> active;
    for (int k = 0; k < g->transform().childCount(); ++k) {
      if (g->transform().GetChild(k)->object().IsActiveSelf()) active.push_back(k);
    }
    return active;
  };
  MyRandom r1(5), r2(5);
  first->Select(r1);
  second->Select(r2);
  // The count comes first, since two nodes showing nothing would also compare equal.
  ASSERT_EQ(shown(first).size(), 1u);
  EXPECT_EQ(shown(first), shown(second));
  empty->Select(r1);  // draws 0, changes nothing

  // Removing the middle entry shows that the others keep their order.
  engine::DestroyNow(&second->object());
  EXPECT_EQ(RandomAppearanceGimmick::List(), (std::vector<RandomAppearanceGimmick*>{first, empty}));
}

TEST(MarkerGimmicksTest, KunaiZoneSwapsTheGamesWhileOccupiedAndLeavesBothActiveWhenGone) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  // The zone writes through its injected flags pointer without a null test, so injection must come
  // before the first frame.
  auto* zone = hv::testing::Injected(engine::SceneObject::Create("Zone")->AddComponent<KunaiRaidSwitchGimmick>());
  auto games = [] {
    return std::pair{ServiceLocator::Get<MiniGameFlags>()->IsKunaiGameActive(),
                     ServiceLocator::Get<MiniGameFlags>()->IsRaidGameActive()};
  };
  // OnStart runs in this frame and sets the raid as the active game.
  engine::testing::RunFrames(1);
  EXPECT_EQ(games(), std::pair(false, true));
  zone->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(games(), std::pair(true, false));
  zone->CharacterTriggerExit(*actor);
  EXPECT_EQ(games(), std::pair(false, true));
  zone->CharacterTriggerEnter(*actor, nullptr);
  // Disabled while still occupied: no exit is reported, so OnDisable itself must give the raid
  // back.
  zone->SetEnabled(false);
  EXPECT_EQ(games(), std::pair(false, true));
  // OnDestroy has the last word and turns both games on, unlike a mere disable.
  engine::DestroyNow(&zone->object());
  EXPECT_EQ(games(), std::pair(true, true));
}

TEST(MarkerGimmicksTest, ZonesReportTheirNumbersAndSheepPensOnlySheep) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  auto* kill = engine::SceneObject::Create("Lava")->AddComponent<RaidBattleKillZoneGimmick>();
  kill->SetDamage(30);
  auto* lobby = engine::SceneObject::Create("Lobby")->AddComponent<MatchingArea>();
  lobby->SetRoomNumber(4);
  std::vector<int32_t> hurt, entered, left;
  auto s1 = kill->OnPlayerTouched().Subscribe([&](int32_t d) { hurt.push_back(d); });
  auto s2 = lobby->OnEnter().Subscribe([&](int32_t r) { entered.push_back(r); });
  auto s3 = lobby->OnExit().Subscribe([&](int32_t r) { left.push_back(r); });
  kill->CharacterTriggerEnter(*actor, nullptr);
  lobby->CharacterTriggerEnter(*actor, nullptr);
  lobby->CharacterTriggerExit(*actor);
  EXPECT_EQ(hurt, (std::vector<int32_t>{30}));
  EXPECT_EQ(entered, (std::vector<int32_t>{4}));
  EXPECT_EQ(left, (std::vector<int32_t>{4}));

  auto* pen = engine::SceneObject::Create("Pen")->AddComponent<SheepArea>();
  // The padded text also shows that Init goes through the decimal parser.
  pen->Init(" 12 ");
  EXPECT_EQ(pen->ID(), 12);
  std::vector<engine::SceneObject*> penned;
  auto s4 = pen->OnEnterSheepAreaAsObservable().Subscribe([&](engine::SceneObject* s) { penned.push_back(s); });
  auto* sheepObject = engine::SceneObject::Create("Sheep");
  sheepObject->SetTag("Sheep");
  auto* untagged = engine::SceneObject::Create("Impostor");
  // The tag decides, not the object's name or its being a character, so just the last of these
  // three gets through.
  pen->ColliderEntered(actor->object());
  pen->ColliderEntered(*untagged);
  pen->ColliderEntered(*sheepObject);
  EXPECT_EQ(penned, (std::vector<engine::SceneObject*>{sheepObject}));
}

TEST(MarkerGimmicksTest, IdsAreDecimalIntegersOrAFormatError) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Covers both ends of the range; the lowest value works because the digits are gathered in 64
  // bits before the sign is applied.
  for (Case c : {Case{"7", 7}, Case{"  -42 ", -42}, Case{"+3", 3}, Case{"2147483647", 2147483647},
                 Case{"-2147483648", -2147483648}}) {
    EXPECT_EQ(ParseDecimalInt32(c.text), c.value) << c.text;
  }
  // Each stops at a different point: "--1" has no digit after its one sign, "0x10" ends its digits
  // at x, and "1 2" has text left after the space.
  for (const char* bad : {"", " ", "1.5", "abc", "1 2", "--1", "0x10"}) {
    EXPECT_THROW(ParseDecimalInt32(bad), engine::FormatException) << '"' << bad << '"';
  }
  // One past the maximum, then a number too long even for 64 bits, which relies on the parser's
  // cap.
  EXPECT_THROW(ParseDecimalInt32("2147483648"), engine::OverflowException);
  EXPECT_THROW(ParseDecimalInt32("99999999999999999999999"), engine::OverflowException);
}

}  // namespace
