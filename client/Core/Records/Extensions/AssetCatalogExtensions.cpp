/*
 * Passes the key unchanged to the shared asset registry and returns its answer.
 */
#include "Core/Records/Extensions/AssetCatalogExtensions.h"

#include "engine/Assets/AssetRegistry.h"

namespace hv {

bool AssetCatalogExtensions::IsExists(std::string_view key) { return engine::AssetRegistry::Instance().HasKey(key); }

}  // namespace hv
