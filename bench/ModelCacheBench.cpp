// A world model imported through the file cache: the first download (fetched from a
// loopback content server, stored, then imported) against a later load served from
// the cache on disk. The model is a Draco-compressed GLB of about 50,000 triangles.
#include "Base/Network/ContentServerTestSupport.h"
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Area/FieldSettingsMasterData.h"
#include "Core/World/ModelImport/ModelImporter.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Model/DracoTestSupport.h"

#include "BenchLoop.h"

#include <benchmark/benchmark.h>

namespace {

using bench::RunToEnd;

struct Setup {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::apptest::TempDir data;
  hv::testing::RecordingContentServer server;
  hv::ModelImporter importer{hv::ServiceLocator::Get<hv::NetworkService>()};
  int64_t version = 1;

  Setup() {
    engine::Application::Instance().SetPersistentDataPath(data.path());
    const engine::testing::DracoGrid grid = engine::testing::MakeDracoGridGlb(158, 158);
    server.Set("/w/models/grid.glb", engine::AsText(grid.glb));
    auto init = hv::ServiceLocator::Get<hv::CacheService>()->InitializeAsync();
    RunToEnd(loop, init);
  }
  ~Setup() { importer.OnDestroy(); }

  std::shared_ptr<hv::ModelMasterData> Entry() const {
    return std::make_shared<hv::ModelMasterData>(version, server.Url("/w/models/grid.glb"), "models/grid.glb");
  }

  bool Import(benchmark::State& state) {
    auto import = importer.ImportAsync(Entry(), {}, {});
    if (!RunToEnd(loop, import) || !import.Result()) {
      state.SkipWithError("import failed");
      return false;
    }
    engine::DestroyNow(import.Result().Get());
    importer.OnDestroy();
    return true;
  }
};

void BM_ModelImportFirstDownload(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    ++s.version;  // a new version: the cached copy is stale, so the file is fetched and stored
    if (!s.Import(state)) break;
  }
}
BENCHMARK(BM_ModelImportFirstDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModelImportFromCache(benchmark::State& state) {
  Setup s;
  if (!s.Import(state)) return;  // stores the file
  for (auto _ : state) {
    if (!s.Import(state)) break;
  }
}
BENCHMARK(BM_ModelImportFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
