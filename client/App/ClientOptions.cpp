#include "App/ClientOptions.h"

#include "App/ClientShell.h"
#include "engine/App/Application.h"
#include "engine/Core/FrameLoop.h"

#include <charconv>
#include <cstdlib>

namespace hv {

std::string ClientOptions::Usage() {
  return "usage: hv-client [options]\n"
         "  --help               show this text\n"
         "  --data-dir DIR       the persistent data directory\n"
         "  --frames N           exit with status 0 after N frames\n"
         "  --server URL         base address of the development server\n"
         "  --auto-tap           tap the title screen once it shows (headless runs)\n"
         "  --log-level LEVEL    trace, debug, info, warning, error, critical or off\n";
}

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  ClientOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + name + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--auto-tap") {
      o.autoTap = true;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --data-dir needs a directory";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--server") {
      auto v = value("--server");
      if (!v) return std::nullopt;
      if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
        error = "option --server needs an http or https address, not '" + *v + "'";
        return std::nullopt;
      }
      o.server = *v;
    } else if (a == "--frames") {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      long long n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
        error = "option --frames needs a whole number of frames, not '" + *v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--log-level") {
      auto v = value("--log-level");
      if (!v) return std::nullopt;
      if (!engine::Debug::TryParseLevel(*v, o.logLevel)) {
        error = "unknown log level '" + *v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

int RunClient(const ClientOptions& options) {
  engine::Debug::SetLevel(options.logLevel);
  auto& loop = engine::FrameLoop::Current();
  auto& app = engine::Application::Instance();
  if (options.dataDir) app.SetPersistentDataPath(*options.dataDir);
  engine::Debug::Log("data directory {}", app.PersistentDataPath().string());
  if (options.server) {
    ClientShell::UseDevelopServer(*options.server);
    engine::Debug::Log("development server {}", *options.server);
  }
  engine::Time::SetTargetFrameRate(30);
  engine::Debug::Log("hv-client starting at {} frames per second", engine::Time::targetFrameRate());
  ClientShell::RegisterScenes();
  if (options.autoTap) ClientShell::EnableAutoTap();
  ClientShell::Start();
  loop.Run(options.frames);
  ClientShell::DisableAutoTap();
  engine::Debug::Log("hv-client stopped after {} frames", loop.Time().frameCount);
  return 0;
}

}  // namespace hv
