/*
 * Builds small scenes, draws them through a GlRenderer and checks the pixels read back, the
 * frame's counters and the log lines. A typical test makes meshes, lights and cameras with the
 * fixture's helpers, calls RenderAndCapture(), and then either samples exact pixels or compares
 * the whole picture with a named golden image. RenderSettings, DepthOfField and SceneCover are
 * reached through Current(), so a test sets what it depends on before it renders. The renderer
 * picks a material's program by its shader's name, so shaders have to be registered before a
 * material is built from them. Two plain tests cover DepthOfField's and GraphicsBuffer's
 * arithmetic and argument checks, and one installs rendering into the frame loop.
 */
#include "engine/Render/GL/GlRenderer.h"

#include "engine/Core/Debug.h"
#include "engine/Model/GltfModelTestSupport.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/DepthOfField.h"
#include "engine/Render/Display.h"
#include "engine/Render/InstancedMeshRenderer.h"
#include "engine/Render/GL/GlTestSupport.h"
#include "engine/Render/GL/OffscreenRendering.h"
#include "engine/Render/Light.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Render/SceneCover.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Scene/SceneManager.h"

#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::gl::testing {
namespace {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The sink keeps a pointer to this object, so a capture has to stay where it was constructed
  // until its destructor takes the sink away.
  LogCapture() : id_(Debug::AddSink([this](LogLevel, const std::string& line) { lines.push_back(line); })) {}
  // The body runs before the members are destroyed, so the sink is gone while `lines` still
  // exists.
  ~LogCapture() { Debug::RemoveSink(id_); }
  // Counts lines, not occurrences: a line holding `part` twice counts once. The match is case
  // sensitive.
  int Count(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  // Declared before id_ so that it is constructed first: the sink registered while id_ is
  // initialised may be called from then on and writes here.
  std::vector<std::string> lines;

 private:
  // The handle from Debug::AddSink, needed to remove this sink and leave others in place.
  int id_;
};

// The helpers below add a sun, build a plain-coloured material and compare single pixels. Pixel
// coordinates count rows from the bottom, as CaptureFrame() returns them, so a larger y is higher
// in the scene.
class GlRendererTest : public GlSceneTest {
 protected:
  // With no rotation the light shines along +Z, and `euler` turns that direction: (0, -60, 0)
  // gives (-0.87, 0, 0.5). The light belongs to its scene object, so the returned pointer is good
  // only while that object lives.
  Light* AddSun(Vector3 euler, float intensity = 1.f, Color color = Color::White()) {
    auto* obj = SceneObject::Create("Sun");
    obj->transform().SetEulerDegrees(euler);
    auto* light = obj->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->SetIntensity(intensity);
    light->SetColor(color);
    return light;
  }
  // Gives a material whose pixels are `color` itself, whatever the lights, which lets tests expect
  // exact values. Transparency does not follow from the colour: a caller who wants blending also
  // sets a blend queue, and without one a colour with alpha 0.5 draws solid.
  std::shared_ptr<Material> Unlit(Color color) {
    // Shader::Find looks the shader up by name, so registration has to come first.
    GltfShaders::EnsureRegistered();
    auto m = std::make_shared<Material>(Shader::Find(GltfShaders::kUnlit));
    // The colour goes in under both names, so the two slots cannot disagree about what the
    // material shows.
    m->SetColor("baseColorFactor", color);
    m->SetColor("_Color", color);
    // A cutoff of 0 keeps pixels of low alpha from being clipped, which the half-transparent
    // colours used below rely on.
    m->SetFloat("alphaCutoff", 0);
    return m;
  }
  static Color8 At(const Texture2D& image, int x, int y) { return image.GetPixel32(x, y); }
  // Compares red, green and blue, leaving alpha out, so the alpha in `want` is for the reader. The
  // tolerance is inclusive: with 2, a wanted 128 accepts 126 to 130. A mismatch is reported
  // without ending the test, so further pixels are still checked.
  static void ExpectColor(const Texture2D& image, int x, int y, Color8 want, int tolerance = 2) {
    const Color8 got = image.GetPixel32(x, y);
    // The channels are widened to int before the subtraction, so the difference can go negative
    // and abs() sees its true size. The int casts in the message make the stream print numbers
    // where it would otherwise print characters.
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
        << "at " << x << "," << y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want "
        << int(want.r) << "," << int(want.g) << "," << int(want.b);
  }
};

TEST_F(GlRendererTest, LitBoxFromTheSampleModel) {
  GltfModel model;
  auto loaded = engine::testing::gltf::LoadJson(model, engine::testing::gltf::ReadTestFile("Box.gltf"));
  // Fatal on purpose: without a loaded model there is nothing to instantiate, and the golden
  // comparison would report a misleading picture difference.
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* root = SceneObject::Create("Root");
  root->transform().SetEulerDegrees({0, 30, 0});
  ASSERT_TRUE(model.InstantiateMainScene(root->transform()));
  AddSun({50, -30, 0});
  // Flat ambient pins the light from the surroundings to one known colour, so the golden image
  // depends on the sun and the material alone.
  RenderSettings::Current().ambientMode = AmbientMode::Flat;
  RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f);
  AddCamera({0.8f, 1.2f, -2.2f});
  ExpectGolden(*RenderAndCapture(), "lit_box");
}

TEST_F(GlRendererTest, FacesAreCulledByTheMaterialWithTheEngineWinding) {
  // Three quads facing the camera: culling back faces keeps it, culling front faces
  // drops it, and with no culling a quad turned away still shows.
  auto back = Unlit(Color::Red()), front = Unlit(Color::Green()), none = Unlit(Color::Blue());
  // 2 culls back faces, 1 culls front faces and 0 culls nothing. A winding reversed between mesh
  // and GL would swap the first two quads' results, so testing both catches it.
  back->SetFloat("_Cull", 2);
  front->SetFloat("_Cull", 1);
  none->SetFloat("_Cull", 0);
  AddModel("Back", QuadMesh(), back, {-1.2f, 0, 0});
  AddModel("Front", QuadMesh(), front, {0, 0, 0});
  // Turned half round, this quad shows the camera its back, so it can appear only if culling is
  // really off.
  AddModel("None", QuadMesh(), none, {1.2f, 0, 0}, {0, 180, 0});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  // The orthographic size is half the view's height: 3 units from bottom to top, at 32 pixels a
  // unit. The outer quads sit 1.2 units, or 38 pixels, from the middle and reach 16 pixels either
  // side, so a sample at 33 falls inside them.
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2 - 33, kHeight / 2, {255, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2, kHeight / 2, {0, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2 + 33, kHeight / 2, {0, 0, 255, 255});
}

// The spread of the red channel over a box of the frame: stripes in focus keep it high.
double Contrast(const Texture2D& image, int x0, int x1, int y0, int y1) {
  // The standard deviation from running sums, without storing the samples: the root of the mean
  // square less the squared mean. Half the pixels at 0 and half at 255 give 127.5, and a flat area
  // gives 0. The box has to hold at least one pixel, since both sums are divided by the count.
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double v = image.GetPixel32(x, y).r;
      sum += v;
      squares += v * v;
      ++n;
    }
  const double mean = sum / n;
  // On a flat area rounding can leave the difference a hair below zero, whose root would be NaN,
  // so it is held at 0.
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

TEST_F(GlRendererTest, DepthOfFieldBlursWhatLiesOffTheFocusPlane) {
  // Black and white stripes near the camera on the left, far away on the right.
  auto stripes = Texture2D::Create(8, 1);
  for (int x = 0; x < 8; ++x) stripes->SetPixel(x, 0, x % 2 ? Color::White() : Color::Black());
  // Point sampling keeps the stripes' edges hard. Linear filtering would soften them before the
  // blur under test had done anything.
  stripes->SetFilterMode(FilterMode::Point);
  stripes->Apply();
  auto m = Unlit(Color::White());
  m->SetTexture("_MainTex", stripes);
  // A scale of 2 across repeats the eight texels twice, giving 16 stripes on the quad. On the near
  // quad, 1 unit wide at distance 2, a stripe is under 3 pixels wide, so even a modest blur mixes
  // black with white.
  m->SetVector("_MainTex_ST", {2, 1, 0, 0});
  // The camera stands at z = -3, so this quad is 2 units away and the far one at z = 30 is 33
  // away. Those are the two focus distances set below; moving the camera or a quad means changing
  // them too.
  AddModel("Near", QuadMesh(), m, {-1, 0, -1}, {0, 0, 0}, {1, 1, 1});
  AddModel("Far", QuadMesh(), m, {12, 0, 30}, {0, 0, 0}, {20, 20, 1});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  // The blur takes its depth from Camera::main(), and the tag marks this camera as that one.
  cam->object().SetTag("MainCamera");
  cam->SetFieldOfView(60);
  // The boxes are in pixels and lie well inside the near and the far quad. Background or a quad's
  // edge inside a box would add contrast that has nothing to do with focus.
  const auto nearContrast = [](const Texture2D& f) { return Contrast(f, 10, 36, 40, 56); };
  const auto farContrast = [](const Texture2D& f) { return Contrast(f, 84, 108, 40, 56); };

  auto sharp = RenderAndCapture();
  auto& dof = DepthOfField::Current();
  dof.active = true;
  dof.SetFocalLength(139.f);
  dof.focusDistance = 2.f;
  auto nearFocused = RenderAndCapture();
  dof.focusDistance = 33.f;
  auto farFocused = RenderAndCapture();
  // DepthOfField::Current() is shared state, so it is switched off again here. The frame after it
  // shows whether the effect leaves anything behind.
  dof.active = false;
  auto off = RenderAndCapture();

  // The later checks are ratios to the sharp frame, which mean something only if the stripes stood
  // out there to begin with.
  ASSERT_GT(nearContrast(*sharp), 60);
  ASSERT_GT(farContrast(*sharp), 60);
  EXPECT_GT(nearContrast(*nearFocused), nearContrast(*sharp) * 0.8);
  EXPECT_LT(farContrast(*nearFocused), farContrast(*sharp) * 0.4);
  EXPECT_GT(farContrast(*farFocused), farContrast(*sharp) * 0.8);
  EXPECT_LT(nearContrast(*farFocused), nearContrast(*sharp) * 0.4);
  // Tolerance 0: with the effect off again, the picture must match the first one bit for bit.
  EXPECT_EQ(CompareImages(*off, *sharp, 0).differing, 0);
}

TEST(DepthOfFieldTest, BlurGrowsAwayFromTheFocusPlaneAndIsBounded) {
  engine::testing::TestLoop loop;
  auto& dof = DepthOfField::Current();
  // The numbers that follow are camera distances set against this focus of 5 units, with the
  // radius in pixels for a picture 720 high. At exactly 5 the radius is 0, and it grows towards
  // both the near and the far side.
  dof.focusDistance = 5.f;
  dof.SetFocalLength(139.f);
  EXPECT_FLOAT_EQ(dof.BlurRadius(5.f, 720), 0.f);
  EXPECT_LT(dof.BlurRadius(6.f, 720), dof.BlurRadius(20.f, 720));
  EXPECT_GT(dof.BlurRadius(4.f, 720), 0.f);
  // A point this close to the lens asks for more blur than is allowed, so the result is the cap
  // itself.
  EXPECT_FLOAT_EQ(dof.BlurRadius(0.2f, 720), DepthOfField::MaxRadiusPixels);
  // A shorter lens blurs less at the same distances.
  const float long_ = dof.BlurRadius(8.f, 720);
  dof.SetFocalLength(69.5f);
  EXPECT_LT(dof.BlurRadius(8.f, 720), long_);
  // The setter clamps instead of refusing: 1000 becomes the maximum and 0 the minimum, so the blur
  // formula is not handed a focal length of 0.
  dof.SetFocalLength(1000.f);
  EXPECT_FLOAT_EQ(dof.focalLength(), DepthOfField::MaxFocalLength);
  dof.SetFocalLength(0.f);
  EXPECT_FLOAT_EQ(dof.focalLength(), DepthOfField::MinFocalLength);
}

TEST_F(GlRendererTest, SubMeshesDrawWithTheirOwnMaterials) {
  // Left and right halves of a quad as two sub-meshes; a third has no material.
  auto mesh = std::make_shared<Mesh>();
  // Vertices 1 and 2 lie on the middle line x = 0 and are used by both halves, so the sub-meshes
  // index one shared vertex list.
  mesh->SetVertices({{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}});
  mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
  mesh->SetTriangles({1, 5, 4, 1, 2, 5}, 1);
  // Two materials for three sub-meshes: this one has no partner and must be skipped. The draw
  // count of 2 at the end is what shows it, since its triangle overlaps the other halves.
  mesh->SetTriangles({0, 3, 5}, 2);
  auto* r = AddModel("Halves", mesh, nullptr);
  // Replaces the null material the model was added with. The order matters, as sub-mesh i takes
  // material i: red goes left and green right.
  r->SetBaseMaterials({Unlit(Color::Red()), Unlit(Color::Green())});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  // 16 pixels is half a unit at 32 pixels a unit, the middle of either half.
  ExpectColor(*frame, kWidth / 2 - 16, kHeight / 2, {255, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2 + 16, kHeight / 2, {0, 255, 0, 255});
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 2);
}

TEST_F(GlRendererTest, TexturedQuadWithAlphaClipAndTextureScale) {
  // A 4x4 texture: opaque cells shading from red to yellow, every other cell
  // transparent; repeated twice each way by the slot's scale, point-sampled.
  auto tex = Texture2D::Create(4, 4);
  // Cells whose x + y is odd are fully clear. In row 0 that leaves x = 0 as pure red and x = 2
  // with green at 2/3, so a picture that is flipped or shifted differs from the golden one.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      tex->SetPixel(x, y, (x + y) % 2 ? Color(0, 0, 0, 0) : Color(1, static_cast<float>(x) / 3.f, 0, 1));
  tex->SetFilterMode(FilterMode::Point);
  tex->Apply();
  auto m = Unlit(Color::White());
  m->SetTexture("_MainTex", tex);
  // The first two numbers scale the uv and the last two shift it.
  m->SetVector("_MainTex_ST", {2, 2, 0, 0});
  // The cells' alpha is 0 or 1, so a cutoff of 0.5 separates them with room on both sides.
  m->SetFloat("alphaCutoff", 0.5f);
  m->SetRenderQueue(GltfShaders::kMaskQueue);
  AddModel("Quad", QuadMesh(), m, {0, 0, 0}, {0, 0, 15}, {2.5f, 2.5f, 1});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color(0.1f, 0.2f, 0.6f, 1));
  cam->SetFieldOfView(60);
  ExpectGolden(*RenderAndCapture(), "alpha_clip_quad");
}

