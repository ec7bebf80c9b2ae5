#pragma once
// RenderStatistics: figures of what a frame draws, for the views that show how heavy a
// model is. TrianglesDrawn is the frame's draw list before culling: the triangles of
// every enabled ModelRenderer with a mesh on an active object of the loaded scenes,
// the same with or without a GL backend, so tests read the figure a device would.
//
//   const int64_t before = engine::RenderStatistics::TrianglesDrawn();
//   avatar->SetActive(false);
//   // TrianglesDrawn() is now smaller by the avatar's triangles
//
// It walks the scenes at every call: sample it once a frame at most. Main thread only.

#include <cstdint>

namespace engine {

class Mesh;

class RenderStatistics {
 public:
  RenderStatistics() = delete;

  static int64_t TrianglesDrawn();
  // Index count of all sub-meshes (three per triangle).
  static int64_t IndexCount(const Mesh& mesh);
};

}  // namespace engine
