// hv-devserver: runs the development server until SIGINT or SIGTERM.
//
//   hv-devserver --port 0 --content content --data /tmp/hv-data [--maintenance] [--force-update]
//
// When ready it prints one line, "hv-devserver listening on 127.0.0.1:PORT".

#include "devserver/DevServer.h"
#include "engine/Core/Debug.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include <pthread.h>

namespace {

int Usage(const char* error) {
  if (error) std::cerr << "hv-devserver: " << error << "\n";
  std::cerr << "usage: hv-devserver --port P --content DIR --data DIR [--maintenance] [--force-update]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  hv::devserver::DevServerOptions options;
  bool haveContent = false;
  bool haveData = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(nullptr);
    if (arg == "--maintenance") {
      options.maintenance = true;
      continue;
    }
    if (arg == "--force-update") {
      options.forceUpdate = true;
      continue;
    }
    if (i + 1 >= argc) return Usage("missing value after an option");
    std::string value = argv[++i];
    if (arg == "--port") {
      try {
        std::size_t used = 0;
        unsigned long port = std::stoul(value, &used);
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
      return Usage("unknown option");
    }
  }
  if (!haveContent || !haveData) return Usage("--content and --data are required");

  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    hv::devserver::DevServer server(options);
    server.Start();
    std::cout << "hv-devserver listening on 127.0.0.1:" << server.Port() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    engine::Debug::Log("devserver: stopping on signal {}", received);
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "hv-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
