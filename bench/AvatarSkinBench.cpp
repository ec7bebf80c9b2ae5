// The avatar skin service loading a skin into an instantiated avatar through the real
// HTTP path of a development server on loopback: a cached skin (its collection's
// master data loaded, its model held by another wearer) against a cold one (model
// fetched from the avatar catalog and imported). The skin is the VRM test support's
// 1.0 humanoid with every face split 10 x 10 (about 24,000 triangles).
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/CoreServiceBindings.h"
#include "Core/Data/Avatar/Constants.h"
#include "Core/Service/Avatar/AvatarSkinService.h"

#include "devserver/DevServer.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"
#include "engine/Model/VrmTestSupport.h"

#include "BenchLoop.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using bench::RunToEnd;

const std::string kAddress = "common::skin::Skin::avatar-bench";

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Setup {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{hv::BindCoreServices};
  engine::apptest::TempDir root;
  std::unique_ptr<hv::devserver::DevServer> server;

  Setup() {
    const auto content = root.path() / "content";
    const engine::Bytes vrm = engine::testing::vrm::MakeVrm({.version = engine::VrmVersion::V1, .segments = 10});
    Write(content / "avatar/vandu-aas/dev/Android/skins/avatar-bench.vrm", std::string(vrm.begin(), vrm.end()));
    Write(content / "avatar/vandu-aas/dev/Android/catalog_v0.0.1.json",
          R"({"version":1,"id":"avatar","assets":[{"address":"avatar/common/skin/avatar-bench","type":"model",)"
          R"("file":"skins/avatar-bench.vrm"}]})");
    Write(content / "avatar/master/skin.json",
          R"({"collection_id":"skin","collection_name":"common","avatars":[{"id":"avatar-bench","type":1,)"
          R"("file_path":"avatar/common/skin/avatar-bench"}]})");
    server = std::make_unique<hv::devserver::DevServer>(
        hv::devserver::DevServerOptions{.contentDirectory = content, .dataDirectory = root.path() / "data"});
    server->Start();
    hv::ServiceLocator::Get<hv::Avatar::Constants>()->SetResourceStorageDomain(server->BaseUrl() + "/content");
    auto catalog = engine::AssetRegistry::Instance().LoadCatalogAsync(
        server->BaseUrl() + "/content/avatar/vandu-aas/dev/Android/catalog_v0.0.1.json");
    RunToEnd(loop, catalog);
  }

  std::optional<hv::PlayerSkin> Load(benchmark::State& state) {
    auto load = hv::ServiceLocator::Get<hv::AvatarSkinService>()->LoadSkinAsync(kAddress, hv::AvatarQuality::High, {},
                                                                                 nullptr);
    if (!RunToEnd(loop, load) || !load.Result()) {
      state.SkipWithError("skin load failed");
      return std::nullopt;
    }
    hv::AvatarSkinService::ReAcceptShader(&load.Result()->SkinObject->transform());
    return load.Result();
  }
};

void BM_AvatarSkinLoadCached(benchmark::State& state) {
  Setup s;
  const auto wearer = s.Load(state);  // loads the master data and keeps the model
  if (!wearer) return;
  for (auto _ : state) {
    const auto skin = s.Load(state);
    if (!skin) break;
    hv::ServiceLocator::Get<hv::AvatarSkinService>()->ReleaseSkin(*skin);
    s.loop.Loop().RunFrame();  // the released instance is destroyed at the end of a frame
  }
}
BENCHMARK(BM_AvatarSkinLoadCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvatarSkinLoadCold(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    const auto skin = s.Load(state);  // the last wearer went: fetched and imported again
    if (!skin) break;
    hv::ServiceLocator::Get<hv::AvatarSkinService>()->ReleaseSkin(*skin);
    s.loop.Loop().RunFrame();
  }
}
BENCHMARK(BM_AvatarSkinLoadCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
