#pragma once
// MaterialAssets: the asset-catalog loader of materials, so that a catalog can list
// skyboxes and other materials as small JSON files:
//
//   { "address": "sky-day", "type": "material", "file": "materials/sky-day.json" }
//   // materials/sky-day.json:
//   { "shader": "Skybox/Procedural", "floats": {"_Exposure": 1.0, "_Rotation": 0},
//     "colors": {"_Tint": [0.5, 0.5, 0.5, 1]} }
//
//   engine::MaterialAssets::RegisterLoaders(engine::AssetRegistry::Instance());
//   auto sky = co_await assets.LoadAsync<engine::Material>("sky-day", ct);
//
// The shader is found by name in the loop's shader library; one that is not
// registered leaves the material without a shader (its values still read back).
// A colour has three (alpha 1) or four numbers. Malformed text, a wrong type or a
// number out of float range is a FormatException. Registering again replaces the
// loader with the same one. Main thread only.

#include "engine/Assets/AssetRegistry.h"
#include "engine/Render/Material.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct MaterialAssets {
  static constexpr const char* kMaterialType = "material";
  static void RegisterLoaders(AssetRegistry& registry);
  // The material of one file; `name` becomes its name.
  static std::shared_ptr<Material> Parse(std::string_view json, std::string name);
};

}  // namespace engine
