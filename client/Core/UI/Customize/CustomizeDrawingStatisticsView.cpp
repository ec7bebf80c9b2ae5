#include "Core/UI/Customize/CustomizeDrawingStatisticsView.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/RenderStatistics.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <fmt/format.h>

namespace hv {

namespace {

template <class F>
int32_t SumMeshes(const engine::SceneObject& object, F count) {
  int32_t sum = 0;
  for (auto* renderer : object.GetComponentsInChildren<engine::ModelRenderer>(true)) {
    if (!renderer->mesh()) {
      throw engine::InvalidOperationException("CustomizeDrawingStatisticsView: a renderer of '" +
                                              renderer->object().name() + "' has no mesh");
    }
    sum += static_cast<int32_t>(count(*renderer->mesh()));
  }
  return sum;
}

}  // namespace

int32_t CustomizeDrawingStatisticsView::ReturnTriValue(const engine::SceneObject& object) {
  return SumMeshes(object, [](const engine::Mesh& mesh) { return engine::RenderStatistics::IndexCount(mesh); });
}

int32_t CustomizeDrawingStatisticsView::ReturnVerValue(const engine::SceneObject& object) {
  return SumMeshes(object, [](const engine::Mesh& mesh) { return mesh.vertexCount(); });
}

void CustomizeDrawingStatisticsView::OnEnable() { lastTriangles_ = engine::RenderStatistics::TrianglesDrawn(); }

void CustomizeDrawingStatisticsView::OnLateUpdate() { lastTriangles_ = engine::RenderStatistics::TrianglesDrawn(); }

engine::Task<void> CustomizeDrawingStatisticsView::UpdateStatisticsCount(AvatarType type) {
  const int64_t noted = lastTriangles_;
  // The change may have reached the screen before its event (a skin is shown once it
  // is in place): after a second of frames the figures are taken anyway.
  auto drawn = engine::WaitUntil(
      [this, noted, frames = 0]() mutable { return lastTriangles_ != noted || ++frames > kMaxWaitFrames; },
      DestroyToken());
  co_await drawn;
  // Taken after the change: a new skin replaces the objects the old one had.
  engine::Transform* root = avatarRoot_.Get();
  if (!root) throw engine::InvalidOperationException("CustomizeDrawingStatisticsView: no avatar root");
  engine::Transform* item =
      root->childCount() > 0 && root->GetChild(0)->childCount() > 0 ? root->GetChild(0)->GetChild(0) : nullptr;
  // Without an item object the skin is the whole avatar; an item figure has nothing to count.
  if (!item && type == AvatarType::Item) {
    throw engine::InvalidOperationException("CustomizeDrawingStatisticsView: the avatar has no item object");
  }
  const int32_t itemTriangles = item ? ReturnTriValue(*item->owner()) : 0;
  const int32_t itemVertices = item ? ReturnVerValue(*item->owner()) : 0;
  const int32_t avatarTriangles = ReturnTriValue(*root->owner());
  const int32_t avatarVertices = ReturnVerValue(*root->owner());
  std::string text;
  if (type == AvatarType::Skin) {
    text = fmt::format("tri: {}, ver: {}", avatarTriangles - itemTriangles, avatarVertices - itemVertices);
  } else if (type == AvatarType::Item) {
    text = fmt::format("tri: {}, ver: {}", itemTriangles, itemVertices);
  } else {
    co_return;
  }
  if (auto* label = trianglesText_.Get()) label->SetText(text);
}

engine::Task<void> CustomizeDrawingStatisticsView::UpdateStatisticsCountOf(
    std::function<engine::SceneObject*()> subject) {
  const int64_t noted = lastTriangles_;
  // The change may have reached the screen before its event (a skin is shown once it
  // is in place): after a second of frames the figures are taken anyway.
  auto drawn = engine::WaitUntil(
      [this, noted, frames = 0]() mutable { return lastTriangles_ != noted || ++frames > kMaxWaitFrames; },
      DestroyToken());
  co_await drawn;
  engine::SceneObject* object = subject ? subject() : nullptr;
  if (!object) throw engine::InvalidOperationException("CustomizeDrawingStatisticsView: nothing to count");
  const std::string text = fmt::format("tri: {}, ver: {}", ReturnTriValue(*object), ReturnVerValue(*object));
  if (auto* label = trianglesText_.Get()) label->SetText(text);
}

}  // namespace hv
