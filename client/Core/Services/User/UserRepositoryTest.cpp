/*
 * Exercises the user's client state through its public setters and checks three places after each
 * step: the in-memory record, the saved preferences and the API parameters. Init has to run before
 * the current instance is touched, because it fills the slot that the fixture reads. Each test
 * works on a preferences file in its own temporary directory. Publishing is checked by recording
 * the values a listener hears, the first being the value held at subscription. The icon tests at
 * the end download small local images through file addresses and drive the event loop until the
 * task completes.
 */
#include "Core/Services/User/UserRepository.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/Cache/FileIO.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"
#include "engine/Reactive/ReactiveTestSupport.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace hv {
namespace {

using engine::reactivetest::Listen;

// Shared setup for all tests here. The members are destroyed in reverse order, so the directory
// goes first, then the services, then the loop.
class UserRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path must be in place before a test saves or seeds anything, so that its values land in
    // the temporary directory.
    engine::Preferences::SetDefaultPath(dir_.path() / "preferences.sqlite3");
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the default path stops pointing
    // into the directory before that directory is removed.
    engine::Preferences::SetDefaultPath({});
  }

  static engine::Preferences& Prefs() { return engine::Preferences::Default(); }
  // Reads the token back from the settings store itself, so a row can tell a stored token from one
  // that merely reached the record.
  static std::string StoredTwitterToken() {
    return ServiceLocator::Get<SettingsService>()->Get<std::string>(TwitterTokenKey::Token, std::string(),
                                                                    std::nullopt);
  }
  // Looks the slot up on each call, so after a second Init it yields the new instance. It
  // dereferences the pointer without a test: call Init first.
  static UserRepository& Repo() { return *ServiceLocator::Get<UserRepositorySlot>()->current; }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir dir_;
};

