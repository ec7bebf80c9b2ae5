// A player's rim light and name label: the flash and death glow over time, and the
// label kept above the neutral pose's top through skin and scale changes.
#include "Core/Players/Player/LabelPositionConstraint.h"
#include "Core/Players/Player/PlayerEffects.h"
#include "Core/Players/Player/PlayerLabelAdjuster.h"
#include "Core/Players/Player/PlayerRimLight.h"

#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/Players/Online/OnlinePlayerState.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Testing.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace hv {
namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::testing::AdvanceSeconds;

// A player with three skinned materials, two on Body and one on the inactive Hair, and a rim
// material that can be told apart by its red colour. Init has already run when a test starts.
class PlayerRimLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vibration = new VibrationServiceFake();
    ServiceLocator::Add<IVibrationService>(vibration);
    auto rimShader = engine::Shader::Register("Test/RimLight", {{"_Intensity"}, {"_AttenuationRate"}, {"_LightColor"}});
    rimMaterial = std::make_shared<engine::Material>(rimShader);
    // These equal the component's own enemyRimLightIntensity and DeathAttenuationRate, so the
    // values at rest are the ones a flash or a glow starts from and returns to.
    rimMaterial->SetFloat(PlayerRimLight::IntensityProperty, 0.4f);
    rimMaterial->SetFloat(PlayerRimLight::AttenuationRateProperty, 0.5f);
    rimMaterial->SetColor(PlayerRimLight::LightColorProperty, engine::Color::Red());
    auto lit = engine::Shader::Register("Test/Lit", {{"_Color"}});

    player = SceneObject::Create("Player");
    auto* pivot = SceneObject::Create("Pivot", player);
    // Two levels below the pivot, so a search of its direct children would not find it.
    spine = &SceneObject::Create("spine", SceneObject::Create("Hips", pivot))->transform();
    auto* body = SceneObject::Create("Body", pivot)->AddComponent<engine::SkinnedModelRenderer>();
    body->SetBaseMaterials({std::make_shared<engine::Material>(lit), std::make_shared<engine::Material>(lit)});
    auto* hidden = SceneObject::Create("Hair", pivot);
    hidden->AddComponent<engine::SkinnedModelRenderer>()->SetBaseMaterials({std::make_shared<engine::Material>(lit)});
    hidden->SetActive(false);
    rim = player->AddComponent<PlayerRimLight>();
    // No scope runs here, so the vibration service is handed in directly.
    rim->Construct(vibration);
    rim->rimLightMaterial = rimMaterial;
    rim->SetPivot(&pivot->transform());
    rim->Init();
  }
  // Reading the first material is enough, as the setters write one value to the whole list.
  float Intensity() const { return rim->MaterialList()[0]->GetFloat(PlayerRimLight::IntensityProperty); }
  float Attenuation() const { return rim->MaterialList()[0]->GetFloat(PlayerRimLight::AttenuationRateProperty); }

  // Members are destroyed in reverse order, so the loop outlives the service scope declared after
  // it.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  VibrationServiceFake* vibration = nullptr;
  std::shared_ptr<engine::Material> rimMaterial;
  SceneObject* player = nullptr;
  engine::Transform* spine = nullptr;
  PlayerRimLight* rim = nullptr;
};

TEST_F(PlayerRimLightTest, InitSwitchesEverySkinnedMaterialToTheRimLight) {
  ASSERT_EQ(rim->MaterialList().size(), 3u) << "inactive renderers included";
  for (const auto& m : rim->MaterialList()) {
    EXPECT_EQ(m->shader()->name(), "Test/RimLight");
    EXPECT_EQ(m->GetColor(engine::Shader::PropertyToID(PlayerRimLight::LightColorProperty)), engine::Color::Red());
    EXPECT_FLOAT_EQ(m->GetFloat(PlayerRimLight::IntensityProperty), 0.4f);
  }
  rim->SetIntensity(0.7f);
  for (const auto& m : rim->MaterialList()) EXPECT_FLOAT_EQ(m->GetFloat(PlayerRimLight::IntensityProperty), 0.7f);
  // A pointer of the test's own keeps the material readable once the component and its list are
  // gone.
  const auto first = rim->MaterialList()[0];
  engine::DestroyNow(player);
  EXPECT_FALSE(first->IsAlive()) << "the listed materials go with the component";
}

