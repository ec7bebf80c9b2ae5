#include "Core/Records/Area/AreaMasterData.h"

#include "engine/Core/Exception.h"
#include "engine/Text/Uri.h"

#include <algorithm>
#include <cctype>

namespace hv {

namespace {

template <class T>
std::shared_ptr<T> ParseIfGiven(std::string_view text) {
  if (text.empty()) return nullptr;
  return std::make_shared<T>(engine::RecordJson::FromJson<T>(text));
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Percent-encodes what cannot stand in a URL (blanks, non-ASCII, a '%' that starts
// no escape) and keeps what already is an escape, so a written "%20" stays one.
std::string EscapeForUrl(std::string_view text) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool keep = std::isalnum(c) != 0 || kAllowed.find(static_cast<char>(c)) != std::string_view::npos ||
                      (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]));
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// Host names compare without case: written in lower case, two spellings of one
// address resolve to the same text.
std::string LowerCaseHost(std::string url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return url;
  const size_t authority = start + 3;
  const size_t end = std::min(url.find_first_of("/?#", authority), url.size());
  const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
  const size_t host = at != std::string::npos && at >= authority ? at + 1 : authority;
  for (size_t i = host; i < end; ++i) url[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  return url;
}

bool IsWebScheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// RFC 3986: a scheme is a letter followed by letters, digits, '+', '-' or '.', ended
// by ':' before any '/', '?' or '#'.
bool HasScheme(std::string_view reference) {
  const size_t colon = reference.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (reference.find_first_of("/?#") < colon) return false;
  if (std::isalpha(static_cast<unsigned char>(reference[0])) == 0) return false;
  return std::all_of(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(colon), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
  });
}

// A path (no query or fragment) whose segments, decoded once, hold no "..", no
// backslash and no slash that was percent-encoded: what a server may still take for
// a step out of the folder.
bool StaysInFolder(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string raw(path.substr(start, slash - start));
    const std::string segment = engine::Uri::Unescape(raw);
    if (segment == ".." || segment.find_first_of("\\/") != std::string::npos) return false;
    start = slash + 1;
  }
  return true;
}

std::string_view PathPart(std::string_view reference) {
  return reference.substr(0, std::min(reference.find_first_of("?#"), reference.size()));
}

}  // namespace

std::shared_ptr<AreaMasterData> AreaMasterData::Create(std::string_view nftMasterJson,
                                                       std::string_view screenMasterJson,
                                                       std::string_view environmentMasterJson,
                                                       std::string_view fieldSettingsMasterJson,
                                                       std::string_view optionMasterJson,
                                                       std::shared_ptr<const proto::WorldInfo> worldInfo) {
  if (!worldInfo) return nullptr;
  auto area = std::make_shared<AreaMasterData>();
  area->worldInfo = std::move(worldInfo);
  area->nftMasterData = ParseIfGiven<NFTMasterData>(nftMasterJson);
  area->screenMasterData = ParseIfGiven<ScreenMasterData>(screenMasterJson);
  area->environmentMasterData = ParseIfGiven<EnvironmentMasterData>(environmentMasterJson);
  area->field_settings = ParseIfGiven<FieldSettingsMasterData>(fieldSettingsMasterJson);
  area->optionMasterData = ParseIfGiven<OptionMasterData>(optionMasterJson);

  if (area->field_settings) {
    // Plain concatenation: the model path is neither resolved nor escaped, so the
    // cache entry keeps the address exactly as the file wrote it.
    const std::string folder = area->AreaUri();
    for (SubModelsMasterData& sub : area->field_settings->field.sub_models) {
      sub.updateTime_ = area->field_settings->last_update;
      sub.uri_ = IsFolderRelativePath(sub.model) ? folder + sub.model : std::string();
    }
  }
  return area;
}

std::string AreaMasterData::AreaUri() const { return (worldInfo ? worldInfo->worlddir() : std::string()) + "/"; }

bool AreaMasterData::IsWebFolder(std::string_view worldDir) {
  const auto parsed = engine::Uri::TryParse(EscapeForUrl(worldDir));
  return parsed && IsWebScheme(parsed->Scheme()) && !parsed->Host().empty();
}

