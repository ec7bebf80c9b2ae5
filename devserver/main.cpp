// hv-devserver: runs the development server until SIGINT or SIGTERM.
//
//   hv-devserver --port 0 --content content --data /tmp/hv-data [--maintenance] [--force-update]
//   hv-devserver --list-clothes --content content
//
// When ready it prints one line, "hv-devserver listening on 127.0.0.1:PORT".

#include "devserver/DevServer.h"
#include "engine/Core/Debug.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include <pthread.h>

namespace {

constexpr const char* kUsage =
    "usage: hv-devserver --port P --content DIR --data DIR [--maintenance] [--force-update]\n"
    "       hv-devserver --list-clothes --content DIR\n"
    "  --port P          the loopback port to listen on (0: any free one)\n"
    "  --content DIR     the content it serves (scripts/generate-content writes one)\n"
    "  --data DIR        where it keeps its accounts and state between runs\n"
    "  --maintenance     answer every API call with the maintenance notice\n"
    "  --force-update    answer the version check with a forced update\n"
    "  --list-clothes    print the addresses of the content's skins and items (for the\n"
    "                    client's --wear-skin and --wear-item) and exit\n"
    "  --help            show this text\n"
    "When ready it prints one line, \"hv-devserver listening on 127.0.0.1:PORT\", and runs\n"
    "until SIGINT or SIGTERM.\n";

// A wrong command line exits with 2 and a failure while running with 1, so a calling script can
// tell them apart.
int Usage(const char* error) {
  std::cerr << "hv-devserver: " << error << " (see hv-devserver --help)\n";
  return 2;
}

// "common::skin::Skin::avatar-sample_lite": collection name, id, the id capitalised, entry.
int ListClothes(const std::string& contentDirectory) {
  int listed = 0;
  for (const char* collection : {"skin", "item"}) {
    const std::filesystem::path path = std::filesystem::path(contentDirectory) / "avatar" / "master" /
                                       (std::string(collection) + ".json");
    std::ifstream in(path);
    // With exceptions turned off, a missing file or broken JSON gives a discarded value, which is
    // no object and so ends in the message below.
    const nlohmann::json master = nlohmann::json::parse(in, nullptr, false);
    if (!master.is_object() || !master.contains("avatars") || !master["avatars"].is_array()) {
      std::cerr << "hv-devserver: no avatar master at " << path.string() << "\n";
      // The skins are printed before the item file is opened, so output may already exist when
      // this fails; the exit code is what tells a complete list.
      return 1;
    }
    const std::string name = master.value("collection_name", std::string("common"));
    const std::string id = master.value("collection_id", std::string(collection));
    std::string type = id;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    if (!type.empty()) type[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    for (const auto& entry : master["avatars"]) {
      if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
      std::cout << name << "::" << id << "::" << type << "::" << entry["id"].get<std::string>() << "\n";
      ++listed;
    }
  }
  return listed > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  hv::devserver::DevServerOptions options;
  bool haveContent = false;
  bool haveData = false;
  bool listClothes = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--list-clothes") {
      listClothes = true;
      continue;
    }
    if (arg == "--maintenance") {
      options.maintenance = true;
      continue;
    }
    if (arg == "--force-update") {
      options.forceUpdate = true;
      continue;
    }
    // The options without a value were handled above, so whatever is left must be followed by one,
    // which the next line consumes.
    if (i + 1 >= argc) return Usage("missing value after an option");
    std::string value = argv[++i];
    if (arg == "--port") {
      try {
        std::size_t used = 0;
        unsigned long port = std::stoul(value, &used);
        // stoul stops at the first character it cannot read: for "80x" it returns 80 with used at
        // 2, and the length check refuses it. An empty or non-numeric value throws and ends in the
        // same message.
        if (used != value.size() || port > 65535) return Usage("--port takes a number from 0 to 65535");
        options.port = static_cast<std::uint16_t>(port);
      } catch (const std::exception&) {
        return Usage("--port takes a number from 0 to 65535");
      }
    } else if (arg == "--content") {
      options.contentDirectory = value;
      haveContent = true;
    } else if (arg == "--data") {
      options.dataDirectory = value;
      haveData = true;
    } else {
      return Usage(("unknown option '" + std::string(arg) + "'").c_str());
    }
  }
  // Decided after the loop, so that --content may stand before or after --list-clothes; --data is
  // not needed here.
  if (listClothes) {
    if (!haveContent) return Usage("--list-clothes needs --content");
    return ListClothes(options.contentDirectory.string());
  }
  if (!haveContent || !haveData) return Usage("--content and --data are required");

  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, so this has to come before the
  // server is built.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    hv::devserver::DevServer server(options);
    server.Start();
    // The port is read after Start because --port 0 leaves the choice to the system. std::endl
    // flushes, so that a parent process waiting on a pipe gets the line at once.
    std::cout << "hv-devserver listening on 127.0.0.1:" << server.Port() << std::endl;
    int received = 0;
    // A blocked signal stays pending, so a stop request that came during Start is still picked up
    // here and not lost.
    sigwait(&stopSignals, &received);
    engine::Debug::Log("devserver: stopping on signal {}", received);
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "hv-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
