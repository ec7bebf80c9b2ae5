/*
 * Finds a skybox material by address and fetches the skybox catalog when the address is unknown.
 * GetSkyboxMaterial corrects the address, registers what a material file needs to load, and asks
 * the registry; on a miss it calls TryAddContentCatalog and asks once more before loading. Missing
 * storage, catalog text or address gives null with a warning, and exceptions from the awaited
 * calls are not caught here.
 */
#include "Core/World/Stage/SkyBoxService.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/MaterialAssets.h"

namespace hv {

std::string SkyBoxService::GetCompatiblePath(std::string_view path) {
  if (path == "semiRealistic-blue-sky") return "semi-realistic-blue-sky";
  return std::string(path);
}

// The prefix must end in a slash: "P/" with "prod" and "Android" gives
// "P/skybox/vandu-aas/prod/Android/catalog_v0.0.2.json".
std::string SkyBoxService::GetURL(std::string_view envString, std::string_view buildTarget) const {
  std::string url = constants_->RemoteUrlPrefix();
  url.append("skybox/").append("vandu-aas/").append(envString).append("/").append(buildTarget).append("/");
  url.append("catalog_v0.0.2").append(".json");
  return url;
}

engine::Task<bool> SkyBoxService::IsValidAddressAsync(std::string address) {
  co_return engine::AssetRegistry::Instance().HasKey(address);
}

engine::Task<bool> SkyBoxService::TryAddContentCatalog(engine::CancellationToken ct) {
  if (constants_->RemoteUrlPrefix().empty()) {
    engine::Debug::LogWarning("skybox: the resource storage is not known yet; no skybox catalog");
    co_return false;
  }
  const std::string url = GetURL("prod", "Android");
  auto download = NetworkServiceDownloads::DownloadJsonAsync(url, {}, -1, ct);
  std::optional<std::string> text = co_await download;
  // The text is only tested for presence; the registry then loads the catalog from the same
  // address itself.
  if (!text) {
    engine::Debug::LogWarning("skybox: the catalog {} could not be downloaded", url);
    co_return false;
  }
  auto load = engine::AssetRegistry::Instance().LoadCatalogAsync(url, ct);
  co_await load;
  // True means that the catalog loaded, not that it holds a given address, so GetSkyboxMaterial
  // checks the key again.
  co_return true;
}

engine::Task<std::shared_ptr<engine::Material>> SkyBoxService::GetSkyboxMaterial(std::string path,
                                                                                 engine::CancellationToken ct) {
  const std::string address = GetCompatiblePath(path);
  auto& assets = engine::AssetRegistry::Instance();
  engine::MaterialAssets::RegisterLoaders(assets);
  // A material file finds its shader by name as it is parsed: without the sky shaders
  // registered first, the catalog's skies load shaderless and draw magenta.
  engine::SkyboxShaders::EnsureRegistered();
  auto known = IsValidAddressAsync(address);
  if (!co_await known) {
    auto add = TryAddContentCatalog(ct);
    if (!co_await add) co_return nullptr;
    if (!assets.HasKey(address)) {
      engine::Debug::LogWarning("skybox: no catalog knows the address '{}'", address);
      co_return nullptr;
    }
  }
  auto load = assets.LoadAsync<engine::Material>(address, ct);
  std::shared_ptr<engine::Material> material = co_await load;
  co_return material;
}

}  // namespace hv
