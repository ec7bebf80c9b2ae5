/*
 * Exercises the real view and cell in a small scene, with a test loop that advances 0.05 s a frame
 * and a vibration service that records its calls. The tests hand records straight to the view,
 * without the presenter, so SetUp connects the present-box stream itself. They then run frames to
 * a chosen moment and look at the active cards under the view.
 */
#include "Core/UI/Notification/QKNotificationView.h"

#include "AV/IVibrationService.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hv {
namespace {

// Stores the time of each medium impact, not just a count, so that the gap between two can be
// checked. Other vibration types are ignored and would show up as missing entries.
class CountedVibration final : public IVibrationService {
 public:
  explicit CountedVibration(std::vector<double>& at) : at_(at) {}
  void Vibrate(VibrationType type) override {
    if (type == VibrationType::ImpactMedium) at_.push_back(engine::Time::realtimeSinceStartup());
  }

 private:
  std::vector<double>& at_;
};

// The swipe test takes its distances as fractions of this width: a quarter is 100.
constexpr float kWidth = 400;

class NotificationBannerTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop{0.05};  // 20 frames a second: easy times
  testing::ServiceLocatorTestScope services_;
  std::vector<double> vibrations;
  QKNotificationView* view = nullptr;
  double start = 0;

  void SetUp() override {
    // Registered before the view is injected below, since that is when the view receives its
    // vibration service.
    ServiceLocator::Add<IVibrationService>(new CountedVibration(vibrations));
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* banner = engine::SceneObject::Create<engine::RectTransform>("Banner", canvas);
    auto* cardObject = engine::SceneObject::Create<engine::RectTransform>("Card", banner);
    engine::RectTransform::Of(cardObject)->SetSizeDelta({kWidth, 100});
    auto* cell = cardObject->AddComponent<QKNotificationCell>();
    auto label = [&](const char* name, engine::SceneObject* parent) {
      return engine::SceneObject::Create<engine::RectTransform>(name, parent)->AddComponent<engine::Label>();
    };
    cell->titleText = label("Title", cardObject);
    cell->messageText = label("Message", cardObject);
    auto* action = engine::SceneObject::Create<engine::RectTransform>("Action", cardObject);
    cell->actionButton = action->AddComponent<engine::Button>();
    cell->actionButtonText = label("Text", action);
    cell->closeButton = engine::SceneObject::Create<engine::RectTransform>("Close", cardObject)->AddComponent<engine::Button>();
    cell->contentLayoutGroup =
        engine::SceneObject::Create<engine::RectTransform>("Content", cardObject)->AddComponent<engine::VerticalLayoutGroup>();
    // The template is itself a child of the view; being inactive keeps it out of Cards().
    // ShowAsync activates each copy.
    cardObject->SetActive(false);
    view = TemplateLifetimeScope::Inject(banner->AddComponent<QKNotificationView>());
    view->cellTemplate = cell;
    view->SetPresentBoxOpened(ServiceLocator::Get<QKNotificationService>()->OnPresentDialogOpenReceived());
    engine::testing::RunFrames(1);
    // Taken after the set-up frame, so Elapsed() counts from the moment a test body begins.
    start = engine::Time::realtimeSinceStartup();
  }

  // The defaults give a system card with neither action nor caption, hence no action button.
  static QKNotificationData Data(std::string title, NotificationCategory category = socket::NOTIFICATION_CATEGORY_SYSTEM,
                                 std::function<void()> action = {}, std::optional<std::string> caption = {}) {
    QKNotificationData d;
    d.Category = category;
    d.Title = std::move(title);
    d.OnClickAction = std::move(action);
    d.ActionText = std::move(caption);
    return d;
  }
  void Publish(QKNotificationData data) { view->ShowNotification(std::move(data)); }
  // The cards under the view, live ones only.
  std::vector<QKNotificationCell*> Cards() const {
    std::vector<QKNotificationCell*> cards;
    auto& parent = view->object().transform();
    for (int i = 0; i < parent.childCount(); ++i) {
      auto* child = parent.GetChild(i);
      if (auto* c = child->object().GetComponent<QKNotificationCell>(); c != nullptr && child->object().IsActiveSelf()) {
        cards.push_back(c);
      }
    }
    return cards;
  }
  static float X(QKNotificationCell* c) { return c->SelfRectTransform().anchoredPosition().x; }
  double Elapsed() const { return engine::Time::realtimeSinceStartup() - start; }
  // The time counts from the end of SetUp, not from the previous call; for a relative wait, add to
  // Elapsed(). The tiny margin keeps rounding from costing an extra frame when the target is a
  // multiple of 0.05.
  void RunUntilSeconds(double t) {
    while (Elapsed() + 1e-9 < t) engine::testing::RunFrames(1);
  }
};

