#pragma once
// Domain: the server addresses of the running environment: the game-server API
// address (built in, chosen by environment) and the content storage addresses and
// profile-image prefix handed out by the server after sign-in. AppEnvironment and its
// text forms live here too.
//
//   hv::Domain domain(hv::AppEnvironment::Production, developServer);
//   domain.ApiServer();                               // the one address every API call posts to
//   domain.GetOnlinePlayerProfileImageUrl(42);        // prefix + "/42/512_c.png"
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <string>

namespace hv {

enum class AppEnvironment : int32_t {
  Develop = 0,
  Staging = 1,
  Production = 2,
};

class AppEnvironmentExtension {
 public:
  // "dev", "stg", "prod"; "error" for any other value.
  static std::string ToString(AppEnvironment appEnvironment);
  static std::string ToEnvString(AppEnvironment appEnvironment);
};

class IEditorDomain {
 public:
  virtual ~IEditorDomain() = default;
  virtual void SetResourceStorage(std::string domain) = 0;
  virtual void SetUserResourceStorage(std::string domain) = 0;
};

class IReaderDomain {
 public:
  virtual ~IReaderDomain() = default;
  virtual AppEnvironment Environment() const = 0;
  virtual const std::string& ApiServer() const = 0;
  virtual const std::string& ApiToolServer() const = 0;
  virtual const std::string& ResourceStorage() const = 0;
  virtual const std::string& UserResourceStorage() const = 0;
  virtual std::string GetOnlinePlayerProfileImageUrl(int32_t userId, int32_t size = 512) const = 0;
};

class DevelopServerSetting;

class Domain final : public IEditorDomain, public IReaderDomain {
 public:
  static constexpr const char* TwitterUrl = "https://twitter.example.test/halvern";
  static constexpr const char* QKSiteUrl = "https://www.halvern.example.test/";

  static constexpr const char* StagingApiServer = "https://stg-api.halvern.example.test/api";
  static constexpr const char* ProductionApiServer = "https://api.halvern.example.test/api";
  // The development environment talks to hv-devserver on loopback (plain HTTP there).
  static constexpr const char* DefaultDevelopApiServer = "http://127.0.0.1:8080/api";

  // `developServer`: where the development environment's API lives (none: the default).
  Domain(AppEnvironment environment, const DevelopServerSetting* developServer);

  // The development server's API address of the app's setting; the default before any.
  static std::string DevelopApiServer();

  void SetResourceStorage(std::string domain) override { resourceStorage_ = std::move(domain); }
  void SetUserResourceStorage(std::string domain) override { userResourceStorage_ = std::move(domain); }
  void SetProfileImageUrlHeader(std::string urlHeader) { profileImageUrlHeader_ = std::move(urlHeader); }

  AppEnvironment Environment() const override { return environment_; }
  const std::string& ApiServer() const override { return apiServer_; }
  const std::string& ApiToolServer() const override { return apiToolServer_; }
  const std::string& ResourceStorage() const override { return resourceStorage_; }
  const std::string& UserResourceStorage() const override { return userResourceStorage_; }
  // "{0}/{1}/{2}_c.png" of the profile-image prefix, the user id and the size.
  std::string GetOnlinePlayerProfileImageUrl(int32_t userId, int32_t size = 512) const override;

 private:
  AppEnvironment environment_;
  std::string apiServer_;
  std::string apiToolServer_;
  std::string resourceStorage_;
  std::string userResourceStorage_;
  std::string profileImageUrlHeader_;
};

// Where the development environment's API lives (the desktop build's --server option,
// or a test's development server), one per locator, so a fresh locator is back at the
// default. Read by Domains made afterwards.
class DevelopServerSetting : public Service<DevelopServerSetting> {
 public:
  // The server's base address ("/api" is added); empty: the default.
  void SetServer(const std::string& baseUrl);

  std::string apiServer = Domain::DefaultDevelopApiServer;
  // While on, every environment posts to the development server's API (the desktop
  // build run with --server); the environment itself, and what it selects, stay.
  bool forEveryEnvironment = false;
};

}  // namespace hv
