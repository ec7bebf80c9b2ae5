/*
 * Builds small VRM avatars in memory with MakeVrm, loads and instantiates them through the public
 * interface, and checks what comes out. The fixture drives the asynchronous load on a test loop
 * until it is done, then hands the tests a plain result or a VrmInstance hung under a shared pivot
 * object. Tests that need a variant pass an edit that changes the glTF JSON of an otherwise valid
 * avatar. Where 0.x and 1.0 files should behave alike, the same checks run over both versions;
 * where they differ, separate blocks hold the expected numbers.
 */
#include "engine/Model/VrmAvatar.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Model/VrmTestSupport.h"
#include "engine/Render/Shader.h"
#include "engine/Render/Texture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using engine::testing::vrm::BodyNode;
using engine::testing::vrm::MakeVrm;
using engine::testing::vrm::Options;
using nlohmann::json;

// The outcome of one load, with the error text copied out of the avatar so that it can be read
// whatever happens to the avatar next.
struct Result {
  bool ok = false;
  std::string error;
};

// The loop member is declared before the pivot and so is constructed first; keep that order, since
// the pivot is a scene object made while the loop exists.
class VrmAvatarTest : public ::testing::Test {
 protected:
  Result Load(VrmAvatar& avatar, Bytes bytes) {
    // The last argument is an empty cancellation token, so a load started here ends by succeeding
    // or failing and not by a cancellation from the test.
    auto task = avatar.LoadAsync(std::move(bytes), "https://cdn.test/avatars/a.vrm", {}, {}, {});
    // The load is a coroutine that makes progress only while the loop is pumped on this thread.
    // Result() is read after completion, and error() after that, when the load has settled it.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
    return {task.Result(), avatar.error()};
  }
  // Loads and instantiates; fails the test when either fails.
  VrmInstance* Make(VrmAvatar& avatar, VrmVersion version) {
    const Result r = Load(avatar, MakeVrm({.version = version}));
    // EXPECT and not ASSERT, because googletest's fatal assertions work only in functions
    // returning void. Callers therefore have to check the returned pointer themselves before using
    // it.
    EXPECT_TRUE(r.ok) << r.error;
    if (!r.ok) return nullptr;
    VrmInstance* vrm = avatar.Instantiate(parent->transform());
    EXPECT_TRUE(vrm) << avatar.error();
    return vrm;
  }
  // The search starts at the instance and not at the pivot, so another avatar under the same pivot
  // is not picked up. The name must match exactly, which keeps "Body_headless_" from being taken
  // for the original after the first-person set-up. Null when there is no such renderer.
  SkinnedModelRenderer* Body(VrmInstance& vrm) {
    for (auto* r : vrm.object().GetComponentsInChildren<SkinnedModelRenderer>()) {
      if (r->object().name() == "Body") return r;
    }
    return nullptr;
  }

  engine::testing::TestLoop loop;
  SceneObject* parent = SceneObject::Create("Pivot");
};

const VrmVersion kBoth[] = {VrmVersion::V0, VrmVersion::V1};

// The edit goes with a version because the two formats keep expressions differently: 1.0 has an
// object keyed by name, 0.x an array of named groups.
struct Case100k {
  VrmVersion version;
  std::function<void(json&)> edit;
};

// Where an eye that looked along the avatar's forward (+Z) at rest looks now.
Vector3 Gaze(const Transform& eye, Quaternion restWorld) {
  // The inverse of the rest rotation writes the forward vector in the eye's own axes, and the
  // present rotation takes it back to world space. An eye at rest gives (0, 0, 1) however its bone
  // axes lie; one turned 4° to the left gives x = -sin 4°, about -0.07. The rest rotation has to
  // be a world rotation read before the first LookAt.
  return eye.rotation() * Quaternion::Inverse(restWorld) * Vector3{0, 0, 1};
}

