#include "Core/Players/Avatar/AvatarSkinService.h"

#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Core/Exception.h"
#include "engine/Model/GltfModel.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Render/Texture.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

const std::string kSkins = "avatar/vandu-aas/dev/Android/skins/";
const std::string kCatalog = "avatar/vandu-aas/dev/Android/catalog_v0.0.1.json";

class AvatarSkinServiceTest : public testing::AvatarContentFixture {
 protected:
  AvatarSkinService& Skins() { return *ServiceLocator::Get<AvatarSkinService>(); }
  AvatarModelStore& Models() { return *ServiceLocator::Get<AvatarModelStore>(); }

  std::optional<PlayerSkin> Load(const std::string& address, AvatarQuality quality = AvatarQuality::High,
                                 std::shared_ptr<const AvatarInfo> info = nullptr) {
    return Await(Skins().LoadSkinAsync(address, quality, {}, std::move(info)));
  }

  // Every toon material under the skin.
  static std::vector<std::shared_ptr<engine::Material>> ToonMaterials(engine::SceneObject& root) {
    std::vector<std::shared_ptr<engine::Material>> found;
    for (auto* renderer : root.GetComponentsInChildren<engine::Renderer>(true)) {
      for (const auto& m : renderer->baseMaterials()) {
        if (m && m->shader() && m->shader()->name() == engine::VrmShaders::kToon) found.push_back(m);
      }
    }
    return found;
  }

  // Replaces the first `from` in a served model with `to` (same length, so the GLB's
  // chunk lengths still hold).
  void Corrupt(const std::string& file, std::string_view from, std::string_view to) {
    std::ifstream in(ContentDir() / kSkins / file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(from.size(), to.size());
    bytes.replace(at, from.size(), to);
    WriteContent(kSkins + file, bytes);
  }

  void ReleaseAndSettle(const PlayerSkin& skin) {
    Skins().ReleaseSkin(skin);
    engine::testing::RunFrames(2);
  }
};

TEST_F(AvatarSkinServiceTest, LoadsBothVrmVersionsAsInactiveSkinsThroughTheFetchedCatalog) {
  const int texturesBefore = engine::Texture::LiveCount();
  for (const std::string& id : std::vector<std::string>{"avatar-sample_vrm0", "avatar-sample_vrm1"}) {
    SCOPED_TRACE(id);
    const std::string address = "common::skin::Skin::" + id;
    const auto skin = Load(address);
    ASSERT_TRUE(skin);
    ASSERT_TRUE(skin->SkinObject);
    EXPECT_FALSE(skin->SkinObject->IsActiveSelf());
    EXPECT_EQ(skin->SkinObject->transform().parent(), nullptr);
    EXPECT_EQ(skin->Address, address);
    ASSERT_NE(skin->Avatar, nullptr);
    EXPECT_TRUE(skin->Avatar->HasBone(engine::HumanoidBone::Hips));
    EXPECT_TRUE(skin->Avatar->HasBone(engine::HumanoidBone::LeftEye));
    EXPECT_GT(engine::Texture::LiveCount(), texturesBefore);
    ReleaseAndSettle(*skin);
    EXPECT_FALSE(Models().IsModelLoaded("avatar/common/skin/" + id));
  }
  EXPECT_EQ(engine::Texture::LiveCount(), texturesBefore);
  EXPECT_EQ(Models().InstanceCount(), 0u);
  // No catalog at the start: the first unknown key fetched it (probe and load); the
  // second skin's key was known by then.
  EXPECT_EQ(CountRequests("GET", kCatalog), 2);
  EXPECT_EQ(CountRequests("GET", "avatar/master/skin.json"), 1);
}

TEST_F(AvatarSkinServiceTest, LowQualityLoadsTheLowVariantOfUploadedAvatarsOnly) {
  const std::string address = "common::skin::Skin::avatar-sample_lite";
  auto uploaded = std::make_shared<AvatarInfo>();
  uploaded->quality = "v1/low";
  struct Case {
    AvatarQuality quality;
    std::shared_ptr<const AvatarInfo> info;
    bool low;
  };
  const Case cases[] = {
      {AvatarQuality::Low, uploaded, true},
      {AvatarQuality::Low, nullptr, false},                          // an avatar of the app's own collections
      {AvatarQuality::Low, std::make_shared<AvatarInfo>(), false},   // no quality text: not uploaded
      {AvatarQuality::High, uploaded, false},
      {AvatarQuality::None, uploaded, true},                         // the quality of the given information
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quality));
    const auto skin = Load(address, c.quality, c.info);
    ASSERT_TRUE(skin);
    // The low variant has no eyes, toes or fingers.
    EXPECT_EQ(skin->Avatar->HasBone(engine::HumanoidBone::LeftEye), !c.low);
    ReleaseAndSettle(*skin);
  }
  // A registered information decides a None request before the given one.
  auto high = std::make_shared<AvatarInfo>();
  high->quality = "v1/high";
  Skins().SetAvatarInfo(address, *high);
  const auto skin = Load(address, AvatarQuality::None, uploaded);
  ASSERT_TRUE(skin);
  EXPECT_TRUE(skin->Avatar->HasBone(engine::HumanoidBone::LeftEye));
  ReleaseAndSettle(*skin);
}