TEST_F(UserRepositoryTest, EachSetterSavesAndMirrorsExactlyItsOwnKeys) {
  using Reader = const IReaderUserData&;
  // One setter, or a group of them, with the traces it must leave. Rows that end after the
  // predicate leave the last four members empty; an empty key equals none of the listed ones, so
  // every listed key must then be absent.
  struct Case {
    const char* name;
    std::function<void(UserRepository&)> write;
    std::function<bool(Reader)> written;
    std::string_view savedKey;  // empty: nothing saved
    std::string savedValue;
    std::string_view parameter;  // empty: nothing mirrored
    std::string parameterValue;
  };
  // The device uid row names no saved key because its setter just mirrors the value;
  // CreateDeviceUIDIfNeed does the saving. The token row names none either, as its store is
  // checked inside the predicate.
  const Case cases[] = {
      {"user id", [](UserRepository& r) { r.SetUserID(1234); }, [](Reader u) { return u.UserID() == 1234; },
       UserRepository::UserIDKey, "1234", ApiParameter::UserIdKey, "1234"},
      {"device uid", [](UserRepository& r) { r.SetDeviceUID("d-1"); },
       [](Reader u) { return u.DeviceUID() == "d-1"; }, {}, "", ApiParameter::DeviceUidKey, "d-1"},
      {"user name", [](UserRepository& r) { r.SetUsername("Mika"); },
       [](Reader u) { return u.Username() == "Mika"; }, UserRepository::UsernameKey, "Mika", ApiParameter::UnameKey,
       "Mika"},
      {"twitter id", [](UserRepository& r) { r.SetTwitterId("tw-9"); },
       [](Reader u) { return u.TwitterId() == "tw-9"; }, UserRepository::TwitterIDKey, "tw-9", ApiParameter::TidKey,
       "tw-9"},
      {"twitter token", [](UserRepository& r) { r.SetTwitterToken("secret"); },
       [](Reader u) { return u.TwitterToken() == "secret" && StoredTwitterToken() == "secret"; }, {}, "",
       ApiParameter::TwitterTokenKey, "secret"},
      {"uid", [](UserRepository& r) { r.SetUID(77); }, [](Reader u) { return u.UID() == 77u; }},
      {"auth id", [](UserRepository& r) { r.SetAuthID("a-1"); }, [](Reader u) { return u.AuthID() == "a-1"; }},
      {"twitter icon", [](UserRepository& r) { r.SetTwitterIconUrl("http://i"); },
       [](Reader u) { return u.TwitterIconUrl() == "http://i"; }},
      {"e-mails",
       [](UserRepository& r) {
         proto::ConnectedEmail email;
         email.set_email("m@example.test");
         r.SetEmail(std::make_shared<const std::vector<proto::ConnectedEmail>>(1, email));
       },
       [](Reader u) { return u.Email() && u.Email()->size() == 1; }},
      {"platform", [](UserRepository& r) { r.SetPlatform(engine::RuntimePlatform::Android); },
       [](Reader u) { return u.Platform() == engine::RuntimePlatform::Android; }},
      {"voice values",
       [](UserRepository& r) {
         r.SetVoiceState(2);
         r.SetMicMode(1);
         r.SetMicVolume(80);
         r.SetVoiceRole(VoiceRoleType::Host);
         r.SetIsPerformer(true);
         r.SetAudio(AgoraAudioType::Music);
         r.SetCustomAudibleDistance(12);
       },
       [](Reader u) {
         return u.VoiceState() == 2 && u.MicMode() == 1 && u.MicVolume() == 80 && u.VoiceRole() == VoiceRoleType::Host &&
                u.IsPerformer() && u.AudioType() == AgoraAudioType::Music && u.CustomAudibleDistance() == 12;
       }},
      {"game values",
       [](UserRepository& r) {
         r.SetTeamId("red");
         r.SetSize(2.0f);
         r.SetScore(30);
         r.SetCharacterCubeInfo("cube");
         r.SetCurrentAvatarInfo(std::make_shared<AvatarInfo>());
       },
       [](Reader u) {
         return u.TeamId() == "red" && u.Size() == 2.0f && u.Score() == 30 && u.CharacterCubeInfo() == "cube" &&
                u.CurrentAvatarInfo() != nullptr;
       }},
  };
  // No row expects the plain-text token key. It is listed so that the token row fails if the
  // setter ever writes there.
  const std::string_view savedKeys[] = {UserRepository::UserIDKey, UserRepository::DeviceUIDKey,
                                        UserRepository::UsernameKey, UserRepository::TwitterIDKey,
                                        UserRepository::TwitterTokenPlainKey};
  // The uid parameter is expected by no row: Init mirrors the uid it draws, while SetUID changes
  // the record alone.
  const std::string_view parameters[] = {ApiParameter::UserIdKey,  ApiParameter::UidKey, ApiParameter::DeviceUidKey,
                                         ApiParameter::UnameKey,   ApiParameter::TidKey,
                                         ApiParameter::TwitterTokenKey};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Init itself saves and mirrors values through the same setters. The wipes must therefore come
    // after it and before the write, or its traces would be taken for those of the setter under
    // test.
    UserRepository::Init();
    Prefs().DeleteAll();
    ApiParameter::Clear();
    c.write(Repo());
    EXPECT_TRUE(c.written(*Repo().UserData()));
    for (std::string_view key : savedKeys) {
      SCOPED_TRACE(key);
      // Checks both directions: the expected key must exist and the others must not. Being an
      // assertion that ends the test, it also guards the reads below against a missing key.
      ASSERT_EQ(Prefs().HasKey(key), key == c.savedKey);
      if (key != c.savedKey) continue;
      // The user id is saved as an integer and the rest as strings, so it is read with GetInt and
      // turned into text: 1234 compares as "1234".
      const std::string stored =
          key == UserRepository::UserIDKey ? std::to_string(Prefs().GetInt(key)) : Prefs().GetString(key);
      EXPECT_EQ(stored, c.savedValue);
    }
    for (std::string_view key : parameters) {
      SCOPED_TRACE(key);
      ASSERT_EQ(ApiParameter::IsExist(key), key == c.parameter);
      if (key == c.parameter) {
        EXPECT_EQ(ApiParameter::GetValue(key), c.parameterValue);
      }
    }
  }
}

TEST_F(UserRepositoryTest, InitRestoresTheSavedValuesAndSendsThem) {
  // The values are seeded before Init, which reads the stores once; a later change to them would
  // not reach the record.
  Prefs().SetInt(UserRepository::UserIDKey, 77);
  Prefs().SetString(UserRepository::DeviceUIDKey, "77_1F");
  Prefs().SetString(UserRepository::UsernameKey, "Mika");
  Prefs().SetString(UserRepository::TwitterIDKey, "tw-9");
  ServiceLocator::Get<SettingsService>()->Set<std::string>(TwitterTokenKey::Token, "secret", std::nullopt);

  UserRepository::Init();
  auto user = Repo().UserData();
  EXPECT_EQ(user->UserID(), 77);
  EXPECT_EQ(user->DeviceUID(), "77_1F");
  EXPECT_EQ(user->Username(), "Mika");
  EXPECT_EQ(user->TwitterId(), "tw-9");
  EXPECT_EQ(user->TwitterToken(), "secret");
  // DevicePlatform picks its value by compile-time checks, so this expectation belongs to a Linux
  // build.
  EXPECT_EQ(user->Platform(), engine::RuntimePlatform::Linux);
  EXPECT_EQ(user->AuthID(), "");
  EXPECT_TRUE(Repo().IsSignUp());
  // The uid is drawn anew by each Init and not loaded, so the test can require only that it is
  // nonzero and matches its parameter.
  EXPECT_NE(user->UID(), 0u);
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UidKey), std::to_string(user->UID()));
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UserIdKey), "77");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::DeviceUidKey), "77_1F");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UnameKey), "Mika");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::TidKey), "tw-9");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::TwitterTokenKey), "secret");

  // A device uid already restored is kept.
  Repo().CreateDeviceUIDIfNeed();
  EXPECT_EQ(user->DeviceUID(), "77_1F");
}

