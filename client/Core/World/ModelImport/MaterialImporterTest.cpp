/*
 * Imports small nodes through a real MaterialService and checks the shader, emission, layer,
 * visibility and probe that come out. The fixture registers the world shaders and a stand-alone
 * imported shader that declares the properties the importer reads. Node and Material build the
 * inputs, and each test then calls Import with an ObjectAttribute and looks at the renderer's base
 * materials or the node's layer. Two tests leave the usual set-up: one registers a plain shader
 * with fewer properties, and the last runs without any world shaders.
 */
#include "Core/World/ModelImport/MaterialImporter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/ModelImport/WorldShaders.h"
#include "Core/World/Material/MaterialService.h"

#include "engine/Core/Testing.h"
#include "engine/Render/ReflectionProbe.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace hv;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Member order matters here. The loop and the services are built before the importer, which takes
// its MaterialService from the locator as it is constructed, and they are destroyed after it. The
// constructor body registers shaders once all of them exist.
class MaterialImporterTest : public ::testing::Test {
 protected:
  MaterialImporterTest() {
    RegisterWorldShaders();
    // The defaults are chosen to be visible in results: the cutoff of 0.5 is not the 0 that
    // IsTransparent rewrites, and the intensity of 1 is one that both the dithered and the plain
    // path turn off.
    imported_ = engine::Shader::Register("Test/ImportedPbr", {
                                                                 {"baseColorFactor", engine::ShaderPropertyType::Color, {1, 1, 1, 1}},
                                                                 {"baseColorTexture", engine::ShaderPropertyType::Texture, {}},
                                                                 {"_BaseColor", engine::ShaderPropertyType::Color, {1, 1, 1, 1}},
                                                                 {"alphaCutoff", engine::ShaderPropertyType::Float, {0.5f, 0, 0, 0}},
                                                                 {"glossinessFactor", engine::ShaderPropertyType::Float, {}},
                                                                 {"_EmissiveIntensity", engine::ShaderPropertyType::Float, {1, 0, 0, 0}},
                                                             });
  }

  // Names are unique per test unless given, so that each node gets a conversion of its own.
  std::shared_ptr<engine::Material> Material(bool transparent = false, std::string name = {}) {
    auto m = std::make_shared<engine::Material>(imported_);
    m->SetName(name.empty() ? "M" + std::to_string(++made_) : std::move(name));
    // The queue alone makes a material transparent for the importer; its colour may still be
    // opaque.
    if (transparent) m->SetRenderQueue(MaterialImporter::TransparentRenderQueue);
    return m;
  }

  engine::ModelRenderer* Node(const std::string& name, std::vector<std::shared_ptr<engine::Material>> materials) {
    auto* object = engine::SceneObject::Create(name);
    auto* renderer = object->AddComponent<engine::ModelRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    // Two opposite corners are enough for the bounds: 2 wide, 3 high and 1 deep. The probe test
    // relies on the 3 as the longest side.
    mesh->SetVertices({{-1, 0, -0.5f}, {1, 3, 0.5f}});
    renderer->SetMesh(mesh);
    renderer->SetBaseMaterials(std::move(materials));
    return renderer;
  }

  static std::string Layer(const engine::SceneObject& o) { return engine::Layers::LayerToName(o.layer()); }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  MaterialImporter importer_{ServiceLocator::Get<MaterialService>()};
  std::shared_ptr<engine::Shader> imported_;
  int made_ = 0;
};