TEST_F(VrmAvatarTest, BonesMetaAndOrientationOfBothVersions) {
  for (VrmVersion version : kBoth) {
    SCOPED_TRACE(version == VrmVersion::V0 ? "0.x" : "1.0");
    VrmAvatar avatar;
    VrmInstance* vrm = Make(avatar, version);
    ASSERT_TRUE(vrm);
    EXPECT_EQ(avatar.version(), version);
    // 1.0 names the thumb from its metacarpal; both files put the same nodes on the
    // engine's three thumb bones.
    EXPECT_EQ(avatar.BoneNode(HumanoidBone::LeftThumbProximal), 16);
    // These are node indices of the test model. The same three numbers for both versions show that
    // the differing thumb names were mapped to the same joints.
    EXPECT_EQ(avatar.BoneNode(HumanoidBone::LeftThumbIntermediate), 17);
    EXPECT_EQ(avatar.BoneNode(HumanoidBone::LeftThumbDistal), 18);
    EXPECT_EQ(avatar.BoneNode(HumanoidBone::UpperChest), std::nullopt);
    // The bone map gives the name of the scene object, not of the engine's bone, so the proximal
    // thumb answers with a node called metacarpal in both files.
    EXPECT_EQ(vrm->boneMap()->BoneName(HumanoidBone::LeftThumbProximal), "J_LeftThumbMetacarpal");
    EXPECT_EQ(vrm->boneMap()->BoneName(HumanoidBone::Hips), "J_Hips");
    EXPECT_EQ(vrm->GetBoneTransform(HumanoidBone::Head)->object().name(), "J_Head");
    // A bone the avatar does not map yields a null transform, where BoneNode yields an empty
    // optional.
    EXPECT_FALSE(vrm->GetBoneTransform(HumanoidBone::Jaw));
    // Both face the engine's forward: the left hand on the left (-X), the eyes in
    // front of the head.
    EXPECT_LT(vrm->GetBoneTransform(HumanoidBone::LeftHand)->position().x, -0.3f);
    // These are world positions, so the signs mean left and right only while the pivot is neither
    // moved nor turned.
    EXPECT_GT(vrm->GetBoneTransform(HumanoidBone::RightHand)->position().x, 0.3f);
    EXPECT_GT(vrm->GetBoneTransform(HumanoidBone::LeftEye)->position().z,
              vrm->GetBoneTransform(HumanoidBone::Head)->position().z);
    EXPECT_EQ(vrm->object().parent(), parent);
  }

  VrmAvatar v0, v1;
  ASSERT_TRUE(Load(v0, MakeVrm({.version = VrmVersion::V0})).ok);
  ASSERT_TRUE(Load(v1, MakeVrm({.version = VrmVersion::V1})).ok);
  EXPECT_EQ(v0.meta().name, "Test Avatar 0");
  EXPECT_EQ(v0.meta().version, "0.5");
  EXPECT_EQ(v0.meta().authors, std::vector<std::string>{"Tester"});
  // Field returns a pointer that is null for a missing key, hence the fatal check before it is
  // dereferenced.
  ASSERT_TRUE(v0.meta().Field("licenseName"));
  EXPECT_EQ(*v0.meta().Field("licenseName"), "CC_BY");
  EXPECT_EQ(v1.meta().name, "Test Avatar 1");
  EXPECT_EQ(v1.meta().authors, (std::vector<std::string>{"Tester", "Second"}));
  EXPECT_EQ(*v1.meta().Field("authors"), "Tester, Second");
  EXPECT_EQ(*v1.meta().Field("allowRedistribution"), "false");
  EXPECT_EQ(*v1.meta().Field("avatarPermission"), "onlyAuthor");
  // Field knows only the keys the file itself has: "title" gives null here although meta().name is
  // filled.
  EXPECT_FALSE(v1.meta().Field("title"));
}

