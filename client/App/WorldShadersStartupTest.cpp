#include "App/ClientShell.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Data/Media/Dither.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/Layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace hv;

// World materials are converted to the app's shaders: the shell must have them, with
// the properties the material importer reads, before any world is imported.
TEST(WorldShadersStartupTest, TheShellRegistersEveryWorldShaderAndTheCameraLayer) {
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
  for (const auto& family : {lit, emission, unlit}) {
    for (int i = 0; i < 4; ++i) {
      const auto& shader = family[i];
      ASSERT_NE(shader, nullptr);
      SCOPED_TRACE(shader->name());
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

}  // namespace
