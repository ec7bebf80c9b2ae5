#pragma once
// TextChatCellController: the chat log. It takes every line the chat hub sent or
// received, keeps the 20 newest (oldest first) and shows them in its recycling list;
// each row is measured once, when it is first filled, and its height is cached for
// every later layout. The list is laid out again in the frame after a line came, at
// the scroll position it had.
//
//   auto* log = panel->AddComponent<hv::TextChatCellController>();
//   log->SetScroller(list, rowTemplate);          // before its first frame
//   log->SetIconSource(source);                   // from its presenter: the rows' icons
//
// Main thread only.

#include "Core/Records/Action/TextChatData.h"
#include "Core/UI/Chat/TextChatLogData.h"
#include "Core/Room/Chat/TextChatModel.h"
#include "Core/UI/Emote/CellControllerBase.h"
#include "Core/UI/Chat/IChatIconSource.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RecyclingListView.h"

#include <memory>
#include <vector>

namespace hv {

class TextChatCellController : public engine::Behaviour,
                               public engine::RecyclingListDataSource,
                               public engine::Injectable {
 public:
  static constexpr int KeepLogCount = 20;
  static constexpr const char* CellTemplateName = "TextChatCell";

  TextChatCellController() = default;
  TextChatCellController(const TextChatCellController& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(TextChatCellController)
  // The input settings its camera-zoom block is held in (the HUD's scope hands them in).
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { zoomBlock_.SetInput(input); }

  void SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* cellTemplate);
  engine::RecyclingListView* scroller() const { return scroller_.Get(); }
  // Rows filled from now on take their icons from it.
  void SetIconSource(std::shared_ptr<IChatIconSource> source) { iconSource_ = std::move(source); }

  const std::vector<TextChatLogData>& data() const { return data_; }
  const std::vector<float>& cellSizeCacheData() const { return cellSizeCacheData_; }
  bool HoldsCameraZoomBlock() const { return zoomBlock_.Held(); }

  /* RecyclingListDataSource */
  int ItemCount() override { return GetNumberOfCells(); }
  float ItemSize(int index) override { return GetCellViewSize(index); }
  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int index) override;

  int GetNumberOfCells() const { return static_cast<int>(data_.size()); }
  float GetCellViewSize(int dataIndex) const;

  // Clears the rows, measures the unmeasured ones in a list tall enough for all, then
  // lays them out at normalised position f.
  void Resize(float f);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Add(const TextChatData& line, bool received);

  engine::Ref<engine::RecyclingListView> scroller_;
  engine::Ref<engine::SceneObject> cellTemplate_;
  std::shared_ptr<TextChatModel> textChatModel_;
  std::shared_ptr<IChatIconSource> iconSource_;
  std::vector<TextChatLogData> data_;
  std::vector<float> cellSizeCacheData_;
  bool isNeedUpdateScroller_ = false;
  ListZoomBlock zoomBlock_;  // the wheel over the log scrolls it, not the camera
};

}  // namespace hv
