#pragma once
// The desktop client's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Debug.h"

namespace hv {

struct ClientOptions {
  bool help = false;
  // Parse only: scripts/run checks its arguments before it installs and builds.
  bool checkOnly = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> cacheDir;
  // Base address of the development server (game API, room channel, content).
  std::optional<std::string> server;
  long long frames = 0;  // 0: run until quit; else a run that must reach the world entry
  bool autoTap = false;   // headless: plays the user's taps through the start-up screens
  std::string userName = "Guest";  // the name auto-tap gives a new account
  std::vector<std::string> chat;   // chat lines to say in the world's room, in order
  std::vector<std::string> aiChat;  // texts to send in the AI agent chat, in order
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // Shows the client in a desktop window of this size (drawable pixels), with sound.
  bool window = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  // Writes the last frame as PNG when the client stops (offscreen unless --window).
  std::optional<std::string> capture;
  // Plays sound on the machine's audio device (also on with --window).
  bool audio = false;
  // The local player's script in each area: walk steps (--walk, as ParseWalkSteps
  // reads them), clothes to put on, and a trace of every player in the log.
  std::string walk;
  std::string wearSkin;
  std::string wearItem;
  std::vector<std::string> taps;  // UI objects to tap by name once in the world, in order
  std::vector<std::string> titleTaps;  // the same on the title screen
  // Avatar shop items whose purchase command is sent as it stands once in the world,
  // with the server's answer logged: the server's own checks, seen from a client.
  std::vector<std::string> purchases;
  bool tracePlayers = false;
  // Raid minions this client summons around its player in each area with the raid, and
  // the seconds after which it strikes them down (0: never).
  int summonMinions = 0;
  // A fortress battle stage ("GROUP-STAGE") the client starts once in each raid area, as
  // the battle page's DEFEND does; none: no battle.
  std::optional<std::pair<int32_t, int32_t>> battleStage;
  double minionLifeSeconds = 0;
  int minionAttack = 5;
  // Joins each area's voice channel once present, as the HUD's join button does.
  bool joinVoice = false;
  // Leaves the first area for the enemy-AI test scene over the same area.
  bool enemyAI = false;
  bool sheepTouches = false;
  bool kunaiThrows = false;
  // The world the title enters instead of the first world or the tutorial.
  std::string world;

  // Parses argv (without the program name). On a bad option returns nullopt and
  // sets error to a message for the user.
  static std::optional<ClientOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
  // The text with "<app id>" for the data directories' folder name.
  static std::string UsageText();
};

// hv-client's exit statuses, as its usage text lists them.
struct ClientExit {
  static constexpr int Ok = 0;
  static constexpr int BadOption = 2;
  static constexpr int DataDirectoryUnusable = 3;
  // A --frames run whose start-up failed or had not reached the world entry.
  static constexpr int StartupFailed = 4;
  // --capture could not write a frame (no GL context, or the file cannot be written),
  // when nothing worse happened.
  static constexpr int CaptureFailed = 5;
};

// Runs the client with the given options; returns the process exit status.
int RunClient(const ClientOptions& options);

}  // namespace hv
