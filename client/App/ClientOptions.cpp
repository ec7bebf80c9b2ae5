/*
 * Turns the command line into a ClientOptions and runs the client from start to exit status. Parse
 * checks one option at a time and stops at the first bad one, so options that come from it are
 * already in range. RunClient sets up paths, services, scenes, signal handlers, drawing and sound
 * in that order, hands control to the frame loop, and tears everything down once the loop returns.
 * Stop signals reach the loop through a single flag that is polled each frame. The exit status is
 * worked out after the loop but before the services go.
 */
#include "App/ClientOptions.h"

#include "App/ClientIdentity.h"
#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaPlayerScript.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaVoice.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "App/Startup/DataDirectoryCheck.h"
#include "App/Startup/ScriptedRun.h"
#include "App/Startup/StartupSteps.h"
#include "Base/HVException.h"
#include "Base/ServiceLocator.h"
#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/Games/Sheep/SheepGamePresenter.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"
#include "Core/Records/User/UserName.h"
#include "Core/Services/Twitter/TwitterSettings.h"
#include "Core/Room/Socket/WSClientData.h"
#include "engine/App/Application.h"
#include "engine/App/DesktopRendering.h"
#include "engine/WebView/CanvasWebViews.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/SdlAudioOutputDevice.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Net/LocalFileRoots.h"
#include "engine/Net/WebRequest.h"
#include "engine/Text/Uri.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace hv {
namespace {

// A signal handler may write only a few kinds of object, and a volatile sig_atomic_t is one of
// them. Zero means no signal has come.
volatile std::sig_atomic_t stopSignal = 0;
// Only stores the number: logging or quitting from inside a signal handler is not allowed, so the
// Update handler in RunClient does both.
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

}  // namespace

// Fills the real application identifier into the text, so the default paths shown are the ones
// this build uses.
std::string ClientOptions::Usage() {
  std::string text = UsageText();
  const std::string id = ClientApplicationInfo().identifier;
  // The search goes on after the inserted identifier, so inserted text is never scanned again and
  // the loop ends whatever the identifier holds.
  for (size_t at = text.find("<app id>"); at != std::string::npos; at = text.find("<app id>", at + id.size())) {
    // 8 is the length of the placeholder "<app id>"; the two must change together.
    text.replace(at, 8, id);
  }
  return text;
}

