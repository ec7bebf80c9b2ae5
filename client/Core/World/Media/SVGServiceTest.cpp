#include "Core/World/Media/SVGService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace hv {
namespace {

// Steps frames, letting wall-clock time pass for the worker pool, until pred holds.
bool PumpUntil(const std::function<bool()>& pred) {
  return engine::testing::RunUntilReal(pred, std::chrono::seconds(10));
}

const std::string kHead = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)";

// Each reads only after the repair: an undeclared xlink prefix is an XML error.
const std::vector<std::string> kBroken = {
    kHead + R"(<defs><rect id="r" width="4" height="4"/></defs><use xlink:href="#r"/></svg>)",
    kHead + R"(<polygon fill="red" points=" " /><use xlink:href="#p"/><rect id="p" width="2" height="2"/></svg>)",
    kHead + R"(<rect width="2" height="2"><animateMotion path="M0,0 L5,5" dur="2s" /></rect><a xlink:href="#x"/></svg>)",
};

TEST(SVGServiceRepairs, RewriteExactlyTheThreeFaults) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {R"(<use xlink:href="#a"/><image xlink:href="b.png"/>)", R"(<use href="#a"/><image href="b.png"/>)"},
      {R"(<g><polygon points=""/></g>)", "<g></g>"},
      {R"(<polygon class="x"  points="   " fill="red"/>)", ""},
      {R"(<polygon points="0,0 1,1"/>)", R"(<polygon points="0,0 1,1"/>)"},
      {R"(<animateMotion dur="1s" path="M0 0"/>x)", "x"},
      {R"(<animateMotion a="1"/><animateMotion b="2"/>)", ""},
      // Written over two lines, the element is kept (the pattern does not cross lines).
      {"<animateMotion dur=\"1s\"\n/>", "<animateMotion dur=\"1s\"\n/>"},
      {R"(<animateMotion dur="1s"></animateMotion>)", R"(<animateMotion dur="1s"></animateMotion>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(SVGService::FixSVGText(c.in), c.out) << c.in;
  EXPECT_EQ(SVGService::FixPolygon(R"(<polygon points=""/><rect/>)"), "<rect/>");
  EXPECT_EQ(SVGService::RemoveAnimateMotion(R"(<rect><animateMotion/></rect>)"), "<rect></rect>");
}

TEST(SVGServiceSprite, CoversTheViewportAtTenSvgPixelsPerUnitWithThePivotAtTheOrigin) {
  auto sprite = SVGService::CreateSpriteInternal(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 -5 40 20"><rect width="1" height="1"/></svg>)");
  ASSERT_TRUE(sprite && sprite->texture());
  EXPECT_EQ(sprite->texture()->width(), 40);
  EXPECT_EQ(sprite->texture()->height(), 20);
  EXPECT_EQ(sprite->texture()->format(), engine::TextureFormat::RGBA32);
  EXPECT_FLOAT_EQ(sprite->rect().width, 40);
  EXPECT_FLOAT_EQ(sprite->rect().height, 20);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 10);
  EXPECT_FLOAT_EQ(sprite->pivot().x, 0.25f);   // 10 of 40 from the left
  EXPECT_FLOAT_EQ(sprite->pivot().y, 0.75f);   // 5 of 20 from the top
  // The square just right of and below the origin is drawn there.
  EXPECT_EQ(sprite->texture()->GetPixel32(10, 14).a, 255);
  EXPECT_EQ(sprite->texture()->GetPixel32(9, 14).a, 0);
  EXPECT_THROW(SVGService::CreateSpriteInternal(kBroken[0]), engine::FormatException);
}

class SVGServiceTest : public ::testing::Test {
 protected:
  SVGService& Service() { return *ServiceLocator::Get<SVGService>(); }
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(SVGServiceTest, BrokenTextsGiveASpriteAfterTheRepairAndUnreadableOnesNone) {
  for (const std::string& text : kBroken) {
    SCOPED_TRACE(text);
    auto making = Service().CreateSpriteAsync(text, {});
    ASSERT_TRUE(PumpUntil([&] { return making.IsCompleted(); }));
    ASSERT_TRUE(making.Result());
    EXPECT_EQ(making.Result()->texture()->width(), 20);
  }
  auto unreadable = Service().CreateSpriteAsync("<svg", {});
  ASSERT_TRUE(PumpUntil([&] { return unreadable.IsCompleted(); }));
  EXPECT_EQ(unreadable.Result(), nullptr);
}

TEST_F(SVGServiceTest, BuildsOneAtATimeAndACancelledWaitEndsWithoutHoldingTheSlot) {
  const std::string text = kHead + "<rect width=\"3\" height=\"3\"/></svg>";
  auto first = Service().CreateSpriteAsync(text, {});
  engine::CancellationTokenSource cancel;
  auto waiting = Service().CreateSpriteAsync(text, cancel.Token());
  auto third = Service().CreateSpriteAsync(text, {});
  EXPECT_FALSE(waiting.IsCompleted());
  cancel.Cancel();
  EXPECT_EQ(waiting.Status(), engine::TaskStatus::Canceled);
  ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted() && third.IsCompleted(); }));
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(third.Result());

  engine::CancellationTokenSource already;
  already.Cancel();
  auto refused = Service().CreateSpriteAsync(text, already.Token());
  EXPECT_EQ(refused.Status(), engine::TaskStatus::Canceled);
  // Every slot was given back.
  auto after = Service().CreateSpriteAsync(text, {});
  ASSERT_TRUE(PumpUntil([&] { return after.IsCompleted(); }));
  EXPECT_TRUE(after.Result());
}

