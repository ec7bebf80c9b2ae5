// Player labels: the name plate, icon, HP bar and score follow the player's data, the
// settings, the first-person view and the mini-games' flags, built as the scene builds
// them (a label scope below the player's).
#include "Core/UI/PlayerID/PlayerLabel.h"
#include "Core/UI/PlayerID/NameplatePresenter.h"
#include "Core/UI/PlayerID/PlayerIDPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/User/UserData.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/World/MiniGame/MiniGameFlags.h"
#include "Core/UI/PlayerID/NameplateView.h"
#include "Core/UI/PlayerID/PlayerHPView.h"
#include "Core/UI/PlayerID/PlayerScoreView.h"
#include "Core/Services/Widgets/SpriteText.h"

#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace hv {
namespace {

using engine::SceneObject;
using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// What a player's scope gives its label.
class TestPlayerScope : public engine::LifetimeScope {
 public:
  // Takes the concrete UserData but stores it as the read-only interface, the type the label's
  // scope resolves. The test keeps the writable pointer and changes the same object.
  explicit TestPlayerScope(std::shared_ptr<UserData> user) : user_(std::move(user)) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override { b.AddInstance<IReaderUserData>(user_); }

 private:
  std::shared_ptr<IReaderUserData> user_;
};

// One built player as the tests see it: the data they write to and the label they read back. Each
// accessor searches the label's children by path on every call, so it sees the current objects and
// nothing is cached.
struct Player {
  std::shared_ptr<UserData> user = std::make_shared<UserData>();
  SceneObject* label = nullptr;

  // Null when either the path or the component is missing. A test can therefore assert that a part
  // does not exist, as the local player's score does.
  template <class T>
  T* Find(const char* path) const {
    engine::Transform* t = label->transform().Find(path);
    return t ? t->object().GetComponent<T>() : nullptr;
  }
  PlayerIDView* id() const { return Find<PlayerIDView>("NamePlate"); }
  engine::CanvasGroup* plate() const { return Find<engine::CanvasGroup>("NamePlate"); }
  engine::Label* name() const { return Find<engine::Label>("NamePlate/NameGroup/Name"); }
  // Reads the icon group's own active flag rather than an alpha, since the icon is switched on and
  // off as an object. The path has to exist: unlike Find, this does not check for null.
  bool iconShown() const { return label->transform().Find("NamePlate/ProfileIconGroup")->object().IsActiveSelf(); }
  engine::Image* bar() const { return Find<engine::Image>("HP/Bar"); }
  engine::Image* diff() const { return Find<engine::Image>("HP/DiffBar"); }
  float hpAlpha() const { return Find<engine::CanvasGroup>("HP")->alpha(); }
  engine::CanvasGroup* score() const { return Find<engine::CanvasGroup>("Score"); }
};

// Builds complete players inside a running test loop with the services registered, so each test
// drives the real presenters through user data, settings and flags.
class PlayerLabelTest : public ::testing::Test {
 protected:
  // Builds a player the way the scene does: a root with the player's scope, a StatusUI pivot below
  // it, and the label under the pivot.
  Player Make(bool isLocal, const std::string& name = "Rin") {
    Player p;
    // The name is set before the label exists, so the label has to read the current value when it
    // starts and cannot rely on a later change.
    p.user->SetUsername(name);
    p.user->SetUserID(0);  // no profile image to fetch
    auto* root = SceneObject::Create(isLocal ? "LocalPlayer" : "RemotePlayer");
    // The player's scope goes on the root before the label is built, because the label's scope
    // below it takes the user data from there.
    root->AddComponent<TestPlayerScope>(p.user);
    auto* pivot = SceneObject::Create("StatusUI", root);
    p.label = BuildPlayerLabel(pivot, isLocal, nullptr);
    RunFrames(2);
    return p;
  }
  SettingsService& settings() { return *ServiceLocator::Get<SettingsService>(); }

