#pragma once
// CellControllerBase: the delegate of a recycling list of the in-world interface. While
// a pointer is over the list it holds one camera-zoom block, so pinching or scrolling
// the list does not zoom the camera; it lets its block go when the pointer leaves and
// when it is destroyed (never one it does not hold).
//
//   class MyCells : public hv::CellControllerBase { ... };
//   cells->SetScroller(list, rowTemplate);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RecyclingListView.h"

#include <string>

namespace hv {

// One camera-zoom block held while a pointer is over a list: the cell controllers' rule,
// also for lists whose delegate is no cell controller (the chat log).
class ListZoomBlock {
 public:
  // The input settings the block is held in (the list's owner is handed them).
  void SetInput(InputSettingsRepository* input) { input_ = input; }
  // Takes the block when a pointer is over `list` (active), lets it go when none is.
  void Update(const engine::RecyclingListView* list);
  // Lets go of the block it holds, if any.
  void Release();
  bool Held() const { return held_; }
  static bool IsPointerOver(const engine::RecyclingListView* list);

 private:
  InputSettingsRepository* input_ = nullptr;
  bool held_ = false;
};

class CellControllerBase : public engine::Behaviour, public engine::RecyclingListDataSource {
 public:
  static constexpr const char* CellTemplateName = "Cell";

  CellControllerBase() = default;
  CellControllerBase(const CellControllerBase& other) : engine::Behaviour(other) {}

  void SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate);
  engine::RecyclingListView* scroller() const { return scroller_.Get(); }
  bool HoldsCameraZoomBlock() const { return zoomBlock_.Held(); }
  void SetZoomInput(InputSettingsRepository* input) { zoomBlock_.SetInput(input); }

  /* RecyclingListDataSource, in the names of the list's delegate */
  virtual int GetNumberOfCells() = 0;
  virtual float GetCellViewSize(int dataIndex) = 0;
  virtual engine::RectTransform* GetCellView(engine::RecyclingListView& list, int dataIndex) = 0;
  int ItemCount() override { return GetNumberOfCells(); }
  float ItemSize(int index) override { return GetCellViewSize(index); }
  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int index) override {
    return GetCellView(list, index);
  }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RecyclingListView> scroller_;
  ListZoomBlock zoomBlock_;
};

}  // namespace hv