TEST_F(UserRepositoryTest, AMadeDeviceUidIsTheUserIdAndTheDrawInUpperCaseHex) {
  UserRepository::Init();
  Repo().SetUserID(1234);
  // Draws with the same bounds, then rewinds the generator so the repository repeats that draw.
  // The state is taken after Init, which consumes random numbers for the uid.
  const auto before = engine::Random::state();
  const int draw = engine::Random::Range(0, 65535);
  engine::Random::SetState(before);
  Repo().CreateDeviceUIDIfNeed();

  // Builds the suffix independently of the code under test, without padding: a draw of 31 gives
  // "1234_1F", a draw of 10 gives "1234_A".
  std::ostringstream hex;
  hex << std::uppercase << std::hex << draw;
  const std::string expected = "1234_" + hex.str();
  EXPECT_EQ(Repo().UserData()->DeviceUID(), expected);
  EXPECT_EQ(Prefs().GetString(UserRepository::DeviceUIDKey), expected);
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::DeviceUidKey), expected);
}

TEST_F(UserRepositoryTest, HoldersOfAReplacedInstanceKeepReadingIt) {
  UserRepository::Init();
  // This copy of the pointer keeps the first instance alive once the slot lets go of it.
  const std::shared_ptr<UserRepository> old = ServiceLocator::Get<UserRepositorySlot>()->current;
  old->SetScore(5);
  const uint32_t oldUid = old->UserData()->UID();
  UserRepository::Init();
  EXPECT_NE(ServiceLocator::Get<UserRepositorySlot>()->current, old);
  // The score is never saved, so the new instance starts from its own fresh record, while the old
  // record keeps 5.
  EXPECT_EQ(Repo().UserData()->Score(), 0);
  EXPECT_EQ(old->UserData()->Score(), 5);
  EXPECT_EQ(old->UserData()->UID(), oldUid);
}

TEST_F(UserRepositoryTest, TheCurrentAddressPublishesByIdentityAndHandsOutCopies) {
  UserRepository::Init();
  EXPECT_EQ(Repo().CurrentAddress(), std::nullopt);
  auto heard = Listen(Repo().CurrentAddressObservable());
  ASSERT_EQ(heard->values.size(), 1u);
  EXPECT_EQ(heard->values[0], nullptr);

  auto gate = std::make_shared<Address>("novim-skyland", "gate");
  Repo().SetCurrentAddress(gate);
  Repo().SetCurrentAddress(gate);
  Repo().SetCurrentAddress(std::make_shared<Address>(*gate));  // equal, but a new object
  // Three values: the initial null, the first set of the gate, and the equal copy. The second set
  // of the same pointer is silent.
  ASSERT_EQ(heard->values.size(), 3u);
  EXPECT_EQ(heard->values[1], gate);
  // Compares pointers, not contents, which is why an equal address still counts as different.
  EXPECT_NE(heard->values[2], gate);

  std::optional<Address> copy = Repo().CurrentAddress();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->spawnPointAddress, "gate");
  copy->spawnPointAddress = "elsewhere";
  EXPECT_EQ(Repo().CurrentAddress()->spawnPointAddress, "gate");
}

TEST_F(UserRepositoryTest, TheAccessRouteReturnsLastPushedFirstThenTheDefaultAddress) {
  UserRepository::Init();
  Repo().PushAccessRoute(Address("area-a", "one"));
  Repo().PushAccessRoute(Address("area-b", "two"));
  EXPECT_EQ(Repo().PopAccessRoute(), Address("area-b", "two"));
  EXPECT_EQ(Repo().PopAccessRoute(), Address("area-a", "one"));
  // Popping an empty route twice shows that the default is returned without being stored or used
  // up.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Repo().PopAccessRoute(), Address("novim-skyland", ""));

  Repo().PushAccessRoute(Address("area-a", "one"));
  Repo().ResetAccessRoute();
  EXPECT_EQ(Repo().PopAccessRoute(), Address::GetDefaultAddress());
}

TEST_F(UserRepositoryTest, HitPointsPublishOnEveryWriteAndAddsClampToTheMaximum) {
  UserRepository::Init();
  auto heard = Listen(Repo().UserData()->OnUpdateHP());
  Repo().SetHP(100);  // unchanged, still heard
  Repo().AddHP(-1000);
  Repo().AddHP(1000);
  Repo().SetMaxHP(50);  // neither heard nor clamping
  EXPECT_EQ(Repo().UserData()->HP(), 100);
  // Adding zero still clamps: 100 + 0 is above the new maximum of 50, so 50 is stored and
  // published.
  Repo().AddHP(0);
  // In order: 100 at subscription, 100 from the unchanged write, 0 from 100 - 1000, 100 from 0 +
  // 1000, and 50 from the last add.
  EXPECT_EQ(heard->values, (std::vector<int32_t>{100, 100, 0, 100, 50}));
}

