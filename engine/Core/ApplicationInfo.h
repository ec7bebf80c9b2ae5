#pragma once
// ApplicationInfo: who the running app is. The engine has no identity of its own: the
// app tells it its identifier, its store version and its internal build number once
// at start-up, before the first frame loop and before other threads start.
//
//   engine::ApplicationInfo info;
//   info.identifier = "jp.example.app";   // also the name of its data directories
//   info.version = "1.4.0";
//   info.buildNumber = "230";
//   engine::ApplicationInfo::Set(info);
//
// engine::Application takes this identity when it is made (one per frame loop; its
// setters change only that instance), and DataRoot's default directories are
// $XDG_DATA_HOME/<identifier> and $XDG_CACHE_HOME/<identifier>. An app that never
// calls Set runs as the placeholder below, which names no real app.
//
// Set and Current may be called from any thread (a mutex guards the value).

#include <string>
#include <string_view>

namespace engine {

struct ApplicationInfo {
  std::string identifier = "engine-app";
  std::string version = "0.0.0";   // the store version
  std::string buildNumber = "0";   // the internal build number the update check compares

  // Throws ArgumentException when the identifier is unusable (see IsUsableIdentifier).
  static void Set(ApplicationInfo info);
  static ApplicationInfo Current();

  // A directory name: not empty, not "." or "..", without '/' or NUL.
  static bool IsUsableIdentifier(std::string_view identifier);
};

}  // namespace engine
