/*
 * Feeds recycling lists with shop cells in three layouts and builds the templates those cells are
 * copied from. CreateList wraps the items in shared cell data; the scroller then asks for counts,
 * sizes and cells, and CellForIndex wires a cell the first time it sees it and binds it on each
 * request. Selection is kept in the cell data and also pushed to the cells in view, so it survives
 * recycling. Templates stay inactive and carry just a style and sizes; each copy builds its own
 * parts under the names ShopCell looks for.
 */
#include "Core/Shops/Shop/List/ShopListStyles.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "View/UI/DialogTemplates.h"

#include <algorithm>

namespace hv {

/* BASE */

void ShopListControllerBase::SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* cellTemplate) {
  scroller_ = scroller;
  firstTemplate_ = cellTemplate;
  templateName_ = CellTemplateName;
  if (scroller && cellTemplate) scroller->RegisterTemplate(CellTemplateName, cellTemplate);
  if (cellTemplate) OnCellTemplate(*cellTemplate);
  // A controller not created yet leaves this to OnStart.
  if (scroller && IsCreated()) scroller->SetDataSource(this);
}

void ShopListControllerBase::UseCellTemplate(engine::SceneObject* cellTemplate) {
  auto* scroller = scroller_.Get();
  if (scroller == nullptr || cellTemplate == nullptr) return;
  // A pool per template: a recycled copy of the other one has the other's size.
  const std::string name = cellTemplate == firstTemplate_.Get()
                               ? std::string(CellTemplateName)
                               : std::string(CellTemplateName) + "#" + std::to_string(cellTemplate->GetInstanceID());
  // The first template keeps the plain name \"ShopCell\"; another one with instance ID 42 gets
  // \"ShopCell#42\". An equal name means the template is already in use, so nothing is rebuilt.
  if (name == templateName_) return;
  templateName_ = name;
  scroller->RegisterTemplate(templateName_, cellTemplate);
  // Must run before the reload: the icon style takes its row count and cell size from the template
  // here, and ItemCount and ItemSize depend on them.
  OnCellTemplate(*cellTemplate);
  if (IsCreated()) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
}

void ShopListControllerBase::OnStart() {
  if (auto* scroller = scroller_.Get()) scroller->SetDataSource(this);
}

void ShopListControllerBase::OnDestroy() {
  // Detaches the list, which would otherwise keep a pointer to a destroyed controller.
  if (auto* scroller = scroller_.Get()) scroller->SetDataSource(nullptr);
  engine::Behaviour::OnDestroy();
}

void ShopListControllerBase::CreateList(const std::vector<ShopItemData>& items) {
  cellDataList_.clear();
  cellDataList_.reserve(items.size());
  for (const ShopItemData& item : items) {
    // Fresh data for each item, even one listed before: its icon loads again, and an answer meant
    // for the old data no longer matches a cell bound to the new one.
    auto data = std::make_shared<ShopCellData>();
    data->itemData = item;
    cellDataList_.push_back(std::move(data));
  }
  if (auto* scroller = scroller_.Get()) {
    scroller->SetDataSource(this);
    scroller->ReloadData(1.f);
  }
}

engine::RectTransform* ShopListControllerBase::CellForIndex(engine::RecyclingListView& list, int index) {
  engine::RectTransform* cell = list.DequeueCell(templateName_);
  if (cell == nullptr) return nullptr;
  // insert().second is true just the first time an instance ID turns up. Without this check each
  // reuse of a cell would subscribe again, and one tap would be reported several times.
  if (wired_.insert(cell->object().GetInstanceID()).second) {
    if (auto* c = cell->object().GetComponent<ShopCell>()) c->SetSource(cellSource_);
    if (auto* row = cell->object().GetComponent<ShopIconRowGroup>()) row->SetSource(cellSource_);
    OnCellCreated(cell->object());
  }
  // Runs for new and reused cells alike, after the source is set, because binding starts the
  // look-ups.
  Bind(cell->object(), index);
  return cell;
}

namespace {

// Clears the flag on all other entries; if an id occurs twice, both are marked. ShopCell::SetData
// reads the flag, so cells scrolled into view later show the right frame.
void MarkSelected(const std::vector<ShopCellDataPtr>& list, const std::string& id) {
  for (const auto& data : list) data->isSelected = data->itemData.id == id;
}

}  // namespace

/* LIST */

void ShopListStyleListController::OnCellCreated(engine::SceneObject& cell) {
  if (auto* c = cell.GetComponent<ShopCell>()) {
    c->OnButtonClicked().Subscribe([this](const ShopCellDataPtr& d) { selected_.OnNext(d); }).AddTo(this);
  }
}

void ShopListStyleListController::Bind(engine::SceneObject& cell, int index) {
  // at() throws for an index outside the list instead of reading past its end.
  if (auto* c = cell.GetComponent<ShopCell>()) c->SetData(cellDataList_.at(static_cast<std::size_t>(index)));
}

