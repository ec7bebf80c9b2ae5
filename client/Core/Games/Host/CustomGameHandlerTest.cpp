// The custom-game host: which games an area gets and in what order, the Param every
// game receives, and a destroyed game's return 3 s later.
#include "Core/Games/Host/CustomGameHandler.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// Keeps the Param it was set up with, so a test can check whether two components received the very
// same object.
class RecordingGame : public CustomGameBase {
 public:
  void Setup() override {
    ++setups;
    seen = param();
  }
  int setups = 0;
  std::shared_ptr<Param> seen;
};

proto::CustomRule Rule(const std::string& gameId, const std::string& type = "game") {
  proto::CustomRule rule;
  rule.set_type(type);
  rule.mutable_data()->set_gameid(gameId);
  return rule;
}

// A record without an id shows up as an empty string, so it fails the comparison instead of
// throwing.
std::vector<std::string> Ids(const std::vector<CustomRuleData>& games) {
  std::vector<std::string> ids;
  for (const auto& g : games) ids.push_back(g.game_id.value_or(""));
  return ids;
}

TEST(CustomGameHandlerRulesTest, AreasGetTheirGamesInOrderOnlyWhenARaidRuleExists) {
  // The raid rule stands second and has an arbitrary type, so the cases pass only if the whole
  // list is searched and the id alone decides.
  const std::vector<proto::CustomRule> raid = {Rule("quiz-1", "quiz"), Rule("raid-battle", "anything")};
  struct Case {
    const char* area;
    std::vector<std::string> games;
  };
  // The last three cases pin the name matching: "novim-Bomb" still has the prefix, "Novim-bomb"
  // does not because case counts, and "lobby" gets just the shared pair.
  for (const Case& c : {
           Case{"novim-bomb", {"battle-royal", "novim-craft", "raid-battle"}},
           Case{"novim-run", {"death-race", "novim-craft", "raid-battle"}},
           Case{"novim-sheep", {"game-sheep", "raid-battle", "novim-craft"}},
           Case{"novim-skyland", {"quarry-knights", "novim-craft", "raid-battle"}},
           Case{"novim-Bomb", {"quarry-knights", "novim-craft", "raid-battle"}},
           Case{"Novim-bomb", {"novim-craft", "raid-battle"}},
           Case{"lobby", {"novim-craft", "raid-battle"}},
       }) {
    EXPECT_EQ(Ids(CustomGameHandler::GamesOf(raid, c.area)), c.games) << c.area;
  }
  // Rules naming other games enable nothing, not even the battle royal in its own area.
  EXPECT_TRUE(CustomGameHandler::GamesOf({Rule("novim-craft"), Rule("battle-royal")}, "novim-bomb").empty());
  EXPECT_TRUE(CustomGameHandler::GamesOf({}, "novim-bomb").empty());

  const auto sheep = CustomGameHandler::GamesOf(raid, "novim-sheep");
  // Index 1 is the raid battle in the sheep area's order. The assertion stops the test before
  // front() could be called on a missing or empty list.
  ASSERT_TRUE(sheep[1].players && sheep[1].players->size() == 1);
  const auto& attacks = sheep[1].players->front().attacks;
  ASSERT_TRUE(attacks && attacks->size() == 2);
  EXPECT_EQ((*attacks)[0].AttackType, AttackType::DozerozSword);
  EXPECT_EQ((*attacks)[1].AttackType, AttackType::NoAttack);
  // In the bomb area the raid battle comes last, at index 2, and carries the default rule, whose
  // attacks are unset rather than an empty list.
  const auto plain = CustomGameHandler::GamesOf(raid, "novim-bomb");
  EXPECT_EQ(plain[2].players->front().status.hp, 100);
  EXPECT_FALSE(plain[2].players->front().attacks.has_value());
  EXPECT_FALSE(plain[0].players.has_value()) << "an area game carries its id only";
}