TEST_F(VrmAvatarTest, ExpressionsDriveTheMorphWeights) {
  {
    VrmAvatar avatar;
    VrmInstance* vrm = Make(avatar, VrmVersion::V1);
    ASSERT_TRUE(vrm);
    SkinnedModelRenderer* body = Body(*vrm);
    ASSERT_TRUE(body);
    EXPECT_TRUE(vrm->SetExpressionWeight("aa", 1));
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 1);
    EXPECT_TRUE(vrm->SetExpressionWeight("blink", 1));
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 1);
    // "happy" blocks the blink and blends the mouth away; its own bind on the mouth
    // target adds to what is left.
    EXPECT_TRUE(vrm->SetExpressionWeight("happy", 0.5f));
    // A blocking override works fully as soon as its expression is above zero: half a "happy"
    // takes the blink from 1 to 0, not to 0.5.
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 0);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(2), 0.5f);
    // "aa" is set to 1 and blended by 1 - 0.5, leaving 0.5; the bind of "happy" on this target has
    // weight 0.4 and adds 0.5 × 0.4 = 0.2, for 0.7 in all.
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 0.5f * 1 + 0.5f * 0.4f);
    EXPECT_TRUE(vrm->SetExpressionWeight("joy", 0));  // the 0.x name of "happy"
    EXPECT_FLOAT_EQ(vrm->GetExpressionWeight("happy"), 0);
    // The blink comes back without being set again: overrides change the effective weight and
    // leave the stored one at 1.
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 1);
    // Clears target 0, which "surprised" drives too, so that the next checks see that expression
    // alone.
    vrm->SetExpressionWeight("aa", 0);
    // A binary expression counts as 0 up to 0.5 and as 1 above.
    vrm->SetExpressionWeight("surprised", 0.4f);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 0);
    vrm->SetExpressionWeight("surprised", 0.6f);
    // 0.6 rounds to 1 and the bind's weight is 0.5, so the target gets 0.5 and not 0.3.
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 0.5f);
    // Custom names as the file writes them; unknown names change nothing.
    vrm->SetExpressionWeight("blink", 0);
    // With the bind's weight of 0.5 an unclamped 2 would put the target at 1; clamped to 1 it
    // gives 0.5.
    EXPECT_TRUE(vrm->SetExpressionWeight("wink", 2));  // clamped
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 0.5f);
    // "sorrow" is a known 0.x name and reads as "sad", but this avatar has no such expression, so
    // the call reports false just as for an unknown name.
    EXPECT_FALSE(vrm->SetExpressionWeight("sorrow", 1));
    EXPECT_FALSE(vrm->SetExpressionWeight("nope", 1));
  }
  {
    // 0.x: presets under their 1.0 names, weights out of 100, binds by mesh.
    VrmAvatar avatar;
    VrmInstance* vrm = Make(avatar, VrmVersion::V0);
    ASSERT_TRUE(vrm);
    SkinnedModelRenderer* body = Body(*vrm);
    ASSERT_TRUE(body);
    ASSERT_TRUE(avatar.FindExpression("happy"));
    EXPECT_TRUE(avatar.FindExpression("happy")->isPreset);
    // Both names lead to the same entry, not to two equal ones. The look-up is case-sensitive, so
    // "Joy" is neither the alias nor a custom name.
    EXPECT_EQ(avatar.FindExpression("joy"), avatar.FindExpression("happy"));
    EXPECT_FALSE(avatar.FindExpression("Joy"));
    // Presets whose 0.x name is the 1.0 name are presets too.
    ASSERT_TRUE(avatar.FindExpression("blink"));
    EXPECT_TRUE(avatar.FindExpression("blink")->isPreset);
    EXPECT_FALSE(avatar.FindExpression("Blink"));
    EXPECT_TRUE(vrm->SetExpressionWeight("happy", 1));
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(2), 1);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 0.4f);
    // The custom name keeps its capital W in 0.x. "happy" is still at 1 here and does not touch
    // target 1, so the 0.5 comes from this bind alone.
    EXPECT_TRUE(vrm->SetExpressionWeight("Wink", 1));
    EXPECT_FALSE(avatar.FindExpression("Wink")->isPreset);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 0.5f);
  }
}

