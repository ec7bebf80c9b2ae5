/*
 * Computes the bounds of a line from its points: in world space they are returned directly,
 * otherwise they go out as local bounds.
 */
#include "engine/Render/LineRenderer.h"

#include <algorithm>

namespace engine {

std::optional<Bounds> LineRenderer::PointBounds() const {
  if (positions_.empty()) return std::nullopt;
  // Starts at the first point, so that the origin is not enclosed by accident.
  Bounds b(positions_[0], Vector3::Zero());
  for (auto& p : positions_) b.Encapsulate(p);
  b.Expand(std::max(startWidth_, endWidth_));
  return b;
}

std::optional<Bounds> LineRenderer::localBounds() const {
  if (useWorldSpace_) return std::nullopt;
  return PointBounds();
}

Bounds LineRenderer::bounds() const {
  if (!useWorldSpace_) return Renderer::bounds();
  if (auto b = PointBounds()) return *b;
  return Renderer::bounds();
}

}  // namespace engine
