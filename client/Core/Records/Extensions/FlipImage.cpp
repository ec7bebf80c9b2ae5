#include "Core/Records/Extensions/FlipImage.h"

#include "engine/Math/Scalar.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void FlipImage::OnCreate() { _rectTransform = engine::RectTransform::Of(owner()); }

void FlipImage::ModifyMesh(std::vector<UIVertex>& vertexStream) {
  if (!_rectTransform) _rectTransform = engine::RectTransform::Of(owner());
  if (!_rectTransform) return;
  uiVertexList.assign(vertexStream.begin(), vertexStream.end());
  const engine::Vector2 size = _rectTransform->rect().size();
  const float px = engine::math::Clamp01(_rectTransform->pivot().x);
  const float py = engine::math::Clamp01(_rectTransform->pivot().y);
  for (auto& v : uiVertexList) {
    // Local coordinates start at the pivot, so the centre line sits at size × (0.5 − pivot).
    if (_isFlipX) v.position.x = size.x * (1.f - 2.f * px) - v.position.x;
    if (_isFlipY) v.position.y = size.y * (1.f - 2.f * py) - v.position.y;
  }
  vertexStream.clear();
  vertexStream.insert(vertexStream.end(), uiVertexList.begin(), uiVertexList.end());
}

}  // namespace hv
