/*
 * Tests the stored device identifier, locale parsing and the reported time zone against real files
 * in temporary directories. A typical identifier test lets one DeviceInfo create the files,
 * damages or removes them, then builds a second DeviceInfo on the same directory to stand for the
 * next launch. The repair happens inside deviceUniqueIdentifier(), so IdRecovery() and
 * IdWasReplaced() are checked after that call. An ErrorLog opened just before it counts the errors
 * logged. The file helpers read results straight from disk, so what was stored is judged apart
 * from what the object returns.
 */
#include "engine/App/DeviceInfo.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Debug.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using apptest::ScopedEnv;
using apptest::TempDir;

// Gives the first line without its newline. A missing or empty file gives "", so a comparison
// fails in the test rather than throwing.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

// Keeps every byte, newlines and NULs included, where ReadFile stops at the first newline.
// Comparisons of damaged content need this form.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is destroyed at the end of the statement, so
// the bytes are flushed before the next line reads the file.
void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Sorted, because directory_iterator gives entries in no particular order and the tests compare
// against a fixed list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Collects the error lines logged while it lives.
class ErrorLog {
 public:
  // The sink captures this, so it must be removed before the object goes. lines is declared before
  // sink_ and is therefore already built when AddSink runs.
  ErrorLog()
      : sink_(Debug::AddSink([this](LogLevel level, const std::string& line) {
          // Lower levels are dropped, so a count of 0 means that no error was logged, not that
          // nothing was.
          if (level >= LogLevel::Error) lines.push_back(line);
        })) {}
  ~ErrorLog() { Debug::RemoveSink(sink_); }
  std::vector<std::string> lines;

 private:
  int sink_;
};

// The identifier a file holds in its current form: the UUID, a blank, its checksum.
std::string IdIn(const fs::path& p) {
  // A bare UUID or a missing file comes back as "not in form: ..." instead of an identifier. An
  // equality check against the id thus tests the layout too, and its failure message shows the
  // line. The checksum's value is not recomputed here.
  const std::string line = ReadFile(p);
  return std::regex_match(line, std::regex("[0-9a-f-]{36} [0-9a-f]{8}")) ? line.substr(0, 36) : "not in form: " + line;
}

// Accepts lower-case version 4 UUIDs only: the third group starts with 4 and the fourth with 8, 9,
// a or b, the version and variant marks of a random UUID.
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
    // The second call on the same object must give the same text as the first.
    EXPECT_EQ(first.deviceUniqueIdentifier(), id);
    EXPECT_FALSE(first.IdWasReplaced());
  }
  DeviceInfo second(dir.path());  // a later launch
  EXPECT_EQ(second.deviceUniqueIdentifier(), id);
  EXPECT_EQ(IdIn(dir.path() / "device-id"), id);
  EXPECT_EQ(IdIn(dir.path() / "device-id.copy"), id);
  for (const char* name : {"device-id", "device-id.copy"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / name).c_str(), &st), 0);
    // The mask strips the file-type bits that st_mode also carries, leaving the permissions to
    // compare with 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"device-id", "device-id.copy"})) << "no temporary file left";

  // A second directory stands for another install. Both run on the same machine, so an identifier
  // derived from the machine would come out equal here.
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

// The ways a copy of the identifier can be damaged, from an intact id file's bytes.
struct Damage {
  const char* name;
  // Takes the intact bytes so that a damage can be a small change to a real file. Entries that
  // replace everything ignore them.
  std::string (*bytes)(const std::string& intact);
};
// Offsets follow the stored form: the UUID fills 0 to 35, the blank is 36 and the checksum is 37
// to 44. Index 3 is therefore a digit of the UUID and index 40 the fourth checksum digit. Each
// digit change picks a replacement that differs from what was there, so the file is altered
// whatever the random id was. The garbage entry gives its length of 12 because its first byte is
// NUL, which would otherwise end the string at once.
const Damage kDamages[] = {
    {"truncated", [](const std::string& intact) { return intact.substr(0, 20); }},
    {"garbage", [](const std::string&) { return std::string("\x00\xFF\x7F\x80garbage\x01", 12); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"blank line", [](const std::string&) { return std::string("\n"); }},
    {"one character too many", [](const std::string& intact) { return intact.substr(0, 36) + "a\n"; }},
    {"not hexadecimal", [](const std::string&) { return std::string("zzzzzzzz-zzzz-4zzz-8zzz-zzzzzzzzzzzz\n"); }},
    // Still a UUID, so only the checksum tells (the probe's case: no new account).
    {"one hexadecimal digit changed",
     [](const std::string& intact) {
       std::string changed = intact;
       changed[3] = changed[3] == 'a' ? 'b' : 'a';
       return changed;
     }},
    {"checksum changed",
     [](const std::string& intact) {
       std::string changed = intact;
       changed[40] = changed[40] == '0' ? '1' : '0';
       return changed;
     }},
};

// The file "<name>.corrupt-…" in dir, or "" when there is none or more than one.
fs::path KeptAside(const fs::path& dir, const std::string& name) {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Only a match at position 0 counts. "device-id" looks for "device-id.corrupt-", which
    // "device-id.copy.corrupt-..." does not start with, so the two files' leftovers are told
    // apart.
    if (entry.path().filename().string().rfind(name + ".corrupt-", 0) != 0) continue;
    // A second match gives an empty path, so the callers' checks also fail when a file was set
    // aside twice.
    if (!found.empty()) return {};
    found = entry.path();
  }
  return found;
}