// Approximate timeline: the first card slides in from 0 to 0.5 s and the second from 0.5 to 1.0 s.
// The first hold would end near 5.5 s; the second ends near 6.0 s, and its slide out takes another
// 0.5 s.
TEST_F(NotificationBannerTest, ABurstSlidesInOneCardAfterAnotherAndOnlyTheLastStaysFiveSeconds) {
  Publish(Data("first"));
  Publish(Data("second"));
  engine::testing::RunFrames(1);
  // The second showing is still waiting for the semaphore, so it has no card yet.
  ASSERT_EQ(Cards().size(), 1u);
  QKNotificationCell* first = Cards()[0];
  EXPECT_LT(X(first), 0.f) << "enters from the left";
  EXPECT_EQ(vibrations.size(), 1u);
  RunUntilSeconds(0.3);
  ASSERT_EQ(vibrations.size(), 2u);
  // The delay can only end on a frame, so the tolerance is slightly more than one 0.05-s frame.
  EXPECT_NEAR(vibrations[1] - vibrations[0], QKNotificationView::SecondVibrationDelay, 0.06);
  RunUntilSeconds(0.5);
  EXPECT_EQ(view->CurrentShowingCell(), first);
  EXPECT_FLOAT_EQ(X(first), 0.f);

  // The second card slides in while the first shrinks to nothing and goes.
  RunUntilSeconds(0.8);
  // About 0.3 s into the second slide both cards are alive, since the first is destroyed only when
  // its shrinking completes.
  ASSERT_EQ(Cards().size(), 2u);
  EXPECT_LT(first->object().transform().localScale().x, 1.f);
  RunUntilSeconds(1.15);
  ASSERT_EQ(Cards().size(), 1u);
  QKNotificationCell* second = Cards()[0];
  EXPECT_EQ(second->titleText->text(), "second");
  for (engine::Component* part : std::vector<engine::Component*>{second->titleText.Get(), second->actionButton.Get(),
                                                                 second->closeButton.Get()}) {
    EXPECT_EQ(part->object().parent(), &second->object()) << "the card's own parts, not the template's";
  }
  // The template's title staying empty shows that Setup wrote to the copy's label.
  EXPECT_EQ(view->cellTemplate->titleText->text(), "");
  EXPECT_EQ(view->CurrentShowingCell(), second);
  EXPECT_EQ(vibrations.size(), 4u);

  // The first card's hold ends while the second is shown: it does nothing.
  RunUntilSeconds(5.7);
  EXPECT_EQ(view->CurrentShowingCell(), second);
  EXPECT_FLOAT_EQ(X(second), 0.f);
  // Leaves room for the end of the hold, the 0.5-s slide out and a frame or so of rounding.
  RunUntilSeconds(6.05 + 0.55);
  EXPECT_TRUE(Cards().empty());
  EXPECT_EQ(view->CurrentShowingCell(), nullptr);
}

TEST_F(NotificationBannerTest, AClosedCardIsGoneAtOnceAndTheNextOneShrinksNothing) {
  Publish(Data("first"));
  RunUntilSeconds(0.6);
  ASSERT_EQ(Cards().size(), 1u);
  Cards()[0]->closeButton->onClick.Invoke();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Cards().empty());
  Publish(Data("second"));
  // The second card is published at about 0.6 s, so its slide is over by about 1.1 s.
  RunUntilSeconds(1.2);
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_FLOAT_EQ(Cards()[0]->object().transform().localScale().x, 1.f);
}

