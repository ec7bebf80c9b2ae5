#include "engine/App/DeviceInfo.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Uuid.h"
#include "engine/Storage/DamagedFile.h"
#include "engine/Text/LocalTimeZone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

// The UUID text in lower case, or "" when `text` is not one.
std::string NormalisedUuid(std::string text) {
  if (text.size() != 36) return {};
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return {};
    } else if (!std::isxdigit(c)) {
      return {};
    } else {
      text[i] = static_cast<char>(std::tolower(c));
    }
  }
  return text;
}

[[noreturn]] void FailIO(const std::string& what, const fs::path& path) {
  throw IOException(what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::string& text, const fs::path& path) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailIO("Cannot write", path);
    }
    done += static_cast<size_t>(n);
  }
}

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Valid: an identifier with its checksum. Legacy: a bare identifier, as versions before
// the checksum wrote it; taken once and written again with one.
enum class IdFileState { Missing, Valid, Legacy, Corrupt };

struct IdRead {
  IdFileState state;
  std::string id;
};

// CRC-32 of the identifier's text, as eight lower-case hexadecimal digits.
std::string Checksum(const std::string& id) {
  const uLong crc = ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(id.data()), static_cast<uInt>(id.size()));
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFul));
  return text;
}

std::string IdFileText(const std::string& id) { return id + " " + Checksum(id) + "\n"; }

IdRead ParseIdText(std::string text) {
  text = Trim(std::move(text));
  if (text.size() == 36) {
    std::string id = NormalisedUuid(std::move(text));
    return {id.empty() ? IdFileState::Corrupt : IdFileState::Legacy, id};
  }
  if (text.size() != 36 + 1 + 8 || text[36] != ' ') return {IdFileState::Corrupt, {}};
  std::string id = NormalisedUuid(text.substr(0, 36));
  std::string sum = text.substr(37);
  for (char& c : sum) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A changed digit still reads as an identifier: only the checksum tells.
  if (id.empty() || sum != Checksum(id)) return {IdFileState::Corrupt, {}};
  return {IdFileState::Valid, id};
}

IdRead ReadIdFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {errno == ENOENT ? IdFileState::Missing : IdFileState::Corrupt, {}};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
    // Only the user may read it, whoever made the file.
    ::fchmod(fd, 0600);
  }
  std::string text;
  char buffer[128];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() > 256) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ParseIdText(std::move(text));
}

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  uint64_t v = generator();
  std::string s;
  for (int i = 0; i < 16; ++i, v >>= 4) s += kHex[v & 0xF];
  return s;
}

enum class Publish { Replace, IfMissing };

// Writes `id` whole under a private name, then gives it the name `target`: a reader
// sees no file, the old one or the new one, never a partial id. IfMissing never
// overwrites (link()) and returns false when `target` already exists.
bool PublishIdFile(const fs::path& target, const std::string& id, Publish how) {
  const fs::path dir = target.parent_path();
  const fs::path temp = dir / (target.filename().string() + ".tmp-" + RandomSuffix());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) FailIO("Cannot create", temp);
  try {
    WriteAll(fd, IdFileText(id), temp);
    if (::fsync(fd) != 0) FailIO("Cannot sync", temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ::close(fd);

  if (how == Publish::Replace) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      const int error = errno;
      ::unlink(temp.c_str());
      errno = error;
      FailIO("Cannot replace", target);
    }
    SyncDirectory(dir);
    return true;
  }
  const int linked = ::link(temp.c_str(), target.c_str());
  const int error = errno;
  ::unlink(temp.c_str());
  if (linked == 0) {
    SyncDirectory(dir);
    return true;
  }
  if (error != EEXIST) {
    errno = error;
    FailIO("Cannot create", target);
  }
  return false;
}

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trim(line);
}

// Moves a damaged id file aside into `recovery`. Throws when it cannot, unless another
// process starting at the same moment moved it first.
void KeepAside(const fs::path& path, DeviceIdRecovery& recovery) {
  try {
    recovery.movedAside.push_back(MoveDamagedFileAside(path));
  } catch (const std::exception&) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) throw;
  }
}

}  // namespace

DeviceInfo::DeviceInfo(FrameLoop& loop) : DeviceInfo(loop.Service<Application>().PersistentDataPath()) {}

DeviceInfo::DeviceInfo(fs::path persistentDataPath) : dataPath_(std::move(persistentDataPath)) {
  utsname names{};
  if (::uname(&names) == 0) {
    operatingSystem_ = std::string(names.sysname) + " " + names.release;
    model_ = names.machine;
  }
  // The board's product name where the firmware gives one (not an identifier).
  if (std::string product = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name"); !product.empty()) {
    model_ = product;
  }
  const Locale locale = EnvironmentLocale();
  language_ = locale.language;
  country_ = locale.country;
}

DeviceInfo& DeviceInfo::Instance() { return FrameLoop::Current().Service<DeviceInfo>(); }

std::string DeviceInfo::timeZoneId() const { return LocalTimeZone::Id(); }
int DeviceInfo::timeZoneWholeHourOffset() const { return LocalTimeZone::WholeHourOffset(); }

/* LOCALE */

