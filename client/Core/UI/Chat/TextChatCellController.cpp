/*
 * Keeps the chat log as two parallel vectors, rows and cached heights, and serves them to a
 * recycling list as its data source. A new line only changes the vectors and sets a flag; the next
 * update lays the list out. During that layout the list asks for sizes and cells, and filling a
 * cell measures its row and stores the height for later passes.
 */
#include "Core/UI/Chat/TextChatCellController.h"

#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/UI/Chat/TextChatCell.h"

#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {
namespace {

// Tall enough for the whole log at any font size; finite, so the list's sums stay so.
constexpr float kMeasuringHeight = 1.0e7f;
// The size an unmeasured row takes in the list until it is measured: not 0, so that
// every row has a place of its own in the tall list and gets a cell to measure it.
constexpr float kUnmeasuredRowSize = 1.f;

}  // namespace

void TextChatCellController::SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* cellTemplate) {
  scroller_ = scroller;
  cellTemplate_ = cellTemplate;
  if (scroller && cellTemplate) scroller->RegisterTemplate(CellTemplateName, cellTemplate);
}

void TextChatCellController::OnStart() {
  if (auto* list = scroller_.Get()) list->SetDataSource(this);
  data_.clear();
  cellSizeCacheData_.clear();
  textChatModel_ = ModelLocator::GetOrSet(std::make_shared<TextChatModel>(), true);
  textChatModel_->OnSendTextChatAsObservable()
      .Subscribe([this](const TextChatData& line) { Add(line, false); })
      .AddTo(this);
  textChatModel_->OnReceivedTextChatAsObservable()
      .Subscribe([this](const TextChatData& line) { Add(line, true); })
      .AddTo(this);
  Resize(0.f);
}

void TextChatCellController::OnDestroy() {
  zoomBlock_.Release();
  // The list may outlive this source by a frame.
  if (auto* list = scroller_.Get()) list->SetDataSource(nullptr);
}

void TextChatCellController::Add(const TextChatData& line, bool received) {
  TextChatLogData row;
  row.UserId = line.userID;
  row.Username = line.name;
  row.Message = line.msg;
  row.iconURL = line.profileImageURL;
  // The system flag makes a row skip rich-text escaping, so it is taken from received lines only;
  // on a sent line it is ignored.
  row.IsQKSystemChat = received && line.isQKSystemChat;
  data_.push_back(std::move(row));
  // 0 marks a row as unmeasured. Both vectors must grow and shrink together: the 21st line drops
  // index 0 from each, so a height stays with its row.
  cellSizeCacheData_.push_back(0.f);
  if (data_.size() > static_cast<size_t>(KeepLogCount)) {
    data_.erase(data_.begin());
    cellSizeCacheData_.erase(cellSizeCacheData_.begin());
  }
  isNeedUpdateScroller_ = true;
}

void TextChatCellController::OnUpdate() {
  // Comes before the early return because the zoom block must be kept current in frames without a
  // new line too.
  zoomBlock_.Update(scroller_.Get());
  if (!isNeedUpdateScroller_) return;
  // One flag covers a whole frame, so several lines arriving together cost one layout.
  isNeedUpdateScroller_ = false;
  auto* list = scroller_.Get();
  if (!list) return;
  auto* scroll = list->object().GetComponent<engine::ScrollView>();
  Resize(scroll ? scroll->verticalNormalizedPosition() : 0.f);
}

float TextChatCellController::GetCellViewSize(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= static_cast<int>(cellSizeCacheData_.size())) return 0.f;
  const float cached = cellSizeCacheData_[static_cast<size_t>(dataIndex)];
  return cached == 0.f ? kUnmeasuredRowSize : cached;
}

engine::RectTransform* TextChatCellController::CellForIndex(engine::RecyclingListView& list, int dataIndex) {
  engine::RectTransform* rt = list.DequeueCell(CellTemplateName);
  if (!rt) return nullptr;
  auto* cell = rt->object().GetComponent<TextChatCell>();
  if (!cell || dataIndex < 0 || dataIndex >= static_cast<int>(data_.size())) return nullptr;
  rt->object().SetName("Cell " + std::to_string(dataIndex));
  const size_t i = static_cast<size_t>(dataIndex);
  // A row that measured exactly 0 would count as unmeasured and be measured again at its next
  // fill.
  const bool measure = cellSizeCacheData_[i] == 0.f;
  // The source must be in place before SetData, which starts the icon load at once.
  cell->SetIconSource(iconSource_);
  cell->SetData(data_[i], measure);
  if (measure) cellSizeCacheData_[i] = data_[i].CellViewSize;
  return rt;
}

void TextChatCellController::Resize(float f) {
  auto* list = scroller_.Get();
  if (!list) return;
  auto* rect = engine::RectTransform::Of(&list->object());
  if (!rect) {
    list->ReloadData(f);
    return;
  }
  const engine::Vector2 size = rect->sizeDelta();
  // The first reload, at the measuring height, gives unmeasured rows a cell and so fills the
  // cache; the second uses those heights at the real size. With three rows cached at 50 and one
  // new, the sizes first add up to 151; if the new row measures 70, they then add up to 220.
  rect->SetSizeDelta({size.x, kMeasuringHeight});
  list->ReloadData(f);
  rect->SetSizeDelta(size);
  list->ReloadData(f);
}

}  // namespace hv