TEST_F(AvatarSkinServiceTest, ModelKeysFallBackToTheCustomIdAndUnknownKeysGiveNoSkin) {
  // Not in the master data: the custom id is the key.
  const auto byKey = Load("common::skin::Skin::avatar/common/skin/avatar-sample_vrm1");
  ASSERT_TRUE(byKey);
  ReleaseAndSettle(*byKey);
  const int catalogGets = CountRequests("GET", kCatalog);
  // An unknown key fetches the catalog again (models may be added after start-up).
  EXPECT_FALSE(Load("common::skin::Skin::avatar-not_there"));
  EXPECT_EQ(CountRequests("GET", kCatalog), catalogGets + 2);
  // A collection the server lacks is an uploaded avatar whose model is not served.
  EXPECT_FALSE(Load("upload-1::upload-1::Skin::upload-1"));
  EXPECT_EQ(Models().InstanceCount(), 0u);
}

TEST_F(AvatarSkinServiceTest, HostileAddressesNeverReachTheCatalogOrTheServer) {
  for (const std::string& address : std::vector<std::string>{"common::skin::Skin::../x", "common::skin::Skin::a/../../b", "common::skin::Skin::%2e%2e/x",
        "common::skin::Skin::", "common::skin::Skin::" + std::string(600, 'a'), "common::../x::Skin::a",
        "common::a/b::Skin::avatar-sample_vrm1", "common::skin::Skin::/etc/passwd"}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(Load(address));
  }
  for (const auto& request : Server().Requests().Entries()) {
    EXPECT_EQ(request.target.find(".."), std::string::npos) << request.target;
    EXPECT_EQ(request.target.find("%2e"), std::string::npos) << request.target;
  }
  EXPECT_EQ(Models().InstanceCount(), 0u);
}

TEST_F(AvatarSkinServiceTest, AVrmThatDoesNotImportIsAClearErrorForThatSkinOnly) {
  struct Case {
    const char* what;
    std::string_view from, to;
  };
  const Case cases[] = {
      {"a required bone missing", R"("hips":{)", R"("hipz":{)"},
      {"an expression bound to a missing morph target", R"("index":1,"weight")", R"("index":9,"weight")"},
      {"not a glTF at all", "glTF", "nope"},
  };
  const int texturesBefore = engine::Texture::LiveCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(ContentDir() / kSkins / "avatar-sample_vrm1.vrm",
                               ContentDir() / kSkins / "avatar-sample_lite.vrm",
                               std::filesystem::copy_options::overwrite_existing);
    Corrupt("avatar-sample_lite.vrm", c.from, c.to);
    try {
      Load("common::skin::Skin::avatar-sample_lite");
      ADD_FAILURE() << "loaded";
    } catch (const engine::FormatException& e) {
      EXPECT_NE(std::string(e.what()).find("avatar/common/skin/avatar-sample_lite"), std::string::npos) << e.what();
    }
    engine::testing::RunFrames(2);
    EXPECT_EQ(engine::Texture::LiveCount(), texturesBefore);
    EXPECT_FALSE(Models().IsModelLoaded("avatar/common/skin/avatar-sample_lite"));
  }
  // The other skins load as before.
  const auto skin = Load("common::skin::Skin::avatar-sample_vrm0");
  ASSERT_TRUE(skin);
  ReleaseAndSettle(*skin);
}