TEST_F(GlRendererTest, SkinnedMeshInAKnownPose) {
  // A bar from y = 0 to 2 on two bones (the second at y = 1); the middle row is
  // shared half and half. The second bone turns 60 degrees about the view axis.
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<BoneWeight> w;
  std::vector<Color> c;
  // Two vertices a row, left then right, at heights 0, 0.5, 1, 1.5 and 2.
  for (int row = 0; row <= 4; ++row) {
    const float y = 0.5f * static_cast<float>(row);
    v.push_back({-0.2f, y, 0});
    v.push_back({0.2f, y, 0});
    BoneWeight bw;
    // The share of the second bone: the five rows get 0, 0, 0.5, 1 and 1. The clamp keeps the end
    // rows at whole weights, and the first bone takes 1 - t, so the pair adds up to 1.
    const float t = std::clamp((y - 0.5f) / 1.f, 0.f, 1.f);
    bw.boneIndex = {0, 1, 0, 0};
    bw.weight = {1 - t, t, 0, 0};
    w.push_back(bw);
    w.push_back(bw);
    // The colour repeats the weight, red for the first bone and blue for the second, so the golden
    // image also shows which bone moved what.
    c.push_back(Color(1 - t, 0.2f, t));
    c.push_back(Color(1 - t, 0.2f, t));
  }
  std::vector<int> tri;
  for (int row = 0; row < 4; ++row) {
    // `a` is the row's left vertex. Row 0 gives the triangles 0, 2, 1 and 1, 2, 3: both wind the
    // same way, so neither half of the band is culled alone.
    const int a = row * 2;
    tri.insert(tri.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  mesh->SetVertices(v);
  mesh->SetColors(c);
  mesh->SetBoneWeights(w);
  mesh->SetTriangles(tri, 0);

  auto* body = SceneObject::Create("Body");
  body->transform().SetPosition({0, -1, 0});
  auto* bone0 = SceneObject::Create("Bone0", body);
  auto* bone1 = SceneObject::Create("Bone1", bone0);
  bone1->transform().SetLocalPosition({0, 1, 0});
  auto* skin = body->AddComponent<SkinnedModelRenderer>();
  skin->SetMesh(mesh);
  skin->SetBaseMaterial(Unlit(Color::White()));
  // Bones are matched to the vertices' boneIndex by position in this list: 0 is bone0 and 1 is
  // bone1. The bind poses below have to keep the same order.
  skin->SetBones({Ref<Transform>(&bone0->transform()), Ref<Transform>(&bone1->transform())});
  // Bind poses take a vertex from the mesh's space into its bone's space at rest, so they must be
  // read before the bone turns and the body moves. Taken afterwards they would cancel the pose,
  // and the bar would stay straight.
  const Matrix4 bodyPose = body->transform().localToWorldMatrix();
  skin->SetBindPoses({bone0->transform().localToWorldMatrix().inverse() * bodyPose,
                      bone1->transform().localToWorldMatrix().inverse() * bodyPose});
  bone1->transform().SetLocalEulerDegrees({0, 0, 60});
  body->transform().SetPosition({0.3f, -1, 0});  // the whole rig moves: the skin follows its bones
  AddCamera({0, 0, -4}, {0, 0, 0}, Color::Black());
  ExpectGolden(*RenderAndCapture(), "skinned_bar");

  // A bone that goes leaves its vertices where the renderer's pose puts them.
  DestroyNow(bone1);
  auto frame = RenderAndCapture();
  // The skin still has to be drawn after losing a bone. This checks only that it is, not where its
  // vertices land.
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
}

TEST_F(GlRendererTest, BlendShapesMoveTheVerticesByTheirWeights) {
  auto mesh = QuadMesh();
  // One offset per vertex, and the quad has four. They are all one unit to the right, so the shape
  // slides the quad without deforming it and the weight can be read off as a distance.
  mesh->AddBlendShape({"right", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}});
  auto* obj = SceneObject::Create("Face");
  auto* r = obj->AddComponent<SkinnedModelRenderer>();
  r->SetMesh(mesh);
  r->SetBaseMaterial(Unlit(Color::Red()));
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  // 32 pixels per unit: the quad spans x -0.5..0.5, moved by the weight.
  const struct {
    // Weights run from 0 to 1. At 0.5 the quad moves 16 pixels and covers 0 to 32 right of the
    // middle, so 12 is inside and 4 to the left is outside. At 1 it covers 16 to 48, so 44 is
    // inside and 12 is outside.
    float weight;
    int inside, outside;
  } cases[] = {{0, kWidth / 2 - 12, kWidth / 2 + 20},
               {0.5f, kWidth / 2 + 12, kWidth / 2 - 4},
               {1, kWidth / 2 + 44, kWidth / 2 + 12}};
  // One mesh and one renderer serve the three weights, so this also shows that a changed weight
  // reaches the next frame.
  for (const auto& c : cases) {
    r->SetBlendShapeWeight(0, c.weight);
    auto frame = RenderAndCapture();
    SCOPED_TRACE(c.weight);
    ExpectColor(*frame, c.inside, kHeight / 2, {255, 0, 0, 255});
    ExpectColor(*frame, c.outside, kHeight / 2, {0, 0, 0, 255});
  }
}

TEST_F(GlRendererTest, NormalMapsTiltTheSurfaceTowardsGrowingUv) {
  // A quad facing the camera, lit from the right (+X, where its u grows). Its normal
  // map tilts the left half towards +u and the right half away: the left half is the
  // brighter one. So is the mirrored copy's, whose u grows to the left: the map
  // follows the uv, whatever the handedness of the pose.
  GltfShaders::EnsureRegistered();
  auto map = Texture2D::Create(2, 1);
  // A channel c stores the component 2c - 1, so this texel reads (0.7, 0, 0.7): 45 degrees towards
  // +u. The next one, with red at 0.15, leans the same amount the other way.
  map->SetPixel(0, 0, Color(0.5f + 0.35f, 0.5f, 0.5f + 0.35f));
  map->SetPixel(1, 0, Color(0.5f - 0.35f, 0.5f, 0.5f + 0.35f));
  // With linear filtering the two tilts would blend into each other across the quad.
  map->SetFilterMode(FilterMode::Point);
  auto m = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  m->SetFloat("metallicFactor", 0);
  m->SetFloat("alphaCutoff", 0);
  m->SetTexture("normalTexture", map);
  AddModel("Plain", QuadMesh(), m, {-0.8f, 0, 0}, {}, {1.4f, 1.4f, 1});
  // A negative x scale mirrors the pose, so u grows to the left. Its left half then shows the
  // second texel, which tilts away from +u and therefore towards +X, just as the plain quad's left
  // half does.
  AddModel("Mirrored", QuadMesh(), m, {0.8f, 0, 0}, {}, {-1.4f, 1.4f, 1});
  AddSun({0, -60, 0});  // forward (-0.87, 0, 0.5): the light comes from +X towards the camera
  RenderSettings::Current().ambientMode = AmbientMode::Flat;
  // With black ambient the brightness comes from the sun alone. The half tilted to the light meets
  // it at a cosine of about 0.97, and the other faces away from it.
  RenderSettings::Current().ambientLight = Color::Black();
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  // 32 pixels per unit; each quad's halves lie 0.35 either side of its centre.
  const int y = kHeight / 2, plain = kWidth / 2 - 26, mirrored = kWidth / 2 + 26;
  // The 20 levels of margin keep a slight difference from rounding or highlights from passing as a
  // tilt.
  EXPECT_GT(frame->GetPixel32(plain - 11, y).r, frame->GetPixel32(plain + 11, y).r + 20);
  EXPECT_GT(frame->GetPixel32(mirrored - 11, y).r, frame->GetPixel32(mirrored + 11, y).r + 20);
}

TEST_F(GlRendererTest, FogAndSkybox) {
  // A six-sided sky of plain colours, and white lit boxes going into linear fog.
  SkyboxShaders::EnsureRegistered();
  auto sky = std::make_shared<Material>(Shader::Find(SkyboxShaders::kSixSided));
  const std::pair<const char*, Color> faces[] = {
      {"_FrontTex", Color(0.2f, 0.4f, 0.9f)}, {"_BackTex", Color(0.9f, 0.9f, 0.2f)},
      {"_LeftTex", Color(0.9f, 0.3f, 0.3f)},  {"_RightTex", Color(0.3f, 0.8f, 0.3f)},
      {"_UpTex", Color(0.8f, 0.9f, 1.0f)},    {"_DownTex", Color(0.3f, 0.25f, 0.2f)}};
  for (const auto& [name, color] : faces) {
    auto t = Texture2D::Create(2, 2);
    // The fourth texel of a face is darkened to 70 percent. That marks one corner, so a face drawn
    // mirrored or turned no longer matches the golden image, which a plain colour would not
    // reveal.
    for (int i = 0; i < 4; ++i) t->SetPixel(i % 2, i / 2, color * (i == 3 ? 0.7f : 1.f));
    t->SetFilterMode(FilterMode::Point);
    sky->SetTexture(name, t);
  }
  sky->SetFloat("_Rotation", 40);
  auto& rs = RenderSettings::Current();
  rs.skybox = sky;
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogColor = Color(0.6f, 0.6f, 0.65f);
  // Linear fog starts at 2 and is complete at 30. The boxes below stand at z = 3, 10, 17 and 24,
  // so each lies deeper in that range than the one before.
  rs.fogStartDistance = 2;
  rs.fogEndDistance = 30;
  rs.ambientMode = AmbientMode::Flat;
  rs.ambientLight = Color(0.3f, 0.3f, 0.3f);
  GltfShaders::EnsureRegistered();
  auto white = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  white->SetFloat("metallicFactor", 0);
  white->SetFloat("roughnessFactor", 0.8f);
  white->SetFloat("alphaCutoff", 0);
  for (int i = 0; i < 4; ++i)
    AddModel("Box", CubeMesh(), white, {-2.5f + 2.f * static_cast<float>(i), 0, 3.f + 7.f * static_cast<float>(i)},
             {0, 35, 0});
  AddSun({40, 30, 0});
  auto* cam = AddCamera({0, 1.5f, -2}, {0, 4.5f, 10});
  cam->SetClearFlags(CameraClearFlags::Skybox);
  cam->SetFieldOfView(70);
  ExpectGolden(*RenderAndCapture(), "fog_skybox");
}

TEST_F(GlRendererTest, FogModesFollowTheirFormulas) {
  // An unlit white quad straight ahead at distance 10: the fog factor f mixes the
  // fog colour (black) with white.
  auto& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogColor = Color::Black();
  // At distance 10 the exponent is 0.08 x 10 = 0.8, and its square is 0.64. The linear case gives
  // (15 - 10) / (15 - 5) = 0.5.
  rs.fogDensity = 0.08f;
  rs.fogStartDistance = 5;
  rs.fogEndDistance = 15;
  // At distance 10 the wall lies square across the view, and the sample is straight ahead, where
  // depth and true distance are the same. The expected levels therefore hold whichever of the two
  // the fog uses.
  AddModel("Wall", QuadMesh(), Unlit(Color::White()), {0, 0, 10}, {}, {20, 20, 1});
  AddCamera({0, 0, 0}, {0, 0, 1}, Color::Black());
  const struct {
    FogMode mode;
    float f;
  } cases[] = {{FogMode::Linear, 0.5f},
               {FogMode::Exponential, std::exp(-0.8f)},
               {FogMode::ExponentialSquared, std::exp(-0.64f)}};
  for (const auto& c : cases) {
    rs.fogMode = c.mode;
    auto frame = RenderAndCapture();
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The factor is the share of the wall's own white that is left: 0.5 gives 128, exp(-0.8) gives
    // 115 and exp(-0.64) gives 134.
    const auto level = static_cast<uint8_t>(std::lround(255 * c.f));
    ExpectColor(*frame, kWidth / 2, kHeight / 2, {level, level, level, 255});
  }
}

TEST_F(GlRendererTest, BaseCameraWithOverlayCullingMaskAndViewport) {
  // The base camera sees layer 0: a green wall. The red box on layer 8 is behind the
  // wall, and only the overlay sees it: the overlay clears depth, so it shows on top.
  // A second base camera draws later (higher depth) into the top-right corner.
  AddModel("Wall", QuadMesh(), Unlit(Color::Green()), {0, 0, 2}, {}, {4, 4, 1});
  auto* box = AddModel("Box", CubeMesh(), Unlit(Color::Red()), {0.6f, 0, 5}, {20, 30, 0});
  box->object().SetLayer(8);
  auto* base = AddCamera({0, 0, -3});
  // Masks have one bit per layer. Layer 0 alone leaves the red box on layer 8 out of this camera's
  // picture, so any red in its area comes from the overlay.
  base->SetCullingMask(1 << 0);
  auto* overlay = AddCamera({0, 0, -3});
  overlay->SetRenderType(CameraRenderType::Overlay);
  overlay->SetCullingMask(1 << 8);
  // An overlay camera draws as part of the stack it is added to, into the base camera's target and
  // viewport.
  base->AddToStack(overlay);
  auto* corner = AddCamera({3, 3, -3}, {0, 0, 2}, Color(0.4f, 0.1f, 0.4f, 1));
  // Fractions of the screen, as x, y, width and height: from 65 to 95 percent across and from 60
  // to 95 percent up.
  corner->SetRect({0.65f, 0.6f, 0.3f, 0.35f});
  corner->SetDepth(1);
  corner->SetCullingMask(~0);
  ExpectGolden(*RenderAndCapture(), "camera_stack");
  // The overlay counts as a camera of its own, next to the two base cameras.
  EXPECT_EQ(renderer_->lastFrame().cameras, 3);
}

TEST_F(GlRendererTest, CamerasDrawByDepthAndClearByTheirFlags) {
  auto* blue = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
  blue->SetDepth(0);
  auto* red = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Red());
  red->SetDepth(-1);  // drawn first, then covered by the blue camera
  auto* keep = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Green());
  keep->SetDepth(5);
  // Clearing nothing keeps the blue picture below. This camera's own green background must not
  // show anywhere.
  keep->SetClearFlags(CameraClearFlags::Nothing);
  keep->SetOrthographic(true);
  keep->SetOrthographicSize(1.5f);
  // The dot is on layer 3, which the other two cameras mask out below, so the white in the middle
  // can come from the last camera alone. It is 16 pixels wide at 32 pixels a unit and stays clear
  // of the corner that is sampled.
  AddModel("Dot", QuadMesh(), Unlit(Color::White()), {0, 0, 0}, {}, {0.5f, 0.5f, 1})->object().SetLayer(3);
  blue->SetCullingMask(~(1 << 3));
  red->SetCullingMask(~(1 << 3));
  auto frame = RenderAndCapture();
  ExpectColor(*frame, 2, 2, {0, 0, 255, 255});
  ExpectColor(*frame, kWidth / 2, kHeight / 2, {255, 255, 255, 255});
  // Disabled cameras do not draw.
  blue->SetEnabled(false);
  frame = RenderAndCapture();
  // With the blue camera off, the red one below it is what the corner shows.
  ExpectColor(*frame, 2, 2, {255, 0, 0, 255});
}

