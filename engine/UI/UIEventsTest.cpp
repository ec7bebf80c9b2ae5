/*
 * Checks which UI objects a screen point hits, in what order, and which pointer events then reach
 * them. The fixture builds canvases and overlapping boxes, and recording components append
 * "object:event" strings to one shared log. Tests either raycast directly through UIEvents or send
 * scripted input through UiTestDriver or Input::State, then compare the log. Scripted input
 * reaches the receivers while frames run, so a test that sets input itself has to run a frame
 * before it checks the result.
 */
#include "engine/UI/Canvas.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerEventTrigger.h"
#include "engine/UI/UIEvents.h"
#include "engine/UI/UiTestDriver.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Recorder : Behaviour,
                  PointerDownReceiver,
                  PointerUpReceiver,
                  PointerClickReceiver,
                  PointerEnterReceiver,
                  PointerExitReceiver,
                  DragReceiver,
                  ScrollReceiver {
  // Has to be set before the first event arrives, since Add dereferences it unchecked; Record does
  // so as it adds the component.
  std::vector<std::string>* log = nullptr;
  void Add(const char* what) { log->push_back(name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
  void OnScroll(PointerEventData&) override { Add("scroll"); }
};

// Presses and clicks like a button, so that drags go to a parent.
struct ClickOnly : Behaviour, PointerDownReceiver, PointerClickReceiver {
  std::vector<std::string>* log = nullptr;
  // Logs nothing, so a test sees just this object's clicks.
  void OnPointerDown(PointerEventData&) override {}
  void OnPointerClick(PointerEventData&) override { log->push_back(name() + ":click"); }
};

class UIEventsTest : public ::testing::Test {
 protected:
  // Declared first and so constructed first: the loop exists before the driver and before a test
  // body creates objects.
  engine::testing::TestLoop loop;
  std::vector<std::string> log;
  UiTestDriver ui;

  // The raycaster is what lets the boxes of this canvas be hit; a canvas with it switched off
  // yields no hits.
  SceneObject* MakeCanvas(const char* name, int order) {
    auto* o = SceneObject::Create<RectTransform>(name);
    o->AddComponent<Canvas>()->SetSortingOrder(order);
    o->AddComponent<CanvasRaycaster>();
    return o;
  }
  // A 200 x 200 image centred at the screen point (540 + dx, 960).
  SceneObject* MakeBox(const char* name, SceneObject* parent, float dx = 0) {
    // The Image makes the box a raycast target. With dx = 300 it covers x from 740 to 940, clear
    // of the default box's 440 to 640. The offset is relative to the parent, so the stated screen
    // position holds for parents that are themselves centred.
    auto* o = SceneObject::Create<RectTransform>(name, parent);
    auto& rt = *RectTransform::Of(o);
    rt.SetSizeDelta({200, 200});
    rt.SetAnchoredPosition({dx, 0});
    o->AddComponent<Image>();
    return o;
  }
  Recorder* Record(SceneObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  // Names of the hit objects, topmost first, as RaycastAll returns them.
  std::vector<std::string> Names(Vector2 p) {
    std::vector<std::string> out;
    for (auto& r : UIEvents::Current().RaycastAll(p)) out.push_back(r.object->name());
    return out;
  }
};

// Boxes made with the default offset are all centred here, so they overlap and draw order alone
// decides which comes first.
const Vector2 kCenter{540, 960};

TEST_F(UIEventsTest, RaycastAllOrdersByCanvasSortingThenHierarchyAndGroupsCanLetHitsThrough) {
  auto* low = MakeCanvas("Low", 0);
  auto* high = MakeCanvas("High", 5);
  MakeBox("LowA", low);
  MakeBox("LowB", low);  // later sibling draws on top
  auto* panel = MakeBox("Panel", high);
  MakeBox("Badge", panel);
  // High's order 5 puts both its boxes before Low's; within a canvas a child precedes its parent
  // and a later sibling an earlier one.
  EXPECT_EQ(Names(kCenter), (std::vector<std::string>{"Badge", "Panel", "LowB", "LowA"}));

  auto hits = UIEvents::Current().RaycastAll(kCenter);
  EXPECT_EQ(hits[0].sortingOrder, 5);
  // The first two hits, Badge and Panel, share a canvas, so depth is what separates them.
  EXPECT_GT(hits[0].depth, hits[1].depth);

  // A sorting layer outranks any order.
  low->GetComponent<Canvas>()->SetSortingLayer(1);
  // Low now has layer 1 and order 0, High layer 0 and order 5: the layer is compared first.
  EXPECT_EQ(Names(kCenter).front(), "LowB");
  // Put back so that High is on top again; the last check expects Badge in front of Low's boxes.
  low->GetComponent<Canvas>()->SetSortingLayer(0);

  auto* group = panel->AddComponent<CanvasGroup>();
  // The group sits on Panel but covers Badge too, so both drop out of the hits.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(Names(kCenter), (std::vector<std::string>{"LowB", "LowA"}));

  // A child group that ignores its parents takes hits again.
  auto* badgeGroup = panel->transform().Find("Badge")->owner()->AddComponent<CanvasGroup>();
  badgeGroup->SetIgnoreParentGroups(true);
  EXPECT_EQ(Names(kCenter).front(), "Badge");
}

TEST_F(UIEventsTest, NestedCanvasJoinsItsParentsOrderUnlessItOverridesSorting) {
  auto* low = MakeCanvas("Low", 0);
  auto* high = MakeCanvas("High", 5);
  auto* popup = MakeBox("Popup", low);
  // Without the override this 10 has no effect: Popup sorts with Low's 0, beneath Cover's 5.
  popup->AddComponent<Canvas>()->SetSortingOrder(10);
  popup->AddComponent<CanvasRaycaster>();
  MakeBox("Cover", high);
  EXPECT_EQ(Names(kCenter), (std::vector<std::string>{"Cover", "Popup"}));
  popup->GetComponent<Canvas>()->SetOverrideSorting(true);
  EXPECT_EQ(Names(kCenter), (std::vector<std::string>{"Popup", "Cover"}));
  // The hit reports the nested canvas's own order, not that of its parent canvas.
  EXPECT_EQ(UIEvents::Current().RaycastAll(kCenter).front().sortingOrder, 10);
}

TEST_F(UIEventsTest, NonTargetsInactiveObjectsAndCanvasesWithoutRaycasterTakeNoHits) {
  auto* canvas = MakeCanvas("C", 0);
  auto* label = MakeBox("Label", canvas);
  label->GetComponent<Image>()->SetRaycastTarget(false);
  MakeBox("Hidden", canvas)->SetActive(false);
  MakeBox("Far", canvas, 300);
  EXPECT_TRUE(Names(kCenter).empty());
  // 840 is 540 + 300, the centre of Far, while kCenter lies 200 to the left of its edge.
  EXPECT_EQ(Names({840, 960}), (std::vector<std::string>{"Far"}));
  canvas->GetComponent<CanvasRaycaster>()->SetEnabled(false);
  EXPECT_TRUE(Names({840, 960}).empty());
}

TEST_F(UIEventsTest, ClonedWidgetsTakeHitsWhereTheirOwnParentPutsThem) {
  auto* canvas = MakeCanvas("Canvas", 0);
  auto* row = SceneObject::Create<RectTransform>("Row", canvas);
  RectTransform::Of(row)->SetSizeDelta({1080, 200});
  MakeBox("Box", row);
  auto* lower = SceneObject::Create<RectTransform>("Lower", canvas);
  RectTransform::Of(lower)->SetSizeDelta({1080, 200});
  // Screen y grows upwards, so -500 puts this row at 960 - 500 = 460.
  RectTransform::Of(lower)->SetAnchoredPosition({0, -500});
  Instantiate(row, lower)->SetName("Copy");
  // The box inside the clone is also called Box, so the parent's name tells the original from the
  // copy.
  auto rowsHit = [&](Vector2 p) {
    std::vector<std::string> out;
    for (auto& r : UIEvents::Current().RaycastAll(p)) out.push_back(r.object->parent()->name());
    return out;
  };
  EXPECT_EQ(rowsHit(kCenter), std::vector<std::string>{"Row"});
  EXPECT_EQ(rowsHit({540, 460}), std::vector<std::string>{"Copy"});
  // The original moving afterwards leaves the copy where it is.
  RectTransform::Of(row)->SetAnchoredPosition({0, 300});
  EXPECT_EQ(rowsHit({540, 460}), std::vector<std::string>{"Copy"});
  EXPECT_EQ(rowsHit({540, 1260}), std::vector<std::string>{"Row"});
  // Row now covers y from 1160 to 1360 and the copy 360 to 560, which leaves nothing at 960.
  EXPECT_TRUE(rowsHit(kCenter).empty());
}

TEST_F(UIEventsTest, TapGivesDownUpClickToTheTopmostReceiverAndBubblesToParents) {
  auto* canvas = MakeCanvas("C", 0);
  auto* button = MakeBox("Button", canvas);
  Record(button);
  auto* icon = MakeBox("Icon", button);  // no receiver: events bubble to Button
  (void)icon;
  ui.TapAt(kCenter);
  // Icon's image takes the hit, yet the log names Button alone. Enter comes before the press, and
  // lifting the finger ends the hover, hence the final exit.
  EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}));
}

