#pragma once
// Application: facts about the running app and its life events. Identity (id and
// version texts, taken from the ApplicationInfo the app sets at start-up, and the
// platform name it reports), the persistent and cache data directories, pause /
// focus / quit events, the launch deep link and later link activations, opening a
// URL in the desktop's browser, and internet reachability.
//
//   auto& app = engine::Application::Instance();
//   app.SetPersistentDataPath(options.dataDir);               // from --data-dir
//   app.AddPauseListener([](bool paused) { ... }).AddTo(this);  // ends with `this`
//   app.SetPaused(true);        // listeners in subscription order, then OnPause of behaviours
//   app.OpenURL("https://example.test/help");                 // http, https and mailto only
//   app.Quit();                 // quit listeners, OnQuit, then the frame loop stops
//
// Data paths: an explicit Set… wins; else the environment variable HV_DATA_DIR (for
// tests: persistent = $HV_DATA_DIR, cache = $HV_DATA_DIR/temporary-cache); else
// $XDG_DATA_HOME/<id> or ~/.local/share/<id>, and $XDG_CACHE_HOME/<id> or ~/.cache/<id>.
// Whatever is chosen is also handed to DataRoot.
//
// URLs are opened through a replaceable IUrlOpener. The desktop one runs xdg-open
// with the URL as its single argument (posix_spawn, never a shell).
//
// One per frame loop (tests get a fresh one with each TestLoop). Main thread only.

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Disposable.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Hands a URL to whatever shows it. Called only with URLs Application has checked.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // False when the URL could not be handed over.
  virtual bool Open(const std::string& url) = 0;
};

// Runs `xdg-open <url>` without a shell and reaps it on a helper thread.
class DesktopUrlOpener : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

class Application {
 public:
  explicit Application(FrameLoop& loop);
  static Application& Instance();

  /* IDENTITY: from ApplicationInfo::Current() when made; the setters change this instance */
  const std::string& identifier() const { return identifier_; }
  // Throws ArgumentException for an identifier that cannot name a directory.
  void SetIdentifier(std::string id);
  // The store version ("1.4.0") and the internal build number ("230").
  const std::string& version() const { return version_; }
  void SetVersion(std::string v) { version_ = std::move(v); }
  const std::string& buildVersion() const { return buildVersion_; }
  void SetBuildVersion(std::string v) { buildVersion_ = std::move(v); }
  // The platform name sent to servers: "android" unless set, because the servers
  // only know the phone platforms.
  const std::string& platform() const { return platform_; }
  void SetPlatform(std::string p) { platform_ = std::move(p); }
  static bool isDebugBuild() { return Debug::isDebugBuild(); }

  /* DATA PATHS */
  std::filesystem::path PersistentDataPath() const;
  std::filesystem::path CachePath() const;
  void SetPersistentDataPath(std::filesystem::path path);
  void SetCachePath(std::filesystem::path path);

  /* LIFE EVENTS: listeners run in subscription order; one that throws is logged and
     the next one still runs. Disposing the handle removes the listener. */
  using BoolListener = std::function<void(bool)>;
  using Listener = std::function<void()>;
  using LinkListener = std::function<void(const std::string& url)>;
  Disposable AddPauseListener(BoolListener listener);
  Disposable AddFocusListener(BoolListener listener);
  Disposable AddQuitListener(Listener listener);
  Disposable AddDeepLinkListener(LinkListener listener);

  bool isPaused() const { return paused_; }
  bool isFocused() const { return focused_; }
  // A change notifies the listeners, then every running behaviour. Setting the
  // current state again does nothing.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  // Quit listeners, then OnQuit of every behaviour, then the frame loop is asked to stop.
  void Quit();
  bool QuitRequested() const { return quitting_; }

  /* DEEP LINKS */
  // The link the app was started with, then the latest activation; "" when none.
  const std::string& absoluteURL() const { return deepLink_; }
  void SetLaunchDeepLink(std::string url) { deepLink_ = std::move(url); }
  // A link arriving while the app runs: stored, then published to the listeners.
  void ActivateDeepLink(std::string url);

  /* OUTSIDE WORLD */
  // Opens an http, https or mailto URL; anything else (and control characters) is
  // refused with a warning. False when refused or the opener failed.
  bool OpenURL(std::string_view url);
  void SetUrlOpener(std::shared_ptr<IUrlOpener> opener);
  bool IsInternetReachable() const { return reachable_; }
  void SetInternetReachable(bool reachable) { reachable_ = reachable; }

 private:
  std::filesystem::path DefaultPath(const char* xdgVariable, const char* underHome, const char* underTestDir) const;

  FrameLoop& loop_;
  std::string identifier_;
  std::string version_;
  std::string buildVersion_;
  std::string platform_ = "android";
  std::filesystem::path persistentPath_;  // empty: the default
  std::filesystem::path cachePath_;
  bool paused_ = false;
  bool focused_ = true;
  bool quitting_ = false;
  bool reachable_ = true;
  std::string deepLink_;
  std::shared_ptr<IUrlOpener> opener_;
  Callbacks<bool> pauseListeners_;
  Callbacks<bool> focusListeners_;
  Callbacks<> quitListeners_;
  Callbacks<const std::string&> linkListeners_;
};

}  // namespace engine