  // Members are destroyed in reverse order, so the services go before the loop they were used in.
  // Swapping these two lines would swap that too.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
};

TEST_F(PlayerLabelTest, TheNamePlateFollowsTheSettingAndTheLocalOneHidesInFirstPerson) {
  Player local = Make(true);
  Player remote = Make(false, "Kai");
  ASSERT_TRUE(local.plate() && remote.plate());
  EXPECT_EQ(local.name()->text(), "Rin");
  EXPECT_EQ(remote.name()->text(), "Kai");
  // A visible plate is both opaque and interactable; checking the pair catches a plate that is
  // transparent but still takes taps.
  auto shown = [](const Player& p) { return p.plate()->alpha() == 1.f && p.plate()->interactable(); };
  EXPECT_TRUE(shown(local) && shown(remote));

  settings().SetBool(SettingsKey::NamePlateVisible, false);
  RunFrames(1);
  EXPECT_FALSE(shown(local));
  EXPECT_FALSE(shown(remote));
  EXPECT_EQ(remote.plate()->alpha(), 0.f);

  settings().SetBool(SettingsKey::NamePlateVisible, true);
  // First person is switched on while the setting is true, so only the camera can be the reason
  // that the local plate disappears.
  FirstPersonCameraModel::GetOrRegister()->IsEnabled().SetValue(true);
  RunFrames(1);
  EXPECT_FALSE(shown(local)) << "whatever the setting, the own plate is not in the eyes' way";
  EXPECT_TRUE(shown(remote));
  EXPECT_FALSE(local.iconShown());

  FirstPersonCameraModel::GetOrRegister()->IsEnabled().SetValue(false);
  // The rename comes after the label has been on screen for several frames, which shows that the
  // plate follows changes and not just the first value.
  remote.user->SetUsername("Kai2");
  RunFrames(1);
  EXPECT_TRUE(shown(local));
  EXPECT_EQ(remote.name()->text(), "Kai2");
}

// A peer chooses its picture: the plate keeps it at the icon's size, never whole, and
// a picture whose header announces too many pixels is not decoded at all.
TEST_F(PlayerLabelTest, APeersProfileIconIsKeptAtThePlatesSizeAndAHugeOneIsRefused) {
  engine::nettest::TempDir content;
  engine::nettest::NginxPeer nginx;
  const auto serve = [&](const char* name, int w, int h) {
    auto picture = engine::Texture2D::Create(w, h);
    // One flat colour over the whole picture means scaling cannot change a pixel's value, so the
    // colour check below can be exact.
    picture->SetPixels32(std::vector<engine::Color8>(static_cast<size_t>(w) * h, engine::Color8{0, 200, 0, 255}));
    const auto png = picture->EncodeToPNG();
    content.Write(name, std::string(png.begin(), png.end()));
  };
  serve("wide.png", 2048, 256);
  // 2049 x 2048 is 4,196,352 pixels, one column of 2048 more than a 2048 x 2048 square.
  serve("huge.png", 2049, 2048);  // just past the pixels an icon's source may have
  // The pictures come over real HTTP from a local nginx; where it cannot start, the test is
  // skipped with the reason instead of failing.
  if (!nginx.Start(content.Path())) GTEST_SKIP() << nginx.Problem();

  Player remote = Make(false, "Kai");
  auto* presenter = remote.Find<PlayerIDPresenter>("NamePlate");
  ASSERT_TRUE(presenter);
  const auto load = [&](const char* path) {
    auto loading = presenter->UpdateProfileIcon(nginx.Url(path));
    // Loading runs on real time, so the loop is pumped until the task completes or 20 seconds
    // pass. A failed ASSERT here leaves only this lambda, not the whole test.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return loading.IsCompleted(); }, std::chrono::seconds(20)));
    loading.Result();
  };

  load("/wide.png");
  const auto& icon = remote.id()->ProfileIcon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), PlayerIDPresenter::ProfileIconSide);
  // The source is 2048 by 256, eight times as wide as high, so the longer side becomes
  // ProfileIconSide and the height an eighth of it: the shape is kept.
  EXPECT_EQ(icon->height(), PlayerIDPresenter::ProfileIconSide / 8);
  EXPECT_EQ(icon->GetPixel32(3, 3), (engine::Color8{0, 200, 0, 255}));

  // The address is kept so that the check after the refused load compares identity, not size or
  // colour.
  const engine::Texture2D* before = icon.get();
  load("/huge.png");
  EXPECT_EQ(remote.id()->ProfileIcon().get(), before) << "a refused picture leaves the icon as it was";
}