TEST_F(UIEventsTest, ATriggerBesideAButtonHearsTheRawEventsAndTheButtonStillClicks) {
  auto* canvas = MakeCanvas("C", 0);
  auto* box = MakeBox("Box", canvas);
  auto* button = box->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* trigger = PointerEventTrigger::GetOrAdd(*box);
  // A second call returns the trigger already there instead of adding another.
  EXPECT_EQ(PointerEventTrigger::GetOrAdd(*box), trigger);
  trigger->onPointerDown.AddListener([&](PointerEventData&) { log.push_back("down"); });
  trigger->onPointerClick.AddListener([&](PointerEventData&) { log.push_back("click"); });
  ui.TapAt(kCenter);
  EXPECT_EQ(clicks, 1);
  // Button handles the same press and click, and neither component keeps the events from the
  // other.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "click"}));

  trigger->SetEnabled(false);
  ui.TapAt(kCenter);
  // The button's count goes from 1 to 2 while the log keeps its two entries, so switching the
  // trigger off leaves the button working.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(log.size(), 2u) << "a disabled trigger hears nothing";
}

TEST_F(UIEventsTest, ReleasingOutsideThePressedObjectIsNoClick) {
  auto* canvas = MakeCanvas("C", 0);
  Record(MakeBox("A", canvas));
  MakeBox("B", canvas, 300);
  ui.fingerId = 2;
  auto& in = Input::State();
  in.BeginTouch(2, kCenter);
  engine::testing::RunFrames(1);
  // The move and the lift fall in one frame, so the release has to be judged at the new point,
  // inside B, and not where the last frame saw the finger.
  in.MoveTouch(2, {845, 960});
  in.EndTouch(2);
  engine::testing::RunFrames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:click"), 0);
  // The pressed object still gets its up, so that it can end its pressed state.
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:up"), 1);
}

