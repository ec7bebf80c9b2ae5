/*
 * Checks how MaterialService converts imported materials to the world's shaders and when it hands
 * out a conversion it already has. The tests build source materials with Imported, send them
 * through the service's Get operations and compare the resulting pointers, shader names and number
 * of entries in materials(). An entry is found again by source name, main texture and target
 * shader together, so the inputs are chosen to vary one of these at a time. RegisterWorldShaders
 * has to run before a conversion can be expected; the last test leaves it out to reach the
 * fallback.
 */
#include "Core/World/Material/MaterialService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Media/Dither.h"
#include "Core/World/ModelImport/WorldShaders.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace hv;

// A material as the model importer makes it: glTF names plus the pipeline's main
// colour and texture.
std::shared_ptr<engine::Material> Imported(const std::string& name, std::shared_ptr<engine::Texture> texture = nullptr) {
  // importerOnly is here to be lost: the world shaders do not have it, so a test can tell copying
  // the shared properties from copying everything.
  static const std::vector<engine::ShaderProperty> properties = {
      {"_BaseColor", engine::ShaderPropertyType::Color, {1, 1, 1, 1}},
      {"_BaseMap", engine::ShaderPropertyType::Texture, {}},
      {"glossinessFactor", engine::ShaderPropertyType::Float, {}},
      {"importerOnly", engine::ShaderPropertyType::Float, {}},
  };
  // Looked up first because a test calls this helper several times; the shader is registered by
  // the first call that does not find it and reused by the later ones.
  auto shader = engine::Shader::Find("Test/Imported");
  if (!shader) shader = engine::Shader::Register("Test/Imported", properties);
  auto material = std::make_shared<engine::Material>(shader);
  material->SetName(name);
  // Without a texture _BaseMap stays unset, which is how the tests get their untextured sources.
  if (texture) material->SetTexture("_BaseMap", std::move(texture));
  return material;
}

// Members are built in the order written and destroyed in reverse, so service_ has to stay last:
// its initialiser asks the locator, which needs the loop and the service scope to be up.
class MaterialServiceTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  MaterialService& service_ = *ServiceLocator::Get<MaterialService>();
};

TEST_F(MaterialServiceTest, SameNameTextureAndShaderShareOneConvertedMaterial) {
  RegisterWorldShaders();
  auto stone = std::make_shared<engine::Texture2D>(2, 2);
  auto first = Imported("Stone", stone);
  // These values differ from the shader's defaults, so finding them on the converted material
  // proves they were copied. second, below, keeps the defaults on purpose.
  first->SetColor("_BaseColor", engine::Color(0.5f, 0.4f, 0.3f, 1));
  first->SetFloat("glossinessFactor", 0.7f);
  first->SetFloat("importerOnly", 3.f);
  first->SetRenderQueue(2450);
  auto second = Imported("Stone", stone);

  auto converted = service_.GetNoDitherMaterial(first);
  // Fatal, because the checks that follow would mean nothing if the imported material itself had
  // come back.
  ASSERT_NE(converted, first);
  EXPECT_EQ(converted->shader()->name(), "Shader Graphs/NoDither");
  EXPECT_EQ(converted->GetColor("_BaseColor").g, 0.4f);
  EXPECT_EQ(converted->GetFloat("glossinessFactor"), 0.7f);
  EXPECT_EQ(converted->GetTexture("_BaseMap"), stone);
  EXPECT_EQ(converted->GetFloat("importerOnly"), 0.f);  // not a property of the target shader
  EXPECT_EQ(converted->renderQueue(), 2450);

  // second is another object with the default colour, gloss and queue, yet it gets first's
  // conversion. Property values take no part in the match, so the source converted first decides
  // how the shared material looks.
  EXPECT_EQ(service_.GetNoDitherMaterial(second), converted);
  ASSERT_EQ(service_.materials().size(), 1u);
  EXPECT_EQ(service_.materials()[0].OldMaterialName, "Stone");
  MaterialService::MaterialCache cache;
  // Asked with second although first made the entry: the lookup goes by what the material holds,
  // not by which object it is. A null material is answered with false.
  EXPECT_TRUE(service_.TryGetCache(second.get(), "Shader Graphs/NoDither", cache));
  EXPECT_FALSE(service_.TryGetCache(nullptr, "Shader Graphs/NoDither", cache));
}