TEST_F(GlRendererTest, RenderTextureReadsBackWhatTheScreenShows) {
  GltfShaders::EnsureRegistered();
  auto gold = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  gold->SetColor("baseColorFactor", Color(1, 0.8f, 0.3f));
  gold->SetColor("_Color", Color(1, 0.8f, 0.3f));
  gold->SetFloat("metallicFactor", 0.2f);
  gold->SetFloat("roughnessFactor", 0.4f);
  gold->SetFloat("alphaCutoff", 0);
  AddModel("Ball", SphereMesh(), gold, {0, 0, 0}, {}, {1.5f, 1.5f, 1.5f});
  AddModel("Floor", CubeMesh(), Unlit(Color(0.3f, 0.5f, 0.3f)), {0, -1, 0}, {}, {4, 0.1f, 4});
  AddSun({45, 45, 0});
  // As large as the screen, so the two pictures can be compared pixel by pixel without scaling.
  auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
  auto* offscreen = AddCamera({1, 1, -3});
  offscreen->SetTargetTexture(target);
  // The same pose as the texture's camera but drawing to the screen, so both targets should
  // receive one and the same picture.
  AddCamera({1, 1, -3});
  auto screen = RenderAndCapture();
  auto readBack = target->ReadPixels();
  ASSERT_EQ(readBack->width(), kWidth);
  const auto diff = CompareImages(*screen, *readBack, 0);
  // No tolerance: the path through a texture must not differ from the screen in rows, format or
  // rounding.
  EXPECT_EQ(diff.differing, 0) << "worst " << diff.worst;
  // Not just two black frames.
  EXPECT_GT(screen->GetPixel32(kWidth / 2, kHeight / 2).r, 100);

  // Once released, it reads back as nothing was drawn.
  offscreen->SetTargetTexture(nullptr);
  target->Release();
  EXPECT_EQ(target->ReadPixels()->GetPixel32(kWidth / 2, kHeight / 2), Color8(0, 0, 0, 0));
}

