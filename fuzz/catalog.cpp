// Asset catalogs (engine/Assets/AssetCatalog): a remote catalog and a local one from
// the same text. A malformed one is a FormatException, and no entry of a remote
// catalog resolves to a local file.

#include "FuzzCheck.h"

#include "engine/Assets/AssetCatalog.h"
#include "engine/Core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void ParseAt(std::string_view text, const std::string& location, bool remote) {
  try {
    const auto catalog = engine::AssetCatalog::Parse(text, location);
    for (const auto& entry : catalog.Entries()) {
      HV_FUZZ_CHECK(catalog.Find(entry.address) != nullptr);
      if (entry.file.empty()) continue;
      const std::string where = catalog.ResolveFile(entry);
      if (remote) HV_FUZZ_CHECK(!engine::AssetCatalog::IsLocal(where));
    }
  } catch (const engine::FormatException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseAt(text, "https://cdn.example.test/content/catalog.json", true);
  ParseAt(text, "/opt/hv/content/catalog.json", false);
  return 0;
}
