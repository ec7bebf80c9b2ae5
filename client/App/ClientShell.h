#pragma once
// ClientShell: puts the app shell together: registers its scenes by address, points
// the client at a development server, starts the chain at the bootstrap scene and,
// for headless runs, taps the title for the user.
//
//   hv::ClientShell::RegisterScenes();                 // once per frame loop
//   hv::ClientShell::UseDevelopServer("http://127.0.0.1:8080");
//   hv::ClientShell::Start();                          // Bootstrap → Setup → Title …
//   hv::ClientShell::EnableAutoTap();                  // every new title is tapped once
//
// Main thread only.

#include <string>

namespace hv {

class ClientShell {
 public:
  ClientShell() = delete;

  // The scenes Bootstrap, Setup, Title, SignUp, FirstPlay, Base, Tutorial and
  // FadeTransition, and the master-data asset loaders.
  static void RegisterScenes();
  // The game API (whatever environment the bootstrap picks), the language store and
  // the start-up content catalogs all come from the server at `baseUrl`.
  static void UseDevelopServer(const std::string& baseUrl);
  // Opens the bootstrap scene, not awaited.
  static void Start();
  // Taps the join area of every title scene once, when it has started.
  static void EnableAutoTap();
  static void DisableAutoTap();
};

}  // namespace hv
