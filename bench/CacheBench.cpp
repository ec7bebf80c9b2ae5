// The cached download: a hit read from the file cache on disk, next to a miss that
// downloads the same bytes from a loopback content server and stores them, and the
// miss's anchor: a bare libcurl GET of those bytes on a fresh connection, written to a
// file with one fsync.
#include "Base/Network/ContentServerTestSupport.h"
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Cache/ModelMetaData.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"

#include "BenchLoop.h"

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

class BenchModel : public hv::ICacheable {
 public:
  explicit BenchModel(std::string uri) : uri_(std::move(uri)) {}
  std::shared_ptr<hv::MetaData> CreateMetaData() const override {
    return std::make_shared<hv::ModelMetaData>(uri_, 1, 1);
  }

 private:
  std::string uri_;
};

using bench::RunToEnd;

struct Setup {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::apptest::TempDir data;
  hv::testing::RecordingContentServer server;
  hv::NetworkServiceDownloads network{hv::DeferredAppService<hv::CacheService>{}};
  std::shared_ptr<BenchModel> item;

  explicit Setup(size_t size) {
    engine::Application::Instance().SetPersistentDataPath(data.path());
    server.Set("/w/scene.glb", std::string(size, 'm'));
    item = std::make_shared<BenchModel>(server.Url("/w/scene.glb"));
    auto init = hv::ServiceLocator::Get<hv::CacheService>()->InitializeAsync();
    RunToEnd(loop, init);
  }
};

void BM_CachedDownloadHitFromDisk(benchmark::State& state) {
  Setup s(static_cast<size_t>(state.range(0)));
  auto warm = s.network.DownloadByteArrayAsync(s.item);  // the first call stores the file
  if (!RunToEnd(s.loop, warm)) return state.SkipWithError("first download failed");
  for (auto _ : state) {
    auto hit = s.network.DownloadByteArrayAsync(s.item);
    if (!RunToEnd(s.loop, hit) || !hit.Result()) return state.SkipWithError("cache read failed");
  }
  if (s.server.Targets().size() != 1) state.SkipWithError("a hit contacted the server");
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CachedDownloadHitFromDisk)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

// A real miss: the download and the cache write (file and list) it makes.
void BM_FreshDownloadOnLoopback(benchmark::State& state) {
  Setup s(static_cast<size_t>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    // A new address each time (the server ignores the query), so that every call misses.
    auto item = std::make_shared<BenchModel>(s.server.Url("/w/scene.glb") + "?n=" + std::to_string(++n));
    auto fresh = s.network.DownloadByteArrayAsync(item);
    if (!RunToEnd(s.loop, fresh) || !fresh.Result()) return state.SkipWithError("download failed");
  }
  if (s.server.Targets().size() != static_cast<size_t>(n)) state.SkipWithError("a miss did not reach the server");
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreshDownloadOnLoopback)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_BareGetPlusOneFsync(benchmark::State& state) {
  Setup s(static_cast<size_t>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    CURL* curl = curl_easy_init();
    std::string body;
    const std::string url = s.server.Url("/w/scene.glb") + "?n=" + std::to_string(++n);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // A new file, as the cache's miss writes one.
    const std::string file = (s.data.path() / ("bare-" + std::to_string(n) + ".bin")).string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (code != CURLE_OK || body.size() != static_cast<size_t>(state.range(0)) || !written) {
      return state.SkipWithError("the bare download failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareGetPlusOneFsync)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
