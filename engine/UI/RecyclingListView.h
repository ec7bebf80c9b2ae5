#pragma once
// RecyclingListView: a long list in a ScrollView that only has cells for the items
// in view. A data source gives the item count, each item's size along the list and
// the cell for an item; cells that scroll out are hidden and pooled per template,
// to be handed out again for the next item of that template.
//
//   class Chat : public engine::RecyclingListDataSource {
//     int ItemCount() override { return messages.size(); }
//     float ItemSize(int i) override { return messages[i].height; }
//     engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int i) override {
//       auto* cell = list.DequeueCell("Message");      // pooled or a new copy of the template
//       Bind(cell, messages[i]);
//       return cell;
//     }
//   };
//   list->RegisterTemplate("Message", messageTemplate);  // kept inactive, copied on demand
//   list->SetDataSource(&chat);
//   list->ReloadData(1.f);        // rebuild, scrolled to the top
//   list->JumpTo(42);             // item 42 at the top of the view
//
// Visible cells are brought up to date in LateUpdate after the view scrolled, and
// at once by ReloadData and JumpTo. onCellVisible runs after a cell is placed for
// an item, onCellHidden before it goes back to the pool. The data source is not
// owned and must outlive the list or be reset first. Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollView.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class RecyclingListView;

class RecyclingListDataSource {
 public:
  virtual ~RecyclingListDataSource() = default;
  virtual int ItemCount() = 0;
  // Size along the list (height for a vertical list, width for a horizontal one).
  virtual float ItemSize(int index) = 0;
  // The cell that shows the item, usually from list.DequeueCell(templateName).
  virtual RectTransform* CellForIndex(RecyclingListView& list, int index) = 0;
};

class RecyclingListView : public Behaviour {
 public:
  enum class Direction { TopToBottom, LeftToRight };

  RecyclingListView() = default;
  RecyclingListView(const RecyclingListView& other)
      : Behaviour(other), direction_(other.direction_), spacing_(other.spacing_), padStart_(other.padStart_),
        padEnd_(other.padEnd_) {}
  HV_CLONEABLE(RecyclingListView)

  void SetDataSource(RecyclingListDataSource* source) { source_ = source; }
  Direction direction() const { return direction_; }
  void SetDirection(Direction d) { direction_ = d; }
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  void SetPadding(float start, float end) {
    padStart_ = start;
    padEnd_ = end;
  }

  /* CELLS */
  // The template is deactivated and copied when the pool of its name is empty.
  void RegisterTemplate(const std::string& name, SceneObject* templateObject);
  // A cell of the template: a pooled one reactivated, or a new copy under the content.
  RectTransform* DequeueCell(const std::string& templateName);
  // Cells in view, by item index.
  std::map<int, RectTransform*> VisibleCells() const;
  RectTransform* CellAt(int index) const;
  int PooledCount(const std::string& templateName) const;
  // Cells ever made from the template (in view and pooled).
  int CreatedCount(const std::string& templateName) const;

  /* DATA */
  // Re-reads count and sizes, lays the content out again and scrolls to the
  // normalised position (the ScrollView's: 1 is the top of a vertical list, 0 the
  // left of a horizontal one); every visible cell is asked for anew. A negative
  // position keeps the current scroll offset.
  void ReloadData(float normalizedPosition = -1.f);
  // Scrolls so the item starts at the start of the view (as far as the list allows).
  void JumpTo(int index);
  // Start of the item along the list, from the content's start.
  float ItemOffset(int index) const;

  Callbacks<int, RectTransform*> onCellVisible;
  Callbacks<int, RectTransform*> onCellHidden;

 protected:
  void OnLateUpdate() override;

 private:
  struct Cell {
    int index;
    Ref<RectTransform> rect;
    std::string templateName;
  };
  ScrollView* scroll() const;
  int axis() const { return direction_ == Direction::TopToBottom ? 1 : 0; }
  // Scroll offset from the list's start.
  float Offset() const;
  void SetOffset(float offset);
  void Relayout();
  void UpdateVisible(bool rebind);
  void Place(RectTransform& cell, int index);
  void Recycle(Cell& cell);

  RecyclingListDataSource* source_ = nullptr;
  Direction direction_ = Direction::TopToBottom;
  float spacing_ = 0.f;
  float padStart_ = 0.f;
  float padEnd_ = 0.f;
  std::vector<float> starts_;  // item start offsets; one more entry for the end
  std::map<std::string, Ref<SceneObject>> templates_;
  std::map<std::string, std::vector<Ref<RectTransform>>> pools_;
  std::map<std::string, int> created_;
  std::vector<Cell> visible_;
  std::string lastTemplate_;  // set by DequeueCell for the cell being asked for
  float lastOffset_ = -1e30f;
};

}  // namespace engine