// The ids alternate between linked and blank, so every step has to change the colour. A blank id
// includes one made of spaces only. No frame runs between setting and checking: the colour follows
// within the call.
TEST_F(PlayerLabelTest, ALinkedTwitterAccountColoursTheNameBlueAndABlankIdDoesNot) {
  Player p = Make(false);
  const engine::Color white(1, 1, 1, 1);
  struct Case {
    const char* twitterId;
    engine::Color color;
  } cases[] = {{"12345", PlayerIDModel::LinkedNameColor}, {"   ", white}, {"678", PlayerIDModel::LinkedNameColor},
               {"", white}};
  for (const Case& c : cases) {
    p.user->SetTwitterId(c.twitterId);
    EXPECT_EQ(p.name()->color(), c.color) << "id \"" << c.twitterId << "\"";
  }
}

// Two paths decide the icon. A refresh from the user data hides it for an AI, while a change of
// the setting or of the kunai flag sets it directly, without asking whether the player is an AI.
// The last writer wins.
TEST_F(PlayerLabelTest, AGameAIsIconStaysHiddenOnRefreshButTheSettingAndTheKunaiFlagShowItDirectly) {
  Player ai = Make(false);
  ai.user->SetIsAI(true);
  ai.user->SetUsername("Minion");  // a refresh
  EXPECT_FALSE(ai.iconShown());

  settings().SetBool(SettingsKey::PlayerIconVisible, true);
  EXPECT_TRUE(ai.iconShown());
  // Another refresh takes the icon away again although the setting is still true.
  ai.user->SetUsername("Minion 2");
  EXPECT_FALSE(ai.iconShown());

  auto* games = ServiceLocator::Get<MiniGameFlags>();
  games->SetKunaiIconVisible(false);
  EXPECT_FALSE(ai.iconShown());
  games->SetKunaiIconVisible(true);
  EXPECT_TRUE(ai.iconShown());

  Player human = Make(false);
  // For a human the refresh must not bring the icon back on its own: with the setting off, a new
  // name leaves it hidden.
  settings().SetBool(SettingsKey::PlayerIconVisible, false);
  EXPECT_FALSE(human.iconShown());
  human.user->SetUsername("Sora");
  EXPECT_FALSE(human.iconShown()) << "the refresh reads the setting too";
}

// The name comes from another player, so a size tag must appear as plain characters and must not
// enlarge the label.
TEST_F(PlayerLabelTest, ANameWithMarkupShowsAsTyped) {
  const std::string typed = "<size=200>Boss";
  Player p = Make(false, typed);
  EXPECT_EQ(p.name()->visibleText(), typed) << "no size: the markup is text";
}

// The limit counts UTF-16 units, not bytes or characters. The emoji takes four bytes in UTF-8 but
// two units, which leaves 14 for the letters: 2 + 14 = 16. A name of exactly 16 units passes
// uncut.
TEST_F(PlayerLabelTest, APeersNameLongerThanTheNameRuleIsCutToIt) {
  // 16 UTF-16 units is the name rule; a peer may send anything.
  struct Case {
    std::string sent, shown;
  } cases[] = {
      {std::string(1000, 'W'), std::string(16, 'W')},
      {"\xf0\x9f\x98\x80" + std::string(20, 'a'), "\xf0\x9f\x98\x80" + std::string(14, 'a')},
      {"SixteenUnitsLong", "SixteenUnitsLong"},
  };
  for (const Case& c : cases) {
    Player p = Make(false, c.sent);
    EXPECT_EQ(p.name()->visibleText(), c.shown);
  }
}