TEST_F(VrmAvatarTest, LookAtOffsetsAndRangeMaps) {
  {
    VrmAvatar avatar;
    VrmInstance* vrm = Make(avatar, VrmVersion::V1);
    ASSERT_TRUE(vrm);
    const VrmLookAt& la = avatar.lookAt();
    EXPECT_EQ(la.type, VrmLookAtType::Bone);
    // A glTF vector: X negated.
    EXPECT_NEAR(la.offsetFromHeadBone.x, -0.01f, 1e-6);
    EXPECT_NEAR(la.offsetFromHeadBone.y, 0.06f, 1e-6);
    EXPECT_NEAR(la.offsetFromHeadBone.z, 0.07f, 1e-6);
    const Vector3 head = vrm->GetBoneTransform(HumanoidBone::Head)->position();
    const Vector3 origin = *vrm->LookAtOrigin();
    EXPECT_NEAR(origin.y, head.y + 0.06f, 1e-5);
    EXPECT_NEAR(origin.z, head.z + 0.07f, 1e-5);
    // Looking 30° to the avatar's left turns the left eye outward by the outer map
    // (12° at 90°) and the right eye inward by the inner map (8° at 90°); up is
    // capped at the map's 60° input.
    Transform* left = vrm->GetBoneTransform(HumanoidBone::LeftEye);
    Transform* right = vrm->GetBoneTransform(HumanoidBone::RightEye);
    // Read before the first LookAt, as the angles below are measured from the resting pose.
    const Quaternion restLeft = left->localRotation(), restRight = right->localRotation();
    const Quaternion restLeftWorld = left->rotation();
    vrm->LookAt(30, 0);
    // 30 / 90 × 12 = 4 for the outer map, and 30 / 90 × 8 = 2.67 for the inner one. Angle has no
    // sign, so the direction is checked separately through Gaze.
    EXPECT_NEAR(Quaternion::Angle(restLeft, left->localRotation()), 4.f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(restRight, right->localRotation()), 8.f / 3, 0.05f);
    EXPECT_LT(Gaze(*left, restLeftWorld).x, 0.f);  // toward the avatar's left (-X)
    // 90° is cut to the map's 60° and gives its full 6°. Each call starts from the rest rotation:
    // had the 4° of yaw stayed, the angle would be about 7.2°.
    vrm->LookAt(0, 90);
    EXPECT_NEAR(Quaternion::Angle(restLeft, left->localRotation()), 6.f, 0.05f);
    EXPECT_GT(Gaze(*left, restLeftWorld).y, 0.f);
  }
  {
    // The same turns on a 0.x model, whose bones' axes are turned half round.
    VrmAvatar avatar;
    ASSERT_TRUE(Load(avatar, MakeVrm({.version = VrmVersion::V0}, [](json& d) {
                  // The test's 0.x file uses expression look-at, as the last block shows, so the
                  // type is switched to reach the eye bones.
                  d["extensions"]["VRM"]["firstPerson"]["lookAtTypeName"] = "Bone";
                })).ok);
    VrmInstance* vrm = avatar.Instantiate(parent->transform());
    ASSERT_TRUE(vrm);
    Transform* left = vrm->GetBoneTransform(HumanoidBone::LeftEye);
    const Quaternion restLeftWorld = left->rotation();
    vrm->LookAt(30, 0);
    EXPECT_LT(Gaze(*left, restLeftWorld).x, 0.f);
    vrm->LookAt(0, 30);
    EXPECT_GT(Gaze(*left, restLeftWorld).y, 0.f);
    // No sideways gaze may be left over from the yaw of the call before.
    EXPECT_NEAR(Gaze(*left, restLeftWorld).x, 0.f, 1e-5);
  }
  {
    // 0.x expression look-at, its offset taken as written (already left-handed).
    VrmAvatar avatar;
    VrmInstance* vrm = Make(avatar, VrmVersion::V0);
    ASSERT_TRUE(vrm);
    EXPECT_EQ(avatar.lookAt().type, VrmLookAtType::Expression);
    EXPECT_NEAR(avatar.lookAt().offsetFromHeadBone.x, 0.01f, 1e-6);
    EXPECT_NEAR(avatar.lookAt().offsetFromHeadBone.z, 0.07f, 1e-6);
    EXPECT_FLOAT_EQ(avatar.lookAt().verticalUp.inputMaxValue, 45);
    vrm->LookAt(0, 22.5f);
    // 22.5 / 45 = 0.5, half of the full expression weight; the bind's weight of 0.2 then brings
    // the morph target to 0.1.
    EXPECT_FLOAT_EQ(vrm->GetExpressionWeight("lookUp"), 0.5f);
    EXPECT_FLOAT_EQ(Body(*vrm)->GetBlendShapeWeight(1), 0.5f * 0.2f);
    // Looking down has to clear "lookUp", since weights are stored and the two directions would
    // otherwise be applied together.
    vrm->LookAt(0, -10);
    EXPECT_FLOAT_EQ(vrm->GetExpressionWeight("lookUp"), 0);
  }
}