// The raw text, with placeholders still in it. It is not generated from Parse, so a new option
// needs a line here as well as a branch there, and a changed limit or default must be updated in
// both.
std::string ClientOptions::UsageText() {
  return "usage: hv-client --server URL [options]\n"
         "A run needs --server: the client reaches no server without it. Without --frames it\n"
         "runs until its window is closed or it is interrupted (Ctrl-C, SIGTERM).\n"
         "  --help               show this text\n"
         "  --check-options      only check the options that follow (exit 0 or 2)\n"
         "  --data-dir DIR       the persistent data directory (default $HV_DATA_DIR, else\n"
         "                       $XDG_DATA_HOME/<app id> or ~/.local/share/<app id>)\n"
         "  --cache-dir DIR      the cache directory (default $HV_DATA_DIR/temporary-cache,\n"
         "                       else $XDG_CACHE_HOME/<app id> or ~/.cache/<app id>)\n"
         "  --frames N           exit after N frames\n"
         "  --server URL         base address of the development server (http://HOST:PORT)\n"
         "  --auto-tap           play the user's taps: title, terms and sign-up, naming\n"
         "                       (headless runs)\n"
         "  --user-name NAME     the name --auto-tap gives a new account (default Guest)\n"
         "  --chat TEXT          once present in the world's room, say TEXT in its chat\n"
         "                       (repeatable; 5 s after the presence, so that others have joined)\n"
         "  --ai-chat TEXT       then type TEXT into the home menu's AI agent chat and send it\n"
         "                       (repeatable; a slash command such as \"/cube red house\")\n"
         "  --log-level LEVEL    trace, debug, info, warning, error, critical or off\n"
         "  --window [WxH]       show the client in a window (default 1280x720), with sound;\n"
         "                       without a display it runs headless and says so in one line\n"
         "  --capture FILE.png   when the client stops, write its last frame as PNG (drawn\n"
         "                       offscreen at the window size or 1280x720 without --window)\n"
         "  --audio              play sound on the audio device (on with --window)\n"
         "  --walk STEPS         once present in each area, walk the local player: steps\n"
         "                       forward:SECONDS, jump, attack, turn:DEGREES, wait:SECONDS,\n"
         "                       comma-separated\n"
         "  --wear-skin ADDRESS  then put on this skin (common::skin::Skin::ID)\n"
         "  --wear-item ADDRESS  then put on this item (common::item::Item::ID); the sample\n"
         "                       content's addresses: scripts/run --list-clothes\n"
         "                       (hv-devserver --list-clothes --content DIR)\n"
         "  --tap NAME           then tap the shown UI object of that name (repeatable, in\n"
         "                       order; for window captures of screens, e.g. MenuButton);\n"
         "                       key:A+B*N holds keys together for N frames instead\n"
         "  --title-tap NAME     the same on the title screen, e.g. SettingsButton then\n"
         "                       OpenProfileButton for the profile dialog\n"
         "  --purchase ITEM_ID   then send the avatar shop's purchase command for this item\n"
         "                       as it stands, without the shop's own checks, and log the\n"
         "                       server's answer (repeatable, in order)\n"
         "  --summon-minions N   summon N raid minions around the player in each raid area\n"
         "  --minion-life S      strike the summoned minions down after S seconds\n"
         "  --minion-attack N    the summoned minions' attack power (default 5, at most 1000)\n"
         "  --battle G-S         in each raid area start the fortress battle of stage S of\n"
         "                       group G, as the battle page's DEFEND does (e.g. 2-2)\n"
         "  --enemy-ai           once in the first area, leave it for the enemy-AI test scene\n"
         "                       over that area: minions of each sample avatar around the player\n"
         "  --trace-players      log where each player is five times a second, and what each wears\n"
         "  --join-voice         once present in each area, join its voice channel\n"
         "  --sheep-touches      in the sheep game, touch the own sheep (shearing) and the\n"
         "                       belt's first affordable sheep (buying) once a second\n"
         "  --kunai-throws       in the kunai game, step up to the throwable line when a wave\n"
         "                       starts and throw at its target once a second\n"
         "  --world ID           enter this world after the title instead of the first world or\n"
         "                       the tutorial (the development server's: novim-skyland,\n"
         "                       novim-bomb, novim-run, novim-sheep, novim-kunai, novim-raid,\n"
         "                       novim-craft, novim-media)\n"
         "exit status:\n"
         "  0  normal end (with --frames: start-up reached the world entry)\n"
         "  2  bad option\n"
         "  3  the data or cache directory cannot be used (said in one line)\n"
         "  4  with --frames: start-up failed, or the frames ran out before the world entry\n"
         "  5  --capture wrote no frame (no GL context, or FILE cannot be written) and\n"
         "     nothing above applies\n";
}

