#pragma once
// SkyBoxService: skybox materials by asset address. An address no loaded catalog
// knows makes it add the skybox catalog of the resource storage once; a catalog
// added stays for the run.
//
//   auto* skyboxes = hv::ServiceLocator::Get<hv::SkyBoxService>();
//   auto find = skyboxes->GetSkyboxMaterial("sky-day", ct);
//   std::shared_ptr<engine::Material> sky = co_await find;   // null: unknown or not loadable
//
// The material handed out is the catalog's own, shared by every caller. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/Constants.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Material.h"

#include <memory>
#include <string>
#include <string_view>

namespace hv {

class SkyBoxService : public Service<SkyBoxService> {
 public:
  using Dependencies = engine::Deps<AppService<Avatar::Constants>>;
  explicit SkyBoxService(Avatar::Constants* constants) : constants_(constants) {}

  // Null when no catalog knows the address, even after adding the skybox catalog, or
  // when it gives no material. A download or catalog error reaches the caller.
  engine::Task<std::shared_ptr<engine::Material>> GetSkyboxMaterial(std::string path,
                                                                    engine::CancellationToken ct = {});
  // Old addresses that content still names, in their current spelling.
  static std::string GetCompatiblePath(std::string_view path);
  engine::Task<bool> IsValidAddressAsync(std::string address);
  // Loads the skybox catalog of the production environment; false when its text
  // cannot be downloaded (or the resource storage is not known yet).
  engine::Task<bool> TryAddContentCatalog(engine::CancellationToken ct = {});
  // The skybox catalog's address under the resource storage.
  std::string GetURL(std::string_view envString, std::string_view buildTarget) const;

 private:
  Avatar::Constants* constants_;
};

}  // namespace hv
