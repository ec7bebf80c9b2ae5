#include "Core/UI/Emote/CellControllerBase.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/UIEvents.h"

#include <unordered_map>
#include <vector>

namespace hv {

void CellControllerBase::SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate) {
  scroller_ = scroller;
  if (scroller && rowTemplate) scroller->RegisterTemplate(CellTemplateName, rowTemplate);
}

namespace {

// Every cell of a list asks each frame with the same pointers, and each hit test walks
// the whole interface: one test per list, frame and pointer set, kept by the loop.
struct ListPointerHits {
  explicit ListPointerHits(engine::FrameLoop&) {}
  int64_t frame = -1;
  std::vector<engine::Vector2> points;
  std::unordered_map<int64_t, bool> lists;
};

}  // namespace

bool ListZoomBlock::IsPointerOver(const engine::RecyclingListView* list) {
  if (!list || !list->object().IsActiveInHierarchy()) return false;
  std::vector<engine::Vector2> points;
  for (const engine::Touch& touch : engine::Input::touches()) points.push_back(touch.position);
  if (points.empty()) points.push_back(engine::Input::State().mousePosition());
  auto& known = engine::FrameLoop::Current().Service<ListPointerHits>();
  const int64_t frame = engine::Time::frameCount();
  if (known.frame != frame || known.points != points) {
    known.frame = frame;
    known.points = points;
    known.lists.clear();
  }
  if (auto it = known.lists.find(list->GetInstanceID()); it != known.lists.end()) return it->second;
  bool over = false;
  auto& events = engine::UIEvents::Current();
  for (engine::Vector2 point : points) {
    const auto hits = events.RaycastAll(point);
    if (hits.empty() || !hits.front().object) continue;
    for (engine::SceneObject* o = hits.front().object; o && !over; o = o->parent()) over = o == &list->object();
    if (over) break;
  }
  known.lists[list->GetInstanceID()] = over;
  return over;
}

void ListZoomBlock::Update(const engine::RecyclingListView* list) {
  const bool over = IsPointerOver(list);
  if (over == held_) return;
  auto* input = ServiceLocator::Get<InputSettingsRepository>();
  if (over) input->AddCameraZoomableFilterCount();
  else input->SubCameraZoomableFilterCount();
  held_ = over;
}

void ListZoomBlock::Release() {
  // Only a block it holds: releasing one it does not hold would end another list's.
  // The repository may be gone already when the app shuts down.
  if (!held_) return;
  if (auto* input = ServiceLocator::TryGet<InputSettingsRepository>()) input->SubCameraZoomableFilterCount();
  held_ = false;
}

void CellControllerBase::OnUpdate() { zoomBlock_.Update(scroller_.Get()); }

void CellControllerBase::OnDestroy() {
  zoomBlock_.Release();
  engine::Behaviour::OnDestroy();
}

}  // namespace hv