TEST_F(UserRepositoryTest, GameCountersAndFlagsStartClearAndKeepWhatIsSet) {
  UserRepository::Init();
  UserRepository& r = Repo();
  EXPECT_EQ(r.WarpCount(), 0);
  EXPECT_EQ(r.CurrentEmoteId(), "");
  EXPECT_EQ(r.EmoteCount(), 0);
  EXPECT_FALSE(r.IsBlowingAway());
  auto rooms = Listen(r.WSRoomNumberObservable());
  r.SetWSRoomNumber(3);
  r.SetWSRoomNumber(3);
  // Unlike hit points, the room number publishes on change, so the second 3 is not heard.
  EXPECT_EQ(rooms->values, (std::vector<int32_t>{0, 3}));
  r.SetWarpCount(2);
  r.SetEmoteId("wave");
  r.SetEmoteCount(4);
  r.SetIsBlowingAway(true);
  EXPECT_EQ(r.WarpCount(), 2);
  EXPECT_EQ(r.CurrentEmoteId(), "wave");
  EXPECT_EQ(r.EmoteCount(), 4);
  EXPECT_TRUE(r.IsBlowingAway());
  EXPECT_FALSE(r.IsHyperArmor());
}

class UserRepositoryIconTest : public UserRepositoryTest {
 protected:
  // A local image whose width tells it apart.
  std::string ImageUrl(int width) {
    auto image = engine::Texture2D::Create(width, 2);
    const auto png = image->EncodeToPNG();
    // The width is part of the file name, so images of different widths do not overwrite each
    // other within a test.
    const auto path = dir_.path() / ("icon" + std::to_string(width) + ".png");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its address is handed out.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    return FileIO::FileUrl(path.string());
  }
  static void Finish(const engine::Task<void>& task) {
    // Drives the loop for up to 20 seconds. A timeout fails the test but returns from this helper
    // alone; the caller's next lines still run.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
  }
};

TEST_F(UserRepositoryIconTest, ANewIconDestroysThePreviousAndAFailedOneLeavesIt) {
  UserRepository::Init();
  auto icons = Listen(Repo().OnUpdateProfileIcon());
  Repo().SetProfileIconUrl("");
  EXPECT_EQ(icons->values.size(), 1u);

  Finish(Repo().GetProfileIconTextureAsync(ImageUrl(4)));
  ASSERT_EQ(icons->values.size(), 2u);
  // Copied, not referenced: the next published icon may reallocate the list. The copy also keeps
  // the object around so its destroyed state can be queried.
  const UserRepository::Icon first = icons->values[1];
  EXPECT_EQ(first->width(), 4);

  Finish(Repo().GetProfileIconTextureAsync(ImageUrl(3)));
  ASSERT_EQ(icons->values.size(), 3u);
  EXPECT_EQ(icons->values[2]->width(), 3);
  EXPECT_FALSE(first->IsAlive());

  // A missing file yields no texture, and the download returns before it touches the current icon,
  // so nothing is published or destroyed.
  Finish(Repo().GetProfileIconTextureAsync(FileIO::FileUrl((dir_.path() / "missing.png").string())));
  EXPECT_EQ(icons->values.size(), 3u);
  EXPECT_TRUE(icons->values[2]->IsAlive());

  // Clear destroys the image but publishes nothing, so the last heard entry is still the one to
  // look at.
  UserRepository::Clear();
  EXPECT_FALSE(icons->values[2]->IsAlive());
}

TEST_F(UserRepositoryIconTest, AnIconArrivingAfterALaterInitStaysWithTheInstanceThatAskedForIt) {
  UserRepository::Init();
  const std::shared_ptr<UserRepository> old = ServiceLocator::Get<UserRepositorySlot>()->current;
  engine::Task<void> downloading = old->GetProfileIconTextureAsync(ImageUrl(4));
  // The download must still be pending here, or the Init below would not fall between its start
  // and its end.
  ASSERT_FALSE(downloading.IsCompleted());
  UserRepository::Init();
  Finish(downloading);
  ASSERT_NE(old->OnUpdateProfileIcon().Value(), nullptr);
  EXPECT_EQ(old->OnUpdateProfileIcon().Value()->width(), 4);
  // The finished download writes to the instance it was started on, so the current one keeps its
  // initial null icon.
  EXPECT_EQ(Repo().OnUpdateProfileIcon().Value(), nullptr);
}

}  // namespace
}  // namespace hv
