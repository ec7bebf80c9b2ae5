/*
 * Checks what a subscriber of UserData hears: the start values, silence on repeated values, the
 * forced HP notification and the clamping of AddHP. Listen records the values of a stream,
 * beginning with the one current at subscription, so the expected lists and counts include that
 * first entry.
 */
#include "Core/Records/User/UserData.h"

#include "engine/Reactive/ReactiveTestSupport.h"
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

using hv::UserData;

using engine::reactivetest::Listen;

TEST(UserData, FreshRecordHoldsTheStartValues) {
  UserData user;
  auto hp = Listen(user.OnUpdateHP());
  EXPECT_EQ(hp->values, std::vector<int32_t>{100});
  EXPECT_EQ(user.MaxHP(), 100);
  EXPECT_EQ(user.CustomAudibleDistance(), -1);
  EXPECT_EQ(user.Size(), 1.0f);
  EXPECT_EQ(user.WeakPointDamageMultiplier(), 1.0f);
  EXPECT_EQ(user.VoiceRole(), hv::VoiceRoleType::None);
  // Pins the number as well as the member, so renumbering None fails here.
  EXPECT_EQ(static_cast<int32_t>(user.VoiceRole()), 2147483647);
  EXPECT_EQ(user.AudioType(), hv::AgoraAudioType::Default);
  EXPECT_EQ(user.TeamId(), std::nullopt);
  EXPECT_EQ(user.CharacterCubeInfo(), std::nullopt);
  EXPECT_EQ(user.Email(), nullptr);
  EXPECT_EQ(user.CurrentAvatarInfo(), nullptr);
  EXPECT_EQ(user.Username(), "");
  EXPECT_EQ(user.UID(), 0u);
  EXPECT_EQ(user.Platform(), engine::RuntimePlatform{});
}

TEST(UserData, PlainSettersPublishOnlyADifferentValue) {
  UserData user;
  hv::IEditorUserData& editor = user;
  const hv::IReaderUserData& reader = user;
  // Some streams are taken from the object and some from the reader interface, while the writes go
  // through object and editor: all must meet in the same properties.
  auto score = Listen(user.OnUpdateScore());
  auto name = Listen(reader.OnUpdateUsername());
  auto team = Listen(reader.OnUpdateTeamId());
  auto avatar = Listen(reader.OnUpdateCurrentAvatarInfo());

  // Equals the start value, so the 0 expected below comes from subscribing and not from this call.
  user.SetScore(0);
  user.SetScore(7);
  editor.SetUsername("alice");
  editor.SetUsername("alice");
  user.SetTeamId(std::string());  // an empty team is not "no team"
  user.SetTeamId(std::string());

  auto info = std::make_shared<hv::AvatarInfo>();
  editor.SetCurrentAvatarInfo(info);
  editor.SetCurrentAvatarInfo(info);
  editor.SetCurrentAvatarInfo(std::make_shared<hv::AvatarInfo>(*info));  // equal content, new record

  EXPECT_EQ(score->values, (std::vector<int32_t>{0, 7}));
  EXPECT_EQ(name->values, (std::vector<std::string>{"", "alice"}));
  EXPECT_EQ(team->values, (std::vector<std::optional<std::string>>{std::nullopt, std::string()}));
  EXPECT_EQ(avatar->values.size(), 3u);  // null, then two distinct records
  EXPECT_EQ(reader.Username(), "alice");
}

TEST(UserData, SetHPPublishesEvenTheCurrentValue) {
  UserData user;
  auto hp = Listen(user.OnUpdateHP());
  // The two calls add two entries to the one from subscribing, hence three.
  user.SetHP(100);
  user.SetHP(100);
  EXPECT_EQ(hp->values, (std::vector<int32_t>{100, 100, 100}));
}

TEST(UserData, AddHPClampsToZeroAndTheMaximumWithoutWrapping) {
  struct Case {
    int32_t start;
    int32_t max;
    int32_t delta;
    int32_t expected;
  };
  const Case cases[] = {
      {100, 100, -150, 0},
      {100, 100, 50, 100},
      {40, 100, 30, 70},
      {100, INT32_MAX, INT32_MAX, INT32_MAX},  // 32-bit sum would wrap negative and read as dead
      {-100, 100, INT32_MIN, 0},               // 32-bit sum would wrap positive and heal to full
      {INT32_MIN, 100, -1, 0},
  };
  for (const Case& c : cases) {
    UserData user;
    // The maximum is set first, but SetHP does not clamp, so a case can start below 0.
    user.SetMaxHP(c.max);
    user.SetHP(c.start);
    // Subscribing after SetHP makes the start value the first entry; AddHP must add exactly one
    // more.
    auto hp = Listen(user.OnUpdateHP());
    user.AddHP(c.delta);
    EXPECT_EQ(user.HP(), c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(hp->values.back(), c.expected);
    EXPECT_EQ(hp->values.size(), 2u);  // published even when unchanged
  }
}

TEST(UserData, LoweredMaximumTakesEffectAtTheNextAddHP) {
  UserData user;
  auto hp = Listen(user.OnUpdateHP());
  user.SetMaxHP(50);
  EXPECT_EQ(user.HP(), 100);
  EXPECT_EQ(hp->values.size(), 1u);
  // Adding nothing is enough to apply the new maximum: 100 + 0 is cut to 50.
  user.AddHP(0);
  EXPECT_EQ(user.HP(), 50);
}

}  // namespace
