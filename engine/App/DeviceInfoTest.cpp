#include "engine/App/DeviceInfo.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Debug.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <fstream>
#include <regex>

namespace engine {
namespace {

namespace fs = std::filesystem;
using apptest::ScopedEnv;
using apptest::TempDir;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

bool IsUuidText(const std::string& s) {
  return std::regex_match(s, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(DeviceInfoTest, IdentifierIsStableAcrossReadsAndProcessesAndPrivateToTheUser) {
  TempDir dir;
  std::string id;
  {
    DeviceInfo first(dir.path());
    id = first.deviceUniqueIdentifier();
    EXPECT_TRUE(IsUuidText(id)) << id;
    EXPECT_EQ(first.deviceUniqueIdentifier(), id);
    EXPECT_FALSE(first.IdWasReplaced());
  }
  DeviceInfo second(dir.path());  // a later launch
  EXPECT_EQ(second.deviceUniqueIdentifier(), id);
  EXPECT_EQ(ReadFile(dir.path() / "device-id"), id);

  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "device-id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "device-id") << "no temporary file left";

  TempDir otherInstall;
  EXPECT_NE(DeviceInfo(otherInstall.path()).deviceUniqueIdentifier(), id);
}

TEST(DeviceInfoTest, IdentifierSurvivesDeletingThePreferences) {
  TempDir dir;
  const fs::path db = dir.path() / "preferences.sqlite3";
  std::string id;
  {
    Preferences prefs(db);
    prefs.SetString("User-name", "someone");
    id = DeviceInfo(dir.path()).deviceUniqueIdentifier();
    prefs.DeleteAll();
  }
  fs::remove(db);
  EXPECT_EQ(DeviceInfo(dir.path()).deviceUniqueIdentifier(), id);
}

TEST(DeviceInfoTest, AnEmptyOrCorruptIdFileIsReplacedAndReported) {
  std::vector<std::string> errors;
  const int sink = Debug::AddSink([&](LogLevel level, const std::string& line) {
    if (level >= LogLevel::Error) errors.push_back(line);
  });
  for (const std::string content :
       {"", "\n", "not an id", "zzzzzzzz-zzzz-4zzz-8zzz-zzzzzzzzzzzz", "3f2b8c1e9d4a4e7ba1c2"}) {
    TempDir dir;
    std::ofstream(dir.path() / "device-id") << content;
    errors.clear();
    DeviceInfo device(dir.path());
    const std::string id = device.deviceUniqueIdentifier();
    EXPECT_TRUE(IsUuidText(id)) << content;
    EXPECT_TRUE(device.IdWasReplaced()) << content;
    EXPECT_EQ(errors.size(), 1u) << content;
    EXPECT_EQ(ReadFile(dir.path() / "device-id"), id);
    DeviceInfo later(dir.path());
    EXPECT_EQ(later.deviceUniqueIdentifier(), id);
    EXPECT_FALSE(later.IdWasReplaced());
  }
  Debug::RemoveSink(sink);
}

TEST(DeviceInfoTest, ParsesLocaleVariables) {
  using L = DeviceInfo::Locale;
  const std::pair<const char*, std::optional<L>> cases[] = {
      {"ja_JP.UTF-8", L{"ja", "JP"}},
      {"en_US", L{"en", "US"}},
      {"pt_BR.utf8@euro", L{"pt", "BR"}},
      {"sr_RS@latin", L{"sr", "RS"}},
      {"es_419.UTF-8", L{"es", "419"}},
      {"DE_de", L{"de", "DE"}},
      {"fil_PH", L{"fil", "PH"}},
      {"de", L{"de", ""}},
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {"x_YY", std::nullopt},
      {"english_US", std::nullopt},
      {"en_USA", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DeviceInfo::ParseLocale(text), expected) << text;

  struct EnvCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    L expected;
  };
  const EnvCase envCases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", {"ja", "JP"}},
      {"fr_FR.UTF-8", nullptr, "ja_JP.UTF-8", {"fr", "FR"}},
      {"", "ko_KR", "ja_JP", {"ko", "KR"}},
      {"C", nullptr, "ja_JP.UTF-8", {"en", "US"}},
      {nullptr, nullptr, nullptr, {"en", "US"}},
  };
  for (const auto& c : envCases) {
    ScopedEnv env;
    env.Set("LC_ALL", c.lcAll).Set("LC_MESSAGES", c.lcMessages).Set("LANG", c.lang);
    EXPECT_EQ(DeviceInfo::EnvironmentLocale(), c.expected) << (c.lang ? c.lang : "-");
  }
}

TEST(DeviceInfoTest, ReportsTheLocalTimeZoneAndTheSystem) {
  if (!fs::exists("/usr/share/zoneinfo/Asia/Kolkata")) GTEST_SKIP() << "no time-zone data";
  TempDir dir;
  {
    ScopedEnv env;
    env.Set("TZ", "Asia/Kolkata");
    ::tzset();
    DeviceInfo device(dir.path());
    EXPECT_EQ(device.timeZoneId(), "Asia/Kolkata");
    EXPECT_EQ(device.timeZoneWholeHourOffset(), 5) << "+5:30 keeps the whole hours";
    EXPECT_EQ(device.operatingSystem().rfind("Linux ", 0), 0u) << device.operatingSystem();
    EXPECT_FALSE(device.deviceModel().empty());
  }
  ::tzset();
}

}  // namespace
}  // namespace engine