// Runs each damage against each of the two files, 16 combinations, every one in a fresh directory.
TEST(DeviceInfoTest, ADamagedCopyIsKeptAsideAndTheIdentifierComesBackFromTheOther) {
  for (const char* damaged : {"device-id", "device-id.copy"}) {
    // One side is made a std::string so that the text is compared. Two const char* would compare
    // addresses.
    const std::string other = damaged == std::string("device-id") ? "device-id.copy" : "device-id";
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(std::string(damaged) + " " + damage.name);
      TempDir dir;
      const std::string id = DeviceInfo(dir.path()).deviceUniqueIdentifier();
      // Kept in a variable because the same bytes are later looked for in the file moved aside.
      const std::string bytes = damage.bytes(ReadBytes(dir.path() / damaged));
      WriteBytes(dir.path() / damaged, bytes);

      // Opened after the setup, so only what the repair logs is counted.
      ErrorLog errors;
      DeviceInfo device(dir.path());
      EXPECT_EQ(device.deviceUniqueIdentifier(), id);
      EXPECT_FALSE(device.IdWasReplaced());
      ASSERT_TRUE(device.IdRecovery().has_value());
      EXPECT_FALSE(device.IdRecovery()->replaced);
      const fs::path kept = KeptAside(dir.path(), damaged);
      ASSERT_FALSE(kept.empty()) << "the damaged file is kept";
      // Equality with a one-element list checks both the path and that nothing else was moved.
      EXPECT_EQ(device.IdRecovery()->movedAside, std::vector<fs::path>{kept});
      EXPECT_EQ(ReadBytes(kept), bytes);
      ASSERT_EQ(errors.lines.size(), 1u);
      EXPECT_NE(errors.lines[0].find(kept.string()), std::string::npos) << errors.lines[0];
      EXPECT_TRUE(KeptAside(dir.path(), other).empty());

      // Both copies are whole again: the next launch reads them without a repair.
      EXPECT_EQ(IdIn(dir.path() / "device-id"), id);
      // Whole files are compared, so a difference in the checksum or the line ending would show as
      // well as one in the identifier.
      EXPECT_EQ(ReadBytes(dir.path() / "device-id"), ReadBytes(dir.path() / "device-id.copy"));
      DeviceInfo later(dir.path());
      EXPECT_EQ(later.deviceUniqueIdentifier(), id);
      EXPECT_FALSE(later.IdRecovery().has_value());
      // Still 1, the error of the first repair: the later launch logged nothing more.
      EXPECT_EQ(errors.lines.size(), 1u);
    }
  }
}

