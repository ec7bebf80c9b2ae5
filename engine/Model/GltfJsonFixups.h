#pragma once
// Adjustments of a glTF JSON text before tinygltf reads it (internal to
// engine/Model; compiled with tinygltf's JSON library in TinyGltfImpl.cpp).

#include <string>
#include <string_view>

namespace engine::gltf_detail {

// tinygltf refuses an index accessor without a buffer view, which is how
// KHR_draco_mesh_compression primitives are written (their indices come from the
// payload). Returns the text with "indices" dropped from such primitives, or empty
// when nothing needed to change (or the text does not parse; tinygltf reports that).
std::string DropDracoIndexAccessors(std::string_view json);

}  // namespace engine::gltf_detail
