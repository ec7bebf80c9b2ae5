/*
 * Drives SkyboxManager's static calls and the skybox service, then checks what they leave in the
 * current render settings, the camera and the sky materials. The fixture adds the component before
 * a test body runs, so the backup is taken ahead of the test's own changes. Skybox changes go
 * through Set, which runs the task to its end, while fades are started and sampled part way by
 * moving the engine clock. The expected fade values follow from the start values and the Linear
 * ease.
 */
#include "Core/World/Stage/SkyBoxService.h"
#include "Core/World/Stage/StageTestSupport.h"

#include "Core/Records/Avatar/Constants.h"

#include "engine/Tween/Ease.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using engine::Color;
using hv::SkyboxManager;

struct SkyboxManagerTest : ::testing::Test, hv::testing::StageFixture {
  // Both bases are built before this body runs, so root already exists here.
  SkyboxManagerTest() { root->AddComponent<SkyboxManager>(); }

  // Runs SetSkybox to its end.
  void Set(float rotation, float exposure, std::string path, bool enable) {
    auto set = SkyboxManager::SetSkybox(hv::ServiceLocator::Get<hv::SkyBoxService>(), rotation, exposure, std::move(path),
                                        enable);
    // A failed ASSERT leaves just this helper; the calling test carries on with its next line.
    ASSERT_TRUE(Finish(set));
    ASSERT_FALSE(set.IsFaulted());
  }
};

TEST_F(SkyboxManagerTest, ExposureIsCappedAtTwoAndAMissingNumberKeepsTheMaterials) {
  auto sky = AddSky("sky-day");
  struct Case {
    float exposure;
    float expected;
  };
  // The order matters because the cases share one material: 3 is lowered to 2, 1.5 is written as
  // it is, and NaN then finds the 1.5 left by the case before. Straight after the first case, NaN
  // would leave 2.
  for (const Case& c : {Case{3.f, 2.f}, Case{1.5f, 1.5f}, Case{std::numeric_limits<float>::quiet_NaN(), 1.5f}}) {
    SCOPED_TRACE(c.exposure);
    Set(45.f, c.exposure, "sky-day", true);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), c.expected);
  }
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 45.f);
  EXPECT_EQ(engine::RenderSettings::Current().skybox, sky);
}

// Materials exist under the current names alone, so a sky is found here only if the old address is
// translated before the lookup.
TEST_F(SkyboxManagerTest, OldAddressesLoadTheirCurrentNames) {
  auto virtualSky = AddSky("skybox-virtual");
  auto blue = AddSky("semi-realistic-blue-sky");
  Set(0.f, 1.f, "ovra-sky", true);
  EXPECT_EQ(engine::RenderSettings::Current().skybox, virtualSky);
  Set(0.f, 1.f, "semiRealistic-blue-sky", true);
  EXPECT_EQ(engine::RenderSettings::Current().skybox, blue);
}

TEST_F(SkyboxManagerTest, ADisabledOrUnknownSkyClearsToAColourAndKeepsTheSkybox) {
  auto before = AddSky("scene-sky");
  engine::RenderSettings::Current().skybox = before;
  auto other = AddSky("sky-night");
  Set(10.f, 1.f, "sky-night", false);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(engine::RenderSettings::Current().skybox, before);
  // The call asked for rotation 10, so 0 shows that a disabled sky's material is left unwritten.
  EXPECT_FLOAT_EQ(other->GetFloat("_Rotation"), 0.f);
  // No resource storage yet, so the skybox catalog cannot be added: nothing is found.
  Set(10.f, 1.f, "sky-unknown", true);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(engine::RenderSettings::Current().skybox, before);
}

