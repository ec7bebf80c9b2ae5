#pragma once
// Adjustments of a glTF JSON text before tinygltf reads it (internal to
// engine/Model; compiled with tinygltf's JSON library in TinyGltfImpl.cpp).

#include <string>
#include <string_view>

namespace engine {
struct GltfLimits;
}

namespace engine::gltf_detail {

// tinygltf refuses an index accessor without a buffer view, which is how
// KHR_draco_mesh_compression primitives are written (their indices come from the
// payload). Returns the text with "indices" moved from such primitives into their
// extension object as kDracoIndicesKey (its count bounds the payload; a key of that
// name the file wrote itself is dropped), or empty when nothing needed to change (or
// the text does not parse; tinygltf reports that).
inline constexpr const char* kDracoIndicesKey = "hvIndexAccessor";
std::string DropDracoIndexAccessors(std::string_view json);

// Reads the document once without building it (a streaming parse that keeps a few
// numbers per buffer, view and accessor) and checks what it declares: the length of
// every list against limits, buffers against the bytes they come from (binBytes: the
// GLB's binary chunk, 0 without one), views against their buffers, accessors against
// their views, and the node hierarchy (one parent a node, no cycle, within the depth
// limit). Empty when the document may be built, else why not.
std::string CheckDeclaredSizes(std::string_view json, uint64_t binBytes, const GltfLimits& limits);

}  // namespace engine::gltf_detail
