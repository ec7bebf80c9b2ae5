#pragma once
// FlipImage: a mesh effect that mirrors its graphic's vertices across the
// rectangle's vertical and/or horizontal centre line. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RectTransform.h"

#include <vector>

namespace hv {

// One vertex of a UI mesh, in the rectangle's local space (origin at its pivot).
struct UIVertex {
  engine::Vector3 position;
  engine::Color color = engine::Color::White();
  engine::Vector2 uv0;
};

class FlipImage : public engine::Behaviour {
 public:
  FlipImage() = default;
  FlipImage(const FlipImage& other) = default;
  HV_CLONEABLE(FlipImage)

  bool _isFlipX = true;
  bool _isFlipY = true;

  // Mirrors every vertex of the triangle stream (three vertices per triangle) in
  // place; colours and texture coordinates stay.
  void ModifyMesh(std::vector<UIVertex>& vertexStream);

 protected:
  void OnCreate() override;

 private:
  std::vector<UIVertex> uiVertexList;
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace hv