TEST_F(PlayerRimLightTest, ThePlayersRimMaterialKeepsEachSkinMaterialsShadingAndListsItOnce) {
  // A skin of a toon, a lit and an unlit material, under the players' template set-up.
  engine::ToonRimShader::EnsureRegistered();
  // Beside the pivot, not below it: Init looks for renderers from the component's object down, and
  // uses the pivot only to find the spine.
  auto* skin = SceneObject::Create("Skin", player);
  std::vector<std::shared_ptr<engine::Material>> sources;
  for (const char* shader : {engine::ToonShader::kName, engine::GltfShaders::kLit, engine::GltfShaders::kUnlit}) {
    sources.push_back(std::make_shared<engine::Material>(engine::Shader::Find(shader)));
    sources.back()->SetColor("_Color", engine::Color(0.2f, 0.4f, 0.6f));
  }
  auto* body = skin->AddComponent<engine::SkinnedModelRenderer>();
  body->SetBaseMaterials(sources);
  // Body and Hair stay on the player with their three destroyed materials. Init has to pass over
  // those, or the list would hold six entries instead of three.
  rim->ClearMaterialList();
  rim->SetUpPlayerTemplate();
  EXPECT_EQ(rim->enemyRimLightIntensity, PlayerRimLight::RestingIntensity) << "a flash returns to the rest";
  // The first skin's copies are gone with ClearMaterialList; Init runs again over the
  // same skin: nothing is listed twice.
  rim->Init();
  // A repeated Init finds the same living materials and must leave the list as it is.
  rim->Init();
  ASSERT_EQ(rim->MaterialList().size(), 3u);
  // In the order of the sources: the toon material takes the plain rim shader, the lit and unlit
  // ones their own variants.
  const char* variants[] = {engine::ToonRimShader::kName, engine::ToonRimShader::kLitName,
                            engine::ToonRimShader::kUnlitName};
  for (size_t i = 0; i < 3; ++i) {
    const auto& m = body->baseMaterials()[i];
    EXPECT_EQ(m->shader()->name(), variants[i]);
    // The base colour set on the source has to survive the change of shader.
    EXPECT_EQ(m->color(), engine::Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(m->GetColor(PlayerRimLight::LightColorProperty), engine::Color::White());
    EXPECT_EQ(m->GetFloat(PlayerRimLight::IntensityProperty), 0.f);
    EXPECT_EQ(m->GetFloat(PlayerRimLight::AttenuationRateProperty), PlayerRimLight::DefaultAttenuationRate);
  }
  // Init changed the renderer's copies, so the source material still has the shader it was made
  // with.
  EXPECT_EQ(sources[1]->shader()->name(), engine::GltfShaders::kLit) << "the model's shared materials stay";
}

// The steps follow a hit of 0.4 s: 0.2 s of delay, 0.1 s up and 0.1 s down. The vibration has the
// same 0.2 s delay, so it is absent at 0.15 s and there at 0.25 s.
TEST_F(PlayerRimLightTest, ADamageFlashesAfterTheDelayBendsTheSpineAndVibratesOnce) {
  rim->Damage(true);
  AdvanceSeconds(0.15);
  EXPECT_FLOAT_EQ(Intensity(), 0.4f) << "the flash waits damageDelay";
  EXPECT_TRUE(vibration->Calls().empty());
  AdvanceSeconds(0.1);  // 0.25 s: rising
  EXPECT_GT(Intensity(), 0.4f);
  EXPECT_EQ(vibration->Calls(), (std::vector<VibrationType>{VibrationType::ImpactLight}));
  AdvanceSeconds(0.1);  // 0.35 s: falling, the spine bent back
  EXPECT_LT(Intensity(), 1.f);
  // Bending back takes the x angle below 0, which reads as an angle under 360. No animation resets
  // the bone in this test, so the steps add up and the check is a loose bound instead of an exact
  // angle.
  EXPECT_GT(spine->localRotation().eulerDegrees().x, 300.f);
  AdvanceSeconds(0.2);
  EXPECT_FLOAT_EQ(Intensity(), 0.4f);
  EXPECT_EQ(vibration->Calls().size(), 1u);

  // A second hit restarts the flash; without vibration none is asked for.
  rim->Damage(false);
  rim->Damage(false);
  // The second call killed the first one's sequence, and a whole flash takes 0.4 s, so the rim is
  // at rest again by now.
  AdvanceSeconds(0.5);
  EXPECT_EQ(vibration->Calls().size(), 1u);
  EXPECT_FLOAT_EQ(Intensity(), 0.4f);
}

// The second Die must neither restart the sequence nor extend it, so the times below count from
// the first call.
TEST_F(PlayerRimLightTest, TheDeathGlowRunsOnceAndIgnoresHitsUntilItEnds) {
  rim->Die();
  rim->Die();
  EXPECT_TRUE(rim->IsDead());
  // The waits add up to 0.2 + 4 = 4.2 s, so at 4.1 s the rim has not begun to rise.
  AdvanceSeconds(4.1);
  EXPECT_FLOAT_EQ(Intensity(), 0.4f);
  // Let through, this hit would kill the glow and ask for a vibration; the last check of the test
  // would then find a call.
  rim->Damage(true);  // ignored while dead
  // The glow began at 4.2 s, so 1.5 of its 3 s are done: the intensity is 0.4 + 0.6 / 2 = 0.7 and
  // the rate 0.5 / 2 = 0.25.
  AdvanceSeconds(1.6);  // 5.7 s: half way up the 3 s glow
  EXPECT_NEAR(Intensity(), 0.7f, 0.05f);
  EXPECT_NEAR(Attenuation(), 0.25f, 0.05f);
  AdvanceSeconds(1.5);  // 7.2 s: the short fade back
  EXPECT_TRUE(rim->IsDead());
  // This reaches 7.5 s, past the end at 7.3 s.
  AdvanceSeconds(0.3);
  EXPECT_FALSE(rim->IsDead()) << "dead for 7.1 s after damageDelay";
  EXPECT_FLOAT_EQ(Intensity(), 0.4f);
  EXPECT_FLOAT_EQ(Attenuation(), 0.5f);
  EXPECT_TRUE(vibration->Calls().empty());
}

TEST(PlayerEffectsTest, EffectsAreTheSetOnesOrTheNamedChildren) {
  engine::testing::TestLoop loop;
  auto* player = SceneObject::Create("Player");
  auto* fire = SceneObject::Create("FireEffect", player)->AddComponent<engine::ParticleRenderer>();
  // The child's name is not one the component looks for, so this effect can be reached only
  // through SetEffect; the fire effect is found by its name.
  auto* poison = SceneObject::Create("Bubbles", player)->AddComponent<engine::ParticleRenderer>();
  auto* effects = player->AddComponent<PlayerEffects>();
  effects->SetEffect(PlayerEffects::Kind::Poison, poison);
  EXPECT_EQ(effects->PoisonEffect(), poison);
  EXPECT_EQ(effects->FireEffect(), fire);
  EXPECT_EQ(effects->CureEffect(), nullptr);
  // A copy finds its own children.
  SceneObject* copy = engine::Instantiate(player);
  auto* copied = copy->GetComponent<PlayerEffects>();
  EXPECT_NE(copied->FireEffect(), fire);
  EXPECT_EQ(&copied->FireEffect()->object(), &copy->transform().Find("FireEffect")->object());
  // The effect set on the original does not carry over, and the copied child is still called
  // Bubbles, so nothing is found.
  EXPECT_EQ(copied->PoisonEffect(), nullptr);
}

// A renderer with fixed local bounds, so that the avatar's top is exact.
struct BoxRenderer : engine::Renderer {
  // The box stands on its origin: its centre is at half the height, so a height of 1.8 spans 0 to
  // 1.8 and the top equals size.y.
  Vector3 size{1, 1, 1};
  std::optional<engine::Bounds> localBounds() const override { return engine::Bounds(Vector3(0, size.y / 2, 0), size); }
};

// A remote avatar with known measurements: the head at 1.5, the top at 1.8 and the default offset
// of 0.2 put the label at 2.0, which is 0.5 above the head.
class PlayerLabelAdjusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    avatar = testing::MakeAvatarObjects("Remote");
    customize = testing::MakeAvatar<OnlinePlayerCustomize>(avatar);
    // The neutral pose: head at 1.5, top of the body at 1.8.
    body = avatar.defaultSkin->AddComponent<BoxRenderer>();
    body->size = {0.5f, 1.8f, 0.5f};
    head = &SceneObject::Create("Head", avatar.defaultSkin)->transform();
    head->SetLocalPosition({0, 1.5f, 0});
    // A controller, which the adjustment takes off for the neutral pose and puts back.
    auto controller = std::make_shared<engine::AnimatorController>("Remote");
    controller->AddState("Idle", nullptr);
    avatar.animator->SetController(controller);

    label = SceneObject::Create("Label", avatar.root);
    // A size other than 1 shows whether a resize multiplies the label's own size or overwrites it.
    label->transform().SetLocalScale({2, 2, 2});
    constraint = label->AddComponent<LabelPositionConstraint>();
    adjuster = avatar.root->AddComponent<PlayerLabelAdjuster>();
    adjuster->SetParts(&label->transform(), &avatar.pivot->transform(), constraint, avatar.animator);
    adjuster->Inject(customize);
  }
  // A resize and an adjustment each wait 0.1 s and may then wait for one another; 0.3 s leaves
  // room for both.
  void Settle() { AdvanceSeconds(0.3); }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  testing::TestAvatar avatar;
  OnlinePlayerCustomize* customize = nullptr;
  BoxRenderer* body = nullptr;
  engine::Transform* head = nullptr;
  SceneObject* label = nullptr;
  LabelPositionConstraint* constraint = nullptr;
  PlayerLabelAdjuster* adjuster = nullptr;
};

