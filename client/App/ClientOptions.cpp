#include "App/ClientOptions.h"

#include "App/BuiltInDialogs.h"

#include "Core/Data/Domain.h"
#include "Core/Data/MasterAssets/MasterDataAssetLoaders.h"
#include "GameFramework/GFSetupService.h"
#include "Localize/LocalizeSettings.h"
#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Audio/AudioAssets.h"
#include "engine/Core/Exception.h"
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

namespace {

// The content catalogs the framework reads at start, then its bootstrap phase.
engine::Task<void> StartUpAsync(std::string contentUrl) {
  try {
    auto& assets = engine::AssetRegistry::Instance();
    engine::AudioAssets::RegisterLoaders(assets);
    RegisterMasterDataAssetLoaders(assets);
    RegisterBuiltInDialogs(assets);
    if (!contentUrl.empty()) {
      auto audio = assets.LoadCatalogAsync(contentUrl + "audio/catalog.json");
      co_await audio;
    }
    auto bootstrap = ServiceLocator::Get<GFSetupService>()->SetupAppBootstrapAsync();
    co_await bootstrap;
    engine::Debug::Log("framework bootstrap phase complete");
  } catch (...) {
    engine::Debug::LogError("start-up stopped: {}", engine::ExceptionMessage(std::current_exception()));
  }
}

}  // namespace

int RunClient(const ClientOptions& options) {
  engine::Debug::SetLevel(options.logLevel);
  auto& loop = engine::FrameLoop::Current();
  auto& app = engine::Application::Instance();
  if (options.dataDir) app.SetPersistentDataPath(*options.dataDir);
  engine::Debug::Log("data directory {}", app.PersistentDataPath().string());
  std::string contentUrl;
  if (options.server) {
    Domain::SetDevelopServer(*options.server);
    // The development server serves the language files with the rest of its content.
    std::string server = *options.server;
    while (!server.empty() && server.back() == '/') server.pop_back();
    contentUrl = server + "/content/";
    LocalizeSettings::SetLanguageStoreUrl(contentUrl);
    engine::Debug::Log("development server {}", *options.server);
  }
  engine::Time::SetTargetFrameRate(30);
  engine::Debug::Log("hv-client starting at {} frames per second", engine::Time::targetFrameRate());
  auto startUp = StartUpAsync(contentUrl);
  loop.Run(options.frames);
  engine::Debug::Log("hv-client stopped after {} frames", loop.Time().frameCount);
  return 0;
}

}  // namespace hv
