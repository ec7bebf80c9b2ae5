#pragma once
// IOnlineAuthentication: the engine maker's online services as the voice sign-in uses
// them: initialise, sign in anonymously, sign out, and the signed-in player id, the
// local user's participant id in voice channels. LocalOnlineAuthentication is the
// desktop build's: an anonymous account is a fresh random player id held in memory, so
// no credential is ever written anywhere.
//
// Events are raised on the main thread. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Callbacks.h"

#include <string>

namespace hv {

class IOnlineAuthentication : public virtual IServiceBase {
 public:
  virtual engine::Task<void> InitializeAsync() = 0;
  virtual void ClearSessionToken() = 0;
  // Throws when the services refuse; signInFailed is raised first with the message.
  virtual engine::Task<void> SignInAnonymouslyAsync(bool createAccount) = 0;
  virtual void SignOut(bool clearCredentials) = 0;
  virtual bool IsSignedIn() const = 0;
  // Empty while signed out.
  virtual std::string PlayerId() const = 0;

  engine::Callbacks<> signedIn;
  engine::Callbacks<const std::string&> signInFailed;
  engine::Callbacks<> signedOut;
};

class LocalOnlineAuthentication : public Service<LocalOnlineAuthentication>, public IOnlineAuthentication {
 public:
  engine::Task<void> InitializeAsync() override;
  void ClearSessionToken() override {}
  engine::Task<void> SignInAnonymouslyAsync(bool createAccount) override;
  void SignOut(bool clearCredentials) override;
  bool IsSignedIn() const override { return !playerId_.empty(); }
  std::string PlayerId() const override { return playerId_; }

 private:
  std::string account_;   // the anonymous account while its credentials are kept
  std::string playerId_;  // the signed-in one
};

}  // namespace hv
