/*
 * Checks how images get their sprites, either directly or by atlas tag and sprite name, and what
 * they show while an atlas is awaited or a name is missing. The late-binding tests hold back the
 * registry's answer callback, so that they can look at the state before and after the atlas
 * arrives. The fixture's two-sprite atlas starts unregistered, and a test registers it or answers
 * with it when needed.
 */
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SpriteTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the loop exists before the registry is fetched.
  engine::testing::TestLoop loop;
  SpriteAtlasRegistry& registry = SpriteAtlasRegistry::Current();
  std::shared_ptr<SpriteAtlas> icons = std::make_shared<SpriteAtlas>(
      "Icons", std::vector<std::shared_ptr<Sprite>>{std::make_shared<Sprite>("coin", Rect(0, 0, 64, 64)),
                                                    std::make_shared<Sprite>("gem", Rect(64, 0, 32, 48))});
  Image* MakeImage() { return SceneObject::Create<RectTransform>("I")->AddComponent<Image>(); }
};

TEST_F(SpriteTest, AtlasFindsSpritesByName) {
  EXPECT_EQ(icons->spriteCount(), 2);
  EXPECT_EQ(icons->GetSprite("gem")->rect(), Rect(64, 0, 32, 48));
  EXPECT_EQ(icons->GetSprite("nope"), nullptr);
  EXPECT_TRUE(icons->CanBindTo(icons->GetSprite("coin").get()));
  // Same name as an atlas sprite but another object: the name alone must not make it bindable.
  Sprite stranger("coin", Rect(0, 0, 1, 1));
  EXPECT_FALSE(icons->CanBindTo(&stranger));
}

TEST_F(SpriteTest, LateBindingRequestsAnAtlasOnceAndBindsEveryWaitingImage) {
  std::vector<std::string> requested;
  SpriteAtlasRegistry::Answer answer;
  registry.atlasRequested.AddListener([&](const std::string& tag, SpriteAtlasRegistry::Answer a) {
    requested.push_back(tag);
    // Kept rather than called, so the request stays pending until the test answers it.
    answer = std::move(a);
  });
  auto* a = MakeImage();
  auto* b = MakeImage();
  auto* gone = MakeImage();
  a->SetSprite("Icons", "coin");
  b->SetSprite("Icons", "gem");
  gone->SetSprite("Icons", "coin");
  // Destroyed while still waiting: the answer below must cope with an image that is gone.
  DestroyNow(&gone->object());
  EXPECT_EQ(requested, (std::vector<std::string>{"Icons"}));
  EXPECT_TRUE(registry.IsPending("Icons"));
  EXPECT_EQ(a->sprite(), nullptr);

  answer(icons);
  EXPECT_EQ(a->sprite(), icons->GetSprite("coin"));
  EXPECT_EQ(b->sprite(), icons->GetSprite("gem"));
  EXPECT_FALSE(registry.IsPending("Icons"));

  // Known now: bound at once, no new request.
  auto* c = MakeImage();
  c->SetSprite("Icons", "gem");
  EXPECT_EQ(c->sprite(), icons->GetSprite("gem"));
  EXPECT_EQ(requested.size(), 1u);
}

TEST_F(SpriteTest, ALaterSpriteWinsOverAnAnswerStillOnItsWay) {
  SpriteAtlasRegistry::Answer answer;
  registry.atlasRequested.AddListener([&](const std::string&, SpriteAtlasRegistry::Answer a) { answer = std::move(a); });
  auto* image = MakeImage();
  image->SetSprite("Icons", "coin");
  auto direct = std::make_shared<Sprite>("direct", Rect(0, 0, 8, 8));
  image->SetSprite(direct);
  // The answer comes after the direct sprite was set, and the older request must not overwrite it.
  answer(icons);
  EXPECT_EQ(image->sprite(), direct);
}

TEST_F(SpriteTest, MissingSpriteNameIsReportedOnceAndShownEmpty) {
  registry.Register(icons);
  int warnings = 0;
  const int sink = Debug::AddSink([&](LogLevel level, const std::string& m) {
    // Counts only warnings that quote the missing name, so other log output cannot change the
    // result.
    if (level == LogLevel::Warning && m.find("\"ghost\"") != std::string::npos) ++warnings;
  });
  auto* a = MakeImage();
  a->SetSprite("Icons", "ghost");
  // A second image asks for the same missing name, yet the count stays at one.
  MakeImage()->SetSprite("Icons", "ghost");
  Debug::RemoveSink(sink);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(a->sprite(), nullptr);
  EXPECT_EQ(a->PreferredSize(0), 0);
}

TEST_F(SpriteTest, NativeSizeFollowsTheSpritePixels) {
  auto* image = MakeImage();
  image->SetSprite(icons->GetSprite("gem"));
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform().rect().size(), Vector2(32, 48));
}

}  // namespace