TEST_F(PlayerLabelAdjusterTest, TheLabelRidesOnTheHeadAboveTheTopOfTheNeutralPose) {
  Settle();  // the start's scale value resizes and adjusts once
  EXPECT_EQ(adjuster->ResizeCount(), 1);
  EXPECT_EQ(adjuster->AdjustCount(), 1);
  EXPECT_EQ(constraint->Source(), head);
  EXPECT_NEAR(constraint->TranslationOffset().y, 1.8f + 0.2f - 1.5f, 1e-4f);
  EXPECT_NEAR(label->transform().position().y, 2.0f, 1e-4f);
  EXPECT_EQ(avatar.animator->controller()->name(), "Remote") << "the controller is put back";

  // The head moves with an animation: the label follows it, the offset stays.
  head->SetLocalPosition({0.3f, 1.4f, 0});
  Settle();
  EXPECT_NEAR(label->transform().position().x, 0.3f, 1e-4f);
  // The head's new height of 1.4 plus the kept 0.5.
  EXPECT_NEAR(label->transform().position().y, 1.9f, 1e-4f);

  // A scale change below 0.01 with the same skin does nothing; 0.02 resizes and adjusts.
  customize->UpdateScale(1.005f);
  Settle();
  EXPECT_EQ(adjuster->ResizeCount(), 1);
  EXPECT_EQ(adjuster->AdjustCount(), 1);
  customize->UpdateScale(1.02f);
  Settle();
  EXPECT_EQ(adjuster->ResizeCount(), 2);
  EXPECT_EQ(adjuster->AdjustCount(), 2);
  // The label's own size of 2 times 1.02; the offset below grows by the same factor, 0.2 * 1.02 =
  // 0.204.
  EXPECT_NEAR(label->transform().localScale().x, 2.04f, 1e-4f);
  EXPECT_NEAR(adjuster->Offset(), 0.204f, 1e-5f);

  // Shown again (a remote avatar or its board): one more adjustment; hidden: none.
  adjuster->OnActivateVisibility(false);
  adjuster->OnActivateVisibility(true);
  Settle();
  // Two adjustments from before and one for the call with true; the call with false adds none.
  EXPECT_EQ(adjuster->AdjustCount(), 3);
}

