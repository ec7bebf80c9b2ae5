// The events of emote clips: expressions held until the emote's reset, attack events,
// effects that last as long as the emote, sounds named by the whole event text.
#include "Core/Players/Emote/EmoteEventExecutor.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/FaceTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

// Records the requested id and answers with no effect, so the test sees what the sound event asks
// for without any audio clip. The id is a by-value parameter and lives in the coroutine's frame,
// while the vector is only pointed to and must outlive the task.
engine::Task<std::optional<Effect>> NoSound(std::vector<std::string>* asked, std::string id) {
  asked->push_back(id);
  co_return std::nullopt;
}
// Wraps an object that already exists in the task type a template source has to return.
engine::Task<engine::SceneObject*> Made(engine::SceneObject* object) { co_return object; }

// Raises seven clip events within one frame, four that should act and three that should not, then
// follows the expression and the particle effect until the emote's controller is replaced. The two
// fakes record what was asked of them, so a request that should not happen shows up as an extra
// entry in their lists.
TEST(EmoteEventExecutorTest, ClipEventsSetTheFaceRaiseAttacksAndShowEffectsWhileTheEmotePlays) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* player = engine::SceneObject::Create("Player");
  auto* pivot = engine::SceneObject::Create("Pivot", player);
  // A scale other than the default 1 lets the check on the effect's scale further down tell a
  // copied pivot scale from an untouched one.
  pivot->transform().SetLocalScale({2, 2, 2});
  testing::FaceAvatar face(pivot->transform());
  auto* expressions = player->AddComponent<ExpressionController>();
  expressions->pivot = engine::Ref<engine::Transform>(&pivot->transform());
  auto* animator = pivot->AddComponent<engine::Animator>();
  animator->SetController(testing::EmoteStateController());
  auto* trigger = pivot->AddComponent<ObservableEmoteAnimationEventTrigger>();

  auto* executor = TemplateLifetimeScope::Inject(player->AddComponent<EmoteEventExecutor>());
  executor->trigger = engine::Ref<ObservableEmoteAnimationEventTrigger>(trigger);
  executor->expressionController = engine::Ref<ExpressionController>(expressions);
  executor->animator = engine::Ref<engine::Animator>(animator);
  executor->playerPivot = engine::Ref<engine::Transform>(&pivot->transform());
  // The one entry ties the id "sparkle" to the prefab address "fx/sparkle". The later event
  // "unknown,fx" finds nothing here and must therefore not reach the template source.
  executor->Construct(std::make_shared<const EmoteEffectMasterData>(engine::RecordJson::FromJson<EmoteEffectMasterData>(
      R"({"emoteEffectDataList":[{"emoteId":"sparkle","prefab":"fx/sparkle","dontDestroyOnFinish":false}]})")));
  std::vector<std::string> soundsAsked, templatesAsked;
  // Both sources capture the local vectors by reference, so they are valid only while this test
  // body runs.
  executor->SetSources([&](std::string id) { return NoSound(&soundsAsked, std::move(id)); },
                       [&](std::string address) {
                         templatesAsked.push_back(address);
                         return Made(engine::SceneObject::Create("Sparkle"));
                       });
  std::vector<EmoteEventExecutor::AttackEventData> attacks;
  executor->OnAttackEventObservable().Subscribe([&](const EmoteEventExecutor::AttackEventData& a) { attacks.push_back(a); })
      .AddTo(executor);
  // Gives the new components a frame to start before the first clip event is raised.
  engine::testing::RunFrames(1);

  trigger->DoClipEvent({"aa,exp", 0, 0});
  trigger->DoClipEvent({"kick,attack", 0, 3});
  // The sound request carries the whole text "emote-wave,se", not just the part before the comma,
  // unlike "exp" and "fx", which use the first part alone.
  trigger->DoClipEvent({"emote-wave,se", 0.1f, 0});
  trigger->DoClipEvent({"se", 0.1f, 0});
  trigger->DoClipEvent({"sparkle,fx", 0, 0});
  trigger->DoClipEvent({"unknown,fx", 0, 0});
  // Two parts but an unknown kind: it must add nothing to the attacks, sounds or templates checked
  // below.
  trigger->DoClipEvent({"x,dance", 0, 0});
  engine::testing::RunFrames(1);

  EXPECT_FLOAT_EQ(face.vrm->GetExpressionWeight("aa"), 1.f);
  ASSERT_EQ(attacks.size(), 1u);
  EXPECT_EQ(attacks[0].type, "kick");
  EXPECT_EQ(attacks[0].number, 3);
  EXPECT_EQ(soundsAsked, (std::vector<std::string>{"emote-wave,se"})) << "one part only: nothing";
  EXPECT_EQ(templatesAsked, (std::vector<std::string>{"fx/sparkle"})) << "an effect without an entry: nothing";
  ASSERT_EQ(executor->PlayingParticleCount(), 1u);
  auto* sparkle = engine::SceneManager::Instance().FindObjectByName("Sparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_FLOAT_EQ(sparkle->transform().localScale().x, 2.f) << "scaled like the pivot";

  engine::testing::RunFrames(30);
  EXPECT_EQ(executor->PlayingParticleCount(), 1u) << "while the emote's controller stays";
  EXPECT_FLOAT_EQ(face.vrm->GetExpressionWeight("aa"), 1.f) << "held until the emote resets it";
  // The effect's life hangs on the installed controller, not on a duration: thirty frames left it
  // running, and swapping the controller ends it within two, taking its object out of the scene as
  // well.
  animator->SetController(testing::EmoteStateController());  // the emote ended
  engine::testing::RunFrames(2);
  EXPECT_EQ(executor->PlayingParticleCount(), 0u);
  EXPECT_EQ(engine::SceneManager::Instance().FindObjectByName("Sparkle"), nullptr);
  // The expression needs this explicit reset; its weight goes from 1 to 0 at once, with no frame
  // run in between.
  expressions->ResetExpression();
  EXPECT_FLOAT_EQ(face.vrm->GetExpressionWeight("aa"), 0.f);
}

}  // namespace
}  // namespace hv