// The two blocks share one directory and depend on their order: the second deletes device-id and
// relies on the copy that the first had written again.
TEST(DeviceInfoTest, AMissingCopyIsWrittenAgainFromTheOther) {
  TempDir dir;
  const std::string id = DeviceInfo(dir.path()).deviceUniqueIdentifier();
  {
    // An install from before the copy: only device-id, in capitals with spaces
    // around it. It is read as before and the copy is added without an error.
    fs::remove(dir.path() / "device-id.copy");
    std::string upper = id;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, and a plain char may be negative.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WriteBytes(dir.path() / "device-id", "  " + upper + " \n");
    ErrorLog errors;
    DeviceInfo device(dir.path());
    EXPECT_EQ(device.deviceUniqueIdentifier(), id);
    EXPECT_FALSE(device.IdRecovery().has_value());
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(IdIn(dir.path() / "device-id.copy"), id);
    EXPECT_EQ(IdIn(dir.path() / "device-id"), id) << "written again with its checksum";
  }
  {
    // device-id itself deleted: restored from the copy, and reported.
    fs::remove(dir.path() / "device-id");
    ErrorLog errors;
    DeviceInfo device(dir.path());
    EXPECT_EQ(device.deviceUniqueIdentifier(), id);
    ASSERT_TRUE(device.IdRecovery().has_value());
    // There was no damaged file to move, so a recovery can be reported with an empty list.
    EXPECT_TRUE(device.IdRecovery()->movedAside.empty());
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(IdIn(dir.path() / "device-id"), id);
  }
  // Neither block may leave a temporary or a ".corrupt-" file behind.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"device-id", "device-id.copy"}));
}

