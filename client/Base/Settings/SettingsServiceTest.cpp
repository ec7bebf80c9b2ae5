/*
 * Runs SettingsService against a real preference store in a temporary directory and checks both
 * what callers read back and what lies in the store. The fixture's Start() plays a process
 * restart: it drops services, loop and store, then opens the same directory again. Tests reach the
 * raw stored text through key texts written out as constants, so a change in how keys are derived
 * fails here instead of passing unseen. Change events are collected in a list, where their number
 * and order can be checked.
 */
#include "Base/Settings/SettingsService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/Security/CryptoService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Base64.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace hvtest {
// Another subsystem's key enumeration, sharing numbers with SettingsKey.
enum class OtherKey : std::int32_t { Token = 24 };
// Found by argument-dependent lookup, so it has to stand in the namespace of OtherKey; together
// with the declared type name below it satisfies SettingsKeyEnum.
inline std::string_view MemberName(OtherKey) { return "Token"; }
}  // namespace hvtest

HV_DECLARE_TYPE_NAME(hvtest::OtherKey, "Halvern.Test.OtherKey", "OtherKey")

namespace hv {
namespace {

using engine::Bytes;
using Event = SettingsService::SettingsValueChangedEvent;

std::string HexText(std::string_view hex) {
  // Built byte by byte because the key texts contain NUL, at which a plain C string would end:
  // "0041" gives a NUL followed by 'A'. An odd last digit is ignored.
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// SHA-256 of "__hv_settings___Halvern.Settings.SettingsKey_" + name, decoded as
// UTF-8 with U+FFFD for each maximal ill-formed sequence (by an outside decoder).
const std::string kScreenMuteKey = HexText(
    "efbfbd3f7fefbfbdefbfbd2027efbfbd13efbfbd00efbfbdefbfbdefbfbdefbfbd420d552defbfbd6127792befbfbdc68c7eefbfbd45");
const std::string kBgmVolumeKey =
    HexText("1556efbfbdefbfbd6400efbfbdefbfbd21efbfbd10efbfbdefbfbd637f76d7946f324defbfbdefbfbd360b24603909efbfbd7532");
const std::string kLanguageKey = HexText(
    "efbfbd14617e2e6240efbfbd00efbfbdd59629efbfbdefbfbd33efbfbd505defbfbdefbfbdd88fefbfbd457323efbfbdefbfbdefbfbdefbfb"
    "d74");

class SettingsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    // Points the store away from the temporary directory while that still exists; dir is destroyed
    // only after TearDown.
    engine::Preferences::SetDefaultPath({});
  }
  // A fresh process as far as the store is concerned: new services, the store
  // closed and opened again, a new frame loop reading the same data directory.
  void Start() {
    // Services go first, while their loop still exists. The old loop is then destroyed before the
    // new one is made, since assigning over it directly would have both alive for a moment.
    ServiceLocator::Shutdown();
    loop.reset();
    loop = std::make_unique<engine::testing::TestLoop>();
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
  }
  // Looked up on every call, because Start() shuts the services down and a kept reference would
  // outlive its service.
  SettingsService& Settings() { return *ServiceLocator::Get<SettingsService>(); }
  static engine::Preferences& Prefs() { return engine::Preferences::Default(); }
  void Record() {
    // Listens to the service that exists now, so call it again after a Start() to go on recording.
    subscription = Settings().OnSettingsValueChangedAsObservable().Subscribe([this](const Event& e) {
      events.push_back(e);
    });
  }

