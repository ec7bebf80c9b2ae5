// The one translation unit that compiles tinygltf's implementation, and the JSON
// fix-ups that need its JSON library.
#include <fstream>  // tinygltf's writer uses file streams even without file-system callbacks

#define TINYGLTF_IMPLEMENTATION
#include "engine/Model/TinyGltf.h"

#include "engine/Model/GltfJsonFixups.h"

namespace engine::gltf_detail {

std::string DropDracoIndexAccessors(std::string_view text) {
  if (text.find("KHR_draco_mesh_compression") == std::string_view::npos) return {};
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return {};
  auto meshes = doc.find("meshes");
  if (meshes == doc.end() || !meshes->is_array()) return {};
  bool changed = false;
  for (auto& mesh : *meshes) {
    if (!mesh.is_object()) continue;
    auto primitives = mesh.find("primitives");
    if (primitives == mesh.end() || !primitives->is_array()) continue;
    for (auto& primitive : *primitives) {
      if (!primitive.is_object() || !primitive.contains("indices")) continue;
      auto extensions = primitive.find("extensions");
      if (extensions == primitive.end() || !extensions->is_object() ||
          !extensions->contains("KHR_draco_mesh_compression"))
        continue;
      primitive.erase("indices");
      changed = true;
    }
  }
  return changed ? doc.dump() : std::string();
}

}  // namespace engine::gltf_detail
