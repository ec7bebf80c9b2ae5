#pragma once
// The signed-up accounts of the relay benchmarks: a data directory whose accounts.json
// the development server reads at start (account i has the access token TokenOf(i)),
// with an empty content folder beside it; removed with it.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include <unistd.h>

namespace hv::bench {

inline std::string TokenOf(int i) {
  char text[33];
  std::snprintf(text, sizeof text, "%032x", i + 1);
  return text;
}

struct RelayDataDirectory {
  std::filesystem::path path;

  // `name` tells the folders of the benchmarks apart.
  RelayDataDirectory(const std::string& name, int count) {
    using Json = nlohmann::json;
    std::random_device random;
    path = std::filesystem::temp_directory_path() /
           ("hv-" + name + "-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path / "content");
    std::filesystem::create_directories(path / "data");
    Json users = Json::array();
    for (int i = 0; i < count; ++i) {
      users.push_back({{"userId", 1001 + i}, {"atoken", TokenOf(i)}, {"deviceUuid", "device-" + std::to_string(i)},
                       {"status", 1}, {"userName", "user " + std::to_string(i)}, {"userCode", "U" + std::to_string(i)},
                       {"lang", "en"}, {"region", "US"}, {"emails", Json::array()}});
    }
    std::ofstream(path / "data" / "accounts.json") << Json{{"nextUserId", 1001 + count}, {"users", users}}.dump();
  }
  ~RelayDataDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  RelayDataDirectory(const RelayDataDirectory&) = delete;
  RelayDataDirectory& operator=(const RelayDataDirectory&) = delete;
};

}  // namespace hv::bench