// Each Info of a peer wearing a hostile skin imported it again, a second of the
// viewer's frame each time: a refused file is refused at once until its bytes change.
TEST_F(AvatarSkinServiceTest, ARefusedFileIsNotImportedAgainUntilItChanges) {
  const std::string address = "common::skin::Skin::avatar-sample_lite";
  auto reason = [&] {
    try {
      Load(address);
    } catch (const engine::FormatException& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  std::filesystem::copy_file(ContentDir() / kSkins / "avatar-sample_vrm1.vrm", ContentDir() / kSkins / "avatar-sample_lite.vrm",
                             std::filesystem::copy_options::overwrite_existing);
  Corrupt("avatar-sample_lite.vrm", R"("hips":{)", R"("hipz":{)");
  const std::string first = reason();
  EXPECT_EQ(first.find("refused before"), std::string::npos) << first;
  EXPECT_NE(first.find("does not import"), std::string::npos) << first;
  const std::string again = reason();
  EXPECT_NE(again.find("refused before"), std::string::npos) << again;
  EXPECT_NE(again.find(first.substr(first.find(": ") + 2)), std::string::npos) << "the same reason";

  // Another file under the key is imported afresh.
  Corrupt("avatar-sample_lite.vrm", R"("hipz":{)", R"("hips":{)");
  const auto skin = Load(address);
  ASSERT_TRUE(skin);
  ReleaseAndSettle(*skin);
}

// A peer's skin too large to read within a frame, refused by its checks, is read off
// the main thread: the frames go on meanwhile, each far shorter than reading the file
// on the main thread takes, and a good skin loads after it.
TEST_F(AvatarSkinServiceTest, AHugeRefusedSkinIsReadWhileTheFramesGoOn) {
  // The sample VRM with 4 MB of padding at the front of its JSON and a buffer that
  // declares a megabyte more than the file holds.
  std::ifstream in(ContentDir() / kSkins / "avatar-sample_vrm1.vrm", std::ios::binary);
  const std::string glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(glb.size(), 20u);
  auto u32 = [](std::string_view bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  std::string json = glb.substr(20, u32(glb, 12));
  const std::string bin = glb.substr(20 + json.size());
  const size_t length = json.find("\"byteLength\":", json.find("\"buffers\""));
  ASSERT_NE(length, std::string::npos);
  const size_t digits = length + 13;
  const size_t end = json.find_first_not_of("0123456789", digits);
  json.replace(digits, end - digits, std::to_string(std::stoull(json.substr(digits, end - digits)) + 1'000'000));
  json.insert(1, R"("extras":{"pad":")" + std::string(4 << 20, 'p') + R"("},)");
  while (json.size() % 4) json.push_back(' ');
  std::string file = glb.substr(0, 12);
  auto put = [&](uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
  put(static_cast<uint32_t>(json.size()));
  put(0x4E4F534Au);  // "JSON"
  file += json;
  file += bin;
  const uint32_t total = static_cast<uint32_t>(file.size());
  std::memcpy(file.data() + 8, &total, 4);
  WriteContent(kSkins + "avatar-sample_lite.vrm", file);

  // What reading it on the main thread costs.
  const auto startedAlone = std::chrono::steady_clock::now();
  {
    engine::VrmAvatar alone;
    auto load = alone.LoadAsync(engine::Bytes(file.begin(), file.end()), "", {}, {}, {});
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.Result());
    EXPECT_NE(alone.error().find("the binary chunk has"), std::string::npos) << alone.error();
  }
  const double alone = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAlone).count();

  auto loading = Skins().LoadSkinAsync("common::skin::Skin::avatar-sample_lite", AvatarQuality::High, {}, nullptr);
  int frames = 0;
  double longest = 0;
  const auto started = std::chrono::steady_clock::now();
  while (!loading.IsCompleted() && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
    const auto before = std::chrono::steady_clock::now();
    engine::testing::RunFrames(1);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(loading.IsCompleted());
  EXPECT_THROW(loading.Result(), engine::FormatException);
  EXPECT_GT(frames, 10);
  EXPECT_LT(longest, alone / 3) << frames << " frames, the main thread alone took " << alone << " ms";

  const auto skin = Load("common::skin::Skin::avatar-sample_vrm0");
  ASSERT_TRUE(skin);
  ReleaseAndSettle(*skin);
}

TEST_F(AvatarSkinServiceTest, ACancelledLoadLeavesNothingAliveWheneverItIsCancelled) {
  const std::string address = "common::skin::Skin::avatar-sample_vrm1";
  const int texturesBefore = engine::Texture::LiveCount();
  // Cancel after 0, 1, 2, ... frames until a load finishes first: every stage (master
  // data, catalog, model fetch, import) is cut once.
  bool completed = false;
  for (int frames = 0; frames < 400 && !completed; ++frames) {
    SCOPED_TRACE(frames);
    engine::CancellationTokenSource cancel;
    auto loading = Skins().LoadSkinAsync(address, AvatarQuality::High, cancel.Token(), nullptr);
    // Each frame leaves the file's reading on its worker thread a moment too.
    for (int i = 0; i < frames && !loading.IsCompleted(); ++i) {
      engine::testing::RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (loading.IsCompleted()) {
      completed = true;
      const auto skin = loading.Result();
      ASSERT_TRUE(skin);
      ReleaseAndSettle(*skin);
      break;
    }
    cancel.Cancel();
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return loading.IsCompleted(); }));
    // A cancelled path lookup gives no key and so no skin; later stages throw.
    try {
      EXPECT_FALSE(loading.Result());
    } catch (const engine::OperationCanceledException&) {
    }
    engine::testing::RunFrames(2);
    EXPECT_EQ(Models().InstanceCount(), 0u);
    EXPECT_EQ(engine::Texture::LiveCount(), texturesBefore);
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(engine::Texture::LiveCount(), texturesBefore);
}

TEST_F(AvatarSkinServiceTest, ReboundShadersLowerTheToonCutoffOncePerMaterial) {
  const auto first = Load("common::skin::Skin::avatar-sample_vrm1");
  ASSERT_TRUE(first);
  auto toon = ToonMaterials(*first->SkinObject);
  ASSERT_FALSE(toon.empty());
  const float cutoff = toon[0]->GetFloat("_Cutoff");
  AvatarSkinService::ReAcceptShader(&first->SkinObject->transform());
  EXPECT_FLOAT_EQ(toon[0]->GetFloat("_Cutoff"), cutoff - 0.01f);
  // Every new wearer of the loaded model re-binds the same shared materials.
  const auto second = Load("common::skin::Skin::avatar-sample_vrm1");
  ASSERT_TRUE(second);
  EXPECT_EQ(ToonMaterials(*second->SkinObject)[0], toon[0]);
  AvatarSkinService::ReAcceptShader(&second->SkinObject->transform());
  AvatarSkinService::ReAcceptShader(&first->SkinObject->transform());
  EXPECT_FLOAT_EQ(toon[0]->GetFloat("_Cutoff"), cutoff - 0.01f);
  EXPECT_EQ(toon[0]->shader()->name(), engine::VrmShaders::kToon);
  ReleaseAndSettle(*first);
  EXPECT_TRUE(Models().IsModelLoaded("avatar/common/skin/avatar-sample_vrm1"));
  ReleaseAndSettle(*second);
  EXPECT_FALSE(Models().IsModelLoaded("avatar/common/skin/avatar-sample_vrm1"));
  AvatarSkinService::ReAcceptShader(nullptr);
}

TEST_F(AvatarSkinServiceTest, ALitMaterialWithAnUncompressedTextureKeepsItsShaderAndQueueAndLosesItsNormalMap) {
  engine::GltfShaders::EnsureRegistered();
  auto lit = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kLit));
  // The importer's lit shader calls its normal map "normalTexture".
  ASSERT_TRUE(lit->HasProperty("normalTexture"));
  lit->SetTexture("normalTexture", engine::Texture2D::Create(2, 2));
  lit->SetTexture("_MainTex", engine::Texture2D::Create(2, 2));
  lit->SetRenderQueue(2450);
  auto* root = engine::SceneObject::Create("root");
  auto* child = engine::SceneObject::Create("child", root);
  child->AddComponent<engine::ModelRenderer>()->SetBaseMaterials({lit});
  for (int pass = 0; pass < 2; ++pass) {
    AvatarSkinService::ReAcceptShader(&root->transform());
    EXPECT_EQ(lit->GetTexture("normalTexture"), nullptr);
    EXPECT_NE(lit->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(lit->shader()->name(), engine::GltfShaders::kLit);
    EXPECT_EQ(lit->renderQueue(), 2450);
  }
  engine::DestroyNow(root);
}

// A re-bind leaves every toon material drawable as its alpha mode says, whatever was
// changed on it since the import; other materials keep what they have.
TEST_F(AvatarSkinServiceTest, ReboundToonMaterialsAreBroughtBackToTheirAlphaModeAndRanges) {
  engine::VrmShaders::EnsureRegistered();
  engine::GltfShaders::EnsureRegistered();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    const char* keyword;  // alpha mode keyword, none for opaque
    int queue;
    float toony, outline, cull, cutoff;
    int wantQueue;
    float wantToony, wantOutline, wantCull, wantCutoff;
  };
  const Case cases[] = {
      {"opaque in a transparent queue", nullptr, 3000, 1.5f, -1.f, 7.f, 0.3f, 2000, 1.f, 0.f, 2.f, 0.29f},
      {"blended in an opaque queue", "_ALPHABLEND_ON", 2000, -0.5f, nan, 0.f, 0.3f, 3000, 0.f, 0.f, 0.f, 0.29f},
      {"masked past the mask queue", "_ALPHATEST_ON", 3000, nan, 0.02f, 1.f, nan, 2450, 0.9f, 0.02f, 1.f, 0.5f},
      {"masked, cutoff over one", "_ALPHATEST_ON", 2450, 0.5f, 0.f, 2.f, 1.5f, 2450, 0.5f, 0.f, 2.f, 1.f},
      {"a consistent blended one", "_ALPHABLEND_ON", 3004, 0.5f, 0.01f, 2.f, 0.3f, 3004, 0.5f, 0.01f, 2.f, 0.29f},
  };
  auto* root = engine::SceneObject::Create("root");
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (const Case& c : cases) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(engine::VrmShaders::kToon));
    if (c.keyword) m->EnableKeyword(c.keyword);
    m->SetRenderQueue(c.queue);
    m->SetFloat("_ShadeToony", c.toony);
    m->SetFloat("_OutlineWidth", c.outline);
    m->SetFloat("_Cull", c.cull);
    m->SetFloat("_Cutoff", c.cutoff);
    materials.push_back(m);
  }
  auto lit = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kLit));
  lit->SetRenderQueue(3000);
  lit->SetFloat("_Cull", 7.f);
  materials.push_back(lit);
  engine::SceneObject::Create("skin", root)->AddComponent<engine::ModelRenderer>()->SetBaseMaterials(materials);

  AvatarSkinService::ReAcceptShader(&root->transform());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto& m = *materials[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(m.renderQueue(), c.wantQueue);
    EXPECT_FLOAT_EQ(m.GetFloat("_ShadeToony"), c.wantToony);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), c.wantOutline);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cull"), c.wantCull);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), c.wantCutoff);
  }
  EXPECT_EQ(lit->renderQueue(), 3000);
  EXPECT_FLOAT_EQ(lit->GetFloat("_Cull"), 7.f);
  engine::DestroyNow(root);
}

TEST_F(AvatarSkinServiceTest, CatalogAddressFollowsTheStorageAndTheEnvironment) {
  ServiceLocator::Get<Avatar::Constants>()->SetResourceStorageDomain("https://res.example");
  const auto prefix = [] { return ServiceLocator::Get<Avatar::Constants>()->RemoteUrlPrefix(); };
  EXPECT_EQ(AvatarSkinService::GetCatalogURL(prefix(), "stg", "Android"),
            "https://res.example/avatar/vandu-aas/stg/Android/catalog_v0.0.1.json");
  ForgetStorages();
  EXPECT_EQ(AvatarSkinService::GetCatalogURL(prefix(), "prod", "Android"), "avatar/vandu-aas/prod/Android/catalog_v0.0.1.json");
  // A catalog that cannot be had: no skin, and no error.
  EXPECT_FALSE(Await(Skins().TryAddContentCatalog()));
}

}  // namespace
}  // namespace hv
