/*
 * Checks the registered world shaders from two sides: the first test looks the Dither table's
 * shaders up and inspects one, the second draws a quad with each of them. Both call
 * RegisterWorldShaders in their own loop before they read the table through Table(), so a shader
 * missing from registration shows up as a null entry under its member name.
 */
#include "Core/World/ModelImport/WorldShaders.h"

#include "Core/Records/Media/Dither.h"

#include "engine/Core/Testing.h"
#include "engine/Render/GL/GlTestSupport.h"
#include "engine/Render/Material.h"
#include "engine/Render/RenderSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv {
namespace {

// The members of the table, by name, as found in the current loop.
std::vector<std::pair<const char*, std::shared_ptr<engine::Shader>>> Table() {
  const Dither& d = Dither::Shaders();
  return {
      {"DitherShader", d.DitherShader},
      {"TransparentDitherShader", d.TransparentDitherShader},
      {"Dither_NoTextureShader", d.Dither_NoTextureShader},
      {"NoDitherShader", d.NoDitherShader},
      {"UnlitDither", d.UnlitDither},
      {"UnlitTransparentDither", d.UnlitTransparentDither},
      {"EmissionChangeableDitherShader", d.EmissionChangeableDitherShader},
      {"EmissionChangeableTransparentDitherShader", d.EmissionChangeableTransparentDitherShader},
      {"Lit", d.Lit},
      {"TransparentNoDitherShader", d.TransparentNoDitherShader},
      {"EmissionChangeableNoDitherShader", d.EmissionChangeableNoDitherShader},
      {"EmissionChangeableTransparentNoDitherShader", d.EmissionChangeableTransparentNoDitherShader},
      {"UnlitNoDitherShader", d.UnlitNoDitherShader},
      {"UnlitTransparentNoDitherShader", d.UnlitTransparentNoDitherShader},
  };
}

TEST(WorldShaders, EveryShaderOfTheDitherTableIsRegistered) {
  engine::testing::TestLoop loop;
  RegisterWorldShaders();
  // EXPECT rather than ASSERT, so that one run names every missing member.
  for (const auto& [member, shader] : Table()) EXPECT_NE(shader, nullptr) << member << " is not registered";
  const auto& untextured = Dither::Shaders().Dither_NoTextureShader;
  ASSERT_NE(untextured, nullptr);
  EXPECT_EQ(untextured->renderQueue(), engine::Shader::kGeometryQueue);
  EXPECT_TRUE(untextured->HasProperty(engine::Shader::PropertyToID("_BaseColor")));
  // The untextured set is the lit set with its Texture properties erased: the colour _BaseColor
  // stays and the texture _BaseMap goes.
  EXPECT_FALSE(untextured->HasProperty(engine::Shader::PropertyToID("_BaseMap")));
}

using WorldShadersGlTest = engine::gl::testing::GlSceneTest;

// The renderer draws every shader of the table (a shader it does not know draws magenta).
TEST_F(WorldShadersGlTest, EveryShaderOfTheDitherTableDraws) {
  RegisterWorldShaders();
  // Flat ambient light only, so that lit and unlit shaders alike show their colour.
  engine::RenderSettings::Current().ambientMode = engine::AmbientMode::Flat;
  engine::RenderSettings::Current().ambientLight = engine::Color(0.8f, 0.8f, 0.8f);
  // The blue clear colour is what the centre pixel shows if the quad is not drawn.
  AddCamera({0, 0, -3}, {0, 0, 0}, engine::Color(0, 0, 1, 1));
  auto* quad = AddModel("Quad", engine::gl::testing::QuadMesh(), nullptr, {0, 0, 0}, {}, {3, 3, 1});
  for (const auto& [member, shader] : Table()) {
    // Stops here, because the material below is built from this shader.
    ASSERT_NE(shader, nullptr) << member << " is not registered";
    auto material = std::make_shared<engine::Material>(shader);
    material->SetColor("_BaseColor", engine::Color(0.2f, 0.9f, 0.3f, 1));
    quad->SetBaseMaterial(material);
    const auto centre = RenderAndCapture()->GetPixel32(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(centre.r == 255 && centre.g == 0 && centre.b == 255) << member << " draws the unknown-shader magenta";
    // The material's green 0.9 exceeds its blue 0.3, while the clear colour has green 0 and blue
    // 1, so a quad that drew nothing fails here even though it is not magenta.
    EXPECT_GT(centre.g, centre.b) << member << " does not draw its colour over the blue clear colour";
  }
}

}  // namespace
}  // namespace hv
