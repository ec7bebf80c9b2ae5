/*
 * Keeps a local anonymous account and runs the app's sign-in through IOnlineAuthentication. Setup
 * initialises, hooks the log handlers and signs in; ReSignIn swaps the account for a new one;
 * Reset undoes both hooks and sign-in.
 */
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"

#include "Core/UI/VoiceChat/IOnlineAuthentication.h"

#include "engine/Core/Debug.h"
#include "engine/Data/Uuid.h"

namespace hv {

// Nothing here needs setting up, so a sign-in before InitializeAsync is served too.
engine::Task<void> LocalOnlineAuthentication::InitializeAsync() { co_return; }

engine::Task<void> LocalOnlineAuthentication::SignInAnonymouslyAsync(bool createAccount) {
  // An account left by SignOut(false) is used again, so the player id stays the same; a new id is
  // made only when none is held.
  if (account_.empty()) {
    if (!createAccount) {
      const std::string message = "no anonymous account to sign in to";
      signInFailed.Invoke(message);
      throw engine::InvalidOperationException(message);
    }
    account_ = engine::Uuid::NewV4();
  }
  // Set before signedIn is raised, so a listener already reads the new id.
  playerId_ = account_;
  signedIn.Invoke();
  co_return;
}

void LocalOnlineAuthentication::SignOut(bool clearCredentials) {
  // Credentials go even when nobody is signed in, but signedOut is raised only for a real
  // sign-out.
  if (clearCredentials) account_.clear();
  if (playerId_.empty()) return;
  playerId_.clear();
  signedOut.Invoke();
}

engine::Task<void> VanduSettingsSetupService::InitializeAsync() {
  auto init = auth_->InitializeAsync();
  co_await init;
}

engine::Task<void> VanduSettingsSetupService::Setup() {
  auto* auth = auth_;
  auto init = auth->InitializeAsync();
  co_await init;
  // Drops the hooks of an earlier Setup, or each event would be logged twice.
  handlers_.Clear();
  handlers_.Add(auth->signedIn.AddListener([] { engine::Debug::Log("AuthenticationService: OnSignedIn"); }));
  handlers_.Add(auth->signInFailed.AddListener([](const std::string& message) {
    engine::Debug::LogError("AuthenticationService: SignInFailed message: {}", message);
  }));
  handlers_.Add(auth->signedOut.AddListener([] { engine::Debug::Log("AuthenticationService: OnSignedOut"); }));
  auth->ClearSessionToken();
  auto signIn = auth->SignInAnonymouslyAsync(true);
  co_await signIn;
}

engine::Task<void> VanduSettingsSetupService::ReSignIn() {
  auto* auth = auth_;
  auth->SignOut(true);
  auto signIn = auth->SignInAnonymouslyAsync(true);
  co_await signIn;
}

void VanduSettingsSetupService::Reset() {
  // Unhooked first, so this sign-out is not logged.
  handlers_.Clear();
  auth_->SignOut(true);
}

}  // namespace hv