TEST_F(VrmAvatarTest, FirstPersonMakesAHeadlessCopyOnItsLayer) {
  for (VrmVersion version : kBoth) {
    SCOPED_TRACE(version == VrmVersion::V0 ? "0.x" : "1.0");
    VrmAvatar avatar;
    VrmInstance* vrm = Make(avatar, version);
    ASSERT_TRUE(vrm);
    // Fatal on a wrong count, because the next lines index the first element.
    ASSERT_EQ(avatar.meshAnnotations().size(), 1u);
    EXPECT_EQ(avatar.meshAnnotations()[0].node, BodyNode());
    EXPECT_EQ(avatar.meshAnnotations()[0].type, VrmFirstPersonType::Auto);
    SkinnedModelRenderer* body = Body(*vrm);
    ASSERT_TRUE(body);
    // The layers are given in the order first person, third person. The result counts the copies
    // made, not the renderers moved.
    EXPECT_EQ(vrm->SetupFirstPerson({9, 10}), 1);
    SkinnedModelRenderer* copy = nullptr;
    for (auto* r : vrm->object().GetComponentsInChildren<SkinnedModelRenderer>()) {
      if (r->object().name() == "Body_headless_") copy = r;
    }
    ASSERT_TRUE(copy);
    // The head's box (12 triangles) is gone; the rest is the same mesh and skeleton.
    const size_t all = body->mesh()->triangles().size() / 3, kept = copy->mesh()->triangles().size() / 3;
    // triangles() is a flat list of vertex indices, three to a triangle, so both counts are
    // divided by 3 before they are compared.
    EXPECT_EQ(kept, all - 12);
    EXPECT_EQ(copy->object().layer(), 9);
    EXPECT_EQ(body->object().layer(), 10);
    // The copy keeps the full bone list, head included: skin weights refer to bones by position,
    // and a shortened list would shift them.
    EXPECT_EQ(copy->bones().size(), body->bones().size());
    EXPECT_EQ(copy->object().parent(), body->object().parent());
    // Expressions reach the copy too, and a second set-up makes nothing.
    vrm->SetExpressionWeight("aa", 1);
    EXPECT_FLOAT_EQ(copy->GetBlendShapeWeight(0), 1);
    EXPECT_EQ(vrm->SetupFirstPerson({9, 10}), 0);
  }
  // Annotated renderers only change layers.
  VrmAvatar avatar;
  ASSERT_TRUE(Load(avatar, MakeVrm({}, [](json& doc) {
                doc["extensions"]["VRMC_vrm"]["firstPerson"]["meshAnnotations"][0]["type"] = "thirdPersonOnly";
              })).ok);
  VrmInstance* vrm = avatar.Instantiate(parent->transform());
  ASSERT_TRUE(vrm);
  // A renderer marked for third person moves as a whole and is not split, so no copy is counted.
  EXPECT_EQ(vrm->SetupFirstPerson({9, 10}), 0);
  EXPECT_EQ(Body(*vrm)->object().layer(), 10);
}