// Files of versions before the checksum are taken once and written again with it; a
// checksummed identifier stands over a bare or another one, whose file is kept aside.
TEST(DeviceInfoTest, BareIdentifiersOfEarlierVersionsAreTakenOnceAndTheChecksummedOneStands) {
  // The two differ only in the last digit, ab against ac, and both are well-formed UUIDs, so form
  // alone cannot decide between them.
  const std::string a = "3f2b8c1e-9d4a-4e7b-a1c2-0123456789ab";
  const std::string b = "3f2b8c1e-9d4a-4e7b-a1c2-0123456789ac";
  {
    TempDir dir;
    WriteBytes(dir.path() / "device-id", a + "\n");
    WriteBytes(dir.path() / "device-id.copy", a + "\n");
    ErrorLog errors;
    DeviceInfo device(dir.path());
    EXPECT_EQ(device.deviceUniqueIdentifier(), a);
    EXPECT_FALSE(device.IdRecovery().has_value());
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(IdIn(dir.path() / "device-id"), a);
    EXPECT_EQ(IdIn(dir.path() / "device-id.copy"), a);
  }
  struct Case {
    const char* name;
    bool checksummedFile;  // else the copy holds the checksummed b, the file the bare a
  };
  for (const Case c : {Case{"the file checksummed", true}, Case{"the copy checksummed", false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // With the checksum in device-id the expected answer is a. With it in the copy the answer is
    // b, although device-id holds a readable a: the checksum outweighs the file's place.
    const std::string good = c.checksummedFile ? a : b;
    {
      // The checksummed line is obtained by letting DeviceInfo upgrade a bare file in a separate
      // directory. The test so needs no checksum code of its own, and dir stays untouched until
      // its two files are written.
      TempDir made;
      // A checksummed file of `good`, as this version writes it.
      WriteBytes(made.path() / "device-id", good + "\n");
      DeviceInfo(made.path()).deviceUniqueIdentifier();
      const std::string sealed = ReadBytes(made.path() / "device-id");
      WriteBytes(dir.path() / (c.checksummedFile ? "device-id" : "device-id.copy"), sealed);
      WriteBytes(dir.path() / (c.checksummedFile ? "device-id.copy" : "device-id"), (c.checksummedFile ? b : a) + "\n");
    }
    ErrorLog errors;
    DeviceInfo device(dir.path());
    EXPECT_EQ(device.deviceUniqueIdentifier(), good);
    EXPECT_FALSE(device.IdWasReplaced());
    ASSERT_TRUE(device.IdRecovery().has_value());
    // The bare file that lost is the one set aside, even though its content was a valid
    // identifier.
    ASSERT_EQ(device.IdRecovery()->movedAside.size(), 1u);
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(IdIn(dir.path() / "device-id"), good);
    EXPECT_EQ(IdIn(dir.path() / "device-id.copy"), good);
  }
}

TEST(DeviceInfoTest, OnlyWhenBothCopiesAreDamagedOrMissingDoesANewIdentifierReplaceThem) {
  struct Case {
    std::optional<std::string> file;  // nullopt: missing
    std::optional<std::string> copy;
  };
  // nullopt leaves the file out, while "" creates an empty one, which counts as damaged and must
  // be moved aside. The third case has hexadecimal digits but is too short and lacks the dashes.
  // The fourth gives its length of 2 because it starts with a NUL.
  const Case cases[] = {
      {"", std::nullopt},  // an install from before the copy, with a damaged id file
      {"not an id", std::nullopt},
      {"3f2b8c1e9d4a4e7ba1c2", "3f2b8c1e9d4a4e7ba1c2"},
      {std::nullopt, std::string("\x00\x01", 2)},
      {"", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.file) + " / " + ::testing::PrintToString(c.copy));
    TempDir dir;
    if (c.file) WriteBytes(dir.path() / "device-id", *c.file);
    if (c.copy) WriteBytes(dir.path() / "device-id.copy", *c.copy);

    ErrorLog errors;
    DeviceInfo device(dir.path());
    const std::string id = device.deviceUniqueIdentifier();
    EXPECT_TRUE(IsUuidText(id));
    EXPECT_TRUE(device.IdWasReplaced());
    ASSERT_TRUE(device.IdRecovery().has_value());
    EXPECT_TRUE(device.IdRecovery()->replaced);
    // Every file that existed is moved and a missing one adds nothing: {"", nullopt} gives 1, {"",
    // "\n"} gives 2.
    EXPECT_EQ(device.IdRecovery()->movedAside.size(), (c.file ? 1u : 0u) + (c.copy ? 1u : 0u));
    for (const fs::path& kept : device.IdRecovery()->movedAside) EXPECT_TRUE(fs::exists(kept)) << kept;
    if (c.file) {
      EXPECT_EQ(ReadBytes(KeptAside(dir.path(), "device-id")), *c.file);
    }
    if (c.copy) {
      EXPECT_EQ(ReadBytes(KeptAside(dir.path(), "device-id.copy")), *c.copy);
    }
    // One error covers the whole replacement, also when two files were moved.
    EXPECT_EQ(errors.lines.size(), 1u);

    EXPECT_EQ(IdIn(dir.path() / "device-id"), id);
    EXPECT_EQ(IdIn(dir.path() / "device-id.copy"), id);
    // The replacement is reported once. The next launch finds two good files and has nothing to
    // tell.
    DeviceInfo later(dir.path());
    EXPECT_EQ(later.deviceUniqueIdentifier(), id);
    EXPECT_FALSE(later.IdWasReplaced());
    EXPECT_FALSE(later.IdRecovery().has_value());
  }

  // A first launch makes one without a word.
  TempDir fresh;
  ErrorLog errors;
  DeviceInfo first(fresh.path());
  EXPECT_TRUE(IsUuidText(first.deviceUniqueIdentifier()));
  EXPECT_FALSE(first.IdWasReplaced());
  EXPECT_FALSE(first.IdRecovery().has_value());
  EXPECT_TRUE(errors.lines.empty());
}

TEST(DeviceInfoTest, ParsesLocaleVariables) {
  using L = DeviceInfo::Locale;
  // The limits show in neighbouring cases. Languages of two or three letters pass, one or seven do
  // not. A country is two letters or three digits, so "419" passes and "USA" does not. "DE_de"
  // shows that letter case is put right, and whatever follows "." or "@" is dropped.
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
  // An empty LC_ALL is passed over and LC_MESSAGES decides. An LC_ALL of "C" does count as set, so
  // it ends the search and gives the default instead of LANG's Japanese.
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
    // A null char pointer must not be streamed, hence the "-".
    EXPECT_EQ(DeviceInfo::EnvironmentLocale(), c.expected) << (c.lang ? c.lang : "-");
  }
}

TEST(DeviceInfoTest, ReportsTheLocalTimeZoneAndTheSystem) {
  // Without the zone file the C library could not resolve the name, and the offset check would
  // fail for reasons outside this code.
  if (!fs::exists("/usr/share/zoneinfo/Asia/Kolkata")) GTEST_SKIP() << "no time-zone data";
  TempDir dir;
  {
    // tzset() makes the C library read TZ again after the change. The last tzset() stands outside
    // the block so that it runs once env is gone.
    ScopedEnv env;
    env.Set("TZ", "Asia/Kolkata");
    ::tzset();
    DeviceInfo device(dir.path());
    EXPECT_EQ(device.timeZoneId(), "Asia/Kolkata");
    // The offset is 19800 seconds, and 19800 / 3600 is 5 in whole hours. India keeps no summer
    // time, so the result does not depend on the date.
    EXPECT_EQ(device.timeZoneWholeHourOffset(), 5) << "+5:30 keeps the whole hours";
    EXPECT_EQ(device.operatingSystem().rfind("Linux ", 0), 0u) << device.operatingSystem();
    EXPECT_FALSE(device.deviceModel().empty());
  }
  ::tzset();
}

}  // namespace
}  // namespace engine