// A world entered again asks for the same pictures: a text drawn before gives its sprite
// at once, until newer drawings have taken its place.
TEST_F(SVGServiceTest, ATextDrawnBeforeGivesItsSpriteAtOnceUntilNewerOnesTakeItsPlace) {
  auto draw = [&](const std::string& text) {
    auto making = Service().CreateSpriteAsync(text, {});
    EXPECT_TRUE(PumpUntil([&] { return making.IsCompleted(); }));
    return making.Result();
  };
  auto square = [](int side) {
    return kHead + "<rect width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"/></svg>";
  };
  const auto first = draw(square(2));
  ASSERT_TRUE(first);
  auto again = Service().CreateSpriteAsync(square(2), {});
  ASSERT_TRUE(again.IsCompleted()) << "a kept drawing waits for nothing";
  EXPECT_EQ(again.Result(), first);
  EXPECT_NE(draw(square(3)), first) << "another text is drawn";

  for (int side = 4; side < 4 + static_cast<int>(SVGService::kMostKept); ++side) ASSERT_TRUE(draw(square(side)));
  auto redrawn = Service().CreateSpriteAsync(square(2), {});
  EXPECT_FALSE(redrawn.IsCompleted()) << "the oldest drawing was let go";
  ASSERT_TRUE(PumpUntil([&] { return redrawn.IsCompleted(); }));
  ASSERT_TRUE(redrawn.Result());
  EXPECT_NE(redrawn.Result(), first);
  EXPECT_EQ(redrawn.Result()->texture()->width(), first->texture()->width());
}

// A world's picture whose filters would keep a core busy for minutes costs at most its
// budget once: it is named in the log once and every later request is refused at once.
TEST_F(SVGServiceTest, ADocumentOverItsWorkBudgetIsRefusedLoggedOnceWithItsAddressAndNotDrawnAgain) {
  const std::string heavy =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="5792" height="5792"><defs><filter id="f" x="-1" y="-1" width="3" height="3">)svg"
      R"svg(<feTurbulence baseFrequency="0.9" numOctaves="10"/><feGaussianBlur stdDeviation="400"/>)svg"
      R"svg(<feMorphology operator="dilate" radius="300"/><feGaussianBlur stdDeviation="400"/></filter></defs>)svg"
      R"svg(<rect width="5792" height="5792" filter="url(#f)"/></svg>)svg";
  std::vector<std::string> lines;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  Service().SetWorkBudget({.seconds = 0.5});

  auto first = Service().CreateSpriteAsync(heavy, {}, "https://world.example.test/heavy.svg");
  ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted(); }));
  EXPECT_EQ(first.Result(), nullptr);
  auto again = Service().CreateSpriteAsync(heavy, {}, "https://world.example.test/copy.svg");
  EXPECT_TRUE(again.IsCompleted()) << "a refused document waits for no drawing";
  EXPECT_EQ(again.Result(), nullptr);
  engine::Debug::RemoveSink(sink);

  int named = 0;
  for (const std::string& line : lines) {
    if (line.find("svg") != std::string::npos && line.find("refused") != std::string::npos) {
      ++named;
      EXPECT_NE(line.find("https://world.example.test/heavy.svg"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(named, 1);

  // Other documents are still drawn.
  auto light = Service().CreateSpriteAsync(kHead + "<rect width=\"3\" height=\"3\"/></svg>", {});
  ASSERT_TRUE(PumpUntil([&] { return light.IsCompleted(); }));
  EXPECT_TRUE(light.Result());
}

// A few bytes may claim a canvas of millions of pixels: a world's picture is drawn
// scaled down to the service's bound, its shape kept.
TEST_F(SVGServiceTest, ADocumentLargerThanThePixelBoundIsDrawnScaledDownToIt) {
  // Four million pixels under the sanitizers on a loaded machine can pass the default
  // budget; the bound on time is the budget test's, not this one's.
  Service().SetWorkBudget({.seconds = 30});
  auto making = Service().CreateSpriteAsync(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8192" height="2048"><rect width="8192" height="2048" fill="red"/></svg>)",
      {}, "https://world.example.test/wide.svg");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return making.IsCompleted(); }, std::chrono::seconds(40)));
  ASSERT_TRUE(making.Result());
  const auto& texture = *making.Result()->texture();
  EXPECT_EQ(texture.width(), 4096);
  EXPECT_EQ(texture.height(), 1024);
  EXPECT_LE(int64_t{texture.width()} * texture.height(), SVGService::MaxPixels);
  EXPECT_EQ(texture.GetPixel32(10, 10), (engine::Color8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace hv