TEST_F(VrmAvatarTest, ToonMaterialsOfBothVersions) {
  {
    VrmAvatar avatar;
    ASSERT_TRUE(Load(avatar, MakeVrm({.version = VrmVersion::V1})).ok);
    ASSERT_EQ(avatar.model().materials().size(), 1u);
    // A reference into the avatar's import; the avatar has to stay loaded while it is used.
    const Material& m = *avatar.model().materials()[0];
    EXPECT_EQ(m.shader()->name(), VrmShaders::kToon);
    EXPECT_EQ(m.GetColor("_ShadeColor"), (Color{0.6f, 0.5f, 0.7f, 1}));
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0.9f, 0.8f, 1}));
    // Compared by identity with the model's own textures, which also proves that the lit and shade
    // slots are not swapped.
    EXPECT_EQ(m.GetTexture("_MainTex"), avatar.model().textures()[0]);
    EXPECT_EQ(m.GetTexture("_ShadeTexture"), avatar.model().textures()[1]);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.4f);
    EXPECT_EQ(m.renderQueue(), GltfShaders::kMaskQueue);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    // Toony 0.9 and shift -0.1 light N·L over [0, 0.2]: a step 0.2 wide at 0.1.
    EXPECT_NEAR(m.GetFloat("_ShadeToony"), 0.8f, 1e-5);
    // The centre of [0, 0.2]. Its sign is opposite to the file's shift, because 1.0 adds the shift
    // to N·L; the width of 0.2 gives the toony value 1 - 0.2 = 0.8.
    EXPECT_NEAR(m.GetFloat("_ShadeShift"), 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.02f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0.1f, 0.05f, 0, 1}));
  }
  {
    VrmAvatar avatar;
    ASSERT_TRUE(Load(avatar, MakeVrm({.version = VrmVersion::V0})).ok);
    const Material& m = *avatar.model().materials()[0];
    EXPECT_EQ(m.shader()->name(), VrmShaders::kToon);
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(m.GetTexture("_ShadeTexture"), avatar.model().textures()[1]);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.3f);
    // Toony 0.8 and shift -0.2 light N·L over [-0.2, 0.04].
    EXPECT_NEAR(m.GetFloat("_ShadeToony"), 1 - 0.24f, 1e-5);
    // The centre of [-0.2, 0.04]. In 0.x the band begins at the shift and ends at 1 + (-0.2 - 1) ×
    // 0.8 = 0.04, so the 1.0 conversion would give a wrong band here.
    EXPECT_NEAR(m.GetFloat("_ShadeShift"), -0.08f, 1e-5);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0);  // screen-space width: none
    EXPECT_FLOAT_EQ(m.GetFloat("_Cull"), 0);
    EXPECT_EQ(m.renderQueue(), 2450);
    EXPECT_EQ(m.GetVector("_MainTex_ST"), (Vector4{2, 2, 0, -1}));
  }
}

