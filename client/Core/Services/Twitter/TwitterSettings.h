#pragma once
// TwitterSettings: the app's registration with the Twitter service and the service's
// addresses. All are deployment configuration read from outside the repository: the
// environment (HV_TWITTER_API_KEY, HV_TWITTER_API_SECRET, HV_TWITTER_CLIENT_ID,
// HV_TWITTER_API_URL, HV_TWITTER_UPLOAD_URL, HV_TWITTER_SITE_URL, and
// HV_TWITTER_CLIENT_SECRET), else the file named by HV_TWITTER_CONFIG, else
// "$XDG_CONFIG_HOME/hv-client/twitter.conf" (lines "NAME=value" with the same names).
// The OAuth 2.0 side is a public client (PKCE, the client id in the code exchange)
// unless the configuration gives a client secret: the exchange then authenticates
// with it (Basic). Missing values read as none and fail at the service.
//
//   TwitterSettings::Configure(TwitterSettings::Load());   // start-up
//   auto key = TwitterSettings::GetTwitterAPIKey();
//
// The values live in the service TwitterSettingValuesService (loaded when first
// asked for), so that a fresh locator starts from the configuration again.
// TwitterSettingKey and TwitterV2SettingKey name the stored tokens in SettingsService.
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Core/TypeName.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

struct TwitterSettingValues {
  std::optional<std::string> apiKey, apiSecret, clientId;
  std::optional<std::string> apiUrl, uploadUrl, siteUrl;
  // Only for a registration as a confidential client; never built in.
  std::optional<std::string> clientSecret;
};

class TwitterSettingValuesService : public Service<TwitterSettingValuesService> {
 public:
  TwitterSettingValuesService();
  TwitterSettingValues values;
};

class TwitterSettings {
 public:
  TwitterSettings() = delete;
  // The environment, else the configuration file.
  static TwitterSettingValues Load();
  static TwitterSettingValues LoadFile(const std::filesystem::path& path);
  // Replaces the values every accessor reads (the first accessor call loads them).
  static void Configure(TwitterSettingValues values);
  // Derives the addresses the configuration leaves open from the development
  // server's base address, which serves the Twitter endpoints under "/twitter/".
  static void UseDevelopmentServer(const std::string& serverBaseUrl);

  static std::optional<std::string> GetTwitterAPIKey();
  static std::optional<std::string> GetTwitterAPISecret();
  // "twitter-" + the API key + "://": every login callback link begins with it.
  static std::optional<std::string> GetCallbackUrl();
  static std::optional<std::string> GetClientId();
  static std::optional<std::string> GetClientSecret();
  static std::string GetApiUrl();
  static std::string GetUploadUrl();
  static std::string GetSiteUrl();

 private:
  static TwitterSettingValues& Values() { return ServiceLocator::Get<TwitterSettingValuesService>()->values; }
};

enum class TwitterSettingKey : std::int32_t { ACCESS_TOKEN = 0, ACCESS_TOKEN_SECRET = 1, BEARER_TOKEN = 2 };
std::string_view MemberName(TwitterSettingKey key);
enum class TwitterV2SettingKey : std::int32_t { BEARER_TOKEN_V2 = 0 };
std::string_view MemberName(TwitterV2SettingKey key);

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::TwitterSettingValuesService, "Halvern.Twitter.TwitterSettingValuesService",
                     "TwitterSettingValuesService")
HV_DECLARE_TYPE_NAME(hv::TwitterSettingKey, "Halvern.Twitter.Constants.TwitterSettingKey", "TwitterSettingKey")
HV_DECLARE_TYPE_NAME(hv::TwitterV2SettingKey, "Halvern.Twitter.V2.Constants.TwitterSettingKey", "TwitterSettingKey")