  // Members are destroyed from the bottom up, so the order matters: services_ shuts the services
  // down while loop still exists, subscription goes before the events its callback fills, and dir
  // goes last.
  engine::apptest::TempDir dir;
  std::unique_ptr<engine::testing::TestLoop> loop;
  std::vector<Event> events;
  engine::Disposable subscription;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(SettingsServiceTest, ValuesPersistEncryptedAcrossARestart) {
  Settings().SetInt(SettingsKey::PlayerVisibility, -1);
  Settings().SetFloat(SettingsKey::BgmVolume, 0.75f);
  // Long enough that the sealed text cannot hold it by chance.
  Settings().SetString(SettingsKey::Language, "language-ja-JP");
  Settings().SetBool(SettingsKey::ScreenMute, true);

  // Reads past the service with the precomputed key, so the key text and the sealed form are
  // checked independently of the service's own reading code.
  const std::string stored = Prefs().GetString(kBgmVolumeKey);
  ASSERT_FALSE(stored.empty());
  const Bytes sealed = engine::Base64::Decode(stored);
  EXPECT_EQ(sealed.size(), 165u);
  // 0.75f has the bits 0x3F400000, stored lowest byte first.
  const Bytes plainFloat = {0x00, 0x00, 0x40, 0x3f};  // 0.75f little-endian
  // A search that returns the end iterator has found nothing: the plain bytes do not appear in the
  // sealed ones.
  EXPECT_EQ(std::search(sealed.begin(), sealed.end(), plainFloat.begin(), plainFloat.end()), sealed.end());
  const Bytes sealedText = engine::Base64::Decode(Prefs().GetString(kLanguageKey));
  const std::string plainText = "language-ja-JP";
  EXPECT_EQ(std::search(sealedText.begin(), sealedText.end(), plainText.begin(), plainText.end()), sealedText.end());
  EXPECT_EQ(Prefs().GetString(kLanguageKey).find(plainText), std::string::npos);

  Start();
  // The defaults here all differ from the stored values, so a value that was lost cannot pass for
  // one that was kept.
  EXPECT_EQ(Settings().GetInt(SettingsKey::PlayerVisibility, 5), -1);
  EXPECT_EQ(Settings().GetFloat(SettingsKey::BgmVolume, 0.0f), 0.75f);
  EXPECT_EQ(Settings().GetString(SettingsKey::Language, "en"), "language-ja-JP");
  EXPECT_TRUE(Settings().GetBool(SettingsKey::ScreenMute, false));
}

TEST_F(SettingsServiceTest, KeyTextIsTheDigestAsLossyUtf8BytesAndOnlyTheValueTextChanges) {
  Settings().SetBool(SettingsKey::ScreenMute, true);
  Settings().SetFloat(SettingsKey::BgmVolume, 0.5f);
  Settings().SetString(SettingsKey::Language, "de");
  for (const std::string* key : {&kScreenMuteKey, &kBgmVolumeKey, &kLanguageKey}) {
    // The NUL inside each key shows that the store takes key texts at their full length.
    EXPECT_NE(key->find('\0'), std::string::npos);
    EXPECT_TRUE(Prefs().HasKey(*key));
  }
  const std::string first = Prefs().GetString(kBgmVolumeKey);
  Settings().SetFloat(SettingsKey::BgmVolume, 0.5f);
  // Sealing the same value twice gives different texts, so stored texts cannot be compared to
  // learn whether a setting changed.
  EXPECT_NE(Prefs().GetString(kBgmVolumeKey), first);
}

TEST_F(SettingsServiceTest, TypedCallsHoldToTheKeysDeclaredType) {
  Record();
  Settings().SetFloat(SettingsKey::BgmVolume, 0.25f);
  const std::string stored = Prefs().GetString(kBgmVolumeKey);
  // Drops the event of the valid write above, so that an empty list later proves the rejected
  // writes published nothing.
  events.clear();

  // The default true is telling: 0.25f is stored as 00 00 80 3E, and decoding its first byte as a
  // bool would give false.
  EXPECT_TRUE(Settings().GetBool(SettingsKey::BgmVolume, true));
  Settings().SetBool(SettingsKey::BgmVolume, false);
  Settings().SetInt(SettingsKey::BgmVolume, 3);
  // Since even an equal value would be sealed to a new text, an unchanged text means that nothing
  // was written.
  EXPECT_EQ(Prefs().GetString(kBgmVolumeKey), stored);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Settings().GetFloat(SettingsKey::BgmVolume, 1.0f), 0.25f);

  // A key without restriction takes any of the four types.
  Settings().SetBool(SettingsKey::ScreenMute, true);
  EXPECT_TRUE(Settings().GetBool(SettingsKey::ScreenMute, false));
  Settings().SetString(SettingsKey::ScreenMute, "x");
  EXPECT_EQ(Settings().GetString(SettingsKey::ScreenMute, ""), "x");
  // The general form with no declared type skips the check.
  EXPECT_EQ(Settings().Get<float>(SettingsKey::BgmVolume, 1.0f, std::nullopt), 0.25f);
}

TEST_F(SettingsServiceTest, SettingTheEmptyTextClearsAValue) {
  Settings().SetString(SettingsKey::MicDevice, "USB mic");
  Settings().SetString(SettingsKey::MicDevice, "");
  // An empty text leaves an empty stored text, which TryGetValue treats as nothing stored, so the
  // caller's default comes back. Callers cannot keep "" apart from a key never set.
  EXPECT_EQ(Settings().GetString(SettingsKey::MicDevice, "Built-in"), "Built-in");
  EXPECT_EQ(Settings().GetString(SettingsKey::MicMode, "Default"), "Default");  // never written
}

TEST_F(SettingsServiceTest, EveryWritePublishesItsKeyAndValueAfterStoringIt) {
  std::vector<std::int32_t> seenInside;
  subscription = Settings().OnSettingsValueChangedAsObservable().Subscribe([&](const Event& e) {
    events.push_back(e);
    // Reads the setting back from inside the Set call. The default is 0, so seeing 7 shows that
    // Set stores before it publishes.
    if (e.Key.Is(SettingsKey::PlayerVisibility)) seenInside.push_back(Settings().GetInt(SettingsKey::PlayerVisibility, 0));
  });
  Settings().SetInt(SettingsKey::PlayerVisibility, 7);
  // Setting an equal value still publishes; subscribers that care only about changes must compare
  // for themselves.
  Settings().SetInt(SettingsKey::PlayerVisibility, 7);
  Settings().Set<std::string>(hvtest::OtherKey::Token, "secret", std::nullopt);

  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0].Key.Is(SettingsKey::PlayerVisibility));
  EXPECT_EQ(std::get<std::int32_t>(events[1].Value), 7);
  EXPECT_EQ(seenInside, (std::vector<std::int32_t>{7, 7}));
  // The other enumeration's key shares the number but is its own key with its own value.
  EXPECT_EQ(events[2].Key.Number(), 24);
  EXPECT_FALSE(events[2].Key.Is(SettingsKey::PlayerVisibility));
  EXPECT_EQ(events[2].Key.EnumName(), "Halvern.Test.OtherKey");
  // Both members have the number 24, but the enumeration's name is part of the key text, so
  // writing Token left this value alone.
  EXPECT_EQ(Settings().GetInt(SettingsKey::PlayerVisibility, 0), 7);
  EXPECT_EQ(Settings().Get<std::string>(hvtest::OtherKey::Token, "", std::nullopt), "secret");
}