TEST_F(VrmAvatarTest, ReleaseFreesEverythingAndCancelledInstantiationLeavesNothing) {
  // The count covers all live textures, so the checks compare against this starting value and not
  // against zero.
  const int textures = Texture::LiveCount();
  VrmAvatar avatar;
  VrmInstance* vrm = Make(avatar, VrmVersion::V1);
  ASSERT_TRUE(vrm);
  EXPECT_EQ(Texture::LiveCount(), textures + 2);
  // Has to come before Release, so that there is a head-less mesh whose destruction can be
  // checked.
  vrm->SetupFirstPerson({9, 10});
  std::shared_ptr<Mesh> headless;
  for (auto* r : vrm->object().GetComponentsInChildren<SkinnedModelRenderer>()) {
    if (r->object().name() == "Body_headless_") headless = r->mesh();
  }
  ASSERT_TRUE(headless);
  avatar.Release();
  EXPECT_EQ(Texture::LiveCount(), textures);
  // The shared pointer keeps the Mesh object itself in memory, so it can still be asked; Release
  // destroys the asset even though somebody holds a pointer to it.
  EXPECT_FALSE(headless->IsAlive());
  EXPECT_FALSE(avatar.isLoaded());

  VrmAvatar other;
  // Loaded without a cancelled token, so the exception below can only come from Instantiate.
  ASSERT_TRUE(Load(other, MakeVrm()).ok);
  CancellationTokenSource cts;
  cts.Cancel();
  // The pivot already carries the first avatar's instance, hence a comparison with the count
  // before the call.
  const size_t before = parent->children().size();
  EXPECT_THROW(other.Instantiate(parent->transform(), cts.Token()), OperationCanceledException);
  EXPECT_EQ(parent->children().size(), before);
}

