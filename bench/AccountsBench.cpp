// The development server's account work per request: a get-user (which records the
// device, language and region) for one of 3,000 saved accounts, as the API's dispatcher
// hands it to the accounts. The accounts come from an accounts.json the server reads at
// start, so the same setup serves every way the server keeps them.
#include "devserver/api/ApiDispatcher.h"
#include "devserver/api/accounts/GameAccounts.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using hv::devserver::Json;

std::string TokenOf(int i) {
  char text[33];
  std::snprintf(text, sizeof text, "%032x", i + 1);
  return text;
}

// A data directory holding `count` signed-up accounts, removed with it.
struct DataDirectory {
  std::filesystem::path path;

  explicit DataDirectory(int count) {
    std::random_device random;
    path = std::filesystem::temp_directory_path() /
           ("hv-accounts-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path);
    Json users = Json::array();
    for (int i = 0; i < count; ++i) {
      users.push_back({{"userId", 1001 + i},
                       {"atoken", TokenOf(i)},
                       {"deviceUuid", "device-" + std::to_string(i)},
                       {"status", 1},
                       {"userName", "user " + std::to_string(i)},
                       {"userCode", "U" + std::to_string(1001 + i)},
                       {"lang", "en"},
                       {"region", "US"},
                       {"emails", Json::array({{{"email", "u" + std::to_string(i) + "@example.test"},
                                                {"isAuthorized", true}},
                                               {{"email", ""}, {"isAuthorized", false}}})}});
    }
    std::ofstream(path / "accounts.json") << Json{{"nextUserId", 1001 + count}, {"users", users}}.dump(2);
  }
  ~DataDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void BM_GetUserAmongSavedAccounts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  DataDirectory data(count);
  hv::devserver::GameAccounts accounts(data.path);
  hv::devserver::ApiDispatcher api;
  accounts.Register(api, {.baseUrl = [] { return std::string("http://127.0.0.1:1"); },
                          .webSocketUrl = [] { return std::string("ws://127.0.0.1:1/ws"); },
                          .createUploadAddress = [] { return std::string("/upload/t"); }});
  std::vector<std::string> bodies;
  for (int i = 0; i < count; i += count / 16 + 1) {
    bodies.push_back(Json{{"command", "UserGetRequest"},
                          {"data",
                           {{"uuid", "device-" + std::to_string(i)},
                            {"lang", "en"},
                            {"region", "US"},
                            {"basic", {{"atoken", TokenOf(i)}, {"platform", "android"}, {"version", "1.0.0"}}}}}}
                         .dump());
  }
  std::size_t next = 0;
  for (auto _ : state) {
    auto answer = api.Dispatch(bodies[next++ % bodies.size()]);
    if (answer.body.find("\"success\":true") == std::string::npos) return state.SkipWithError(answer.body.c_str());
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_GetUserAmongSavedAccounts)->Arg(3000)->Unit(benchmark::kMillisecond)->Repetitions(bench::Short(5))->ReportAggregatesOnly(true);

}  // namespace
