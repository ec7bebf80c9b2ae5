#pragma once
// ClientShell: puts the app shell together: registers its scenes by address, points
// the client at a development server, starts the chain at the bootstrap scene and,
// for headless runs, taps the title for the user.
//
//   hv::ClientShell::BindServices();                   // before the first service is fetched
//   hv::ClientShell::RegisterScenes();                 // once per frame loop
//   hv::ClientShell::UseDevelopServer("http://127.0.0.1:8080");
//   hv::ClientShell::Start();                          // Bootstrap → Setup → Title …
//   hv::ClientShell::EnableAutoTap("Guest");           // taps through the start-up screens
//
// Main thread only.

#include <string>

namespace hv {

class ClientShell {
 public:
  ClientShell() = delete;

  // The app's composition root of services: every layer's interface bindings, then
  // the stand-ins of the features not built yet. Again after a ServiceLocator shutdown.
  static void BindServices();
  // The scenes Bootstrap, Setup, Title, SignUp, FirstPlay, Base, Tutorial and
  // FadeTransition, and the master-data asset loaders.
  static void RegisterScenes();
  // The game API (whatever environment the bootstrap picks), the language store and
  // the start-up content catalogs all come from the server at `baseUrl`.
  static void UseDevelopServer(const std::string& baseUrl);
  // Opens the bootstrap scene, not awaited.
  static void Start();
  // Plays the user's part for headless runs, once per visit of each screen: taps the
  // title's join area, agrees to the terms and signs up, and names a new account
  // `userName` (1 to 16 UTF-16 code units).
  static void EnableAutoTap(std::string userName = "Guest");
  static void DisableAutoTap();
};

}  // namespace hv