class CustomGameHandlerTest : public ::testing::Test {
 protected:
  CustomGameHandlerTest() {
    // Two recorders on the root and one on a child let a single load show both the sharing of the
    // Param and the limit to the root object.
    engine::AssetRegistry::Instance().RegisterTemplate("CustomGame/battle-royal.template",
                                                       [this](engine::SceneObject* parent) {
                                                         ++made;
                                                         auto* root = engine::SceneObject::Create("battle-royal", parent);
                                                         root->AddComponent<RecordingGame>();
                                                         root->AddComponent<RecordingGame>();
                                                         auto* child = engine::SceneObject::Create("Child", root);
                                                         child->AddComponent<RecordingGame>();
                                                         return root;
                                                       });
    host = engine::SceneObject::Create("Host")->AddComponent<CustomGameHandler>();
    // No scope is built here to inject the host, so the test hands it the user slot itself.
    host->Construct(ServiceLocator::Get<UserRepositorySlot>());
    importer = engine::SceneObject::Create("Importer")->AddComponent<AreaImporter>();
    host->SetAreaImporter(importer);
  }

  // Drives the loop until the task ends, then calls Result, which rethrows a failed load. A failed
  // ASSERT leaves only this helper, so the calling test would go on.
  template <class T>
  void Finish(engine::Task<T>& task) {
    ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 100));
    task.Result();
  }

  // Declared before the services, so it is built first and destroyed after them.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindCoreServices};
  CustomGameHandler* host = nullptr;
  AreaImporter* importer = nullptr;
  int made = 0;
};

TEST_F(CustomGameHandlerTest, EveryGameComponentOnTheRootSharesOneParamAndADestroyedGameComesBack) {
  CustomRuleData data;
  data.game_id = "battle-royal";
  auto load = host->LoadCustomGameAsync(data);
  Finish(load);
  ASSERT_EQ(host->Games().size(), 1u);
  engine::SceneObject* game = host->Games().front();
  EXPECT_EQ(game->transform().parent(), &host->transform());
  auto parts = game->GetComponents<RecordingGame>();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->setups, 1);
  // Compares pointers: both components must hold one object, not two equal ones.
  EXPECT_EQ(parts[0]->seen, parts[1]->seen);
  EXPECT_EQ(parts[0]->seen->AreaImporter.Get(), importer);
  EXPECT_EQ(parts[0]->seen->Data.game_id, "battle-royal");
  EXPECT_EQ(game->transform().GetChild(0)->object().GetComponent<RecordingGame>()->setups, 0)
      << "components of child objects are not the host's";
  // Holding the first Param keeps its memory in use, so the new one cannot get the same address
  // and the later comparison by pointer is meaningful.
  auto firstParam = parts[0]->seen;

  engine::Destroy(game);
  // The return is due after 3 s: at 2.9 s there must be no game, and 0.2 s more makes 3.1 s, just
  // past the delay.
  AdvanceSeconds(2.9);
  EXPECT_TRUE(host->Games().empty());
  AdvanceSeconds(0.2);
  ASSERT_EQ(host->Games().size(), 1u);
  // Looked up afresh, since the pointers in parts belong to the destroyed game.
  auto* again = host->Games().front()->GetComponent<RecordingGame>();
  EXPECT_EQ(again->setups, 1);
  EXPECT_NE(again->seen, firstParam) << "a new Param each time";
  EXPECT_EQ(again->seen->Data.game_id, "battle-royal");

  // The second round tests the handler that the reload registered, not the one from the first
  // load.
  engine::Destroy(&again->object());
  AdvanceSeconds(3.1);
  EXPECT_EQ(host->Games().size(), 1u) << "and again after every destruction";
}

TEST_F(CustomGameHandlerTest, AnEmptyIdCreatesNothingAndAMissingTemplateFailsTheLoad) {
  // A default record has no id, so the load ends normally before it asks for a template.
  auto empty = host->LoadCustomGameAsync(CustomRuleData{});
  Finish(empty);
  EXPECT_TRUE(host->Games().empty());

  CustomRuleData missing;
  missing.game_id = "no-such-game";
  auto load = host->LoadCustomGameAsync(missing);
  // Finish would let the exception out of Result, so the wait is written out here and the throw is
  // expected below.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }, 100));
  EXPECT_THROW(load.Result(), engine::NotFoundException);
}

TEST_F(CustomGameHandlerTest, TheAreaEndingBringsNothingBack) {
  CustomRuleData data;
  data.game_id = "battle-royal";
  auto load = host->LoadCustomGameAsync(data);
  Finish(load);
  // The game is a child of the host and goes with it, yet that destruction must not bring it back.
  // Advancing 4 s passes the 3 s delay with room to spare.
  engine::Destroy(&host->object());
  AdvanceSeconds(4.0);
  // The counter lives in the fixture, so it can be read after the host is gone; the 1 is the first
  // load.
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace hv
