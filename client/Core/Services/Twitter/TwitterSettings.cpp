/*
 * Builds one set of optional values from two sources, the environment first and then a
 * configuration file, and keeps it in a service that every accessor reads. The precedence rests on
 * Fill, which writes only to a slot that is still empty, so whoever comes first wins.
 * UseDevelopmentServer uses the same rule on the stored set. It therefore belongs after Configure,
 * which replaces the whole set, derived addresses included.
 */
#include "Core/Services/Twitter/TwitterSettings.h"

#include <cstdlib>
#include <fstream>

namespace hv {

namespace {

// A variable that is set but empty counts as unset, so exporting an empty value lets the
// configuration file supply it. The text is copied because the buffer getenv returns can change
// with a later change to the environment.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

void Fill(std::optional<std::string>& slot, std::optional<std::string> value) {
  if (!slot && value) slot = std::move(value);
}

// The first variable that is set decides, and whether the file exists is not checked: an
// HV_TWITTER_CONFIG naming a missing file does not fall back to the other places. With none of the
// three set the path is empty, and Load skips the file.
std::filesystem::path DefaultConfigFile() {
  if (auto file = Env("HV_TWITTER_CONFIG")) return *file;
  if (auto xdg = Env("XDG_CONFIG_HOME")) return std::filesystem::path(*xdg) / "hv-client" / "twitter.conf";
  if (auto home = Env("HOME")) return std::filesystem::path(*home) / ".config" / "hv-client" / "twitter.conf";
  return {};
}

}  // namespace

// A file that can't be opened ends the loop at once and gives a set with no values, the same as an
// empty file. When a name occurs twice the later line wins, and unknown names are ignored.
TwitterSettingValues TwitterSettings::LoadFile(const std::filesystem::path& path) {
  TwitterSettingValues values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a file with CRLF endings would otherwise leave a
    // carriage return at the end of every value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    // The empty check comes before line[0] is looked at. An empty value is skipped like a missing
    // one: in "NAME=" the sign is at 4 and the size is 5, so 4 + 1 == 5. Only the first sign
    // splits the line, so "NAME=a=b" gives "a=b". Spaces are not trimmed.
    if (line.empty() || line[0] == '#' || eq == std::string::npos || eq + 1 == line.size()) continue;
    const std::string name = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    if (name == "HV_TWITTER_API_KEY") values.apiKey = value;
    if (name == "HV_TWITTER_API_SECRET") values.apiSecret = value;
    if (name == "HV_TWITTER_CLIENT_ID") values.clientId = value;
    if (name == "HV_TWITTER_CLIENT_SECRET") values.clientSecret = value;
    if (name == "HV_TWITTER_API_URL") values.apiUrl = value;
    if (name == "HV_TWITTER_UPLOAD_URL") values.uploadUrl = value;
    if (name == "HV_TWITTER_SITE_URL") values.siteUrl = value;
  }
  return values;
}

TwitterSettingValues TwitterSettings::Load() {
  TwitterSettingValues values;
  values.apiKey = Env("HV_TWITTER_API_KEY");
  values.apiSecret = Env("HV_TWITTER_API_SECRET");
  values.clientId = Env("HV_TWITTER_CLIENT_ID");
  values.clientSecret = Env("HV_TWITTER_CLIENT_SECRET");
  values.apiUrl = Env("HV_TWITTER_API_URL");
  values.uploadUrl = Env("HV_TWITTER_UPLOAD_URL");
  values.siteUrl = Env("HV_TWITTER_SITE_URL");
  const std::filesystem::path file = DefaultConfigFile();
  if (!file.empty()) {
    // The merge goes field by field, so an API key from the environment can end up beside
    // addresses from the file.
    TwitterSettingValues fromFile = LoadFile(file);
    Fill(values.apiKey, fromFile.apiKey);
    Fill(values.apiSecret, fromFile.apiSecret);
    Fill(values.clientId, fromFile.clientId);
    Fill(values.clientSecret, fromFile.clientSecret);
    Fill(values.apiUrl, fromFile.apiUrl);
    Fill(values.uploadUrl, fromFile.uploadUrl);
    Fill(values.siteUrl, fromFile.siteUrl);
  }
  return values;
}

TwitterSettingValuesService::TwitterSettingValuesService() : values(TwitterSettings::Load()) {}

void TwitterSettings::Configure(TwitterSettingValues values) { Values() = std::move(values); }

// An address that is already configured stays as it is. The suffixes are appended as plain text,
// so the base address is expected without a trailing slash.
void TwitterSettings::UseDevelopmentServer(const std::string& serverBaseUrl) {
  TwitterSettingValues& v = Values();
  Fill(v.apiUrl, serverBaseUrl + "/twitter/api");
  Fill(v.uploadUrl, serverBaseUrl + "/twitter/upload");
  Fill(v.siteUrl, serverBaseUrl + "/twitter/site");
}

std::optional<std::string> TwitterSettings::GetTwitterAPIKey() { return Values().apiKey; }
std::optional<std::string> TwitterSettings::GetTwitterAPISecret() { return Values().apiSecret; }
std::optional<std::string> TwitterSettings::GetCallbackUrl() {
  if (!Values().apiKey) return std::nullopt;
  return "twitter-" + *Values().apiKey + "://";
}
std::optional<std::string> TwitterSettings::GetClientId() { return Values().clientId; }
std::optional<std::string> TwitterSettings::GetClientSecret() { return Values().clientSecret; }
// The three addresses read as an empty string when unset, unlike the key and secret accessors,
// which hand on the empty optional.
std::string TwitterSettings::GetApiUrl() { return Values().apiUrl.value_or(""); }
std::string TwitterSettings::GetUploadUrl() { return Values().uploadUrl.value_or(""); }
std::string TwitterSettings::GetSiteUrl() { return Values().siteUrl.value_or(""); }

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enumerators falls out of the switch and gives an empty name.
std::string_view MemberName(TwitterSettingKey key) {
  switch (key) {
    case TwitterSettingKey::ACCESS_TOKEN: return "ACCESS_TOKEN";
    case TwitterSettingKey::ACCESS_TOKEN_SECRET: return "ACCESS_TOKEN_SECRET";
    case TwitterSettingKey::BEARER_TOKEN: return "BEARER_TOKEN";
  }
  return "";
}

std::string_view MemberName(TwitterV2SettingKey key) {
  switch (key) {
    case TwitterV2SettingKey::BEARER_TOKEN_V2: return "BEARER_TOKEN_V2";
  }
  return "";
}

}  // namespace hv