std::optional<DeviceInfo::Locale> DeviceInfo::ParseLocale(std::string_view text) {
  // language[_territory][.codeset][@modifier]
  text = text.substr(0, text.find_first_of(".@"));
  if (text.empty() || text == "C" || text == "POSIX") return std::nullopt;
  const size_t sep = text.find_first_of("_-");
  const std::string_view lang = text.substr(0, sep);
  const std::string_view region = sep == std::string_view::npos ? std::string_view() : text.substr(sep + 1);
  auto allLetters = [](std::string_view s) {
    for (unsigned char c : s) {
      if (!std::isalpha(c)) return false;
    }
    return true;
  };
  auto allDigits = [](std::string_view s) {
    for (unsigned char c : s) {
      if (!std::isdigit(c)) return false;
    }
    return true;
  };
  if (lang.size() < 2 || lang.size() > 3 || !allLetters(lang)) return std::nullopt;
  const bool regionOk = (sep == std::string_view::npos) || (region.size() == 2 && allLetters(region)) ||
                        (region.size() == 3 && allDigits(region));
  if (!regionOk) return std::nullopt;
  Locale out;
  for (unsigned char c : lang) out.language += static_cast<char>(std::tolower(c));
  for (unsigned char c : region) out.country += static_cast<char>(std::toupper(c));
  return out;
}

DeviceInfo::Locale DeviceInfo::EnvironmentLocale() {
  // The first variable that is set decides, as for the C library: LC_ALL=C beats LANG.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') continue;
    if (auto parsed = ParseLocale(v)) return *parsed;
    break;
  }
  return Locale{"en", "US"};
}

/* IDENTIFIER */

const std::string& DeviceInfo::deviceUniqueIdentifier() {
  if (!id_.empty()) return id_;
  std::error_code ec;
  fs::create_directories(dataPath_, ec);
  const fs::path file = IdFilePath();
  const fs::path copy = IdCopyPath();
  const IdRead primary = ReadIdFile(file);
  const IdRead second = ReadIdFile(copy);

  // A checksummed identifier beats a bare one; between equals the id file stands.
  const IdRead* source = nullptr;
  for (IdFileState wanted : {IdFileState::Valid, IdFileState::Legacy}) {
    if (source) break;
    if (primary.state == wanted) {
      source = &primary;
    } else if (second.state == wanted) {
      source = &second;
    }
  }
  if (source) {
    id_ = source->id;
    DeviceIdRecovery recovery;
    bool reported = false;
    // Brings one file to the identifier: silently where it only lacks the checksum (or
    // the copy is missing, as before the copy existed), else kept aside and reported.
    // The identifier is known now: a file that cannot be mended costs nothing more.
    auto mend = [&](const fs::path& path, const IdRead& read, bool isCopy) {
      if (read.state == IdFileState::Valid && read.id == id_) return;
      const bool silent = (read.state == IdFileState::Legacy && read.id == id_) ||
                          (isCopy && read.state == IdFileState::Missing);
      std::string kept = "nothing to keep";
      try {
        if (read.state != IdFileState::Missing && !(read.state == IdFileState::Legacy && read.id == id_)) {
          const size_t before = recovery.movedAside.size();
          KeepAside(path, recovery);
          if (recovery.movedAside.size() > before) kept = "kept as " + recovery.movedAside.back().string();
        }
        PublishIdFile(path, id_, Publish::Replace);
      } catch (const std::exception& e) {
        Debug::LogWarning("The device id file {} could not be written again: {}", path.string(), e.what());
      }
      if (silent) return;
      const char* what = read.state == IdFileState::Missing   ? "missing"
                         : read.state == IdFileState::Corrupt ? "damaged"
                                                              : "holding another identifier";
      Debug::LogError("The device id file {} was {}; the identifier comes from {} ({})", path.string(), what,
                      (source == &primary ? file : copy).string(), kept);
      reported = true;
    };
    mend(file, primary, false);
    mend(copy, second, true);
    if (reported) idRecovery_ = std::move(recovery);
    return id_;
  }

  DeviceIdRecovery recovery;
  auto aside = [&] {
    std::string where;
    for (const fs::path& p : recovery.movedAside) where += (where.empty() ? "" : ", ") + p.string();
    return where.empty() ? std::string("nothing to keep") : "kept as " + where;
  };
  // What cannot be kept aside is not replaced: this throws.
  const bool damaged = primary.state == IdFileState::Corrupt || second.state == IdFileState::Corrupt;
  if (primary.state == IdFileState::Corrupt) KeepAside(file, recovery);
  if (second.state == IdFileState::Corrupt) KeepAside(copy, recovery);

  // Neither copy holds an identifier: a first launch, or both lost. link() never
  // overwrites, so two processes starting at once agree on the first one published.
  std::string id = Uuid::NewV4();
  if (!PublishIdFile(file, id, Publish::IfMissing)) {
    const IdRead theirs = ReadIdFile(file);
    if (theirs.state == IdFileState::Valid) {
      id = theirs.id;
    } else {
      KeepAside(file, recovery);
      PublishIdFile(file, id, Publish::Replace);
    }
  }
  try {
    PublishIdFile(copy, id, Publish::Replace);
  } catch (const std::exception& e) {
    Debug::LogWarning("The device id copy {} could not be written: {}", copy.string(), e.what());
  }
  id_ = std::move(id);
  if (damaged || !recovery.movedAside.empty()) {
    Debug::LogError("The device id file {} and its copy {} were damaged or missing; a new identifier replaces them "
                    "({})",
                    file.string(), copy.string(), aside());
    recovery.replaced = true;
    idReplaced_ = true;
    idRecovery_ = std::move(recovery);
  }
  return id_;
}

}  // namespace engine