TEST_F(VrmAvatarTest, BadAvatarsFailWithAClearError) {
  // The error is a part of the expected message, not the whole of it.
  struct Case {
    const char* what;
    VrmVersion version;
    std::function<void(json&)> edit;
    const char* error;  // empty: loads
  };
  // The explicit json& return type matters: without it the lambda would return a copy and the
  // edits would never reach the document. The edits capture these helpers by reference, so they
  // must live as long as the table.
  auto vrm1 = [](json& d) -> json& { return d["extensions"]["VRMC_vrm"]; };
  auto vrm0 = [](json& d) -> json& { return d["extensions"]["VRM"]; };
  // Bones are erased by name in 1.0 but by position in 0.x, where humanBones is an array, so that
  // case depends on the order in which MakeVrm writes them. Errors use the 1.0 expression names
  // for 0.x files too.
  const Case cases[] = {
      {"1.0 without a hand", VrmVersion::V1, [&](json& d) { vrm1(d)["humanoid"]["humanBones"].erase("leftHand"); },
       "required humanoid bone LeftHand is missing"},
      {"0.x without a chest", VrmVersion::V0,
       [&](json& d) { vrm0(d)["humanoid"]["humanBones"].erase(2); }, "required humanoid bone Chest is missing"},
      {"1.0 without a chest is fine", VrmVersion::V1, [&](json& d) { vrm1(d)["humanoid"]["humanBones"].erase("chest"); },
       ""},
      {"one node for two bones", VrmVersion::V1,
       [&](json& d) { vrm1(d)["humanoid"]["humanBones"]["upperChest"] = {{"node", 2}}; }, "node 2 is both"},
      {"a bone on a missing node", VrmVersion::V1,
       [&](json& d) { vrm1(d)["humanoid"]["humanBones"]["jaw"] = {{"node", 999}}; }, "does not exist"},
      {"1.0 bind past the targets", VrmVersion::V1,
       [&](json& d) { vrm1(d)["expressions"]["preset"]["aa"]["morphTargetBinds"][0]["index"] = 7; },
       "expression 'aa' is bound to morph target 7"},
      {"1.0 bind on a node without a mesh", VrmVersion::V1,
       [&](json& d) { vrm1(d)["expressions"]["custom"]["wink"]["morphTargetBinds"][0]["node"] = 0; },
       "expression 'wink' is bound to morph target 1 of mesh -1"},
      {"0.x bind on a missing mesh", VrmVersion::V0,
       [&](json& d) { vrm0(d)["blendShapeMaster"]["blendShapeGroups"][0]["binds"][0]["mesh"] = 3; },
       "expression 'aa' names mesh 3"},
      {"0.x look-at on a missing node", VrmVersion::V0, [&](json& d) { vrm0(d)["firstPerson"]["firstPersonBone"] = 99; },
       "the look-at has no head bone"},
      {"no VRM extension", VrmVersion::V1, [](json& d) { d.erase("extensions"); }, "not a VRM model"},
      {"humanoid of the wrong kind", VrmVersion::V1, [&](json& d) { vrm1(d)["humanoid"] = 5; }, "no humanBones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VrmAvatar avatar;
    const Result r = Load(avatar, MakeVrm({.version = c.version}, c.edit));
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(r.ok) << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(avatar.isLoaded());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // Instantiating after a failed load gives null and does not throw; exceptions are kept for
    // cancellation.
    EXPECT_FALSE(avatar.Instantiate(parent->transform()));
  }
  // Not a glTF at all, and a truncated file.
  const Bytes whole = MakeVrm();
  // Three bytes are less than the 12-byte GLB header. The 400-byte piece has a proper header whose
  // stated length runs past the data. The iterator range needs a test avatar of at least 400
  // bytes.
  for (Bytes bytes : {Bytes{1, 2, 3}, Bytes(whole.begin(), whole.begin() + 400)}) {
    VrmAvatar avatar;
    const Result r = Load(avatar, bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(VrmAvatarTest, HundredsOfThousandsOfExpressionsAreRefusedAtOnce) {
  // Each used to cost a comparison with every other and a log line of its own.
  const Case100k cases[] = {
      {VrmVersion::V1,
       [](json& d) {
         json& custom = d["extensions"]["VRMC_vrm"]["expressions"]["custom"];
         // The names must differ, as equal keys would merge in a JSON object. The entries are
         // empty, so it is their number and not their binds that exceeds a limit.
         for (int i = 0; i < 100000; ++i) custom["e" + std::to_string(i)] = json::object();
       }},
      {VrmVersion::V0,
       [](json& d) {
         json& groups = d["extensions"]["VRM"]["blendShapeMaster"]["blendShapeGroups"];
         for (int i = 0; i < 100000; ++i) groups.push_back({{"name", "g" + std::to_string(i)}});
       }},
  };
  for (const auto& [version, edit] : cases) {
    SCOPED_TRACE(version == VrmVersion::V0 ? "0.x" : "1.0");
    VrmAvatar avatar;
    const Result r = Load(avatar, MakeVrm({.version = version}, edit));
    EXPECT_FALSE(r.ok);
    // The same wording is expected for both versions, and the limit itself is part of the text.
    EXPECT_NE(r.error.find("expressions (at most 1024)"), std::string::npos) << r.error;
  }
  // A 0.x bind drives every node that shows its mesh: many nodes times many binds is
  // bounded too.
  VrmAvatar avatar;
  const Result r = Load(avatar, MakeVrm({.version = VrmVersion::V0}, [](json& d) {
    // Copied into an int before the array grows: appending nodes may reallocate it and leave a
    // reference into it dangling.
    const int mesh = d["nodes"][BodyNode()]["mesh"].get<int>();
    // The new nodes are not added to a scene; showing the mesh is enough for them to count.
    for (int i = 0; i < 2000; ++i) d["nodes"].push_back({{"mesh", mesh}});
    json& binds = d["extensions"]["VRM"]["blendShapeMaster"]["blendShapeGroups"][0]["binds"];
    // With the original this makes at least 41 binds, and 2,001 nodes show the mesh: 2,001 × 41 =
    // 82,041, above 65,536, though neither number is near the limit alone. Repeated binds count
    // each time.
    for (int i = 0; i < 40; ++i) binds.push_back(binds[0]);
  }));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("more than 65536 morph target binds"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace engine