TEST_F(PlayerLabelTest, AHitMovesTheBarAtOnceAndTheTrailingBarAfterADelay) {
  Player p = Make(false);
  p.user->SetMaxHP(100);
  p.user->SetHP(100);
  // Three seconds let the trailing bar settle at full, so the next hit starts from a known 1.0.
  AdvanceSeconds(3);
  // The front bar is checked with no frame in between: 30 of 100 gives 0.3 within the call itself.
  p.user->SetHP(30);
  EXPECT_FLOAT_EQ(p.bar()->fillAmount(), 0.3f);
  // The trailing bar is sampled at 1.4, 1.9 and 2.9 seconds after the hit: still at 1.0, somewhere
  // between 1.0 and 0.3, then at 0.3. Changing the delay or the duration in the view means moving
  // these times as well.
  AdvanceSeconds(1.4);
  EXPECT_FLOAT_EQ(p.diff()->fillAmount(), 1.f) << "still waiting";
  AdvanceSeconds(0.5);
  const float moving = p.diff()->fillAmount();
  EXPECT_LT(moving, 1.f);
  EXPECT_GT(moving, 0.3f);
  AdvanceSeconds(1.f);
  EXPECT_FLOAT_EQ(p.diff()->fillAmount(), 0.3f);

  // A newer hit takes over from a trailing bar on its way.
  p.user->SetHP(80);
  AdvanceSeconds(1.6);
  // This hit arrives 1.6 seconds after the previous change. The trailing bar must end at 10 / 100
  // = 0.1, not at the 0.8 it was heading for.
  p.user->SetHP(10);
  AdvanceSeconds(2.6);
  EXPECT_FLOAT_EQ(p.diff()->fillAmount(), 0.1f);
}

// A maximum of zero or below gives an empty bar instead of a division: 0 / 0 would be NaN, 5 / 0
// infinite and 5 / -10 negative.
TEST_F(PlayerLabelTest, TheFillIsHpOverMaxAndEmptyWithoutAMaximum) {
  struct Case {
    int hp, maxHP;
    float fill;
  } cases[] = {{30, 100, 0.3f}, {0, 100, 0.f}, {100, 100, 1.f}, {0, 0, 0.f}, {5, 0, 0.f}, {5, -10, 0.f}};
  for (const Case& c : cases) {
    const float fill = PlayerHPView::FillOf(c.hp, c.maxHP);
    EXPECT_FALSE(std::isnan(fill));
    EXPECT_FLOAT_EQ(fill, c.fill) << c.hp << "/" << c.maxHP;
  }
  // The same zero maximum once more through a whole label, where a NaN would reach both images.
  Player p = Make(false);
  p.user->SetMaxHP(0);
  p.user->SetHP(0);
  AdvanceSeconds(3);
  EXPECT_FLOAT_EQ(p.bar()->fillAmount(), 0.f);
  EXPECT_FLOAT_EQ(p.diff()->fillAmount(), 0.f);
}

TEST_F(PlayerLabelTest, TheHPBarShowsWhileTheRaidIsActive) {
  Player p = Make(true);
  EXPECT_EQ(p.hpAlpha(), 1.f);
  ServiceLocator::Get<MiniGameFlags>()->SetRaidGameActive(false);
  EXPECT_EQ(p.hpAlpha(), 0.f) << "at once";
  // More frames pass to show that nothing, such as a running fade, brings the bar back after it
  // was hidden.
  RunFrames(2);
  EXPECT_EQ(p.hpAlpha(), 0.f);
  ServiceLocator::Get<MiniGameFlags>()->SetRaidGameActive(true);
  RunFrames(1);
  EXPECT_EQ(p.hpAlpha(), 1.f);
}

