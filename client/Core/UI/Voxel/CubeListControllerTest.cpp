// The lists of saved creations as a user sees them: the scroll list's copies of the
// row template show the records and pass taps on, rows fill cell by cell, and the
// AI chat's cells made from their template carry their own texts.
#include "Core/UI/Voxel/CubeListController.h"
#include "Core/UI/Voxel/AIAgentView.h"

#include "View/UI/DialogTemplates.h"

#include "engine/Core/Testing.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// A list whose server answer is the given ids.
class FixedList : public CubeListControllerBase {
 public:
  std::vector<int64_t> ids;

 protected:
  engine::Task<std::vector<CubeListCell::DataPtr>> FetchRecords() override {
    std::vector<CubeListCell::DataPtr> records;
    for (int64_t id : ids) {
      auto record = std::make_shared<CubeListCell::Data>();
      record->id = id;
      record->isSelected = id == 2;
      records.push_back(std::move(record));
    }
    co_return records;
  }
};

class CubeListControllerTest : public ::testing::Test {
 protected:
  FixedList* MakeList(std::vector<int64_t> ids) {
    auto* canvasObject = dialog_templates::MakeRect("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasRaycaster>();
    auto* page = dialog_templates::MakeRect("Page", canvasObject);
    page->SetActive(false);
    auto* list = voxel_ui::BuildList<FixedList>(page, nullptr, 3, {360, 480});
    list->ids = std::move(ids);
    page->SetActive(true);  // fills when enabled
    engine::testing::RunFrames(2);
    return list;
  }
  // The ids the shown rows' cells hold, row by row (−1: an empty cell).
  static std::vector<std::vector<int64_t>> ShownIds(engine::SceneObject& page) {
    std::vector<std::vector<int64_t>> rows;
    for (auto* row : page.GetComponentsInChildren<CubeListRowGroup>(false)) {
      std::vector<int64_t> ids;
      for (int i = 0; i < row->CellCount(); ++i) ids.push_back(row->Cell(i)->Id());
      rows.push_back(std::move(ids));
    }
    return rows;
  }

  engine::testing::TestLoop loop;
  engine::UiTestDriver ui;
};

TEST_F(CubeListControllerTest, TheScrollListsRowsShowTheRecordsInTheirOwnCellsAndTheTemplateStaysEmpty) {
  FixedList* list = MakeList({1, 2, 3, 4});
  const std::vector<std::vector<int64_t>> expected{{1, 2, 3}, {4, -1, -1}};
  EXPECT_EQ(ShownIds(list->object()), expected);
  // Every shown cell is a cell of its own row, not of the hidden template.
  for (auto* row : list->object().GetComponentsInChildren<CubeListRowGroup>(false)) {
    for (int i = 0; i < row->CellCount(); ++i) {
      EXPECT_TRUE(row->Cell(i)->transform().IsChildOf(&row->transform()));
      EXPECT_EQ(row->Cell(i)->IsSelectedShown(), row->Cell(i)->Id() == 2);
    }
  }
  for (auto* row : list->object().GetComponentsInChildren<CubeListRowGroup>(true)) {
    if (row->object().IsActiveSelf()) continue;
    for (int i = 0; i < row->CellCount(); ++i) EXPECT_EQ(row->Cell(i)->Id(), -1) << "the template";
  }
}

TEST_F(CubeListControllerTest, ATapOnAShownCellReachesTheOwnerAsItsRecordAndAnEmptyCellTakesNone) {
  FixedList* list = MakeList({7, 8});
  std::vector<int64_t> chosen;
  list->OnCellSelected().Subscribe([&](const CubeListCell::DataPtr& d) { chosen.push_back(d->id); }).AddTo(list);
  auto rows = list->object().GetComponentsInChildren<CubeListRowGroup>(false);
  ASSERT_EQ(rows.size(), 1u);
  ui.Click(&rows[0]->Cell(1)->object());
  ui.Click(&rows[0]->Cell(2)->object());
  EXPECT_EQ(chosen, std::vector<int64_t>{8});
}

TEST_F(CubeListControllerTest, ChatCellsMadeFromTheTemplateEachKeepTheirOwnText) {
  auto* root = engine::SceneObject::Create("Chat");
  auto* source = dialog_templates::MakeRect("Cell", root);
  auto* ai = dialog_templates::MakeRect("Ai", source);
  auto* aiText = dialog_templates::MakeRect("Text", ai)->AddComponent<engine::Label>();
  auto* mine = dialog_templates::MakeRect("Mine", source);
  auto* myText = dialog_templates::MakeRect("Text", mine)->AddComponent<engine::Label>();
  auto* cellTemplate = source->AddComponent<AIAgentMessageCell>();
  cellTemplate->SetParts(ai, aiText, mine, myText);
  source->SetActive(false);

  auto* first = engine::Instantiate(cellTemplate, root);
  first->object().SetActive(true);
  first->Setup("/cube red house", true);
  auto* second = engine::Instantiate(cellTemplate, root);
  second->object().SetActive(true);
  second->Setup("On it!", false);
  EXPECT_TRUE(first->IsMine());
  EXPECT_EQ(first->Text(), "/cube red house");
  EXPECT_FALSE(second->IsMine());
  EXPECT_EQ(second->Text(), "On it!");
  EXPECT_EQ(cellTemplate->Text(), "") << "the template is left as it was";
}

}  // namespace
}  // namespace hv