// Walks through the emission, unlit and default families, each with dither and transparency on and
// off. Each row gets a fresh material name, so no row reuses the conversion of an earlier one.
TEST_F(MaterialImporterTest, ShaderFollowsTheAttributeDitherAndTransparency) {
  struct Case {
    bool emission, ignoreAmbient, dither, transparent;
    const char* shader;
  };
  const Case cases[] = {
      {true, false, true, false, "ChangeEmission_Dither2021"},
      {true, true, true, true, "ChangeEmission_TransparentDither2021"},  // emission wins over unlit
      {true, false, false, false, "ChangeEmission_NoDither"},
      {true, false, false, true, "ChangeEmission_TransparentNoDither"},
      {false, true, true, false, "UnlitDither2021"},
      {false, true, true, true, "UnlitTransparentDither2021"},
      {false, true, false, false, "UnlitNoDither"},
      {false, true, false, true, "UnlitTransparentNoDither"},
      {false, false, true, false, "Dither2021"},
      {false, false, true, true, "TransparentDither2021"},
      {false, false, false, false, "NoDither"},
      {false, false, false, true, "TransparentNoDither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shader);
    auto* renderer = Node("Node", {Material(c.transparent)});
    ObjectAttribute attribute;
    attribute.isEmission = c.emission;
    attribute.isIgnore_Ambient = c.ignoreAmbient;
    attribute.isDither = c.dither;
    importer_.Import(attribute, renderer->object(), renderer);
    ASSERT_EQ(renderer->baseMaterials().size(), 1u);
    EXPECT_EQ(renderer->baseMaterials()[0]->shader()->name(), std::string("Shader Graphs/") + c.shader);
    // The conversion keeps the kind of queue: 3000 for transparent materials, 2000 for the others.
    EXPECT_EQ(renderer->baseMaterials()[0]->renderQueue(), c.transparent ? 3000 : 2000);
  }
}

// Four nodes start from one material named Stone, two imported plain and two dithered. The plain
// pair has to end up with the same object, while the dithered pair gets separate copies of one
// conversion.
TEST_F(MaterialImporterTest, PlainNodesShareTheConversionAndDitheredNodesDrawWithTheirOwn) {
  auto* service = ServiceLocator::Get<MaterialService>();
  auto shared = Material(false, "Stone");
  auto* a = Node("A", {shared});
  auto* b = Node("B", {shared});
  auto* c = Node("C", {shared});
  auto* d = Node("D", {shared});
  ObjectAttribute plain;
  ObjectAttribute dither;
  dither.isDither = true;
  // The copies the importer reads are made on first use; made here they can be watched.
  auto readCopy = a->materials()[0];

  importer_.Import(plain, a->object(), a);
  importer_.Import(plain, b->object(), b);
  importer_.Import(dither, c->object(), c);
  importer_.Import(dither, d->object(), d);

  EXPECT_EQ(a->baseMaterials()[0], b->baseMaterials()[0]);
  // The copy the renderer made for itself is replaced and no longer drawn, so the importer
  // destroys it.
  EXPECT_FALSE(readCopy->IsAlive());
  EXPECT_TRUE(shared->IsAlive());  // the model's own material is not the importer's to destroy
  // Four imports leave two conversions in the service, one plain and one dithered.
  ASSERT_EQ(service->materials().size(), 2u);
  EXPECT_EQ(a->baseMaterials()[0], service->materials()[0].Material);

  // Dithered: the same conversion, but each renderer holds a copy of its own.
  EXPECT_NE(c->baseMaterials()[0], d->baseMaterials()[0]);
  EXPECT_NE(c->baseMaterials()[0], service->materials()[1].Material);
  EXPECT_EQ(c->material(), c->baseMaterials()[0]);  // already its own: no further copy
  c->material()->SetColor("_BaseColor", engine::Color::Red());
  // Red has a green part of 0, so a green of 1 on the other node shows that it kept its white.
  EXPECT_EQ(d->material()->GetColor("_BaseColor").g, 1.f);
}

TEST_F(MaterialImporterTest, EmissionIntensityAtMostOneIsTurnedOffOnDitherAndExactlyOneOnPlain) {
  struct Case {
    float intensity;
    float dithered;
    float plain;
  };
  // Values are cut to whole numbers before the comparison. So 1.99 counts as 1 and goes off on
  // both paths, 0.5 counts as 0 and goes off only when dithered, and 2 is kept on both. Negative
  // and infinite values survive only on the plain path.
  const Case cases[] = {
      {0.5f, 0.f, 0.5f}, {1.f, 0.f, 0.f}, {1.5f, 0.f, 0.f}, {1.99f, 0.f, 0.f}, {2.f, 2.f, 2.f},
      {-3.f, 0.f, -3.f}, {kInf, 0.f, kInf}, {-kInf, 0.f, -kInf},
  };
  ObjectAttribute emission;
  emission.isEmission = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intensity);
    // Each pass makes a new material, because the import replaces the one the renderer held.
    for (bool dither : {true, false}) {
      auto material = Material();
      material->SetFloat("_EmissiveIntensity", c.intensity);
      auto* renderer = Node("Glow", {material});
      emission.isDither = dither;
      importer_.Import(emission, renderer->object(), renderer);
      EXPECT_EQ(renderer->baseMaterials()[0]->GetFloat("_EmissiveIntensity"), dither ? c.dithered : c.plain)
          << (dither ? "dither" : "plain");
    }
  }
  // Emission with ambient ignored: the emission shader, its intensity untouched.
  ObjectAttribute unlit = emission;
  // An intensity of 0.5 would be set to 0 on a dithered node, so finding it unchanged shows that
  // the ambient flag skips that step.
  unlit.isDither = true;
  unlit.isIgnore_Ambient = true;
  auto material = Material();
  material->SetFloat("_EmissiveIntensity", 0.5f);
  auto* renderer = Node("Unlit", {material});
  importer_.Import(unlit, renderer->object(), renderer);
  EXPECT_EQ(renderer->baseMaterials()[0]->GetFloat("_EmissiveIntensity"), 0.5f);
}

