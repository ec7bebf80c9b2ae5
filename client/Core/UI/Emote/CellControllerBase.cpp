#include "Core/UI/Emote/CellControllerBase.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/UIEvents.h"

namespace hv {

void CellControllerBase::SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate) {
  scroller_ = scroller;
  if (scroller && rowTemplate) scroller->RegisterTemplate(CellTemplateName, rowTemplate);
}

bool ListZoomBlock::IsPointerOver(const engine::RecyclingListView* list) {
  // The event system's hover of this frame: a list no pointer is over costs no hit test.
  if (!list || !list->object().IsActiveInHierarchy()) return false;
  const auto* events = engine::UIEvents::Find();
  return events && events->IsAnyPointerOver(list->object());
}

void ListZoomBlock::Update(const engine::RecyclingListView* list) {
  const bool over = IsPointerOver(list);
  if (over == held_) return;
  if (over) input_->AddCameraZoomableFilterCount();
  else input_->SubCameraZoomableFilterCount();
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
