#pragma once
// DeviceInfo: what the app may know about the machine: model, operating system,
// language and country, time zone, and a per-install identifier.
//
//   auto& device = engine::DeviceInfo::Instance();
//   device.language();                 // "ja" from LANG=ja_JP.UTF-8
//   device.timeZoneId();               // "Asia/Tokyo"
//   std::string id = device.deviceUniqueIdentifier();   // same on every launch
//
// The identifier is a random UUID made on first use and kept in
// "<persistent data>/device-id", mode 0600, beside the preference store rather than
// in it, so deleting the preferences keeps it; it is never derived from a machine
// id. The server's sign-in token is sealed with it, so losing it costs the account:
// a second copy, "device-id.copy", is kept beside it, and each file is written whole
// under a temporary name and renamed. Each file holds the identifier and its CRC-32
// ("<uuid> <8 hex digits>"), so that a changed digit is seen. A file that is damaged
// (empty, cut short, not a UUID, a checksum that does not match) or that holds
// another identifier than the one that stands is moved aside as
// "<file>.corrupt-<UTC time>", never deleted, and written again from the other copy,
// and so is a missing device-id; each repair is logged as an error and kept in
// IdRecovery(). A checksummed identifier stands over a bare one; between two of a kind,
// device-id's. Files of versions before the checksum (a bare UUID, in any case, with
// or without the copy) are taken without a word and written again with it. Only when
// neither file holds an identifier is a new one made: silently on a first launch, and
// reported (IdWasReplaced(), IdRecovery()) when damaged files were there. Two
// processes starting at once agree on one id: a new file is published with link(),
// which never overwrites.
//
// Language and country come from LC_ALL, else LC_MESSAGES, else LANG
// ("ja_JP.UTF-8" → "ja", "JP"); "C", "POSIX" or nothing give "en", "US".
//
// One per frame loop, reading Application's persistent path; tests construct their
// own with a directory. Main thread only.

#include "engine/Core/FrameLoop.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DeviceIdRecovery {
  std::vector<std::filesystem::path> movedAside;  // where damaged copies now are
  bool replaced = false;                           // a new identifier; else the old one came back
};

class DeviceInfo {
 public:
  explicit DeviceInfo(FrameLoop& loop);
  explicit DeviceInfo(std::filesystem::path persistentDataPath);
  static DeviceInfo& Instance();

  const std::string& deviceModel() const { return model_; }
  // "Linux 6.1.0-18-amd64", from uname.
  const std::string& operatingSystem() const { return operatingSystem_; }
  const std::string& language() const { return language_; }
  const std::string& country() const { return country_; }
  std::string timeZoneId() const;
  int timeZoneWholeHourOffset() const;

  // Lower-case UUID text; made and stored on first use. Throws when the data
  // directory cannot be written (or a damaged file not moved aside).
  const std::string& deviceUniqueIdentifier();
  // True when damaged copies were found and a new identifier replaced them.
  bool IdWasReplaced() const { return idReplaced_; }
  // Set when reading the identifier repaired a copy or replaced both.
  const std::optional<DeviceIdRecovery>& IdRecovery() const { return idRecovery_; }
  std::filesystem::path IdFilePath() const { return dataPath_ / "device-id"; }
  std::filesystem::path IdCopyPath() const { return dataPath_ / "device-id.copy"; }

  struct Locale {
    std::string language;
    std::string country;
    bool operator==(const Locale&) const = default;
  };
  // "ja_JP.UTF-8" → {"ja","JP"}, "pt_BR" → {"pt","BR"}, "de" → {"de",""};
  // "C", "POSIX", "" or anything unreadable → nullopt.
  static std::optional<Locale> ParseLocale(std::string_view text);
  // The locale of the environment variables, defaulting to {"en","US"}.
  static Locale EnvironmentLocale();

 private:
  std::filesystem::path dataPath_;
  std::string model_;
  std::string operatingSystem_;
  std::string language_;
  std::string country_;
  std::string id_;
  bool idReplaced_ = false;
  std::optional<DeviceIdRecovery> idRecovery_;
};

}  // namespace engine
