#pragma once
// SampleWorldServer: the sample content generated into a folder of this process and a
// development server on loopback serving it, with one signed-up account that has done
// the tutorial (so its client goes from the title to the plaza). The folder goes at exit.
// Needs HV_CONTENT_GENERATOR (bench/CMakeLists.txt).
//
//   bench::SampleWorldServer rig("hv-area-bench", "area-bench-token", "Bench");
//   if (!rig.problem.empty()) state.SkipWithError(rig.problem.c_str());

#include "devserver/DevServer.h"

#include "engine/Core/Debug.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace bench {

struct SampleWorldServer {
  std::filesystem::path root;
  std::unique_ptr<hv::devserver::DevServer> server;
  std::string problem;

  SampleWorldServer(const std::string& name, const std::string& token, const std::string& userName)
      : root(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    const std::string generate = "'" HV_CONTENT_GENERATOR "' '" + (root / "content").string() + "' > /dev/null";
    if (std::system(generate.c_str()) != 0) {
      problem = "the sample content could not be generated";
      return;
    }
    std::ofstream(root / "data" / "accounts.json")
        << R"({"users": [{"atoken": ")" << token << R"(", "userId": 7001, "userName": ")" << userName
        << R"(", "completedTutorialIds": ["t1"]}]})";
    engine::Debug::SetLevel(engine::LogLevel::Warning);
    server = std::make_unique<hv::devserver::DevServer>(hv::devserver::DevServerOptions{
        .port = 0, .contentDirectory = root / "content", .dataDirectory = root / "data"});
    server->Start();
  }
  ~SampleWorldServer() {
    if (server) server->Stop();
    std::filesystem::remove_all(root);
  }
  SampleWorldServer(const SampleWorldServer&) = delete;
  SampleWorldServer& operator=(const SampleWorldServer&) = delete;
};

}  // namespace bench