TEST_F(GlRendererTest, ARenderTextureDrawnThisFrameShowsOnAScreenInTheSameFrame) {
  // The screen camera (depth -5, so first among cameras by depth) looks at a monitor
  // whose picture is what the texture camera sees: texture cameras draw first.
  auto target = std::make_shared<RenderTexture>(32, 32);
  auto picture = Unlit(Color::White());
  picture->SetTexture("_MainTex", target);
  AddModel("Monitor", QuadMesh(), picture, {0, 0, 0}, {}, {2, 2, 1});
  auto* screen = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  screen->SetDepth(-5);
  screen->SetCullingMask(1 << 0);
  auto* feed = AddCamera({0, 0, -3}, {0, 0, 0}, Color(1, 0.5f, 0, 1));
  feed->SetTargetTexture(target);
  feed->SetDepth(10);
  // This also keeps the monitor, on layer 0, out of the feed. Otherwise the quad would sample the
  // texture that is being drawn into.
  feed->SetCullingMask(1 << 4);  // sees nothing but its clear colour
  // The orange is the feed's clear colour seen on the monitor. Had the screen camera drawn first,
  // the texture would have held nothing yet.
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {255, 128, 0, 255});
}

TEST_F(GlRendererTest, TransparentQueuesBlendBackToFrontBehindOpaque) {
  // Listed near first: the renderer must still blend the far quad first.
  auto red = Unlit(Color(1, 0, 0, 0.5f)), blue = Unlit(Color(0, 0, 1, 0.5f));
  // The queue is what turns blending on; the colours' alpha of 0.5 does nothing without it.
  red->SetRenderQueue(GltfShaders::kBlendQueue);
  blue->SetRenderQueue(GltfShaders::kBlendQueue);
  AddModel("Near", QuadMesh(), red, {0, 0, 1}, {}, {3, 3, 1});
  AddModel("Far", QuadMesh(), blue, {0, 0, 2}, {}, {3, 3, 1});
  // An opaque wall between: what is behind it stays hidden, whatever the order.
  AddModel("Hidden", QuadMesh(), Unlit(Color(0, 1, 0, 0.5f)), {0.8f, 0, 1.5f}, {}, {0.5f, 0.5f, 1});
  red->SetRenderQueue(GltfShaders::kBlendQueue);
  // Looking along +Z from z = -3, the order from the camera is red at 1, green at 1.5 and blue at
  // 2.
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  // Blue over black, then red over that.
  ExpectColor(*frame, kWidth / 2 - 10, kHeight / 2, {128, 0, 64, 255}, 3);
  // The green square is opaque (queue 2000) and nearer than the blue quad: red over green.
  ExpectColor(*frame, kWidth / 2 + 26, kHeight / 2, {128, 128, 0, 255}, 3);
}

// While the scene is covered, each frame draws one state it has not drawn before and
// holds the other new ones back, until all have been drawn; uncovered, nothing waits.
TEST_F(GlRendererTest, ACoveredSceneDrawsOneNewStateAFrame) {
  // Three materials that need different GL states: opaque unlit, blended unlit and lit. The test
  // counts how they are let in one at a time.
  auto red = Unlit(Color::Red()), blue = Unlit(Color(0, 0, 1, 0.5f));
  blue->SetRenderQueue(GltfShaders::kBlendQueue);
  auto white = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  white->SetFloat("metallicFactor", 0);
  white->SetFloat("roughnessFactor", 1);
  AddModel("Opaque", QuadMesh(), red, {-1, 0, 0}, {}, {0.8f, 0.8f, 1});
  AddModel("Blended", QuadMesh(), blue, {0, 0, 0}, {}, {0.8f, 0.8f, 1});
  AddModel("Lit", QuadMesh(), white, {1, 0, 0}, {}, {0.8f, 0.8f, 1});
  AddSun({0, 0, 0});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  // The quads are 32 pixels apart and 25 wide, so these columns hit one quad each and a black
  // pixel means that its quad was held back.
  const int xs[3] = {kWidth / 2 - 28, kWidth / 2, kWidth / 2 + 28};
  // The reference picture, taken with nothing held back. The covered frames must arrive at exactly
  // this.
  const auto uncovered = RenderAndCapture();
  for (int x : xs) EXPECT_NE(At(*uncovered, x, kHeight / 2), (Color8{0, 0, 0, 255})) << x;

  auto& cover = SceneCover::Current();
  // What the uncovered frame drew does not count as already drawn: the checks below expect the
  // three states to be let in anew once the cover is on.
  cover.Set(true);
  // One a frame at most (a frame after long work takes none, until one has waited long).
  int shownBefore = 0, frames = 0;
  // The bound of 30 frames ends the loop if a state is held back for good; the frame after it
  // would then fail its check for nothing held back.
  for (; frames < 30 && shownBefore < 3; ++frames) {
    const auto frame = RenderAndCapture();
    const int shown = static_cast<int>(std::count_if(std::begin(xs), std::end(xs), [&](int x) {
      return At(*frame, x, kHeight / 2) != Color8{0, 0, 0, 255};
    }));
    // No more than one new state a frame, and by the next check a state once drawn stays drawn.
    EXPECT_LE(shown - shownBefore, 1);
    EXPECT_GE(shown, shownBefore);
    // The counter has to agree with the picture: the quads that are missing are the draws held
    // back.
    EXPECT_EQ(renderer_->lastFrame().heldBack, 3 - shown);
    shownBefore = shown;
  }
  // Three states at one a frame need at least three frames. Fewer would mean that the first frame
  // let in more than one.
  EXPECT_GE(frames, 3);
  const auto all = RenderAndCapture();
  EXPECT_EQ(renderer_->lastFrame().heldBack, 0);
  for (int x : xs) ExpectColor(*all, x, kHeight / 2, At(*uncovered, x, kHeight / 2), 0);

  // A new state once the cover went: drawn at once.
  cover.Set(false);
  // Moving red to the blend queue changes the state it draws in, so this is a new state made
  // without a new object.
  red->SetRenderQueue(GltfShaders::kBlendQueue);
  RenderAndCapture();
  EXPECT_EQ(renderer_->lastFrame().heldBack, 0);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 3);
}

TEST_F(GlRendererTest, ACoveredFrameWithTimeToSpareBuildsTheVertexStageUnseen) {
  // Covered frames with nothing new to draw build the meshes' shared vertex stage with
  // an empty draw: the picture stays the camera's clear, and what comes after draws.
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color(0.2f, 0.4f, 0.6f));
  cam->SetOrthographic(true);
  SceneCover::Current().Set(true);
  std::shared_ptr<Texture2D> frame;
  // Three frames leave room for the stage to be built in one of them while the others go by empty.
  for (int i = 0; i < 3; ++i) frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2, kHeight / 2, Color8{51, 102, 153, 255});
  // The empty draw is not counted either, so the statistics show what the scene asked for.
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 0);
  // Lifted before the quad is added, so that its new state is not held back.
  SceneCover::Current().Set(false);
  AddModel("Quad", QuadMesh(), Unlit(Color::Red()), {}, {}, {0.8f, 0.8f, 1});
  const auto drawn = RenderAndCapture();
  ExpectColor(*drawn, kWidth / 2, kHeight / 2, Color8{255, 0, 0, 255});
  // The quad does not reach the corner, so the clear colour there shows that the earlier empty
  // draw left the clearing as it was.
  ExpectColor(*drawn, 2, 2, Color8{51, 102, 153, 255});
}

TEST_F(GlRendererTest, DitheredWorldShadersDissolveNearTheCamera) {
  // Each entry is a name, a type and a default. Nothing below sets these properties, so the walls
  // draw white with the cutoff of 0.5 from here.
  const std::vector<ShaderProperty> world = {{"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                             {"baseColorFactor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                             {"alphaCutoff", ShaderPropertyType::Range, {0.5f, 0, 0, 0}}};
  // The renderer chooses the program from the name, so these two differ in the word for dithering
  // and share their properties.
  auto dithered = std::make_shared<Material>(Shader::Register("Shader Graphs/UnlitDither2021", world));
  auto plain = std::make_shared<Material>(Shader::Register("Shader Graphs/UnlitNoDither", world));
  auto* quad = AddModel("Wall", QuadMesh(), dithered, {0, 0, 0.6f}, {}, {4, 4, 1});
  AddCamera({0, 0, 0}, {0, 0, 1}, Color::Black());
  // The share of pixels with full red. The background is black and the wall white, so it measures
  // how much of the wall is left.
  auto whiteShare = [&] {
    const auto px = RenderAndCapture()->GetPixels32();
    const auto white = std::count_if(px.begin(), px.end(), [](Color8 c) { return c.r == 255; });
    return static_cast<double>(white) / static_cast<double>(px.size());
  };
  // Near the camera part of the wall is gone in a fine pattern; farther away it is whole.
  const double near = whiteShare();
  // Bounds instead of an exact share: some of the wall has to survive and a good part has to go,
  // while the pattern itself is left open.
  EXPECT_GT(near, 0.05);
  EXPECT_LT(near, 0.6);
  quad->transform().SetPosition({0, 0, 2});
  EXPECT_GT(whiteShare(), 0.99);
  quad->transform().SetPosition({0, 0, 0.6f});
  // The same wall at the same near distance with the shader that does not dither: if it is whole,
  // the holes came from the shader and not from the near position.
  quad->SetBaseMaterial(plain);
  EXPECT_GT(whiteShare(), 0.99);
}

TEST_F(GlRendererTest, FaintTransparentWorldMaterialsBlendInsteadOfClipping) {
  // The world shaders declare a cutoff of 0.5; a transparent one at alpha 0.3 still
  // shows, blended, unless the material asks for alpha testing.
  const std::vector<ShaderProperty> world = {{"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                             {"baseColorFactor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                             {"alphaCutoff", ShaderPropertyType::Range, {0.5f, 0, 0, 0}}};
  // The last argument is the queue that materials of this shader start with. 3000 is above 2500,
  // so they blend without setting a queue themselves.
  auto glass = std::make_shared<Material>(Shader::Register("Shader Graphs/UnlitTransparentNoDither", world, 3000));
  glass->SetColor("_BaseColor", Color(1, 1, 1, 0.3f));
  AddModel("Glass", QuadMesh(), glass, {0, 0, 0}, {}, {3, 3, 1});
  AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  // White at alpha 0.3 over black is 0.3 x 255, about 77. Clipping at the declared cutoff would
  // have left black.
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {77, 77, 77, 255});
  // With the keyword the cutoff counts again: 0.3 is below 0.5, so the pixels are dropped and the
  // black background shows.
  glass->EnableKeyword("_ALPHATEST_ON");
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {0, 0, 0, 255});
}