void ShopListStyleListController::SetSelected(const std::string& id) {
  MarkSelected(cellDataList_, id);
  auto* scroller = Scroller();
  if (scroller == nullptr) return;
  // Visible cells are updated in place, without a reload that would bind them again.
  for (const auto& [index, rect] : scroller->VisibleCells()) {
    if (auto* c = rect->object().GetComponent<ShopCell>(); c && rect->object().IsActiveInHierarchy()) {
      c->SetSelected(c->Id() == id);
    }
  }
}

/* CARDS */

void ShopCellStyleListController::OnCellCreated(engine::SceneObject& cell) {
  if (auto* c = cell.GetComponent<ShopCell>()) {
    // A tap on the card and one on its price button both arrive through OnButtonClicked, so both
    // count as a purchase.
    c->OnButtonClicked().Subscribe([this](const ShopCellDataPtr& d) { purchase_.OnNext(d); }).AddTo(this);
    c->OnInfoButtonClicked().Subscribe([this](const ShopCellDataPtr& d) { info_.OnNext(d); }).AddTo(this);
  }
}

void ShopCellStyleListController::Bind(engine::SceneObject& cell, int index) {
  if (auto* c = cell.GetComponent<ShopCell>()) c->SetData(cellDataList_.at(static_cast<std::size_t>(index)));
}

/* ICONS */

void ShopIconStyleListController::OnCellCreated(engine::SceneObject& cell) {
  if (auto* row = cell.GetComponent<ShopIconRowGroup>()) {
    SetRowCount(row->CellCount());
    row->OnCellSelected().Subscribe([this](const ShopCellDataPtr& d) { selected_.OnNext(d); }).AddTo(this);
    row->OnInfoButtonClicked().Subscribe([this](const ShopCellDataPtr& d) { info_.OnNext(d); }).AddTo(this);
  }
}

void ShopIconStyleListController::OnCellTemplate(engine::SceneObject& row) {
  // As many icons per row as the row template holds, each row as high as its icons.
  if (auto* group = row.GetComponent<ShopIconRowGroup>()) {
    // CellCount gives the configured number, not the children present, so it works on an inactive
    // template that has no cells yet.
    SetRowCount(group->CellCount());
    cellSize = group->cellSize;
  }
}

void ShopIconStyleListController::Bind(engine::SceneObject& cell, int index) {
  auto* row = cell.GetComponent<ShopIconRowGroup>();
  if (row == nullptr) return;
  std::vector<ShopCellDataPtr> slice;
  // With 10 items and 4 per row there are (10 + 3) / 4 = 3 rows; row 2 starts at item 8 and takes
  // items 8 and 9. The row empties its two spare cells itself.
  const std::size_t first = static_cast<std::size_t>(index) * static_cast<std::size_t>(rowCount_);
  for (std::size_t i = first; i < first + static_cast<std::size_t>(rowCount_) && i < cellDataList_.size(); ++i) {
    slice.push_back(cellDataList_[i]);
  }
  row->SetData(std::move(slice));
}

void ShopIconStyleListController::SetSelected(const std::string& id) {
  MarkSelected(cellDataList_, id);
  auto* scroller = Scroller();
  if (scroller == nullptr) return;
  for (const auto& [index, rect] : scroller->VisibleCells()) {
    if (auto* row = rect->object().GetComponent<ShopIconRowGroup>(); row && rect->object().IsActiveInHierarchy()) {
      row->SetSelected(id);
    }
  }
}

/* TEMPLATES */

namespace shop_cells {

namespace {

using namespace dialog_templates;

// A flat coloured rectangle that starts hidden until the cell's data switches it on. It is no
// raycast target, so taps on it go to the cell's button. `name` must match the one
// ShopCell::OnCreate looks up.
engine::SceneObject* Marker(const char* name, engine::SceneObject& cell, engine::Vector2 size, engine::Vector2 at,
                            engine::Color color) {
  auto* o = MakeRect(name, &cell);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(at);
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  o->SetActive(false);
  return o;
}

engine::Image* Icon(engine::SceneObject& cell, float side, engine::Vector2 at) {
  auto* o = MakeRect("Icon", &cell);
  Rect(o).SetSizeDelta({side, side});
  Rect(o).SetAnchoredPosition(at);
  auto* image = o->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  // Hidden until ShopCell::ShowIcon has a sprite for it.
  o->SetActive(false);
  return image;
}

// These go on the cell itself, where ShopCell::OnCreate looks for its fade view and button.
void Frame(engine::SceneObject& cell) {
  cell.AddComponent<engine::CanvasGroup>();
  cell.AddComponent<EasyFadeUIView>()->SetInitDisplay(true);
  cell.AddComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 1.f});
  cell.AddComponent<engine::Button>();
}

void Bonus(engine::SceneObject& cell, engine::Vector2 at) {
  auto* badge = Marker("Bonus", cell, {140, 40}, at, {0.93f, 0.16f, 0.2f, 1.f});
  // A child of the badge, found as \"Bonus/Text\" and hidden together with it.
  auto* text = qk_widgets::MakeLabel("Text", badge, {0, 0}, {140, 40});
  text->SetColor(engine::Color::White());
  text->SetFontSize(20);
}