bool AreaMasterData::IsFolderRelativePath(std::string_view path) {
  if (IsBlank(path) || HasScheme(path)) return false;
  if (path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  return StaysInFolder(PathPart(path));
}

std::string AreaMasterData::ResolveRelative_AbsolutePath(std::string_view uri) const {
  return TryResolveRelative_AbsolutePath(uri).value_or(std::string());
}

std::optional<std::string> AreaMasterData::TryResolveRelative_AbsolutePath(std::string_view uri) const {
  if (IsBlank(uri)) return std::string();
  const std::string base = EscapeForUrl(AreaUri());
  const engine::Uri folder = engine::Uri::Parse(base);  // a world folder that is no absolute URL is a format error
  if (!IsWebScheme(folder.Scheme()) || folder.Host().empty()) {
    throw engine::FormatException("The world folder is no http(s) address: " + base);
  }
  const std::string reference = EscapeForUrl(uri);
  if (HasScheme(reference)) {
    // "http:x" is a relative form under RFC 3986 that URL parsers read differently:
    // only the full "scheme://host" form is taken.
    if (reference.find("://") != reference.find(':')) return std::nullopt;
    const auto absolute = engine::Uri::TryParse(reference);
    if (!absolute || !IsWebScheme(absolute->Scheme())) return std::nullopt;
    return LowerCaseHost(absolute->ToString());
  }
  // Without a scheme the reference must name a file below the folder: no other host,
  // no rooted path, and no dot segment that climbs out (resolution would remove it).
  if (reference.front() == '/' || !StaysInFolder(PathPart(reference))) return std::nullopt;
  const auto resolved = engine::Uri::TryParse(engine::Uri::Resolve(base, reference));
  if (!resolved) return std::nullopt;
  return LowerCaseHost(resolved->ToString());
}

std::string AreaMasterData::GetFieldBaseModelURI() const {
  if (!field_settings) return {};
  if (IsLocalWorld) return field_settings->field.base_model;
  if (!IsFolderRelativePath(field_settings->field.base_model)) return {};
  return AreaUri() + field_settings->field.base_model;
}

std::string AreaMasterData::GetFieldBaseModelFileName() const {
  if (!field_settings) return {};
  if (IsLocalWorld) return field_settings->field.BaseModelFileName.value_or(std::string());
  return field_settings->field.base_model;
}

ModelMasterData AreaMasterData::GetFieldBaseModelMasterData() const {
  return ModelMasterData(field_settings ? field_settings->last_update : 0, GetFieldBaseModelURI(),
                         GetFieldBaseModelFileName());
}

std::vector<SubModelsMasterData> AreaMasterData::GetFieldSubModelsMasterDataList() const {
  if (!field_settings) return {};
  return field_settings->field.sub_models;
}

const OptionMasterData::Info* OptionMasterData::GetInfo(std::string_view id, std::string_view type) const {
  for (const Info& info : info_list) {
    if (info.data.id == id && info.type == type) return &info;
  }
  return nullptr;
}

namespace {

const OptionMasterData::Media* FindMedia(const std::vector<OptionMasterData::Media>& list, std::string_view id) {
  for (const auto& media : list) {
    if (media.id == id) return &media;
  }
  return nullptr;
}

}  // namespace

const OptionMasterData::Media* OptionMasterData::GetImage(std::string_view id) const { return FindMedia(images, id); }
const OptionMasterData::Media* OptionMasterData::GetVideo(std::string_view id) const { return FindMedia(videos, id); }

const OptionMasterData::Media* OptionMasterData::GetVideoByURL(std::string_view targetURL,
                                                               const AreaMasterData& areaMasterData) const {
  // A refused address matches nothing, not even another refused one.
  const auto target = areaMasterData.TryResolveRelative_AbsolutePath(targetURL);
  if (!target) return nullptr;
  for (const Media& video : videos) {
    if (areaMasterData.TryResolveRelative_AbsolutePath(video.url) == target) return &video;
  }
  return nullptr;
}

}  // namespace hv