// Reads the arguments from left to right. On the first bad one it sets error and returns nothing,
// dropping what was read so far. A repeated option overwrites its earlier value, except for those
// that collect a list, such as --chat and --tap, which keep their order.
std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  ClientOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i onto it, so the loop's own step then passes over it. The
    // argument is taken whatever it looks like: "--chat --help" says "--help" in the chat. The
    // pointer leads into args; null means error is already set.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + name + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--check-options") {
      o.checkOnly = true;
    } else if (a == "--auto-tap") {
      o.autoTap = true;
    } else if (a == "--user-name") {
      auto v = value("--user-name");
      if (!v) return std::nullopt;
      if (!UserName::IsAcceptable(*v)) {
        error = "option --user-name needs 1 to 16 characters, not '" + *v + "'";
        return std::nullopt;
      }
      o.userName = *v;
    } else if (a == "--chat") {
      auto v = value("--chat");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --chat needs a text";
        return std::nullopt;
      }
      o.chat.push_back(*v);
    } else if (a == "--ai-chat") {
      auto v = value("--ai-chat");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --ai-chat needs a text";
        return std::nullopt;
      }
      o.aiChat.push_back(*v);
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --data-dir needs a directory";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--cache-dir") {
      auto v = value("--cache-dir");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --cache-dir needs a directory";
        return std::nullopt;
      }
      o.cacheDir = *v;
    } else if (a == "--server") {
      auto v = value("--server");
      if (!v) return std::nullopt;
      const auto uri = engine::Uri::TryParse(*v);
      if ((v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) || !uri || uri->Host().empty()) {
        error = "option --server needs an http or https address with a host, not '" + *v + "'";
        return std::nullopt;
      }
      o.server = *v;
    } else if (a == "--frames") {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      long long n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // Comparing end with the end of the text refuses trailing characters: "10x" parses as 10 but
      // stops at the x. Empty and overflowing numbers come back through ec. Zero is accepted, and
      // StartupStatus then treats the run as having no frame limit.
      if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
        error = "option --frames needs a whole number of frames, not '" + *v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--window") {
      o.window = true;
      // The size is optional: taken only when the next argument is one.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        // Whatever follows without a leading '-' is taken as the size, so "--window big" is an
        // error and not a window of the default size.
        const std::string& v = args[++i];
        const size_t x = v.find('x');
        int w = 0, h = 0;
        auto number = [](std::string_view text, int& out) {
          auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
          return ec == std::errc() && end == text.data() + text.size() && !text.empty();
        };
        // The missing 'x' is tested first, since the substr calls rely on its position. "1280x720"
        // splits at 4 into 1280 and 720; "1280x" fails on the empty height, and "1x2x3" fails
        // because "2x3" is not all number.
        if (x == std::string::npos || !number(std::string_view(v).substr(0, x), w) ||
            !number(std::string_view(v).substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
          error = "option --window needs a size WIDTHxHEIGHT (1 to 16384 each), not '" + v + "'";
          return std::nullopt;
        }
        o.windowWidth = w;
        o.windowHeight = h;
      }
    } else if (a == "--capture") {
      auto v = value("--capture");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option --capture needs a file";
        return std::nullopt;
      }
      o.capture = *v;
    } else if (a == "--audio") {
      o.audio = true;
    } else if (a == "--walk") {
      auto v = value("--walk");
      if (!v) return std::nullopt;
      std::string why;
      // Parsed here only so that a mistake is reported before the client starts; what is stored is
      // the text.
      if (!ParseWalkSteps(*v, why)) {
        error = "option --walk: " + why;
        return std::nullopt;
      }
      o.walk = *v;
    } else if (a == "--wear-skin" || a == "--wear-item") {
      const bool skin = a == "--wear-skin";
      auto v = value(skin ? "--wear-skin" : "--wear-item");
      if (!v) return std::nullopt;
      // The address is checked against the option's own type, so the two options cannot be swapped
      // for each other.
      if (!CustomizeIds::IsAvatarAddressOf(*v, skin ? AvatarType::Skin : AvatarType::Item)) {
        error = "option " + a + " needs an address " + (skin ? "common::skin::Skin::ID" : "common::item::Item::ID") +
                ", not '" + *v + "'";
        return std::nullopt;
      }
      (skin ? o.wearSkin : o.wearItem) = *v;
    } else if (a == "--tap" || a == "--title-tap") {
      auto v = value(a.c_str());
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "option " + a + " needs the name of a UI object";
        return std::nullopt;
      }
      (a == "--tap" ? o.taps : o.titleTaps).push_back(*v);
    } else if (a == "--purchase") {
      auto v = value(a.c_str());
      if (!v) return std::nullopt;
      // Only the form of the id is checked. Whether the item exists or can be bought is left to
      // the server's answer.
      if (!AvatarContentPath::IsSafeId(*v)) {
        error = "option --purchase needs an item id of letters, digits, '-', '_' and '.', not '" + *v + "'";
        return std::nullopt;
      }
      o.purchases.push_back(*v);
    } else if (a == "--minion-attack") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      int n = -1;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // Out of range values are refused, not clamped: 1000 passes and 1001 is an error.
      if (ec != std::errc() || end != v->data() + v->size() || n < 0 || n > 1000) {
        error = "option " + a + " needs a whole number from 0 to 1000, not '" + *v + "'";
        return std::nullopt;
      }
      o.minionAttack = n;
    } else if (a == "--battle") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      const auto dash = v->find('-');
      int32_t group = 0;
      int32_t stage = 0;
      // mid is where the group number must end: at the dash, or at the end of the text without
      // one. For "2-2" the dash is at 1, so the group is read from the first character and the
      // stage from the one after the dash.
      const char* mid = v->data() + (dash == std::string::npos ? v->size() : dash);
      auto [groupEnd, groupEc] = std::from_chars(v->data(), mid, group);
      // Without a dash there is nothing after mid to read, so a failed result is made by hand
      // instead of stepping past the end of the text.
      auto [stageEnd, stageEc] = dash == std::string::npos
                                     ? std::from_chars_result{mid, std::errc::invalid_argument}
                                     : std::from_chars(mid + 1, v->data() + v->size(), stage);
      // Both parts must be used up completely. "2-2x" fails on the stage's end, "-1-2" on an empty
      // group because the first dash is at 0, and "2--1" on the stage being -1.
      if (groupEc != std::errc() || groupEnd != mid || stageEc != std::errc() || stageEnd != v->data() + v->size() ||
          group < 1 || stage < 1) {
        error = "option --battle needs GROUP-STAGE, two whole numbers from 1 (e.g. 2-2), not '" + *v + "'";
        return std::nullopt;
      }
      o.battleStage = std::pair{group, stage};
    } else if (a == "--summon-minions" || a == "--minion-life") {
      const bool count = a == "--summon-minions";
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // Both options share one parse as a double, since the life may be a fraction of a second.
      // The count is checked for wholeness below.
      double n = -1;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      const double most = count ? 50 : 600;
      // The range is written as a negated "inside" test so that "nan", which from_chars accepts,
      // is refused: every comparison with it is false. For the count, 2.5 fails the floor test,
      // while "1e1" passes as 10.
      if (ec != std::errc() || end != v->data() + v->size() || !(n >= 0 && n <= most) || (count && n != std::floor(n))) {
        error = "option " + a + " needs " + (count ? "a whole number from 0 to 50" : "seconds from 0 to 600") +
                ", not '" + *v + "'";
        return std::nullopt;
      }
      if (count) {
        // The cast loses nothing: the value is whole and between 0 and 50 by now.
        o.summonMinions = static_cast<int>(n);
      } else {
        o.minionLifeSeconds = n;
      }
    } else if (a == "--trace-players") {
      o.tracePlayers = true;
    } else if (a == "--enemy-ai") {
      o.enemyAI = true;
    } else if (a == "--join-voice") {
      o.joinVoice = true;
    } else if (a == "--sheep-touches") {
      o.sheepTouches = true;
    } else if (a == "--kunai-throws") {
      o.kunaiThrows = true;
    } else if (a == "--world") {
      auto v = value("--world");
      if (!v) return std::nullopt;
      // At most 64 characters, lower case only: "Novim-Raid" is refused.
      const bool plain = !v->empty() && v->size() <= 64 && std::all_of(v->begin(), v->end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
      });
      if (!plain) {
        error = "option --world needs a world id (a-z, 0-9, '-', '_'), not '" + *v + "'";
        return std::nullopt;
      }
      o.world = *v;
    } else if (a == "--log-level") {
      auto v = value("--log-level");
      if (!v) return std::nullopt;
      if (!engine::Debug::TryParseLevel(*v, o.logLevel)) {
        error = "unknown log level '" + *v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Nothing is checked across options. A missing --server, for example, passes here and only leads
  // to a warning in RunClient.
  return o;
}

namespace {

// One line on stderr: the log writes there, and the plain text covers a quieter log.
void Tell(const ClientOptions& options, const std::string& line) {
  engine::Debug::LogError("{}", line);
  // At level error or below the log has already written the line to stderr, so printing it again
  // would double it. Only critical and off need this copy.
  if (options.logLevel > engine::LogLevel::Error) std::cerr << line << "\n";
}

// A --frames run is a test of the start-up: it must have reached the world entry
// without a start-up failure.
int StartupStatus(const ClientOptions& options) {
  // An ordinary run, without a frame limit or automatic taps, ends normally however far start-up
  // got: the user may close the window on the title screen.
  if (options.frames == 0 && !options.autoTap) return ClientExit::Ok;
  // None: no start-up step ever ran.
  const StartupSteps* steps = ServiceLocator::TryGet<StartupSteps>();
  if (steps && steps->FailureCount() > 0) {
    // The failure's own line has said what failed; repeated only where the log is off.
    if (options.logLevel > engine::LogLevel::Error) std::cerr << "hv-client: start-up failed at " << steps->LastFailure() << "\n";
    return ClientExit::StartupFailed;
  }
  // With automatic taps but no frame limit, a recorded failure counts, but being stopped before
  // the world entry does not.
  if (options.frames == 0) return ClientExit::Ok;
  // No steps object at all counts as not having reached the entry.
  if (!steps || !steps->WorldEntryReached()) {
    Tell(options, "hv-client: start-up had not reached the world entry after " + std::to_string(options.frames) +
                      " frames");
    return ClientExit::StartupFailed;
  }
  engine::Debug::Log("hv-client: reached the world entry of '{}' as '{}' after {:.1f} s", WSClientData::AreaName(),
                     WSClientData::UserName(), steps->WorldEntrySeconds());
  return ClientExit::Ok;
}

// The window or offscreen drawing the options ask for; none (headless, no GL) when
// they ask for neither or when no context can be made, which is said in one line.
std::unique_ptr<engine::DesktopRendering> StartRendering(const ClientOptions& options) {
  // --capture alone also needs drawing, which then happens offscreen. A null result is a normal
  // headless run, so callers must test the pointer before they use it.
  if (!options.window && !options.capture) return nullptr;
  engine::DesktopRendering::Settings settings;
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.window = options.window;
  std::string error;
  auto rendering = engine::DesktopRendering::Start(settings, &error);
  if (!rendering) {
    engine::Debug::LogWarning("hv-client: running headless, {} ({})", options.window ? "no window" : "no offscreen GL",
                              error);
    return nullptr;
  }
  engine::Debug::Log("drawing {} {}x{} with {}", rendering->windowed() ? "in a window of" : "offscreen at",
                     rendering->width(), rendering->height(), rendering->rendererName());
  // Drawn runs show pages in the browser engine, started with the first page; headless
  // ones keep the in-process one.
  engine::CanvasWebViews::Current().PreferBrowserEngine();
  return rendering;
}

// A missing audio device is only warned about; the run goes on in silence and its exit status is
// not affected.
void StartSound(const ClientOptions& options) {
  if (!options.window && !options.audio) return;
  std::string error;
  auto device = engine::SdlAudioOutputDevice::Open(&error);
  if (!device) {
    engine::Debug::LogWarning("hv-client: no sound ({})", error);
    return;
  }
  engine::Debug::Log("sound on {} at {} Hz, {} channels", device->driverName(), device->SampleRate(),
                     device->Channels());
  // The audio system owns the device from here on, until RunClient replaces it with null during
  // the shutdown.
  engine::AudioSystem::Current().SetOutputDevice(std::move(device));
}

// Frame pacing for runs watched from outside (a debug line a second: the frames of that
// second and the longest of them), so that a stalled frame shows without a profiler.
class FramePacingLog {
 public:
  // Called once per frame. The first call has no earlier frame to measure from, so it only counts
  // itself and stores the time.
  void OnFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (last_) worst_ = std::max(worst_, now - *last_);
    last_ = now;
    ++frames_;
    // A report covers at least one second, and more when a frame stalls: a three-second stall
    // gives one line with few frames and a longest time near 3000 ms.
    if (now - since_ < std::chrono::seconds(1)) return;
    using Ms = std::chrono::duration<double, std::milli>;
    engine::Debug::LogDebug("frame pacing: {} frames in {:.0f} ms, longest {:.1f} ms", frames_,
                            Ms(now - since_).count(), Ms(worst_).count());
    since_ = now;
    frames_ = 0;
    // last_ is kept, unlike the other counters, so the gap from this frame to the next one is
    // still measured.
    worst_ = {};
  }

 private:
  std::optional<std::chrono::steady_clock::time_point> last_;
  // Starts when the object is made, which RunClient does before it opens the window and sound. The
  // first report's duration therefore includes that set-up time, though its longest frame does
  // not.
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration worst_{};
  int frames_ = 0;
};

}  // namespace