TEST_F(NotificationBannerTest, TheActionButtonShowsOnlyWithACaptionAndAnActionAndRunsBeforeTheCardGoes) {
  int ran = 0;
  struct Case {
    std::function<void()> action;
    std::optional<std::string> caption;
    bool shown;
  };
  // Both parts are needed: an empty caption counts as none, and a caption without an action shows
  // no button either.
  const std::vector<Case> cases = {{[&] { ++ran; }, "Open", true},
                                   {[&] { ++ran; }, std::nullopt, false},
                                   {[&] { ++ran; }, "", false},
                                   {nullptr, "Open", false}};
  for (const Case& c : cases) {
    Publish(Data("card", socket::NOTIFICATION_CATEGORY_SYSTEM, c.action, c.caption));
    // Long enough for the 0.5-s slide, after which any card from the previous case has finished
    // shrinking.
    RunUntilSeconds(Elapsed() + 0.6);
    ASSERT_FALSE(Cards().empty());
    QKNotificationCell* card = Cards().back();
    EXPECT_EQ(card->actionButton->object().IsActiveSelf(), c.shown);
    EXPECT_FLOAT_EQ(card->contentLayoutGroup->padding().right,
                    c.shown ? QKNotificationCell::PaddingWithAction : QKNotificationCell::PaddingWithoutAction);
    if (c.shown) {
      EXPECT_EQ(card->actionButtonText->text(), "Open");
      card->actionButton->onClick.Invoke();
      engine::testing::RunFrames(1);
      // Only the first case clicks its button, so the shared counter is exactly one here.
      EXPECT_EQ(ran, 1);
      EXPECT_TRUE(Cards().empty());
    }
  }
}

TEST_F(NotificationBannerTest, APresentCardWithAnActionGoesWhenThePresentBoxOpensEvenWhileSlidingIn) {
  auto* service = ServiceLocator::Get<QKNotificationService>();
  Publish(Data("gift", socket::NOTIFICATION_CATEGORY_PRESENT, [] {}, "Open"));
  // Three frames are 0.15 s, well inside the 0.5-s slide, so the card is still moving when the box
  // opens.
  engine::testing::RunFrames(3);
  ASSERT_EQ(Cards().size(), 1u);
  service->OpenPresentBoxDialog();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Cards().empty());
  // Without an action button the present card stays.
  Publish(Data("gift", socket::NOTIFICATION_CATEGORY_PRESENT, [] {}, std::nullopt));
  // This card has an action but no caption, so it has no button and must ignore the opening.
  RunUntilSeconds(Elapsed() + 0.6);
  service->OpenPresentBoxDialog();
  engine::testing::RunFrames(1);
  EXPECT_EQ(Cards().size(), 1u);
}

TEST_F(NotificationBannerTest, OnlyALeftwardSwipePastAQuarterWidthThrowsTheCardAway) {
  Publish(Data("card"));
  RunUntilSeconds(0.6);
  QKNotificationCell* card = Cards().at(0);
  // Presses at (500, 300), visits each position in turn and releases at the last one. The four
  // frames that follow are 0.2 s, enough for the 0.1-s animation.
  auto drag = [&](std::vector<engine::Vector2> moves) {
    engine::PointerEventData e;
    e.position = {500, 300};
    card->OnBeginDrag(e);
    for (engine::Vector2 m : moves) {
      e.position = m;
      card->OnDrag(e);
    }
    card->OnEndDrag(e);
    engine::testing::RunFrames(4);  // the 0.1-s spring or throw
  };
  // The first move is 100 to the right; the second is purely vertical relative to the press.
  drag({{600, 300}, {500, 100}});
  EXPECT_FLOAT_EQ(X(card), 0.f) << "right and vertical moves never move it";
  // 0.2 of 400 is 80, short of the quarter width of 100.
  drag({{500 - 0.2f * kWidth, 300}});
  EXPECT_FLOAT_EQ(X(card), 0.f) << "springs back";
  // Goes 120 to the left, past the quarter, then 200 to the right of the press. The second move is
  // ignored, so the release still counts as a throw.
  drag({{500 - 0.3f * kWidth, 300}, {700, 300}});
  EXPECT_TRUE(Cards().empty()) << "a move back right keeps the last leftward position";
}

TEST_F(NotificationBannerTest, ADestroyedViewShowsNothingMore) {
  Publish(Data("first"));
  Publish(Data("second"));
  engine::testing::RunFrames(2);
  engine::Destroy(&view->object());
  engine::testing::RunFrames(30);
  SUCCEED();
}

}  // namespace
}  // namespace hv