TEST_F(SkyboxManagerTest, AnUnknownAddressAddsTheSkyboxCatalogOfTheResourceStorage) {
  const auto dir = std::filesystem::temp_directory_path() / ("hv-skybox-" + std::to_string(::getpid()));
  const auto catalogDir = dir / "skybox/vandu-aas/prod/Android";
  std::filesystem::create_directories(catalogDir / "materials");
  // The temporary stream closes at the end of the statement, so the catalog is complete on disk
  // before the service reads it.
  std::ofstream(catalogDir / "catalog_v0.0.2.json")
      << R"({"version":1,"id":"skybox","assets":[{"address":"sky-dusk","type":"material","file":"materials/sky-dusk.json"}]})";
  std::ofstream(catalogDir / "materials/sky-dusk.json")
      << R"({"shader":"Skybox/Procedural","floats":{"_Exposure":1.25},"colors":{"_Tint":[1,0.5,0.25]}})";
  // The storage domain must be set before the lookup, since the catalog's URL is built from it.
  hv::ServiceLocator::Get<hv::Avatar::Constants>()->SetResourceStorageDomain("file://" + dir.string());
  EXPECT_EQ(hv::ServiceLocator::Get<hv::SkyBoxService>()->GetURL("prod", "Android"),
            "file://" + dir.string() + "/skybox/vandu-aas/prod/Android/catalog_v0.0.2.json");

  Set(0.f, 1.f, "sky-dusk", true);
  auto sky = engine::RenderSettings::Current().skybox;
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->name(), "sky-dusk");
  EXPECT_EQ(sky->GetColor("_Tint").b, 0.25f);
  // Still unknown after the catalog is in: none.
  auto find = hv::ServiceLocator::Get<hv::SkyBoxService>()->GetSkyboxMaterial("sky-none");
  ASSERT_TRUE(Finish(find));
  EXPECT_EQ(find.Result(), nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(SkyboxManagerTest, FadesReachTheirValuesOnTheEngineClockAndResetPutsThemBack) {
  auto sky = AddSky("sky-day");
  auto& rs = engine::RenderSettings::Current();
  rs.skybox = sky;
  rs.fogColor = Color(0, 0, 0, 1);
  rs.fogDensity = 0.01f;
  sky->SetFloat(SkyboxManager::TintInfluence, 0.f);
  auto* linker = engine::SceneObject::Create("Game");

  auto fade = SkyboxManager::TweenEnvironmentColorAndDensity(Color(1, 1, 1, 1), 0.09f, 2.f, engine::Ease::Linear,
                                                             linker);
  // Linear over 2 s: at 0.5 s the fog colour (1 s) is half way, the density (2 s) a quarter.
  engine::testing::AdvanceSeconds(0.5);
  // The colour runs from 0 to 1 in 1 s, giving 0.5. Density is 0.01 + 0.25 * 0.08 = 0.03, and tint
  // red, starting at 0.5, is 0.5 + 0.25 * 0.5 = 0.625. The tolerances leave room for frame steps.
  EXPECT_NEAR(rs.fogColor.r, 0.5f, 0.04f);
  EXPECT_NEAR(rs.fogDensity, 0.03f, 0.002f);
  EXPECT_NEAR(sky->GetColor(SkyboxManager::Tint).r, 0.625f, 0.01f);
  EXPECT_NEAR(sky->GetFloat(SkyboxManager::TintInfluence), 0.25f, 0.01f);
  // 0.5 s + 1.6 s passes the 2 s duration, so the end values can be compared without a tolerance.
  engine::testing::AdvanceSeconds(1.6);
  ASSERT_TRUE(fade.IsCompleted());
  EXPECT_FLOAT_EQ(rs.fogColor.r, 1.f);
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.09f);
  EXPECT_FLOAT_EQ(sky->GetFloat(SkyboxManager::TintInfluence), 1.f);

  auto reset = SkyboxManager::TweenResetEnvironment(2.f, engine::Ease::Linear, linker);
  // On the way back the density takes half the time and the colour the whole.
  engine::testing::AdvanceSeconds(0.5);
  // Colour has gone a quarter of the way from 1 to 0, density half way from 0.09 to 0.01.
  EXPECT_NEAR(rs.fogColor.r, 0.75f, 0.03f);
  EXPECT_NEAR(rs.fogDensity, 0.05f, 0.004f);
  engine::testing::AdvanceSeconds(1.6);
  ASSERT_TRUE(reset.IsCompleted());
  EXPECT_FLOAT_EQ(rs.fogColor.r, 0.f);
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.01f);
  EXPECT_FLOAT_EQ(sky->GetColor(SkyboxManager::Tint).r, 0.5f);
  EXPECT_FLOAT_EQ(sky->GetFloat(SkyboxManager::TintInfluence), 0.f);
}

TEST_F(SkyboxManagerTest, AFadeBoundToADestroyedObjectStopsAndEnds) {
  auto& rs = engine::RenderSettings::Current();
  rs.fogDensity = 0.f;
  auto* linker = engine::SceneObject::Create("Game");
  auto fade = SkyboxManager::TweenEnvironmentColorAndDensity(Color(1, 1, 1, 1), 1.f, 2.f, engine::Ease::Linear, linker);
  engine::testing::AdvanceSeconds(0.5);
  engine::DestroyNow(linker);
  // Density would be near 0.25 after 0.5 s of 2 s. It is read after the destroy, so an equal value
  // three frames later shows that the fade no longer writes.
  const float stopped = rs.fogDensity;
  engine::testing::RunFrames(3);
  EXPECT_TRUE(fade.IsCompleted());
  // Losing the linker counts as a normal end, so code awaiting the fade gets no exception from it.
  EXPECT_FALSE(fade.IsFaulted());
  EXPECT_FLOAT_EQ(rs.fogDensity, stopped);
  EXPECT_LT(stopped, 0.5f);
}

}  // namespace