// Runs the whole client once and returns the exit status. The steps depend on their order, both on
// the way up and on the way down.
int RunClient(const ClientOptions& options) {
  engine::Debug::SetLevel(options.logLevel);
  auto& loop = engine::FrameLoop::Current();
  auto& app = engine::Application::Instance();
  // The overrides come first because the directory check and the local file roots below both read
  // these paths.
  if (options.dataDir) app.SetPersistentDataPath(*options.dataDir);
  if (options.cacheDir) app.SetCachePath(*options.cacheDir);
  engine::Debug::Log("data directory {}, cache directory {}", app.PersistentDataPath().string(),
                     app.CachePath().string());
  // Leaving here needs no clean-up: no services are bound and no handlers are installed yet.
  if (auto problem = CheckDataDirectories()) {
    Tell(options, "hv-client: " + *problem);
    return ClientExit::DataDirectoryUnusable;
  }
  // Local reads stay in the app's own folders, whatever address a server or peer sends.
  engine::LocalFileRoots::Set({app.PersistentDataPath(), app.CachePath()});
  ClientShell::BindServices();
  if (options.server) {
    ClientShell::UseDevelopServer(*options.server);
    // The development server also serves the Twitter endpoints, unless configured otherwise.
    TwitterSettings::UseDevelopmentServer(*options.server);
    engine::Debug::Log("development server {}", *options.server);
  } else {
    engine::Debug::LogWarning("hv-client: no --server given: the start-up has no development server to reach");
  }
  engine::Time::SetTargetFrameRate(30);
  engine::Debug::Log("hv-client starting at {} frames per second", engine::Time::targetFrameRate());
  ClientShell::RegisterScenes();
  // Automatic taps and the scripted run are set up before ClientShell::Start, so they are in place
  // when the first scene appears.
  if (options.autoTap) ClientShell::EnableAutoTap(options.userName);
  ApplyScriptedRun(options);
  // SIGINT and SIGTERM quit at the next frame, through the app's own quit.
  stopSignal = 0;
  // The flag is cleared before the handlers go in; a number left by an earlier run in the same
  // process would otherwise quit this one on its first frame.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // The flag stays set after a signal, so the QuitRequested test is what keeps this from logging
  // and quitting again on each later frame.
  const auto stopHandler = loop.AddHandler(engine::Phase::Update, [&app] {
    if (stopSignal != 0 && !app.QuitRequested()) {
      engine::Debug::Log("hv-client: signal {}, quitting", static_cast<int>(stopSignal));
      app.Quit();
    }
  });
  FramePacingLog pacing;
  // The handler holds a reference to the local pacing object, so it has to be removed before this
  // function returns.
  const auto pacingHandler = loop.AddHandler(engine::Phase::Update, [&pacing] { pacing.OnFrame(); });
  auto rendering = StartRendering(options);
  StartSound(options);
  ClientShell::Start();
  // Returns when the frame count is used up or the app has quit; everything after this line is
  // shutdown.
  loop.Run(options.frames);
  // Starts as true so that a run without --capture is not reported as a failed capture.
  bool captured = true;
  if (options.capture) {
    std::string error;
    // A headless run has no rendering object, so the call is skipped and error stays empty; the
    // message below then gives its own reason. The capture has to happen before the reset further
    // down, which destroys the context holding the frame.
    captured = rendering && rendering->CaptureToFile(*options.capture, &error);
    if (!captured) {
      Tell(options, "hv-client: no capture written to " + *options.capture + ": " +
                        (rendering ? error : std::string("nothing was drawn (no GL context)")));
    } else {
      engine::Debug::Log("last frame written to {}", *options.capture);
    }
  }
  // The window and its context go before the scenes: nothing draws during the shutdown.
  rendering.reset();
  loop.RemoveHandler(stopHandler);
  loop.RemoveHandler(pacingHandler);
  // Nothing polls the flag any more once the loop has ended. With the default action back, a
  // second Ctrl-C ends a shutdown that hangs.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  ClientShell::DisableAutoTap();
  // Taken before ServiceLocator::Shutdown, because it reads the StartupSteps service.
  int status = StartupStatus(options);
  // A start-up failure outranks a missing capture: a run with both returns StartupFailed.
  if (status == ClientExit::Ok && !captured) status = ClientExit::CaptureFailed;
  // Everything shuts down while the process is whole: pending work that ends now
  // still finds the log and the services it uses.
  // Work cut short by the shutdown is only logged: no error dialogs any more.
  HVException::Handler()->Dispose();
  // Requests still under way end first, as cancelled: what awaits them must not wake
  // after the services it reads are gone.
  engine::WebRequest::CloseAll();
  ServiceLocator::Shutdown();
  // Lets go of the sound device, if StartSound opened one, before the engine's own services shut
  // down.
  engine::AudioSystem::Current().SetOutputDevice(nullptr);
  loop.ShutdownServices();
  engine::Debug::Log("hv-client stopped after {} frames", loop.Time().frameCount);
  return status;
}

}  // namespace hv
