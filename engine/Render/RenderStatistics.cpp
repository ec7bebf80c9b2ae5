/*
 * Measures what the loaded scenes would draw by adding up the index lists of the enabled model
 * renderers' meshes.
 */
#include "engine/Render/RenderStatistics.h"

#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace engine {

int64_t RenderStatistics::IndexCount(const Mesh& mesh) {
  int64_t n = 0;
  for (int i = 0; i < mesh.subMeshCount(); ++i) n += static_cast<int64_t>(mesh.GetTriangles(i).size());
  return n;
}

int64_t RenderStatistics::TrianglesDrawn() {
  int64_t triangles = 0;
  for (ModelRenderer* renderer : SceneManager::Instance().FindObjectsByType<ModelRenderer>(false)) {
    if (!renderer->enabled() || !renderer->mesh()) continue;
    // The division is exact, as Mesh::SetTriangles accepts only multiples of three. A mesh shared
    // by two renderers counts twice.
    triangles += IndexCount(*renderer->mesh()) / 3;
  }
  return triangles;
}

}  // namespace engine