TEST_F(GlRendererTest, UnknownShadersDrawMagentaAndAreLoggedOnce) {
  LogCapture log;
  // The name stands for a shader the renderer has no program for. Registering it makes it a real
  // shader all the same, so the renderer is what falls back.
  auto odd = std::make_shared<Material>(Shader::Register("Custom/NotDrawable", {}));
  AddModel("Odd", QuadMesh(), odd, {-0.8f, 0, 0});
  // A null material takes the same magenta as an unknown shader.
  AddModel("None", QuadMesh(), nullptr, {0.8f, 0, 0});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  // Two frames are drawn so that the count of 1 below says something: the second meets the unknown
  // shader again and must not log it.
  RenderAndCapture();
  auto frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2 - 26, kHeight / 2, {255, 0, 255, 255});
  ExpectColor(*frame, kWidth / 2 + 26, kHeight / 2, {255, 0, 255, 255});
  EXPECT_EQ(log.Count("Custom/NotDrawable"), 1);
}

TEST_F(GlRendererTest, OversizeTexturesAreScaledDownAndLoggedOnce) {
  LogCapture log;
  // The device's own limit is beyond what a Texture2D may hold here: test the cap.
  renderer_->SetTextureSizeLimit(64);
  // 100 by 2 against a limit of 64, so the width alone forces the scaling.
  auto big = Texture2D::Create(100, 2, TextureFormat::RGB24);
  // One colour throughout, so it survives the scaling and the expected pixel does not depend on
  // how texels are averaged.
  std::vector<Color8> px(static_cast<size_t>(big->width()) * 2, Color8(255, 200, 0, 255));
  big->SetPixels32(px);
  big->SetName("wide");
  auto m = Unlit(Color::White());
  m->SetTexture("_MainTex", big);
  AddModel("Quad", QuadMesh(), m, {}, {}, {2, 2, 1});
  AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  RenderAndCapture();
  auto frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2, kHeight / 2, {255, 200, 0, 255});
  // The name appears in quotes in the log line. Two frames were drawn, so a count of 1 shows that
  // the warning is not repeated.
  EXPECT_EQ(log.Count("'wide'"), 1);
}

TEST_F(GlRendererTest, MeshAndTextureChangesReachTheNextFrame) {
  auto mesh = QuadMesh();
  // A white material and a white texel leave the vertex colour unchanged, so it decides the pixel.
  // The steps below change one factor at a time.
  mesh->SetColors({Color::Red(), Color::Red(), Color::Red(), Color::Red()});
  auto tex = Texture2D::Create(1, 1);
  tex->SetPixel(0, 0, Color::White());
  tex->Apply();
  auto m = Unlit(Color::White());
  m->SetTexture("_MainTex", tex);
  AddModel("Quad", mesh, m, {}, {}, {2, 2, 1});
  AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {255, 0, 0, 255});
  mesh->SetColors({Color::Green(), Color::Green(), Color::Green(), Color::Green()});
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {0, 255, 0, 255});
  tex->SetPixel(0, 0, Color(0.5f, 0.5f, 0.5f));
  tex->Apply();
  // Green vertices times a texel of 0.5 give 128 in the green channel.
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {0, 128, 0, 255});
  // Fewer vertices: the cached buffers are replaced, not overrun.
  mesh->Clear();
  // Clear() also took the green vertex colours away. Without them the grey texel shows as it is,
  // which is why the next check expects 128 in all three channels.
  mesh->SetVertices({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}});
  mesh->SetTriangles({0, 1, 2}, 0);
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2 - 10, {128, 128, 128, 255});
}

TEST_F(GlRendererTest, InstancedMeshesDrawEveryInstanceWithItsMatrixAndColourInOneCall) {
  // Room for eight elements although two are used: capacity and instance count are separate, and
  // the renderer draws as many as SetInstanceCount() says.
  auto matrices = std::make_shared<GraphicsBuffer>(8, InstancedMeshRenderer::kMatrixStride);
  auto colors = std::make_shared<GraphicsBuffer>(8, InstancedMeshRenderer::kColorStride);
  const std::vector<Matrix4> placed{Matrix4::TRS({-0.6f, 0, 0}, Quaternion::Identity(), {0.8f, 0.8f, 1}),
                                    Matrix4::TRS({0.6f, 0, 0}, Quaternion::Identity(), {0.8f, 0.8f, 1})};
  const std::vector<Color> tints{Color::Red(), Color::Green()};
  matrices->SetData(std::span<const Matrix4>(placed));
  colors->SetData(std::span<const Color>(tints));
  auto* object = SceneObject::Create("Cell");
  auto* cell = object->AddComponent<InstancedMeshRenderer>();
  cell->SetMesh(QuadMesh());
  cell->SetBaseMaterial(Unlit(Color::White()));
  cell->SetInstanceBuffers(matrices, colors);
  cell->SetInstanceCount(2);
  // The bounds are given by hand because the instances reach beyond the quad's own: they span 2
  // units together, the mesh only 1.
  cell->SetLocalBounds({{0, 0, 0}, {4, 4, 4}});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2 - 16, kHeight / 2, {255, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2 + 16, kHeight / 2, {0, 255, 0, 255});
  // The instances cover -1 to -0.2 and 0.2 to 1, so black in the middle shows that neither matrix
  // was ignored.
  ExpectColor(*frame, kWidth / 2, kHeight / 2, {0, 0, 0, 255});
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);

  // Moved and recoloured instances reach the next frame; the count limits what is drawn.
  const std::vector<Matrix4> middle{Matrix4::TRS({0, 0, 0}, Quaternion::Identity(), {0.8f, 0.8f, 1})};
  // The second argument is the element to start writing at, so only instance 1 changes. Instance 0
  // keeps its matrix and its red.
  matrices->SetData(std::span<const Matrix4>(middle), 1);
  const std::vector<Color> blue{Color::Blue()};
  colors->SetData(std::span<const Color>(blue), 1);
  frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2, kHeight / 2, {0, 0, 255, 255});
  // 16 pixels right of the middle is where the green instance stood. The moved one reaches 13
  // pixels, so its old place must be empty.
  ExpectColor(*frame, kWidth / 2 + 16, kHeight / 2, {0, 0, 0, 255});
  // A count of 1 leaves instance 0, which does not touch the middle, so the blue one is what goes.
  cell->SetInstanceCount(1);
  ExpectColor(*RenderAndCapture(), kWidth / 2, kHeight / 2, {0, 0, 0, 255});
  // A released buffer draws nothing.
  cell->SetInstanceCount(2);
  // Releasing the colours alone is enough to stop the draw, although the matrices are still there.
  // The count is back at 2, so it is not what stops it.
  colors->Release();
  frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2 - 16, kHeight / 2, {0, 0, 0, 255});
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 0);
}

