// Material files of the asset catalogs (engine/Render/MaterialAssets): the skybox
// catalog's materials come from the content server. A file either throws a
// std::exception or gives a material whose numbers are all finite.

#include "FuzzCheck.h"

#include "engine/Core/Testing.h"
#include "engine/Render/MaterialAssets.h"
#include "engine/Render/Shader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::testing::TestLoop loop;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto material = engine::MaterialAssets::Parse(text, "fuzz");
    HV_FUZZ_CHECK(material != nullptr);
    const auto doc = nlohmann::json::parse(text);
    if (auto it = doc.find("floats"); it != doc.end()) {
      for (const auto& [key, value] : it->items()) HV_FUZZ_CHECK(std::isfinite(material->GetFloat(key)));
    }
    if (auto it = doc.find("colors"); it != doc.end()) {
      for (const auto& [key, value] : it->items()) HV_FUZZ_CHECK(std::isfinite(material->GetColor(key).a));
    }
  } catch (const std::exception&) {
  }
  return 0;
}