TEST_F(SettingsServiceTest, DamagedOrForeignStoredValuesReadAsTheDefault) {
  // Sealed on another installation, picked so that it fails the padding check here
  // (the wrong key passes it now and then and yields meaningless bytes).
  std::vector<Bytes> foreign;
  {
    engine::testing::TestLoop otherDevice;
    engine::apptest::TempDir otherDir;
    engine::Application::Instance().SetPersistentDataPath(otherDir.path());
    // Each sealing differs, so twenty of them make it very likely that at least one fails the
    // padding check under this device's key.
    for (int i = 0; i < 20; ++i) foreign.push_back(ServiceLocator::Get<CryptoService>()->EncryptWithinDevice(Bytes{1, 2, 3, 4}));
  }
  std::string foreignText;
  for (const Bytes& f : foreign) {
    if (ServiceLocator::Get<CryptoService>()->DecryptWithinDevice(f).empty()) foreignText = engine::Base64::Encode(f);
  }
  // Without such a sample the foreign case would store an empty text and test an absent value
  // instead.
  ASSERT_FALSE(foreignText.empty());
  const std::string shortText =
      engine::Base64::Encode(ServiceLocator::Get<CryptoService>()->EncryptWithinDevice(Bytes{0x00, 0x01}));

  // What each read should return for one kind of stored value, given the defaults true, 5, 2.5f
  // and "dflt" used in the loop below.
  struct Case {
    const char* what;
    std::function<void(const std::string& key)> store;
    bool boolValue;
    std::int32_t intValue;
    float floatValue;
    std::string textValue;
  };
  // Damaged values give "" for text because TryGetValue still reports them as present, with no
  // bytes. The two-byte value has a first byte of 0, hence false, but is too short for a number.
  // The plain integer reads as no text at all, so there even the text read returns its default.
  const Case cases[] = {
      {"not Base64", [](const std::string& k) { Prefs().SetString(k, "@@not base64@@"); }, true, 5, 2.5f, ""},
      {"not whole cipher blocks", [](const std::string& k) { Prefs().SetString(k, engine::Base64::Encode(Bytes(170, 0x11))); },
       true, 5, 2.5f, ""},
      {"sealed on another device", [&](const std::string& k) { Prefs().SetString(k, foreignText); }, true, 5, 2.5f, ""},
      {"too short for a number", [&](const std::string& k) { Prefs().SetString(k, shortText); }, false, 5, 2.5f,
       std::string("\x00\x01", 2)},
      {"a number, not a text", [](const std::string& k) { Prefs().SetInt(k, 9); }, true, 5, 2.5f, "dflt"},
  };
  for (const auto& c : cases) {
    // ScreenMute has no declared type, so all four reads get as far as decoding; with a typed key,
    // three of them would return the default before looking at the store.
    c.store(kScreenMuteKey);
    EXPECT_EQ(Settings().GetBool(SettingsKey::ScreenMute, true), c.boolValue) << c.what;
    EXPECT_EQ(Settings().GetInt(SettingsKey::ScreenMute, 5), c.intValue) << c.what;
    EXPECT_EQ(Settings().GetFloat(SettingsKey::ScreenMute, 2.5f), c.floatValue) << c.what;
    EXPECT_EQ(Settings().GetString(SettingsKey::ScreenMute, "dflt"), c.textValue) << c.what;
  }
}

}  // namespace
}  // namespace hv