TEST_F(MaterialImporterTest, FullyTransparentRenderersAreHiddenButStillConverted) {
  // Meets each condition of IsInvisible: transparent queue and a main colour of alpha 0. The
  // cutoff of 0 also triggers the rewrite to 0.002.
  auto clear = [&] {
    auto m = Material(true);
    m->SetColor("_BaseColor", engine::Color(1, 1, 1, 0));
    m->SetFloat("alphaCutoff", 0.f);
    return m;
  };
  auto* hidden = Node("Hidden", {clear(), clear()});
  // Has the same clear colour but not the transparent queue, so this one material keeps the whole
  // second renderer visible.
  auto opaqueClear = Material(false);
  opaqueClear->SetColor("_BaseColor", engine::Color(1, 1, 1, 0));
  auto* shown = Node("Shown", {clear(), opaqueClear});

  ObjectAttribute attribute;
  // The attribute does not ask for dither, so the node first goes on the default layer and this
  // flag then moves it.
  attribute.isIgnoreCameraCollider = true;
  importer_.Import(attribute, hidden->object(), hidden);
  importer_.Import(attribute, shown->object(), shown);

  EXPECT_FALSE(hidden->enabled());
  EXPECT_TRUE(shown->enabled());
  EXPECT_EQ(hidden->baseMaterials()[0]->shader()->name(), "Shader Graphs/TransparentNoDither");
  // The cutoff raised on the imported material has to reach the conversion, not just the source.
  EXPECT_FLOAT_EQ(hidden->baseMaterials()[0]->GetFloat("alphaCutoff"), 0.002f);
  EXPECT_EQ(Layer(hidden->object()), "Ignore Camera Collider");
}