// Takes the dithered, no-dither, other-texture, no-texture and other-name variants of one ground
// material and expects none of them to share.
TEST_F(MaterialServiceTest, ShaderTextureOrNameThatDifferGiveMaterialsOfTheirOwn) {
  RegisterWorldShaders();
  auto grass = std::make_shared<engine::Texture2D>(2, 2);
  auto sand = std::make_shared<engine::Texture2D>(2, 2);
  auto ground = Imported("Ground", grass);

  auto plain = service_.GetNoDitherMaterial(ground);
  auto dithered = service_.GetDitherMaterial(ground);
  auto sandy = service_.GetNoDitherMaterial(Imported("Ground", sand));
  auto untextured = service_.GetNoDitherMaterial(Imported("Ground"));
  auto renamed = service_.GetNoDitherMaterial(Imported("Ground2", grass));

  // Two results sharing a material would collapse to one pointer here and leave fewer than 5. The
  // shared pointers above keep all five alive, so no address can be reused.
  const std::set<engine::Material*> distinct{plain.get(), dithered.get(), sandy.get(), untextured.get(), renamed.get()};
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(service_.materials().size(), 5u);
  EXPECT_EQ(dithered->shader()->name(), "Shader Graphs/Dither2021");
  // A material without a texture never gets the textured conversion, nor the reverse.
  EXPECT_EQ(untextured->GetTexture("_BaseMap"), nullptr);
  // No texture is a value of the key like any other: a second untextured Ground finds the
  // untextured entry.
  EXPECT_EQ(service_.GetNoDitherMaterial(Imported("Ground")), untextured);
  // The untextured entry is made first this time, so the textured request that follows meets an
  // entry with its own name and shader and still has to pass it over.
  auto bare = service_.GetNoDitherMaterial(Imported("Bare"));
  EXPECT_NE(service_.GetNoDitherMaterial(Imported("Bare", grass)), bare);
}

TEST_F(MaterialServiceTest, EveryOperationUsesItsShaderOfTheDitherTable) {
  RegisterWorldShaders();
  using Op = std::shared_ptr<engine::Material> (MaterialService::*)(const std::shared_ptr<engine::Material>&);
  // The operations share one signature, so a table of member pointers covers them; the names omit
  // the prefix that the loop adds.
  const std::pair<Op, const char*> operations[] = {
      {&MaterialService::GetDitherMaterial, "Dither2021"},
      {&MaterialService::GetTransparentDitherMaterial, "TransparentDither2021"},
      {&MaterialService::GetNoDitherMaterial, "NoDither"},
      {&MaterialService::GetTransparentNoDitherMaterial, "TransparentNoDither"},
      {&MaterialService::GetEmissionChangeableDitherShader, "ChangeEmission_Dither2021"},
      {&MaterialService::GetEmissionChangeableTransparentDitherShader, "ChangeEmission_TransparentDither2021"},
      {&MaterialService::GetEmissionChangeableNoDitherShader, "ChangeEmission_NoDither"},
      {&MaterialService::GetEmissionChangeableTransparentNoDitherShader, "ChangeEmission_TransparentNoDither"},
      {&MaterialService::GetUnlitDitherShader, "UnlitDither2021"},
      {&MaterialService::GetUnlitTransparentDitherShader, "UnlitTransparentDither2021"},
      {&MaterialService::GetUnlitNoDitherShader, "UnlitNoDither"},
      {&MaterialService::GetUnlitTransparentNoDitherShader, "UnlitTransparentNoDither"},
  };
  // One source goes through all the operations, so the target shader alone separates the entries:
  // 1 material times 12 shaders gives the 12 expected at the end.
  auto imported = Imported("Any");
  MaterialService* service = &service_;
  for (const auto& entry : operations) {
    const Op operation = entry.first;
    auto converted = (service->*operation)(imported);
    EXPECT_EQ(converted->shader()->name(), std::string("Shader Graphs/") + entry.second);
  }
  EXPECT_EQ(service_.materials().size(), 12u);
}

TEST_F(MaterialServiceTest, AMissingShaderLeavesTheImportedMaterialAsItIs) {
  // No world shaders are registered in this test, so the dither shader cannot be found and the
  // caller gets its own pointer back. An explicit null shader ends the same way. Neither call
  // leaves a cache entry, so a failed conversion is not remembered.
  auto imported = Imported("Stone");
  EXPECT_EQ(service_.GetDitherMaterial(imported), imported);
  EXPECT_EQ(service_.GetMaterial(imported, nullptr), imported);
  EXPECT_TRUE(service_.materials().empty());
}

}  // namespace
