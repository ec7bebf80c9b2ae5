/*
 * Tests cameras, renderers, materials and meshes against values worked out by hand. The camera
 * tests share a fixture that fixes the display size, since their expected pixels depend on it; the
 * others create a TestLoop themselves where they need one. Small helpers build cameras and a cube
 * and compare vectors within a tolerance. The longest test runs a list of scene changes and
 * compares the camera list with a fresh walk of the scenes after each.
 */
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Compares each axis on its own with a non-fatal check, so one failure still shows the other two.
// The tolerance absorbs the rounding of trigonometry and matrix inverses.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A display of 200 × 100 pixels, so the default aspect is 2.
class CameraTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so loop_ already exists when the display gets
  // its size.
  CameraTest() { Display::Current().SetSize(200, 100); }
  Camera* MakeCamera(const char* name, Vector3 position = {}, Vector3 euler = {}) {
    auto* obj = SceneObject::Create(name);
    obj->transform().SetPosition(position);
    obj->transform().SetEulerDegrees(euler);
    return obj->AddComponent<Camera>();
  }
  engine::testing::TestLoop loop_;
};

// The bits of i pick the signs of a corner: i = 5 (binary 101) gives (1, -1, 1). The cube is 2
// units wide around the origin. Only the z = -1 face gets triangles, which is enough here because
// bounds come from the vertices.
std::shared_ptr<Mesh> Cube() {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
  mesh->SetVertices(v);
  mesh->SetTriangles({0, 1, 2, 1, 3, 2}, 0);
  return mesh;
}

}  // namespace

TEST_F(CameraTest, PerspectiveWorldToScreenMatchesHandComputedPointsAndRoundTrips) {
  auto* cam = MakeCamera("Cam");
  cam->SetFieldOfView(90.f);
  // At depth 2 the view is 2·tan(45°) = 2 high each way and 4 wide each way.
  ExpectNear(cam->WorldToViewportPoint({1.f, 0.5f, 2.f}), {0.625f, 0.625f, 2.f});
  // The viewport point 0.5 + 1/8 = 0.625 across and 0.5 + 0.5/4 = 0.625 up, times 200 × 100
  // pixels, gives (125, 62.5). The third number stays the depth in world units, which is what lets
  // the inverse call find the point again.
  ExpectNear(cam->WorldToScreenPoint({1.f, 0.5f, 2.f}), {125.f, 62.5f, 2.f});
  ExpectNear(cam->ScreenToWorldPoint({125.f, 62.5f, 2.f}), {1.f, 0.5f, 2.f});

  // Turned to look along +X from (0, 0, -10): a point ahead lands in the centre.
  auto* turned = MakeCamera("Turned", {0.f, 0.f, -10.f}, {0.f, 90.f, 0.f});
  ExpectNear(turned->WorldToScreenPoint({5.f, 0.f, -10.f}), {100.f, 50.f, 5.f});
  // Both points have a positive x and so lie in front of the turned camera, at depths 3 and 40.
  for (Vector3 p : {Vector3(3.f, 1.f, -12.f), Vector3(40.f, -7.f, 2.f)}) {
    ExpectNear(turned->ScreenToWorldPoint(turned->WorldToScreenPoint(p)), p);
  }
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlane) {
  auto* cam = MakeCamera("Cam");
  cam->SetFieldOfView(90.f);
  // Screen (150, 75) is viewport (0.75, 0.75); the near plane at 0.3 is 0.3 high and 0.6 wide each way.
  Ray ray = cam->ScreenPointToRay({150.f, 75.f, 0.f});
  // Viewport 0.75 is halfway from the centre to the edge, so the origin is half of 0.6 and half of
  // 0.3 off the axis. The direction is that same vector (0.3, 0.15, 0.3) divided by its length,
  // 0.45.
  ExpectNear(ray.origin(), {0.3f, 0.15f, 0.3f});
  ExpectNear(ray.direction(), {2.f / 3.f, 1.f / 3.f, 2.f / 3.f});

  auto* ortho = MakeCamera("Ortho", {0.f, 0.f, -10.f});
  ortho->SetOrthographic(true);
  ortho->SetOrthographicSize(5.f);  // 5 high and 10 wide each way
  // x = 5 is half of the 10-unit half width, giving viewport 0.75 and pixel 150; y = -2.5 is half
  // of 5 downwards, giving 0.25 and pixel 25. Depth is measured from the camera at z = -10.
  ExpectNear(ortho->WorldToScreenPoint({5.f, -2.5f, 0.f}), {150.f, 25.f, 10.f});
  Ray flat = ortho->ScreenPointToRay({150.f, 25.f, 0.f});
  // The origin lies on the near plane, -10 + 0.3 = -9.7, and keeps the x and y of the point, since
  // orthographic rays run parallel to the view axis.
  ExpectNear(flat.origin(), {5.f, -2.5f, -9.7f});
  ExpectNear(flat.direction(), {0.f, 0.f, 1.f});
  ExpectNear(ortho->ScreenToWorldPoint({150.f, 25.f, 10.f}), {5.f, -2.5f, 0.f});
}

