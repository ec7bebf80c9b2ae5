/*
 * Runs the caption strip end to end, from a telop published on the stream to the text in the
 * visible cell. The fixture builds a canvas, a strip and a cell template by hand, then wires view
 * and presenter to the services of the test scope. The test publishes two captions at once and
 * follows the first through its taps and its replacement by the second.
 */
#include "Core/Services/Widgets/TelopPresenter.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

class TelopPresenterTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  TelopView* view = nullptr;

  void SetUp() override {
    // T-2 is left out of the table, so the second caption exercises the fallback to the key.
    StandInLocalizationService::Install().SetTable({{"T-1", "Welcome"}, {"M-1", "The gate opens"}});
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* strip = engine::SceneObject::Create<engine::RectTransform>("Strip", canvas);
    auto* cellObject = engine::SceneObject::Create<engine::RectTransform>("Cell", strip);
    engine::RectTransform::Of(cellObject)->SetSizeDelta({400, 80});
    auto* cell = cellObject->AddComponent<TelopCell>();
    cell->titleText = engine::SceneObject::Create<engine::RectTransform>("Title", cellObject)->AddComponent<engine::Label>();
    cell->messageText =
        engine::SceneObject::Create<engine::RectTransform>("Message", cellObject)->AddComponent<engine::Label>();
    cell->button = cellObject->AddComponent<engine::Button>();
    // The template stays hidden; TelopView activates the copies it makes.
    cellObject->SetActive(false);
    view = strip->AddComponent<TelopView>();
    view->cellTemplate = cell;
    // Construct has to come before the first frame, because the presenter's OnStart dereferences
    // the stream.
    strip->AddComponent<TelopPresenter>()->Construct(ServiceLocator::Get<TelopStream>(),
                                                     ServiceLocator::Get<ILocalizationService>(), view);
    // The presenter subscribes in OnStart, so a frame passes before anything is published.
    engine::testing::RunFrames(1);
  }
};

TEST_F(TelopPresenterTest, TheStripShowsEachPublishedCaptionLocalisedAndInTurn) {
  int tapped = 0;
  TelopService::ShowTelop(*ServiceLocator::Get<TelopStream>(), {"T-1", "M-1", [&] { ++tapped; }});
  TelopService::ShowTelop(*ServiceLocator::Get<TelopStream>(), {"T-2", "M-1", {}});
  // CurrentCell is set only after the slide-in, so this wait covers that animation too.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return view->CurrentCell() != nullptr; }));
  // The reference turns null when the cell is destroyed, which the later wait relies on.
  engine::Ref<TelopCell> first = view->CurrentCell();
  EXPECT_EQ(first->titleText->text(), "Welcome");
  EXPECT_EQ(first->messageText->text(), "The gate opens");
  first->Button()->onClick.Invoke();
  first->Button()->onClick.Invoke();
  EXPECT_EQ(tapped, 1) << "a caption's action runs once";

  // The second slides the first out and takes its place; a key without a text shows as itself.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !first && view->CurrentCell() != nullptr; }));
  EXPECT_EQ(view->CurrentCell()->titleText->text(), "T-2");
}

}  // namespace
}  // namespace hv