// Pairs the dither choice with the camera flags. In the second row dither first picks the ignoring
// layer and the camera flag then puts the node back on Default.
TEST_F(MaterialImporterTest, LayerComesFromDitherThenTheCameraFlagsOnTheNodeOnly) {
  struct Case {
    const char* what;
    bool dither, ignoreCamera, camera, renderer;
    const char* layer;
  };
  const Case cases[] = {
      {"dither", true, false, false, true, "Ignore Camera Collider"},
      {"dither, camera collider", true, false, true, true, "Default"},
      {"dither without renderer", true, false, false, false, "Ignore Camera Collider"},
      {"plain", false, false, false, true, "Default"},
      {"plain, ignores camera", false, true, false, true, "Ignore Camera Collider"},
      {"plain without renderer, ignores camera", false, true, false, false, "Ignore Camera Collider"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* node = engine::SceneObject::Create(c.what);
    // The child is there to show that the layer is set on the node alone; it has to stay on layer
    // 0 throughout.
    auto* child = engine::SceneObject::Create("Child", node);
    // Rows without a renderer pass null, so nothing is converted and just the layer is set.
    engine::Renderer* renderer = nullptr;
    if (c.renderer) {
      renderer = node->AddComponent<engine::ModelRenderer>();
      renderer->SetBaseMaterials({Material()});
    }
    ObjectAttribute attribute;
    attribute.isDither = c.dither;
    attribute.isIgnoreCameraCollider = c.ignoreCamera;
    attribute.isCameraCollider = c.camera;
    importer_.Import(attribute, *node, renderer);
    EXPECT_EQ(Layer(*node), c.layer);
    EXPECT_EQ(child->layer(), 0);
    // The attribute stays readable after the import, until OnDestroy resets it.
    EXPECT_EQ(importer_.objectAttribute(), attribute);
  }
  importer_.OnDestroy();
  EXPECT_EQ(importer_.objectAttribute(), ObjectAttribute());
}

TEST_F(MaterialImporterTest, VeryGlossyRenderersGetOneProbeCapturedOnce) {
  // 0.95 is above the limit of 0.9, so one such material is enough for a probe.
  auto glossy = [&] {
    auto m = Material();
    m->SetFloat("glossinessFactor", 0.95f);
    return m;
  };
  // Both materials are glossy, so a second capture would show as a render count of 2.
  auto* mirror = Node("Mirror", {glossy(), glossy()});
  importer_.Import(ObjectAttribute(), mirror->object(), mirror);

  auto probes = mirror->object().GetComponents<engine::ReflectionProbe>();
  ASSERT_EQ(probes.size(), 1u);
  const auto* probe = probes[0];
  EXPECT_EQ(probe->renderCount(), 1);
  EXPECT_EQ(probe->mode(), engine::ReflectionProbeMode::Realtime);
  EXPECT_EQ(probe->refreshMode(), engine::ReflectionProbeRefresh::OnRequest);
  EXPECT_EQ(probe->resolution(), 1024);
  EXPECT_EQ(probe->timeSlicing(), engine::ReflectionProbeSlicing::AllFacesAtOnce);
  EXPECT_TRUE(probe->hdr() && probe->boxProjection() && probe->enabled());
  EXPECT_EQ(probe->shadowDistance(), 100.f);
  EXPECT_EQ(probe->clearFlags(), engine::CameraClearFlags::Skybox);
  EXPECT_EQ(probe->size(), engine::Vector3(3, 3, 3));  // the largest side of the bounds
  EXPECT_EQ(probe->blendDistance(), 0.f);
  EXPECT_EQ(probe->backgroundColor().a, 1.f);
  EXPECT_EQ(probe->cullingMask(), static_cast<int32_t>(engine::Layers::GetMask({"Default", "Ignore Camera Collider"})));
  // The same mask written out as bits: Default is layer 0, so it gives the lowest bit.
  EXPECT_EQ(probe->cullingMask(), (1 << 0) | (1 << kIgnoreCameraColliderLayer));

  // At 0.9 and on unlit shaders (no smoothness) there is none.
  auto edge = Material();
  // The comparison is strictly greater, so a value equal to the limit adds no probe.
  edge->SetFloat("glossinessFactor", 0.9f);
  auto* matte = Node("Matte", {edge});
  importer_.Import(ObjectAttribute(), matte->object(), matte);
  ObjectAttribute unlit;
  unlit.isIgnore_Ambient = true;
  // The source is glossy here, but the importer reads the smoothness of the conversion, and the
  // unlit one does not declare it.
  auto* flat = Node("Flat", {glossy()});
  importer_.Import(unlit, flat->object(), flat);
  EXPECT_EQ(matte->object().GetComponent<engine::ReflectionProbe>(), nullptr);
  EXPECT_EQ(flat->object().GetComponent<engine::ReflectionProbe>(), nullptr);
}

TEST_F(MaterialImporterTest, ShaderWithoutTheGltfTextureTakesTheImportedValuesAgain) {
  // A plain shader that does not declare "baseColorTexture" takes every shared
  // property of each imported material, even on a conversion it already has.
  engine::Shader::Register("Shader Graphs/NoDither", {{"_BaseColor", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
  // Both materials are named Paint, so the two nodes are given the same conversion although their
  // colours differ.
  auto red = Material(false, "Paint");
  red->SetColor("_BaseColor", engine::Color::Red());
  auto blue = Material(false, "Paint");
  blue->SetColor("_BaseColor", engine::Color::Blue());
  auto* first = Node("First", {red});
  auto* second = Node("Second", {blue});
  importer_.Import(ObjectAttribute(), first->object(), first);
  EXPECT_EQ(first->baseMaterials()[0]->GetColor("_BaseColor").r, 1.f);
  importer_.Import(ObjectAttribute(), second->object(), second);
  ASSERT_EQ(first->baseMaterials()[0], second->baseMaterials()[0]);
  // The second import writes blue into the shared conversion, so the first node, which holds the
  // same object, is blue now as well.
  EXPECT_EQ(second->baseMaterials()[0]->GetColor("_BaseColor").b, 1.f);
}

// Uses no fixture, because the fixture would register the world shaders. Without them the service
// has no shader to convert to, and the renderer has to keep what it was imported with.
TEST(MaterialImporterWithoutShadersTest, TheImportedMaterialStaysDrawn) {
  engine::testing::TestLoop loop;  // no world shaders registered in this loop
  hv::testing::ServiceLocatorTestScope services;
  auto* object = engine::SceneObject::Create("Plain");
  auto* renderer = object->AddComponent<engine::ModelRenderer>();
  renderer->SetBaseMaterials({std::make_shared<engine::Material>(engine::Shader::Register("Test/Imported", {}))});
  // Fetched before the import so that the test holds the very copy the importer will read.
  auto own = renderer->materials()[0];
  MaterialImporter importer{ServiceLocator::Get<MaterialService>()};
  importer.Import(ObjectAttribute(), *object, renderer);
  EXPECT_EQ(renderer->baseMaterials()[0], own);
  // The copy is still among the drawn materials, so the clean-up at the end of the import has to
  // spare it.
  EXPECT_TRUE(own->IsAlive());
  // The layer is set even though no material was converted.
  EXPECT_EQ(engine::Layers::LayerToName(object->layer()), "Default");
}

}  // namespace
