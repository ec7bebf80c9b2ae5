#pragma once
// tinygltf as the importer compiles it (internal to engine/Model; never include it
// from a public header). Every translation unit that includes tiny_gltf.h must see
// the same configuration, so they all include it through this header:
// - no stb: images reach our loader callback as bytes and are decoded by Texture2D;
// - no file system: external buffers and images come from the fetcher through
//   in-memory callbacks;
// - no draco inside tinygltf: its decoder indexes buffers without bounds checks and
//   ignores decode failures, so GltfDraco.cpp decodes the extension itself.

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
