/*
 * Checks that the shell's shaders for world materials exist with the expected queues and
 * properties, and that sample worlds draw with known ones. The first test needs no rendering: it
 * binds the services, registers the scenes and inspects the shader objects. The second starts the
 * signed-in shell, enters the worlds in turn and captures a frame of each. Log lines that mention
 * magenta gather in the fixture meanwhile, and that list is judged after the last world.
 */
#include "App/AppShellTestSupport.h"
#include "App/ClientShell.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Media/Dither.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"

#include "engine/App/DesktopRendering.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/Layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hv;

// World materials are converted to the app's shaders: the shell must have them, with
// the properties the material importer reads, before any world is imported.
TEST(WorldShadersStartupTest, TheShellRegistersEveryWorldShaderAndTheCameraLayer) {
  // Declared before the services, so it is destroyed after them: they are torn down while the loop
  // still exists.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{ClientShell::BindServices};
  ClientShell::RegisterScenes();

  const Dither& d = Dither::Shaders();
  const std::shared_ptr<engine::Shader> lit[] = {d.DitherShader, d.TransparentDitherShader, d.NoDitherShader,
                                                 d.TransparentNoDitherShader};
  const std::shared_ptr<engine::Shader> emission[] = {
      d.EmissionChangeableDitherShader, d.EmissionChangeableTransparentDitherShader,
      d.EmissionChangeableNoDitherShader, d.EmissionChangeableTransparentNoDitherShader};
  const std::shared_ptr<engine::Shader> unlit[] = {d.UnlitDither, d.UnlitTransparentDither, d.UnlitNoDitherShader,
                                                   d.UnlitTransparentNoDitherShader};
  // The arrays decay to pointers in this list, so the comparisons with unlit and emission below
  // test which array it is, not its contents. The length is lost too, hence the fixed 4.
  for (const auto& family : {lit, emission, unlit}) {
    for (int i = 0; i < 4; ++i) {
      const auto& shader = family[i];
      ASSERT_NE(shader, nullptr);
      SCOPED_TRACE(shader->name());
      // Each array alternates opaque and transparent: indices 0 and 2 expect queue 2000, 1 and 3
      // expect 3000. A new entry must keep that order.
      EXPECT_EQ(shader->renderQueue(), (i % 2 == 1) ? 3000 : 2000);
      for (const char* property : {"_BaseColor", "_BaseMap", "baseColorTexture", "alphaCutoff"}) {
        EXPECT_TRUE(shader->HasProperty(property)) << property;
      }
      EXPECT_EQ(shader->HasProperty("glossinessFactor"), family != unlit);
      EXPECT_EQ(shader->HasProperty("_EmissiveIntensity"), family == emission);
    }
  }
  EXPECT_GE(engine::Layers::NameToLayer("Ignore Camera Collider"), 0);
}

// Every sample world, drawn with the local avatar in front of the camera: no material
// of the world, its sky or the avatar may name a shader the renderer does not know
// (such a material is drawn magenta and logged).
class SampleWorldShadersTest : public hv::testing::SignedInShellFixture {
 protected:
  SampleWorldShadersTest() : SignedInShellFixture("shaders-token", 7011, "Ari") {}
  void SetUp() override {
    SignedInShellFixture::SetUp();
    std::string error;
    rendering_ = engine::DesktopRendering::Start({.width = 320, .height = 180, .window = false}, &error);
    // Skipping here returns before the sink is added, and TearDown still runs, with no renderer
    // and sink_ at -1.
    if (!rendering_) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
    sink_ = engine::Debug::AddSink([this](engine::LogLevel, const std::string& line) {
      if (line.find("magenta") != std::string::npos) unknown_.push_back(world_ + ": " + line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is.
    if (sink_ >= 0) engine::Debug::RemoveSink(sink_);
    rendering_.reset();
    SignedInShellFixture::TearDown();
  }

  std::unique_ptr<engine::DesktopRendering> rendering_;
  std::vector<std::string> unknown_;
  std::string world_;
  int sink_ = -1;
};

TEST_F(SampleWorldShadersTest, EverySampleWorldItsSkyAndTheAvatarDrawWithKnownShaders) {
  ClientShell::Start();
  ASSERT_TRUE(engine::testing::RunUntilReal([] { return Find<TitleScenePresenter>() != nullptr; }));
  for (const char* world : {"novim-skyland", "novim-skyland-tutorial", "novim-media", "novim-bomb", "novim-run",
                            "novim-sheep", "novim-kunai", "novim-raid", "novim-craft"}) {
    SCOPED_TRACE(world);
    // Set before entering, so that lines logged while the world loads already carry its name; the
    // trace above only labels assertions.
    world_ = world;
    EnterArea(
        [] {
          // A skin still loading would let the capture miss the avatar's final materials.
          auto* local = Find<LocalPlayerCustomize>();
          return Built() && local && !local->IsLoadingSkin();
        },
        world);
    engine::testing::AdvanceSeconds(0.5);
    std::string error;
    ASSERT_TRUE(rendering_->Capture(&error)) << error;
    const auto& sky = engine::RenderSettings::Current().skybox;
    ASSERT_TRUE(sky) << "no sky";
    ASSERT_TRUE(sky->shader()) << "the sky '" << sky->name() << "' has no shader";
    EXPECT_EQ(sky->shader()->name(), engine::SkyboxShaders::kProcedural);
  }
  // Checked once after the loop, so one run lists the unknown shaders of all the worlds it
  // visited.
  EXPECT_TRUE(unknown_.empty()) << ::testing::PrintToString(unknown_);
}

}  // namespace
