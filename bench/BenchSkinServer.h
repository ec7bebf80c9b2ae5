#pragma once
// BenchSkinServer: a development server on loopback that serves VRM skins through the
// avatar catalog and the skin master, with the avatar resource storage pointed at it
// and the catalog loaded. The core services must be bound.
//
//   bench::BenchSkinServer skins;
//   if (!skins.Open(loop, {{"avatar-bench", vrmBytes}})) ...   // "common::skin::Skin::avatar-bench"

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/Constants.h"

#include "devserver/DevServer.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Assets/AssetRegistry.h"

#include "BenchLoop.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct BenchSkin {
  std::string id;
  std::string vrm;
};

class BenchSkinServer {
 public:
  // False when the catalog did not load.
  bool Open(engine::testing::TestLoop& loop, const std::vector<BenchSkin>& skins) {
    const auto content = root_.path() / "content";
    std::string assets, avatars;
    for (const BenchSkin& skin : skins) {
      Write(content / ("avatar/vandu-aas/dev/Android/skins/" + skin.id + ".vrm"), skin.vrm);
      if (!assets.empty()) assets += ',', avatars += ',';
      assets += R"({"address":"avatar/common/skin/)" + skin.id + R"(","type":"model","file":"skins/)" + skin.id +
                R"(.vrm"})";
      avatars += R"({"id":")" + skin.id + R"(","type":1,"file_path":"avatar/common/skin/)" + skin.id + R"("})";
    }
    Write(content / "avatar/vandu-aas/dev/Android/catalog_v0.0.1.json",
          R"({"version":1,"id":"avatar","assets":[)" + assets + "]}");
    Write(content / "avatar/master/skin.json",
          R"({"collection_id":"skin","collection_name":"common","avatars":[)" + avatars + "]}");
    server_ = std::make_unique<hv::devserver::DevServer>(
        hv::devserver::DevServerOptions{.contentDirectory = content, .dataDirectory = root_.path() / "data"});
    server_->Start();
    hv::ServiceLocator::Get<hv::Avatar::Constants>()->SetResourceStorageDomain(server_->BaseUrl() + "/content");
    auto catalog = engine::AssetRegistry::Instance().LoadCatalogAsync(
        server_->BaseUrl() + "/content/avatar/vandu-aas/dev/Android/catalog_v0.0.1.json");
    return RunToEnd(loop, catalog);
  }

 private:
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  engine::apptest::TempDir root_;
  std::unique_ptr<hv::devserver::DevServer> server_;
};

}  // namespace bench
