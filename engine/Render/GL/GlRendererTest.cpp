#include "engine/Render/GL/GlRenderer.h"

#include "engine/Core/Debug.h"
#include "engine/Model/GltfModelTestSupport.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/GL/GlTestSupport.h"
#include "engine/Render/GL/OffscreenRendering.h"
#include "engine/Render/Light.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::gl::testing {
namespace {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() : id_(Debug::AddSink([this](LogLevel, const std::string& line) { lines.push_back(line); })) {}
  ~LogCapture() { Debug::RemoveSink(id_); }
  int Count(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

class GlRendererTest : public GlSceneTest {
 protected:
  Light* AddSun(Vector3 euler, float intensity = 1.f, Color color = Color::white()) {
    auto* obj = SceneObject::Create("Sun");
    obj->transform().SetEulerDegrees(euler);
    auto* light = obj->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->SetIntensity(intensity);
    light->SetColor(color);
    return light;
  }
  std::shared_ptr<Material> Unlit(Color color) {
    GltfShaders::EnsureRegistered();
    auto m = std::make_shared<Material>(Shader::Find(GltfShaders::kUnlit));
    m->SetColor("baseColorFactor", color);
    m->SetColor("_Color", color);
    m->SetFloat("alphaCutoff", 0);
    return m;
  }
  static Color8 At(const Texture2D& image, int x, int y) { return image.GetPixel32(x, y); }
  static void ExpectColor(const Texture2D& image, int x, int y, Color8 want, int tolerance = 2) {
    const Color8 got = image.GetPixel32(x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
        << "at " << x << "," << y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want "
        << int(want.r) << "," << int(want.g) << "," << int(want.b);
  }
};

TEST_F(GlRendererTest, LitBoxFromTheSampleModel) {
  GltfModel model;
  auto loaded = engine::testing::gltf::LoadJson(model, engine::testing::gltf::ReadTestFile("Box.gltf"));
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* root = SceneObject::Create("Root");
  root->transform().SetEulerDegrees({0, 30, 0});
  ASSERT_TRUE(model.InstantiateMainScene(root->transform()));
  AddSun({50, -30, 0});
  RenderSettings::Current().ambientMode = AmbientMode::Flat;
  RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f);
  AddCamera({0.8f, 1.2f, -2.2f});
  ExpectGolden(*RenderAndCapture(), "lit_box");
}

TEST_F(GlRendererTest, FacesAreCulledByTheMaterialWithTheEngineWinding) {
  // Three quads facing the camera: culling back faces keeps it, culling front faces
  // drops it, and with no culling a quad turned away still shows.
  auto back = Unlit(Color::red()), front = Unlit(Color::green()), none = Unlit(Color::blue());
  back->SetFloat("_Cull", 2);
  front->SetFloat("_Cull", 1);
  none->SetFloat("_Cull", 0);
  AddModel("Back", QuadMesh(), back, {-1.2f, 0, 0});
  AddModel("Front", QuadMesh(), front, {0, 0, 0});
  AddModel("None", QuadMesh(), none, {1.2f, 0, 0}, {0, 180, 0});
  auto* cam = AddCamera({0, 0, -3}, {0, 0, 0}, Color::black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  auto frame = RenderAndCapture();
  ExpectColor(*frame, kWidth / 2 - 33, kHeight / 2, {255, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2, kHeight / 2, {0, 0, 0, 255});
  ExpectColor(*frame, kWidth / 2 + 33, kHeight / 2, {0, 0, 255, 255});
}

}  // namespace
}  // namespace engine::gl::testing