TEST_F(PlayerLabelAdjusterTest, ARemotePlayersLabelIsAdjustedWhenItsAvatarOrBoardIsShown) {
  auto* state = avatar.root->AddComponent<OnlinePlayerState>();
  Settle();
  // The start adjusts the label too, so the checks below count from this number.
  const int atStart = adjuster->AdjustCount();
  state->SetVisibleAvatar(true);
  state->SetVisibleAvatarByOptimize(true);  // the avatar shows
  Settle();
  // Two setters were called, yet one adjustment is expected: the avatar counts as shown once both
  // its flags are true.
  EXPECT_EQ(adjuster->AdjustCount(), atStart + 1);
  state->SetVisibleStatusUI(true);
  state->SetVisibleStatusUIByOptimize(true);  // its board shows
  state->SetVisibleAvatarByOptimize(false);   // and the avatar hides: nothing
  Settle();
  // One more for the board; hiding the avatar in the same stretch must not add another.
  EXPECT_EQ(adjuster->AdjustCount(), atStart + 2);
}

TEST_F(PlayerLabelAdjusterTest, WithoutAHeadTheLabelStaysAndADestroyedPlayerEndsQuietly) {
  // The head goes before the first frame, so the adjustment made at the start already finds none.
  engine::DestroyNow(&head->object());
  label->transform().SetPosition({0, 3, 0});
  Settle();
  EXPECT_EQ(adjuster->AdjustCount(), 0);
  EXPECT_EQ(label->transform().position(), (Vector3{0, 3, 0}));
  // Waiting adjustments end with the player, and the next one can run.
  adjuster->OnActivateVisibility(true);
  // The adjustment just started is still in its 0.1 s wait. Settle runs the loop past that point,
  // and the test passes if nothing touches the destroyed player; `adjuster` must not be used from
  // here on.
  engine::DestroyNow(avatar.root);
  Settle();
}

}  // namespace
}  // namespace hv