TEST_F(PlayerLabelTest, AnEnemysBarTakesTheHiddenNamesRowJustAboveTheHead) {
  Player p = Make(false);
  auto* view = p.Find<PlayerHPView>("HP");
  // Both heights are read from the built label, so the test holds whatever the layout's numbers
  // are; only the order of the rows and the swap matter.
  const float withName = engine::RectTransform::Of(&view->object())->anchoredPosition().y;
  const float name = engine::RectTransform::Of(&p.plate()->object())->anchoredPosition().y;
  EXPECT_GT(withName, name) << "a player's bar stands over the name";
  view->SetNameVisible(false);
  EXPECT_EQ(p.Find<engine::CanvasGroup>("NamePlate/NameGroup")->alpha(), 0.f);
  // Compared exactly, because the bar has to take the name's own height and not one close to it.
  EXPECT_EQ(engine::RectTransform::Of(&view->object())->anchoredPosition().y, name) << "no gap over the head";
  view->SetNameVisible(true);
  EXPECT_EQ(engine::RectTransform::Of(&view->object())->anchoredPosition().y, withName);
}

TEST_F(PlayerLabelTest, OnlyRemotePlayersHaveAScoreShownWhileTheKunaiGameSaysSo) {
  Player local = Make(true);
  Player remote = Make(false);
  // The local label has no Score object at all, so Find gives null; the remote one has it but
  // starts transparent.
  EXPECT_EQ(local.score(), nullptr);
  ASSERT_NE(remote.score(), nullptr);
  EXPECT_EQ(remote.score()->alpha(), 0.f);

  // The score is set while it is still hidden, so the digits must be up to date before the kunai
  // game shows them.
  remote.user->SetScore(12);
  auto* digits = remote.Find<SpriteText>("Score");
  EXPECT_EQ(digits->text(), "12");
  ASSERT_NE(digits->label(), nullptr);
  EXPECT_EQ(digits->label()->visibleText(), "12") << "the digits are drawn, not left blank";
  ServiceLocator::Get<MiniGameFlags>()->SetKunaiScoreVisible(true);
  RunFrames(1);
  EXPECT_EQ(remote.score()->alpha(), 1.f);
  remote.user->SetScore(-3);
  EXPECT_EQ(digits->text(), "-3");
}

TEST_F(PlayerLabelTest, TheNameplateSwitchWritesTheSettingBackAndItsTapsHideEveryPlate) {
  Player p = Make(false);
  int events = 0;
  // Adds one for each event whose key is the name plate's and nothing for other settings, as the
  // comparison's bool converts to 1 or 0.
  auto counting = settings().OnSettingsValueChangedAsObservable().Subscribe(
      [&](const SettingsService::SettingsValueChangedEvent& e) { events += e.Key.Is(SettingsKey::NamePlateVisible); });

  auto* hud = SceneObject::Create("Hud");
  auto* hide = SceneObject::Create("Hide", hud)->AddComponent<engine::Button>();
  auto* show = SceneObject::Create("Show", hud)->AddComponent<engine::Button>();
  auto* view = hud->AddComponent<NameplateView>();
  view->SetButtons(hide, show);
  // Constructed by hand in place of a scope, before the first frame, so that the presenter has its
  // view and settings when it starts.
  hud->AddComponent<NameplatePresenter>()->Construct(ServiceLocator::Get<SettingsService>(), view);
  RunFrames(1);
  EXPECT_EQ(events, 1) << "the stored value is written back at the start";
  EXPECT_TRUE(hide->object().IsActiveSelf());
  EXPECT_FALSE(show->object().IsActiveSelf());

  hide->onClick.Invoke();
  RunFrames(1);
  // The fallback passed is true, so false can only come from a value that was really stored.
  EXPECT_FALSE(settings().GetBool(SettingsKey::NamePlateVisible, true));
  EXPECT_EQ(p.plate()->alpha(), 0.f);
  EXPECT_TRUE(show->object().IsActiveSelf());
  show->onClick.Invoke();
  RunFrames(1);
  EXPECT_EQ(p.plate()->alpha(), 1.f);
  // The subscription writes to a local counter by reference, while the settings service belongs to
  // the fixture and outlives this body, so it has to end here.
  counting.Dispose();
}

}  // namespace
}  // namespace hv