engine::SceneObject* MakeTemplate(engine::SceneObject* parent, const char* name, ShopCell::Style style, float size,
                                  engine::Vector2 rect) {
  auto* o = MakeRect(name, parent);
  o->SetActive(false);  // built by each copy, never by the template
  Rect(o).SetSizeDelta(rect);
  // Style and size travel to the copies through ShopCell's copy constructor; a copy without
  // children builds its parts from them in OnCreate.
  auto* cell = o->AddComponent<ShopCell>();
  cell->style = style;
  cell->styleSize = size;
  return o;
}

}  // namespace

void BuildRowParts(engine::SceneObject& cell, float width) {
  Frame(cell);
  // Positions count from the middle of the cell, so its left edge lies at minus half the width.
  const float left = -width / 2.f;
  Icon(cell, 80, {left + 50, 0});
  Marker("Selected", cell, {width, 6}, {0, -44}, {0.26f, 0.52f, 0.84f, 1.f});
  // From the icon to the price: a long name stays on one line.
  const float nameWidth = std::max(width - 400.f, 100.f);
  // For a width of 600, left is -300 and nameWidth 200: the name spans -200 to 0 and the price
  // button is centred at 180. Widths under 500 keep a name of 100.
  auto* name = qk_widgets::MakeLabel("Name", &cell, {left + 100 + nameWidth / 2.f, 0}, {nameWidth, 80});
  name->SetAlignment(engine::Alignment::MiddleLeft);
  qk_widgets::MakePurchaseButton("Purchase", &cell, {width / 2.f - 120, 0});
  // Both small markers sit at the icon's right edge, the bought one above and the sound one below.
  // A row has no info button or bonus badge, and SetData skips those parts.
  Marker("Purchased", cell, {24, 24}, {left + 90, 30}, {0.2f, 0.7f, 0.3f, 1.f});
  Marker("Sound", cell, {20, 20}, {left + 90, -30}, {0.95f, 0.7f, 0.1f, 1.f});
}

void BuildCardParts(engine::SceneObject& cell, float width) {
  Frame(cell);
  Icon(cell, 220, {-width / 2.f + 140, 40});
  auto* name = qk_widgets::MakeLabel("Name", &cell, {80, 100}, {width - 320, 120});
  name->SetAlignment(engine::Alignment::MiddleLeft);
  qk_widgets::MakePurchaseButton("Purchase", &cell, {120, -100});
  auto* info = qk_widgets::MakeCaptionedButton("Info", &cell, {width / 2.f - 60, 150}, "i");
  engine::RectTransform::Of(&info->object())->SetSizeDelta({64, 64});
  Bonus(cell, {-width / 2.f + 100, 160});
  Marker("Purchased", cell, {32, 32}, {-width / 2.f + 40, -160}, {0.2f, 0.7f, 0.3f, 1.f});
  // Centred on the bottom edge of a card 392 high, whose half is 196. A card has no sound marker,
  // so CheckSoundAsync returns at once.
  Marker("Selected", cell, {width, 6}, {0, -196}, {0.26f, 0.52f, 0.84f, 1.f});
}

void BuildIconParts(engine::SceneObject& cell, float size) {
  Frame(cell);
  // A margin of 8 on each side: for a size of 120 the image is 104 wide, the selection bar fills
  // the lowest 8 units and the markers sit in the upper corners. There is no name label, so no
  // name is loaded.
  Icon(cell, size - 16, {0, 0});
  Marker("Selected", cell, {size, 8}, {0, -size / 2.f + 4}, {0.26f, 0.52f, 0.84f, 1.f});
  Marker("Purchased", cell, {24, 24}, {size / 2.f - 14, size / 2.f - 14}, {0.2f, 0.7f, 0.3f, 1.f});
  Marker("Sound", cell, {20, 20}, {-size / 2.f + 12, size / 2.f - 12}, {0.95f, 0.7f, 0.1f, 1.f});
}

engine::SceneObject* MakeRowTemplate(engine::SceneObject* parent, float width) {
  // 96 high against the list's item size of 100, which leaves 4 between rows.
  return MakeTemplate(parent, "ShopRow", ShopCell::Style::Row, width, {width, 96});
}

engine::SceneObject* MakeCardTemplate(engine::SceneObject* parent, float width) {
  // 392 high against an item size of 400, which leaves 8 between cards.
  return MakeTemplate(parent, "ShopCard", ShopCell::Style::Card, width, {width, 392});
}

engine::SceneObject* MakeIconRowTemplate(engine::SceneObject* parent, int cellsPerRow, float cellSize) {
  auto* o = MakeRect("ShopIconRow", parent);
  // Inactive, so that the cells are built by the copies, after the count and size below are set.
  o->SetActive(false);
  // Exactly as wide as its cells: 4 of 130 make 520.
  Rect(o).SetSizeDelta({cellSize * static_cast<float>(cellsPerRow), cellSize});
  auto* row = o->AddComponent<ShopIconRowGroup>();
  row->cellsPerRow = cellsPerRow;
  row->cellSize = cellSize;
  return o;
}

}  // namespace shop_cells

}  // namespace hv