TEST_F(UIEventsTest, DragPastTheThresholdStartsADragOnTheParentAndCancelsTheChildsClick) {
  auto* canvas = MakeCanvas("C", 0);
  auto* list = MakeBox("List", canvas);
  Record(list);
  auto* item = MakeBox("Item", list);
  // Item takes the press but is no DragReceiver, so a drag looks further up and finds List.
  item->AddComponent<ClickOnly>()->log = &log;
  UIEvents::Current().SetDragThreshold(10);

  // Two steps move the finger by 4 and then 8, both short of 10.
  ui.DragAt(kCenter, kCenter + Vector2(0, 8), 2);  // under the threshold: still a click
  EXPECT_EQ(std::count(log.begin(), log.end(), "Item:click"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "List:begindrag"), 0);

  log.clear();
  // Three steps reach 20, 40 and 60: the first already passes the threshold, and at least two drag
  // events must follow.
  ui.DragAt(kCenter, kCenter + Vector2(0, 60), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Item:click"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "List:begindrag"), 1);
  EXPECT_GE(std::count(log.begin(), log.end(), "List:drag"), 2);
  // Whether the hover exit is logged after the end of the drag is left open: enddrag must be last,
  // or directly before a closing exit.
  EXPECT_EQ(log.back() == "List:exit" ? log[log.size() - 2] : log.back(), "List:enddrag");
}

TEST_F(UIEventsTest, MouseHoverScrollPointerOverAndSelection) {
  auto* canvas = MakeCanvas("C", 0);
  auto* a = MakeBox("A", canvas);
  Record(a);
  auto& events = UIEvents::Current();
  EXPECT_FALSE(events.IsPointerOverObject());
  EXPECT_FALSE(events.IsAnyPointerOver(*a));
  ui.ScrollAt(kCenter, {0, 3});
  EXPECT_TRUE(events.IsPointerOverObject());
  // Position and wheel change in the same frame; enter still has to come before scroll.
  EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:scroll"}));
  // Over the hovered object and what holds it, not beside it.
  EXPECT_TRUE(events.IsAnyPointerOver(*a));
  EXPECT_TRUE(events.IsAnyPointerOver(*canvas));
  // Beside shares the canvas with A but is neither the hovered object nor one of its ancestors.
  EXPECT_FALSE(events.IsAnyPointerOver(*SceneObject::Create<RectTransform>("Beside", canvas)));
  Input::State().SetMousePosition({10, 10});
  engine::testing::RunFrames(1);
  EXPECT_EQ(log.back(), "A:exit");
  EXPECT_FALSE(events.IsPointerOverObject());
  EXPECT_FALSE(events.IsAnyPointerOver(*canvas));
  Input::State().SetMousePosition(kCenter);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(events.IsAnyPointerOver(*a));
  events.SetEnabled(false);
  // No frame runs between switching off and this check, so the answer changes at once.
  EXPECT_FALSE(events.IsAnyPointerOver(*a)) << "a disabled event system hovers nothing";
  events.SetEnabled(true);

  auto* other = SceneObject::Create("Other");
  events.SetSelectedObject(other);
  EXPECT_EQ(events.selectedObject(), other);
  DestroyNow(other);
  // Destroying the selected object clears the selection right away, with no frame in between, so
  // no dangling pointer is returned.
  EXPECT_EQ(events.selectedObject(), nullptr);
}

TEST_F(UIEventsTest, DriverFindsByPathAndNameAndReportsWhatIsMissing) {
  auto* canvas = MakeCanvas("Canvas", 0);
  auto* panel = MakeBox("Panel", canvas);
  auto* ok = MakeBox("Ok", panel);
  EXPECT_EQ(ui.Find("Canvas/Panel/Ok"), ok);
  EXPECT_EQ(ui.FindByName("Ok"), ok);
  // Ok is nested two levels deep, but neither box is offset, so its centre stays on kCenter.
  EXPECT_EQ(ui.ScreenCenter(ok), kCenter);
  EXPECT_THROW(ui.Find("Canvas/Nope"), NotFoundException);
  EXPECT_THROW(ui.FindByName("Nope"), NotFoundException);
}

}  // namespace
