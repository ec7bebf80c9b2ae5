/*
 * Works out where the app keeps its data, turns state changes into events and hands checked URLs
 * to an opener. Paths are computed at each call from the override, the environment and the
 * identifier, and the setters that affect them push the result to DataRoot. Pause, focus and quit
 * store the new state first, then run the listeners, then broadcast through the loop's
 * SceneManager.
 */
#include "engine/App/Application.h"

#include "engine/Core/ApplicationInfo.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/DataRoot.h"
#include "engine/Text/Uri.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {
namespace fs = std::filesystem;
namespace {

// An unset variable and an empty one both read as "", so callers treat them alike.
std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// HOME wins over the password database; the current directory is the last resort.
fs::path HomeDirectory() {
  std::string home = EnvText("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::string LowerScheme(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

}  // namespace

/* DESKTOP OPENER */

bool DesktopUrlOpener::Open(const std::string& url) {
  // The URL is one argv element of xdg-open: no shell ever sees it.
  std::string program = "xdg-open";
  std::string argument = url;
  // argv needs writable char pointers and a closing null, hence the local string copies.
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself. Zero says only that the program started, not
  // that it showed the URL.
  if (rc != 0) {
    Debug::LogWarning("Could not start xdg-open: error {}", rc);
    return false;
  }
  // Reap the child without holding up the frame loop.
  std::thread([pid] {
    // Without waitpid the finished child would stay a zombie. A signal can interrupt the wait, so
    // EINTR tries again.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

/* APPLICATION */

Application::Application(FrameLoop& loop) : loop_(loop), opener_(std::make_shared<DesktopUrlOpener>()) {
  ApplicationInfo info = ApplicationInfo::Current();
  identifier_ = std::move(info.identifier);
  version_ = std::move(info.version);
  buildVersion_ = std::move(info.buildNumber);
  // DataRoot knows the XDG defaults itself, but not the test directory.
  if (!EnvText("HV_DATA_DIR").empty()) {
    DataRoot::SetPersistentPath(PersistentDataPath());
    DataRoot::SetCachePath(CachePath());
  }
}

Application& Application::Instance() { return FrameLoop::Current().Service<Application>(); }

void Application::SetIdentifier(std::string id) {
  // It becomes a directory name under the user's data directories.
  if (!ApplicationInfo::IsUsableIdentifier(id)) {
    throw ArgumentException("Not a usable application identifier: '" + id + "'");
  }
  identifier_ = std::move(id);
  // The default paths can contain the identifier, so both are computed again; an explicit path
  // stays in force.
  DataRoot::SetPersistentPath(PersistentDataPath());
  DataRoot::SetCachePath(CachePath());
}

/* DATA PATHS */

fs::path Application::DefaultPath(const char* xdgVariable, const char* underHome, const char* underTestDir) const {
  const std::string testDir = EnvText("HV_DATA_DIR");
  if (!testDir.empty()) {
    fs::path base = fs::absolute(testDir);
    return underTestDir ? base / underTestDir : base;
  }
  const std::string xdg = EnvText(xdgVariable);
  // Relative XDG values are invalid and ignored.
  fs::path base = !xdg.empty() && fs::path(xdg).is_absolute() ? fs::path(xdg) : HomeDirectory() / underHome;
  return base / identifier_;
}

fs::path Application::PersistentDataPath() const {
  return persistentPath_.empty() ? DefaultPath("XDG_DATA_HOME", ".local/share", nullptr) : persistentPath_;
}

fs::path Application::CachePath() const {
  return cachePath_.empty() ? DefaultPath("XDG_CACHE_HOME", ".cache", "temporary-cache") : cachePath_;
}

void Application::SetPersistentDataPath(fs::path path) {
  // An empty path drops the override, and the next line then hands DataRoot the default.
  persistentPath_ = path.empty() ? fs::path() : fs::absolute(path);
  DataRoot::SetPersistentPath(PersistentDataPath());
}

void Application::SetCachePath(fs::path path) {
  cachePath_ = path.empty() ? fs::path() : fs::absolute(path);
  DataRoot::SetCachePath(CachePath());
}

/* EVENTS */

namespace {
// A failing listener is logged; the others still hear the event.
template <class... Args>
std::function<void(Args...)> Guarded(std::function<void(Args...)> fn) {
  return [fn = std::move(fn)](Args... args) {
    try {
      fn(args...);
    } catch (const std::exception& e) {
      Debug::LogError("An application event listener failed: {}", e.what());
    }
  };
}
}  // namespace

Disposable Application::AddPauseListener(BoolListener listener) {
  return pauseListeners_.AddListener(Guarded(std::move(listener)));
}
Disposable Application::AddFocusListener(BoolListener listener) {
  return focusListeners_.AddListener(Guarded(std::move(listener)));
}
Disposable Application::AddQuitListener(Listener listener) {
  return quitListeners_.AddListener(Guarded(std::move(listener)));
}
Disposable Application::AddDeepLinkListener(LinkListener listener) {
  return linkListeners_.AddListener(Guarded(std::move(listener)));
}

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Stored before the listeners run, so they read the new value, and a nested call with the same
  // value returns at once.
  paused_ = paused;
  pauseListeners_.Invoke(paused);
  loop_.Service<SceneManager>().BroadcastPause(paused);
}

void Application::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  focusListeners_.Invoke(focused);
  loop_.Service<SceneManager>().BroadcastFocus(focused);
}

void Application::Quit() {
  if (quitting_) return;
  // Set first, so a listener that calls Quit again does not start a second round.
  quitting_ = true;
  quitListeners_.Invoke();
  loop_.Service<SceneManager>().BroadcastQuit();
  loop_.Quit();
}

void Application::ActivateDeepLink(std::string url) {
  deepLink_ = std::move(url);
  // Listeners get this copy, so one that sets another link does not change the text the remaining
  // listeners receive.
  const std::string link = deepLink_;
  linkListeners_.Invoke(link);
}

/* OUTSIDE WORLD */

bool Application::OpenURL(std::string_view url) {
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) {
      Debug::LogWarning("OpenURL refused a URL with control characters");
      return false;
    }
  }
  const std::string scheme = LowerScheme(url);
  // "mailto:" alone is 7 characters, so at least one more must follow.
  bool allowed = scheme == "mailto" && url.size() > 7;
  if (scheme == "http" || scheme == "https") {
    // libcurl would read "http:///x" as host "x"; a web URL must name its host itself.
    const std::string_view rest = url.substr(scheme.size() + 1);
    auto parsed = Uri::TryParse(url);
    allowed = rest.size() > 2 && rest.starts_with("//") && rest[2] != '/' && parsed && !parsed->Host().empty();
  }
  if (!allowed) {
    Debug::LogWarning("OpenURL refused a URL of scheme '{}'", scheme);
    return false;
  }
  return opener_ && opener_->Open(std::string(url));
}

void Application::SetUrlOpener(std::shared_ptr<IUrlOpener> opener) {
  // Null brings back the desktop opener.
  opener_ = opener ? std::move(opener) : std::make_shared<DesktopUrlOpener>();
}

}  // namespace engine