TEST_F(CameraTest, ViewportRectAndTargetTextureDecideThePixelRect) {
  auto* cam = MakeCamera("Cam");
  cam->SetRect(Rect(0.5f, 0.f, 0.5f, 1.f));
  // The rect is a fraction of the target: the right half of 200 × 100 starts at x = 100 and is 100
  // × 100, hence the aspect of 1.
  EXPECT_EQ(cam->pixelRect(), Rect(100.f, 0.f, 100.f, 100.f));
  EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
  // A point on the axis lands in the middle of the camera's own rect, 100 + 50, not in the middle
  // of the display.
  ExpectNear(cam->WorldToScreenPoint({0.f, 0.f, 4.f}), {150.f, 50.f, 4.f});
  cam->SetTargetTexture(std::make_shared<RenderTexture>(64, 32));
  // With a target texture the same fractions apply to its 64 × 32 pixels instead of the display's.
  EXPECT_EQ(cam->pixelRect(), Rect(32.f, 0.f, 32.f, 32.f));
}

TEST_F(CameraTest, StackKeepsItsOrderWhenACameraIsRemovedOrDestroyed) {
  auto* base = MakeCamera("Base");
  auto* a = MakeCamera("A");
  auto* b = MakeCamera("B");
  auto* c = MakeCamera("C");
  for (auto* o : {a, b, c}) {
    o->SetRenderType(CameraRenderType::Overlay);
    base->AddToStack(o);
  }
  base->RemoveFromStack(b);
  EXPECT_EQ(base->cameraStack(), (std::vector<Camera*>{a, c}));
  // Destroying an overlay's object takes it out of the stack without a call to RemoveFromStack,
  // and c keeps its place.
  DestroyNow(&a->object());
  EXPECT_EQ(base->cameraStack(), (std::vector<Camera*>{c}));
  auto* d = MakeCamera("D");
  base->AddToStack(d);
  // b does not return to its former slot between a and c: adding appends, so it ends up after d.
  base->AddToStack(b);
  EXPECT_EQ(base->cameraStack(), (std::vector<Camera*>{c, d, b}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* disabled = MakeCamera("Off");
  disabled->object().SetTag("MainCamera");
  disabled->SetEnabled(false);
  MakeCamera("Untagged");
  auto* tagged = MakeCamera("On");
  tagged->object().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // An inactive object rules its camera out just as a disabled component does, even though the tag
  // is still there.
  tagged->object().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  disabled->SetEnabled(true);
  EXPECT_EQ(Camera::main(), disabled);
}

// The set of enabled cameras is kept between frames: what it gives must stay what a walk
// of the scenes gives, in its order, through moves, tags, activation and destroys.
TEST_F(CameraTest, CamerasKeepSceneAndHierarchyOrderAcrossFramesAndChanges) {
  // The reference answer, worked out anew from the scenes at each call, with cameras that are
  // disabled or sit on inactive objects left out.
  auto walked = [] {
    std::vector<Camera*> out;
    for (auto* c : SceneManager::Instance().FindObjectsByType<Camera>()) {
      if (c->IsActiveAndEnabled()) out.push_back(c);
    }
    return out;
  };
  auto* a = MakeCamera("A");
  auto* b = MakeCamera("B");
  auto* c = MakeCamera("C");
  // One change to the scene and the main camera expected after it; the label shows up in failure
  // messages.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<Camera*()> main;
  };
  // The steps build on each other, so their order matters. Main is the first tagged camera in
  // hierarchy order: with A and C tagged, moving C to the front makes it C, putting C under B
  // brings back A, and moving B with its child to the front makes it C again. Deactivating B hides
  // its child C as well, which leaves A.
  const Step steps[] = {
      {"three cameras", [] {}, [] { return nullptr; }},
      {"the last is tagged", [&] { c->object().SetTag("MainCamera"); }, [&] { return c; }},
      {"the first is tagged too", [&] { a->object().SetTag("MainCamera"); }, [&] { return a; }},
      {"the last goes first", [&] { c->transform().SetSiblingIndex(0); }, [&] { return c; }},
      {"it goes under the second", [&] { c->transform().SetParent(&b->transform()); }, [&] { return a; }},
      {"the second goes first", [&] { b->transform().SetSiblingIndex(0); }, [&] { return c; }},
      {"its object is deactivated", [&] { b->object().SetActive(false); }, [&] { return a; }},
      {"and back", [&] { b->object().SetActive(true); }, [&] { return c; }},
      {"a tag goes", [&] { c->object().SetTag("Untagged"); }, [&] { return a; }},
      {"a camera under the first", [&] { SceneObject::Create("D", &a->object())->AddComponent<Camera>(); },
       [&] { return a; }},
      {"the first is destroyed", [&] { DestroyNow(&a->object()); }, [] { return nullptr; }},
  };
  for (const Step& step : steps) {
    step.change();
    // Compared once right after the change and once a frame later, so a kept list that is
    // refreshed only between frames would fail here.
    EXPECT_EQ(Camera::allCameras(), walked()) << step.what;
    // The main camera keeps its answer within a frame: it is checked in the next.
    engine::testing::RunFrames(1);
    EXPECT_EQ(Camera::allCameras(), walked()) << step.what << ", a frame later";
    EXPECT_EQ(Camera::main(), step.main()) << step.what << ", a frame later";
  }
  // B and C remain: D was a child of A and went with it.
  EXPECT_EQ(walked().size(), 2u);
}

TEST(Renderer, WorldBoundsEncloseTheTransformedMesh) {
  engine::testing::TestLoop loop;
  auto* obj = SceneObject::Create("Box");
  obj->transform().SetPosition({10.f, 0.f, 0.f});
  obj->transform().SetEulerDegrees({0.f, 45.f, 0.f});
  obj->transform().SetLocalScale({2.f, 2.f, 2.f});
  auto* r = obj->AddComponent<ModelRenderer>();
  // Without a mesh the bounds shrink to a point at the object's position.
  EXPECT_EQ(r->bounds(), Bounds({10.f, 0.f, 0.f}, Vector3::Zero()));  // nothing to draw yet
  r->SetMesh(Cube());
  const Bounds b = r->bounds();
  ExpectNear(b.center, {10.f, 0.f, 0.f});
  // A 4-unit cube turned 45°: 2·(2·cos 45° + 2·sin 45°) = 4√2 wide in x and z.
  ExpectNear(b.extents, {2.f * std::sqrt(2.f), 2.f, 2.f * std::sqrt(2.f)});

  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  // With zero widths the expected box is just the extremes of the two points: x from -1 to 1, y
  // from 0 to 2 and z from 3 to 5.
  line->SetWidths(0.f, 0.f);
  line->SetPositions({{1.f, 2.f, 3.f}, {-1.f, 0.f, 5.f}});
  ExpectNear(line->bounds().min(), {-1.f, 0.f, 3.f});
  ExpectNear(line->bounds().max(), {1.f, 2.f, 5.f});
}

TEST(Renderer, InstanceMaterialsAreCopiesTheSharedOnesNeverSee) {
  engine::testing::TestLoop loop;
  auto shader = Shader::Register("Test/Lit", {{"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}}});
  auto shared = std::make_shared<Material>(shader);
  auto* r1 = SceneObject::Create("A")->AddComponent<ModelRenderer>();
  auto* r2 = SceneObject::Create("B")->AddComponent<ModelRenderer>();
  r1->SetBaseMaterial(shared);
  r2->SetBaseMaterial(shared);
  // The first material() call makes the copy and puts it in the renderer's slot, so baseMaterial()
  // returns the copy from then on.
  auto own = r1->material();
  own->SetColor("_BaseColor", Color::Red());
  EXPECT_NE(own, shared);
  EXPECT_EQ(r1->material(), own);  // made once
  EXPECT_EQ(r1->baseMaterial(), own);
  EXPECT_EQ(own->name(), "Test/Lit (Instance)");
  // The red set on the copy must reach neither the shared material nor the second renderer, which
  // still points at it.
  EXPECT_EQ(shared->GetColor("_BaseColor"), Color::White());
  EXPECT_EQ(r2->baseMaterial(), shared);
}

TEST(Renderer, MaterialsGivenAsItsOwnAreNotCopiedAgainButAClonesAre) {
  engine::testing::TestLoop loop;
  auto shader = Shader::Register("Test/Lit", {{"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}}});
  auto given = std::make_shared<Material>(shader);
  auto* r = SceneObject::Create("A")->AddComponent<ModelRenderer>();
  r->SetMaterials({given});
  // SetMaterials hands the material over as the renderer's own, so material() returns the same
  // object; after SetBaseMaterial it would make a copy.
  EXPECT_EQ(r->material(), given);
  EXPECT_EQ(r->materials().size(), 1u);
  // The clone must not share the original's own material, or colouring the clone red would change
  // the original too.
  auto* copy = Instantiate(&r->object())->GetComponent<ModelRenderer>();
  EXPECT_NE(copy->baseMaterial(), given);
  copy->material()->SetColor("_BaseColor", Color::Red());
  EXPECT_EQ(given->GetColor("_BaseColor"), Color::White());
}

TEST(Material, PropertiesFollowTheShaderButUndeclaredOnesAreAcceptedSilently) {
  engine::testing::TestLoop loop;
  auto shader = Shader::Register("Test/Urp", {{"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                              {"_BaseMap", ShaderPropertyType::Texture},
                                              {"_WorkflowMode", ShaderPropertyType::Float, {1, 0, 0, 0}},
                                              {"_Surface", ShaderPropertyType::Float}},
                                 3000);
  EXPECT_EQ(Shader::Find("Test/Urp"), shader);
  EXPECT_EQ(Shader::Find("Test/Missing"), nullptr);
  const int baseColorId = Shader::PropertyToID("_BaseColor");
  EXPECT_EQ(Shader::PropertyToID("_BaseColor"), baseColorId);
  EXPECT_EQ(Shader::PropertyName(baseColorId), "_BaseColor");

  Material mat(shader);
  EXPECT_TRUE(mat.HasProperty(baseColorId));
  EXPECT_FALSE(mat.HasProperty("_MainTex"));
  // Nothing has been set on the material yet, so reads fall back to the defaults given at
  // registration. A float property takes the first of the four default numbers, as _WorkflowMode
  // shows with {1, 0, 0, 0}.
  EXPECT_EQ(mat.GetColor(baseColorId), Color::White());  // the shader's default
  EXPECT_FLOAT_EQ(mat.GetFloat("_WorkflowMode"), 1.f);
  EXPECT_EQ(mat.GetTexture("_BaseMap"), nullptr);
  EXPECT_EQ(mat.renderQueue(), 3000);

  mat.SetColor("_Color", Color::Red());  // not declared: stored, still not a property
  EXPECT_FALSE(mat.HasProperty("_Color"));
  EXPECT_EQ(mat.GetColor("_Color"), Color::Red());

  auto tex = Texture2D::Create(2, 2);
  mat.SetTexture("_BaseMap", tex);
  EXPECT_EQ(mat.GetTexture("_BaseMap"), tex);
  // tex still holds the object here, so the null that follows comes from Destroy(), not from the
  // last reference going away.
  tex->Destroy();
  EXPECT_EQ(mat.GetTexture("_BaseMap"), nullptr);

  mat.EnableKeyword("_EMISSION");
  EXPECT_TRUE(mat.IsKeywordEnabled("_EMISSION"));
  mat.DisableKeyword("_EMISSION");
  EXPECT_FALSE(mat.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(mat.GetPropertyNames(ShaderPropertyType::Float), (std::vector<std::string>{"_WorkflowMode", "_Surface"}));
  // A queue set on the material takes the place of the 3000 that came from the shader.
  mat.SetRenderQueue(2450);
  EXPECT_EQ(mat.renderQueue(), 2450);
}

TEST(Mesh, CombinesSubMeshesUnderTheirMatrices) {
  auto tri = std::make_shared<Mesh>();
  tri->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  tri->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  tri->SetTriangles({0, 1, 2}, 0);
  auto quad = std::make_shared<Mesh>();
  quad->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  quad->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  quad->SetTriangles({0, 1, 2}, 0);
  quad->SetTriangles({1, 3, 2}, 1);

  const Matrix4 moved = Matrix4::TRS({5, 0, 0}, Quaternion::Euler({0, 180, 0}), {2, 2, 2});
  Mesh merged;
  // All four vertices of the quad are copied although sub-mesh 1 uses three of them, so the result
  // has 3 + 4 = 7. Its indices {1, 3, 2} move up by the triangle's 3 vertices to {4, 6, 5}.
  merged.CombineMeshes({{tri, 0, Matrix4::Identity()}, {quad, 1, moved}});
  EXPECT_EQ(merged.vertexCount(), 7);
  EXPECT_EQ(merged.subMeshCount(), 1);
  EXPECT_EQ(merged.GetTriangles(0), (std::vector<int>{0, 1, 2, 4, 6, 5}));
  ExpectNear(merged.vertices()[6], {3.f, 2.f, 0.f});  // (1,1,0) scaled 2, turned 180°, moved 5
  ExpectNear(merged.normals()[0], {0.f, 0.f, -1.f});
  ExpectNear(merged.normals()[3], {0.f, 0.f, 0.f});  // the quad had none
  // The triangle has no uvs, yet the channel must cover all 7 vertices because the quad brings
  // some.
  ASSERT_EQ(merged.uv().size(), 7u);
  ExpectNear(merged.bounds().min(), {0.f, 0.f, 0.f});
  // The moved quad spans x from 3 to 5 and y from 0 to 2; joined with the triangle at the origin,
  // the box runs from 0 to 5 and from 0 to 2.
  ExpectNear(merged.bounds().max(), {5.f, 2.f, 0.f});

  Mesh separate;
  // With merging off each instance gets a sub-mesh of its own, but all of them still index one
  // vertex list, so the quad's {0, 1, 2} becomes {3, 4, 5}.
  separate.CombineMeshes({{tri, 0, Matrix4::Identity()}, {quad, 0, Matrix4::Identity()}}, false, false);
  EXPECT_EQ(separate.subMeshCount(), 2);
  EXPECT_EQ(separate.GetTriangles(1), (std::vector<int>{3, 4, 5}));

  // Both calls are one past the end: index 3 on a mesh of 3 vertices, then sub-mesh 2 on a quad
  // that has 0 and 1.
  EXPECT_THROW(tri->SetTriangles({0, 1, 3}, 0), ArgumentException);
  EXPECT_THROW(merged.CombineMeshes({{quad, 2, Matrix4::Identity()}}), ArgumentOutOfRangeException);
}