// Copies of one mesh with one material draw in one call, each where it stands; a copy
// whose pose mirrors it keeps the winding its own draw would have, and another material
// draws apart. The first frame that joins copies sets their vertex arrays up without a
// GL error.
TEST_F(GlRendererTest, CopiesOfAMeshWithOneMaterialDrawTogetherEachWhereItStands) {
  // Created before the first frame, so that a GL error from setting up the joined vertex arrays is
  // caught.
  LogCapture log;
  // Copies join because they share this very mesh and one material object, so both are made once
  // and passed to the models.
  auto quad = QuadMesh();
  auto red = Unlit(Color::Red()), green = Unlit(Color::Green());
  // Culling has to be on for the mirrored copy to prove anything: drawn with the others' winding
  // it would show its back face and vanish.
  red->SetFloat("_Cull", 2);
  auto* left = AddModel("Left", quad, red, {-1.2f, 0.6f, 0}, {0, 0, 0}, {0.5f, 0.5f, 1});
  AddModel("Middle", quad, red, {0, 0.6f, 0}, {0, 0, 0}, {0.5f, 0.5f, 1});
  AddModel("Mirrored", quad, red, {1.2f, 0.6f, 0}, {0, 0, 0}, {-0.5f, 0.5f, 1});
  AddModel("Green", quad, green, {0, -0.6f, 0}, {0, 0, 0}, {0.5f, 0.5f, 1});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  // 0.6 units at 32 pixels a unit is 19 pixels above or below the middle.
  const int up = kHeight / 2 + 19, down = kHeight / 2 - 19;  // rows count from the bottom
  for (int x : {kWidth / 2 - 33, kWidth / 2, kWidth / 2 + 33}) ExpectColor(*frame, x, up, {255, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2, down, {0, 255, 0, 255});
  // Between the left and the middle copy, so neither may be stretched or drawn in the wrong place.
  ExpectColor(*frame, kWidth / 2 - 16, up, {0, 0, 0, 255});
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 3) << "the two plain copies together, the mirrored and the green apart";

  // A copy that moved is drawn where it went in the next frame.
  left->transform().SetPosition({-1.2f, -0.6f, 0});
  // The two copies may still be drawn together. What has to change is the stored pose, so both the
  // old and the new place are checked.
  frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2 - 33, up, {0, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2 - 33, down, {255, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2, up, {255, 0, 0, 255});
  // The message is built only if the check fails, and then at least one line was captured, so
  // front() has something to return.
  EXPECT_EQ(log.Count("OpenGL:"), 0) << log.lines.front();
}

TEST(GraphicsBuffer, RefusesElementsOfAnotherSizeAndWritesPastItsCapacity) {
  // Two elements of 16 bytes, the size of one Color.
  GraphicsBuffer buffer(2, 16);
  const std::vector<Color> three(3, Color::White());
  EXPECT_THROW(buffer.SetData(std::span<const Color>(three)), ArgumentOutOfRangeException);
  // One element fits by itself, but starting at element 2 it would end past the capacity of 2:
  // start and length are checked together.
  EXPECT_THROW(buffer.SetData(std::span<const Color>(three.data(), 1), 2), ArgumentOutOfRangeException);
  const std::vector<Matrix4> matrix{Matrix4::Identity()};
  // A Matrix4 is larger than the stride of 16, and data is refused unless its element size
  // matches.
  EXPECT_THROW(buffer.SetData(std::span<const Matrix4>(matrix)), ArgumentException);
  const uint64_t before = buffer.version();
  buffer.SetData(std::span<const Color>(three.data(), 2));
  // A write raises the version, which lets a reader that remembers the last one notice new
  // contents without comparing them.
  EXPECT_GT(buffer.version(), before);
  EXPECT_THROW(GraphicsBuffer(0, 16), ArgumentOutOfRangeException);
  EXPECT_THROW(GraphicsBuffer(4, 6), ArgumentOutOfRangeException);
}

TEST_F(GlRendererTest, DrawnTexturesAreNotKeptAliveByTheRenderer) {
  // Counted before the scene is built, so that textures already alive elsewhere do not matter.
  const int before = Texture::LiveCount();
  AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  {
    auto tex = Texture2D::Create(2, 2);
    auto m = Unlit(Color::White());
    m->SetTexture("_MainTex", tex);
    auto* r = AddModel("Quad", QuadMesh(), m);
    renderer_->RenderFrame();
    // One more than before: the texture is alive, and drawing it created no further engine
    // texture.
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    // The object holds the material and the material holds the texture, so it has to go along with
    // the local pointers for the count to fall.
    DestroyNow(&r->object());
  }
  EXPECT_EQ(Texture::LiveCount(), before);
  // The cache may still hold a GL copy whose texture is gone, and the next frame has to get past
  // that.
  renderer_->RenderFrame();
}

TEST_F(GlRendererTest, MaterialsByShaderName) {
  // Left to right: a rough metal, a smooth dielectric (both "Model/Lit"), the toon
  // shader with an outline, a world lit shader with emission turned up, and a
  // transparent world shader over a bar.
  GltfShaders::EnsureRegistered();
  ToonShader::EnsureRegistered();
  // The world shaders' own defaults. A material sets just what differs, such as the base colour,
  // and takes the rest from here.
  const std::vector<ShaderProperty> world = {{"baseColorFactor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                             {"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                             {"_BaseMap", ShaderPropertyType::Texture, {}},
                                             {"alphaCutoff", ShaderPropertyType::Range, {0.5f, 0, 0, 0}},
                                             {"metallicFactor", ShaderPropertyType::Range, {}},
                                             {"roughnessFactor", ShaderPropertyType::Range, {1, 0, 0, 0}},
                                             {"emissiveFactor", ShaderPropertyType::Color, {0, 0, 0, 1}},
                                             {"_EmissiveIntensity", ShaderPropertyType::Float, {1, 0, 0, 0}}};
  auto emissionShader = Shader::Register("Shader Graphs/ChangeEmission_NoDither", world);
  auto transparentShader = Shader::Register("Shader Graphs/TransparentNoDither", world, 3000);
  auto lit = [](Color c, float metallic, float roughness) {
    auto m = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
    m->SetColor("baseColorFactor", c);
    m->SetColor("_Color", c);
    m->SetFloat("metallicFactor", metallic);
    m->SetFloat("roughnessFactor", roughness);
    m->SetFloat("alphaCutoff", 0);
    return m;
  };
  auto toon = std::make_shared<Material>(Shader::Find(ToonShader::kName));
  toon->SetColor(ToonShader::kColor, Color(1, 0.85f, 0.8f));
  toon->SetColor(ToonShader::kShadeColor, Color(0.6f, 0.4f, 0.55f));
  toon->SetFloat(ToonShader::kOutlineWidth, 0.04f);
  toon->SetColor(ToonShader::kOutlineColor, Color(0.1f, 0.05f, 0.1f));
  auto glow = std::make_shared<Material>(emissionShader);
  glow->SetColor("_BaseColor", Color(0.2f, 0.2f, 0.2f));
  // With the intensity of 2.5 the emission is (0.25, 0.75, 0.25), added on top of the lit dark
  // grey.
  glow->SetColor("emissiveFactor", Color(0.1f, 0.3f, 0.1f));
  glow->SetFloat("_EmissiveIntensity", 2.5f);
  glow->SetFloat("alphaCutoff", 0);
  auto glass = std::make_shared<Material>(transparentShader);
  // At alpha 0.4 the bar behind stays visible through the sphere, so the golden image shows
  // blending over something already drawn.
  glass->SetColor("_BaseColor", Color(0.3f, 0.6f, 1, 0.4f));
  glass->SetFloat("alphaCutoff", 0);
  auto sphere = SphereMesh(24, 32);
  AddModel("Metal", sphere, lit(Color(1, 0.75f, 0.35f), 1, 0.35f), {-2.4f, 0, 0});
  AddModel("Plastic", sphere, lit(Color(0.2f, 0.35f, 0.9f), 0, 0.25f), {-1.2f, 0, 0});
  AddModel("Toon", sphere, toon, {0, 0, 0});
  AddModel("Glow", sphere, glow, {1.2f, 0, 0});
  AddModel("Bar", CubeMesh(), Unlit(Color(0.9f, 0.9f, 0.9f)), {2.4f, 0, 0.6f}, {}, {0.15f, 1.2f, 0.15f});
  AddModel("Glass", sphere, glass, {2.4f, 0, 0});
  AddSun({35, -40, 0});
  RenderSettings::Current().ambientMode = AmbientMode::Flat;
  RenderSettings::Current().ambientLight = Color(0.25f, 0.25f, 0.3f);
  auto* cam = AddCamera({0, 0.3f, -5.5f}, {0, 0, 0});
  cam->SetFieldOfView(45);
  ExpectGolden(*RenderAndCapture(), "materials");
}

TEST_F(GlRendererTest, LinkedProgramsDrawAsTheSeparableOnes) {
  // Every mesh variant, lit by a sun and a point light in fog: where separable programs
  // share one vertex stage, the programs linked whole (the fallback) draw the same.
  GltfShaders::EnsureRegistered();
  ToonShader::EnsureRegistered();
  auto map = Texture2D::Create(2, 2);
  map->SetPixel(0, 0, Color(0.8f, 0.5f, 0.9f));
  map->SetPixel(1, 0, Color(0.3f, 0.5f, 0.9f));
  map->SetPixel(0, 1, Color(0.5f, 0.8f, 0.9f));
  map->SetPixel(1, 1, Color(0.5f, 0.2f, 0.9f));
  map->Apply();
  auto mapped = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  mapped->SetFloat("metallicFactor", 0.3f);
  mapped->SetFloat("roughnessFactor", 0.5f);
  mapped->SetFloat("alphaCutoff", 0);
  // A normal map selects a different variant of the lit program, so the mapped and the plain
  // sphere exercise two of them.
  mapped->SetTexture("normalTexture", map);
  auto lit = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  lit->SetColor("baseColorFactor", Color(0.9f, 0.6f, 0.3f));
  lit->SetFloat("alphaCutoff", 0);
  auto toon = std::make_shared<Material>(Shader::Find(ToonShader::kName));
  toon->SetColor(ToonShader::kColor, Color(1, 0.85f, 0.8f));
  toon->SetColor(ToonShader::kShadeColor, Color(0.6f, 0.4f, 0.55f));
  toon->SetFloat(ToonShader::kOutlineWidth, 0.04f);
  toon->SetColor(ToonShader::kOutlineColor, Color(0.1f, 0.05f, 0.1f));
  // A copy of the toon material with a shade texture added, so the two differ in that texture
  // alone.
  auto shaded = std::make_shared<Material>(*toon);
  shaded->SetTexture(ToonShader::kShadeTexture, map);
  auto sphere = SphereMesh(16, 24);
  AddModel("Mapped", sphere, mapped, {-2.4f, 0, 0});
  AddModel("Lit", sphere, lit, {-1.2f, 0, 0});
  AddModel("Toon", sphere, toon, {0, 0, 0});
  AddModel("Shaded", sphere, shaded, {1.2f, 0, 0});
  AddModel("Unlit", CubeMesh(), Unlit(Color(0.2f, 0.7f, 0.4f)), {2.4f, 0, 0}, {30, 30, 0});
  AddSun({35, -40, 0});
  auto* point = SceneObject::Create("Lamp");
  point->transform().SetPosition({0, 1, -1});
  auto* lamp = point->AddComponent<Light>();
  lamp->SetType(LightType::Point);
  lamp->SetColor(Color(1, 0.5f, 0.2f));
  lamp->SetRange(4);
  lamp->SetIntensity(2);
  auto& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogMode = FogMode::Exponential;
  rs.fogDensity = 0.05f;
  AddCamera({0, 0.3f, -5.5f}, {0, 0, 0})->SetFieldOfView(45);
  const auto separable = RenderAndCapture();
  ::setenv("HV_GL_LINKED_PROGRAMS", "1", 1);
  // The variable is set around the construction because that is where the renderer chooses how to
  // build its programs. It is cleared at once so that later tests get the default again.
  renderer_ = std::make_unique<GlRenderer>(*context_);
  ::unsetenv("HV_GL_LINKED_PROGRAMS");
  ASSERT_TRUE(renderer_->isReady());
  const auto linked = RenderAndCapture();
  // One level of tolerance per channel: two differently built programs may round differently
  // without drawing anything else.
  const ImageDiff diff = CompareImages(*linked, *separable, 1);
  EXPECT_EQ(diff.differing, 0) << "worst " << diff.worst;
  // Two empty frames would also be equal, so the middle has to differ from the corner.
  EXPECT_NE(At(*linked, kWidth / 2, kHeight / 2).r, At(*linked, 2, 2).r) << "the scene is drawn";
}

TEST_F(GlRendererTest, LinesTrailsAndParticles) {
  auto* lineObj = SceneObject::Create("Line");
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->SetPositions({{-2, -1, 0}, {-1, 0.5f, 0}, {0, -0.5f, 0}, {1, 1, 0}});
  line->SetWidths(0.25f, 0.05f);
  line->SetColors(Color(1, 0.2f, 0.2f), Color(0.2f, 0.2f, 1));

  auto* mover = SceneObject::Create("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->SetTime(1.f);
  // The trail narrows to nothing at its old end, and its colour fades to alpha 0 there as well.
  trail->SetWidths(0.3f, 0);
  trail->SetColors(Color(1, 1, 0.2f), Color(1, 0.5f, 0, 0));

  auto* fxObj = SceneObject::Create("Sparks");
  fxObj->transform().SetPosition({1.8f, -1, 0});
  auto* fx = fxObj->AddComponent<ParticleRenderer>();
  fx->SetStartSpeed(1.2f);
  fx->SetStartLifetime(1.5f);
  fx->SetStartSize(0.15f);
  fx->SetEmissionRate(20);
  fx->SetStartColor(Color(0.5f, 1, 0.6f));

  AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  // One second of frames: the mover runs along an arc, the sparks rise.
  for (int i = 0; i < 30; ++i) {
    const float t = static_cast<float>(i) / 30.f;
    // The position is set before the frame runs, so the trail picks up this point in its update
    // and the draw that follows already shows it.
    mover->transform().SetPosition({-1.5f + 3 * t, 1.2f + 0.4f * std::sin(t * 6.f), 0.5f});
    engine::testing::RunFrames(1);
    renderer_->RenderFrame();
  }
  ExpectGolden(*renderer_->CaptureFrame(), "effects");
  // The line, the trail and the particles take one draw each, however many points or sparks they
  // hold.
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 3);
}

TEST_F(GlRendererTest, OverlayPassesRunAfterTheCamerasInOrderUntilDisposed) {
  AddCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
  std::vector<int> ran;
  auto fill = [&](int id, float r) {
    // `id` and `r` are copied because they are parameters of `fill` and gone once it returns.
    // `ran` outlives the passes and is taken by reference so that they share one record.
    return [&ran, id, r](GlContext& c) {
      ran.push_back(id);
      glEnable(GL_SCISSOR_TEST);
      // glClear obeys the scissor, so the fill stays in the left half and the right half keeps the
      // camera's picture.
      glScissor(0, 0, c.width() / 2, c.height());
      glClearColor(r, 1, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    };
  };
  auto first = renderer_->AddOverlayPass(fill(1, 0));
  auto second = renderer_->AddOverlayPass(fill(2, 1));
  auto frame = RenderAndCapture();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // Both passes fill the same area, so the later one wins: red 1 and green 1 give yellow. With the
  // second pass disposed, the first one's green shows.
  ExpectColor(*frame, 2, 2, {255, 255, 0, 255});
  ExpectColor(*frame, kWidth - 2, 2, {0, 0, 255, 255});
  second.Dispose();
  frame = RenderAndCapture();
  ExpectColor(*frame, 2, 2, {0, 255, 0, 255});
  renderer_.reset();
  first.Dispose();  // after the renderer: nothing to do, no crash
}

TEST_F(GlRendererTest, FailingPassesAndGlErrorsAreLoggedOncePerKind) {
  LogCapture log;
  AddCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
  int after = 0;
  // The number names no GL capability, so the call raises GL_INVALID_ENUM and changes nothing
  // else.
  auto bad = renderer_->AddOverlayPass([](GlContext&) { glEnable(0x1234); });
  // Placed between the other two, so that the counter in the last pass shows whether the frame
  // goes on after a throw.
  auto throws = renderer_->AddOverlayPass([](GlContext&) { throw std::runtime_error("lost the canvas"); });
  auto last = renderer_->AddOverlayPass([&](GlContext&) { ++after; });
  for (int i = 0; i < 3; ++i) renderer_->RenderFrame();
  EXPECT_EQ(after, 3);
  // The same error and the same exception come up in three frames, and each is logged once.
  EXPECT_EQ(log.Count("GL_INVALID_ENUM"), 1);
  EXPECT_EQ(log.Count("lost the canvas"), 1);
  // The camera's picture survives the failing passes.
  ExpectColor(*renderer_->CaptureFrame(), 5, 5, {0, 0, 255, 255});
}

TEST_F(GlRendererTest, PointAndSpotLightsFallOffWithDistance) {
  // A grey floor seen from above: a red point light, a blue point light with a short
  // range, and a white spot light pointing straight down.
  GltfShaders::EnsureRegistered();
  auto floor = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  floor->SetFloat("metallicFactor", 0);
  floor->SetFloat("roughnessFactor", 1);
  floor->SetFloat("alphaCutoff", 0);
  // Turned 90 degrees about X, the quad lies flat with its front upwards, towards the lights and
  // the camera.
  AddModel("Floor", QuadMesh(), floor, {0, 0, 0}, {90, 0, 0}, {8, 6, 1});
  auto addLight = [](LightType type, Vector3 at, Color color, float range, float intensity) {
    auto* obj = SceneObject::Create("Light");
    obj->transform().SetPosition(at);
    obj->transform().SetEulerDegrees({90, 0, 0});  // spots point down
    auto* l = obj->AddComponent<Light>();
    l->SetType(type);
    l->SetColor(color);
    l->SetRange(range);
    l->SetIntensity(intensity);
    // Set for the point lights as well, where a cone angle has no meaning.
    l->SetSpotAngle(40);
    return l;
  };
  addLight(LightType::Point, {-2, 0.6f, 0.5f}, Color(1, 0.3f, 0.2f), 4, 2);
  addLight(LightType::Point, {0.5f, 0.4f, -1}, Color(0.2f, 0.4f, 1), 1.5f, 3);
  addLight(LightType::Spot, {2, 1.5f, 0.5f}, Color::White(), 5, 4);
  RenderSettings::Current().ambientMode = AmbientMode::Flat;
  RenderSettings::Current().ambientLight = Color(0.05f, 0.05f, 0.05f);
  // Slightly off the vertical: looking exactly along the up axis would leave the camera's turn
  // about its view direction undefined.
  AddCamera({0, 6, -0.01f}, {0, 0, 0}, Color::Black());
  ExpectGolden(*RenderAndCapture(), "point_spot_lights");
}

TEST_F(GlRendererTest, LightsLightOnlyTheLayersOfTheirMask) {
  GltfShaders::EnsureRegistered();
  auto m = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
  m->SetFloat("metallicFactor", 0);
  m->SetFloat("alphaCutoff", 0);
  AddModel("Lit", QuadMesh(), m, {-0.8f, 0, 0});
  AddModel("Dark", QuadMesh(), m, {0.8f, 0, 0})->object().SetLayer(5);
  // Bit 5 is cleared and the others are kept, so the sun passes over the right-hand quad, which is
  // on layer 5.
  AddSun({0, 0, 0})->SetCullingMask(~(1 << 5));  // shines along +Z, onto the quads' fronts
  RenderSettings::Current().ambientMode = AmbientMode::Flat;
  // No ambient light, so a quad the sun skips is close to black and the bound of 10 can be tight.
  RenderSettings::Current().ambientLight = Color::Black();
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  EXPECT_GT(frame->GetPixel32(kWidth / 2 - 26, kHeight / 2).r, 200);
  EXPECT_LT(frame->GetPixel32(kWidth / 2 + 26, kHeight / 2).r, 10);
}

TEST_F(GlRendererTest, GradientAndPanoramicSkies) {
  auto* cam = AddCamera({0, 0, 0}, {0, 0.3f, 1});
  cam->SetClearFlags(CameraClearFlags::Skybox);
  cam->SetFieldOfView(90);
  // No skybox material: the built-in gradient from ground through horizon to sky.
  ExpectGolden(*RenderAndCapture(), "sky_gradient");
  // A panorama whose columns run through four colours around the horizon, darker
  // towards the poles.
  SkyboxShaders::EnsureRegistered();
  auto pano = Texture2D::Create(16, 8);
  // Four texels to a colour: columns 0 to 3 take the first, 4 to 7 the second, and so on round the
  // horizon.
  const Color around[4] = {Color(0.9f, 0.3f, 0.2f), Color(0.3f, 0.8f, 0.3f), Color(0.2f, 0.4f, 0.9f),
                           Color(0.9f, 0.9f, 0.3f)};
  // The brightness follows a sine over the rows. Row 0, next to a pole, gets about 0.52 and row 3,
  // just beside the horizon, about 0.99.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      pano->SetPixel(x, y, around[x / 4] * (0.4f + 0.6f * std::sin(3.14159f * (y + 0.5f) / 8)));
  // The last column meets the first behind the viewer, and wrapping lets the filter blend across
  // that seam.
  pano->SetWrapMode(TextureWrapMode::Repeat);
  auto sky = std::make_shared<Material>(Shader::Find(SkyboxShaders::kPanoramic));
  sky->SetMainTexture(pano);
  sky->SetFloat("_Exposure", 1.2f);
  RenderSettings::Current().skybox = sky;
  ExpectGolden(*RenderAndCapture(), "sky_panorama");
}

TEST(GlOffscreenRendering, InstallsIntoTheFrameLoopOrStaysHeadless) {
  engine::testing::TestLoop loop;
  {
    // Makes the installation fail on request, so the headless path can be tested on a machine that
    // does have OpenGL.
    setenv("HV_GL_FORCE_FAIL", "1", 1);
    LogCapture log;
    EXPECT_FALSE(OffscreenRendering::Install(64, 48));
    // Cleared before the real installation below, which would otherwise fail as well.
    unsetenv("HV_GL_FORCE_FAIL");
    EXPECT_EQ(log.Count("running headless"), 1);
    // A failed installation leaves no callback and no renderer behind, and frames go on running
    // without a picture.
    EXPECT_FALSE(loop.Loop().HasRenderCallback());
    EXPECT_EQ(OffscreenRendering::renderer(), nullptr);
    engine::testing::RunFrames(2);
  }
  // A machine without a context is a valid place to run the tests, so the rest is skipped rather
  // than failed.
  if (!OffscreenRendering::Install(64, 48)) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
  auto* obj = SceneObject::Create("Camera");
  auto* cam = obj->AddComponent<Camera>();
  cam->SetClearFlags(CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(Color(0, 1, 0, 1));
  engine::testing::RunFrames(1);
  ASSERT_NE(OffscreenRendering::renderer(), nullptr);
  EXPECT_EQ(OffscreenRendering::renderer()->lastFrame().cameras, 1);
  // The Display takes its size from the new context.
  EXPECT_EQ(Display::Current().width(), 64);
  auto frame = OffscreenRendering::renderer()->CaptureFrame();
  EXPECT_EQ(frame->GetPixel32(10, 10), Color8(0, 255, 0, 255));
  // A camera destroyed this frame is gone before the frame is drawn.
  Destroy(obj);
  engine::testing::RunFrames(1);
  EXPECT_EQ(OffscreenRendering::renderer()->lastFrame().cameras, 0);
  OffscreenRendering::Uninstall();
  // Uninstalling has to take the callback out of the loop too. The frame after it shows that the
  // loop runs on without a renderer.
  EXPECT_FALSE(loop.Loop().HasRenderCallback());
  engine::testing::RunFrames(1);
}

// The rim-light variants: a sphere in the middle of an orthographic view, radius 38.4
// pixels, under a sun; the material as a skin brings it (texture included).
class GlRendererRimLightTest : public GlRendererTest {
 protected:
  // The three kinds of avatar material that have a rim-light variant.
  enum class Source { Toon, Lit, Unlit };
  static constexpr int kCx = kWidth / 2, kCy = kHeight / 2;

  void SetUp() override {
    GlRendererTest::SetUp();
    // A skip or a fatal failure in the base SetUp() returns from that function alone. Without this
    // check the lines below would go on to build a scene that has nothing to draw it.
    if (IsSkipped() || HasFatalFailure()) return;
    ToonRimShader::EnsureRegistered();
    AddSun({35, -40, 0});
    RenderSettings::Current().ambientMode = AmbientMode::Flat;
    RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.25f);
    auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    cam->SetOrthographic(true);
    // 2 units from bottom to top at 48 pixels a unit, so a sphere 1.6 units across has a radius of
    // 0.8 x 48 = 38.4 pixels.
    cam->SetOrthographicSize(1);
  }

  // White on one diagonal and pale green on the other, so a variant that lost the texture or its
  // uv would no longer match its source.
  static std::shared_ptr<Texture2D> Checker() {
    auto tex = Texture2D::Create(2, 2);
    tex->SetPixel(0, 0, Color(1, 1, 1));
    tex->SetPixel(1, 1, Color(1, 1, 1));
    tex->SetPixel(1, 0, Color(0.6f, 0.8f, 0.6f));
    tex->SetPixel(0, 1, Color(0.6f, 0.8f, 0.6f));
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    return tex;
  }

  std::shared_ptr<Material> SourceMaterial(Source source) {
    const Color base(0.45f, 0.35f, 0.3f);
    std::shared_ptr<Material> m;
    if (source == Source::Toon) {
      m = std::make_shared<Material>(Shader::Find(ToonShader::kName));
      m->SetColor(ToonShader::kColor, base);
      m->SetColor(ToonShader::kShadeColor, Color(0.25f, 0.2f, 0.25f));
      m->SetTexture(ToonShader::kMainTex, Checker());
      m->SetFloat(ToonShader::kOutlineWidth, 0.1f);
      m->SetColor(ToonShader::kOutlineColor, Color(0.1f, 0.1f, 0.3f));
      // The toon shader has its own property names and shares none of the steps below, so it
      // returns here.
      return m;
    }
    // As the glTF importer writes them.
    m = std::make_shared<Material>(Shader::Find(source == Source::Lit ? GltfShaders::kLit : GltfShaders::kUnlit));
    m->SetColor("baseColorFactor", base);
    m->SetColor("_Color", base);
    // One texture goes into both slots, so the material looks the same whichever name is read.
    auto tex = Checker();
    m->SetTexture("baseColorTexture", tex);
    m->SetTexture("_MainTex", tex);
    m->SetFloat("alphaCutoff", 0);
    m->SetFloat("metallicFactor", 0);
    m->SetFloat("roughnessFactor", 0.6f);
    return m;
  }

  // What the players' rim light does to each avatar material.
  static void SwitchToRim(Material& m) {
    // The variant is chosen from the shader the material has now, so this must come before that
    // shader is replaced by anything else. The values already set on the material stay.
    m.SetShader(ToonRimShader::VariantFor(m.shader(), Shader::Find(ToonRimShader::kName)));
    m.SetColor(ToonRimShader::kLightColor, Color::White());
    // At intensity 0 the switch alone must not change the picture. Tests raise it afterwards to
    // see the light's own effect.
    m.SetFloat(ToonRimShader::kIntensity, 0);
    m.SetFloat(ToonRimShader::kAttenuationRate, 0.5f);
  }

  // Per channel, how much brighter `lit` is than `base` at a pixel.
  static glm::ivec3 Gain(const Texture2D& lit, const Texture2D& base, int x, int y) {
    // The channels are widened to int first, so a pixel that got darker gives a negative gain and
    // does not wrap round.
    const Color8 a = lit.GetPixel32(x, y), b = base.GetPixel32(x, y);
    return {a.r - b.r, a.g - b.g, a.b - b.b};
  }
};

TEST_F(GlRendererRimLightTest, AtIntensityZeroEveryVariantDrawsExactlyAsItsSource) {
  const std::pair<Source, const char*> cases[] = {{Source::Toon, ToonRimShader::kName},
                                                  {Source::Lit, ToonRimShader::kLitName},
                                                  {Source::Unlit, ToonRimShader::kUnlitName}};
  for (const auto& [source, variant] : cases) {
    SCOPED_TRACE(variant);
    auto material = SourceMaterial(source);
    auto* r = AddModel("Ball", SphereMesh(24, 32), material, {}, {}, Vector3::One() * 1.6f);
    auto before = RenderAndCapture();
    EXPECT_NE(At(*before, kCx, kCy).r, 0) << "the sphere is drawn";
    // The material is changed in place, so the ball already in the scene is drawn with the variant
    // and nothing else differs between the two frames.
    SwitchToRim(*material);
    EXPECT_EQ(material->shader()->name(), variant);
    auto after = RenderAndCapture();
    const ImageDiff diff = CompareImages(*after, *before, 0);
    EXPECT_EQ(diff.differing, 0) << "worst " << diff.worst;
    // Removed at once, or the next variant's ball would be drawn in the same place over this one.
    DestroyNow(&r->object());
  }
}

TEST_F(GlRendererRimLightTest, TheRimBrightensTheSilhouetteByTheAttenuationRate) {
  // At rate 0 the light lies evenly on the whole sphere (and never on the outline); at
  // rate 3 it keeps to the silhouette and leaves the middle as it was.
  const int edge = 36, outline = 41;  // pixels from the middle: near the silhouette; in the outline
  const Color light(0.5f, 0.25f, 0);
  struct Case {
    Source source;
    float rate;
  };
  for (const Case& c : {Case{Source::Toon, 0}, Case{Source::Toon, 3}, Case{Source::Lit, 0}, Case{Source::Lit, 3},
                        Case{Source::Unlit, 0}, Case{Source::Unlit, 3}}) {
    SCOPED_TRACE(::testing::Message() << "source " << static_cast<int>(c.source) << " rate " << c.rate);
    auto material = SourceMaterial(c.source);
    SwitchToRim(*material);
    material->SetFloat(ToonRimShader::kAttenuationRate, c.rate);
    auto* r = AddModel("Ball", SphereMesh(24, 32), material, {}, {}, Vector3::One() * 1.6f);
    // Taken after the switch and with the rate already set, so the light's colour and intensity
    // are all that change before the second picture.
    auto base = RenderAndCapture();
    material->SetColor(ToonRimShader::kLightColor, light);
    // Rate 0 spreads the light evenly, so half intensity is enough and stays well below 255, where
    // a clipped channel would hide part of the gain.
    material->SetFloat(ToonRimShader::kIntensity, c.rate == 0 ? 0.5f : 1.f);
    auto lit = RenderAndCapture();
    const glm::ivec3 middle = Gain(*lit, *base, kCx, kCy), rim = Gain(*lit, *base, kCx + edge, kCy);
    // An exact comparison is right here: the rate is one of the two literals from the list above
    // and was not computed.
    if (c.rate == 0) {
      // 0.5 × the light: 64, 32 and 0 levels wherever the sphere is.
      for (const glm::ivec3& g : {middle, rim}) {
        EXPECT_NEAR(g.r, 64, 2);
        EXPECT_NEAR(g.g, 32, 2);
        EXPECT_EQ(g.b, 0);
      }
      // The other two sources draw no outline, so at that distance there would be only background.
      if (c.source == Source::Toon) {
        EXPECT_EQ(Gain(*lit, *base, kCx + outline, kCy), glm::ivec3(0)) << "the outline is not lit";
      }
    } else {
      EXPECT_LE(middle.r, 1);
      EXPECT_GE(rim.r, 25);
      // The light's green is half its red, so twice the gain in green should equal the gain in
      // red. That holds whatever share of the light reaches this pixel.
      EXPECT_NEAR(rim.g * 2, rim.r, 3) << "in the light's colour";
      EXPECT_EQ(rim.b, 0);
    }
    DestroyNow(&r->object());
  }
}

TEST_F(GlRendererRimLightTest, ToonLitAndUnlitSpheresWithTheirRims) {
  // Spheres 0.8 across placed 0.9 apart leave a gap of 0.1, about 5 pixels, so no rim is hidden by
  // its neighbour.
  const float positions[3] = {-0.9f, 0, 0.9f};
  int i = 0;
  for (Source source : {Source::Toon, Source::Lit, Source::Unlit}) {
    auto material = SourceMaterial(source);
    SwitchToRim(*material);
    material->SetColor(ToonRimShader::kLightColor, Color(1, 0.9f, 0.6f));
    material->SetFloat(ToonRimShader::kIntensity, 1);
    material->SetFloat(ToonRimShader::kAttenuationRate, 2);
    AddModel("Ball", SphereMesh(24, 32), material, {positions[i++], 0, 0}, {}, Vector3::One() * 0.8f);
  }
  ExpectGolden(*RenderAndCapture(), "rim_light");
}

}  // namespace
}  // namespace engine::gl::testing
