/*
 * Checks the command line at three depths: Parse turning argument lists into fields,
 * ParseWalkSteps reading the walk text that Parse stored, and the built executable run through a
 * shell. Accepted input is compared field by field, refused input by its complete message. The
 * parsing tests need no files or processes. The last test starts the client itself and judges it
 * by exit status and printed text.
 */
#include "App/ClientOptions.h"
#include "App/Scenes/Area/AreaPlayerScript.h"

#include "engine/App/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using hv::ClientOptions;

// Values arrive as separate arguments after their option. A repeated --chat appends to the list in
// command-line order, while options left out keep the defaults of the struct, which the checks on
// window, capture and audio cover.
TEST(ClientOptionsTest, ParsesEveryOption) {
  std::string error;
  auto o = ClientOptions::Parse({"--data-dir", "/tmp/x", "--cache-dir", "/tmp/c", "--frames", "12", "--log-level",
                                 "warning", "--auto-tap", "--user-name", "ミカ", "--chat", "hi", "--chat", "there",
                                 "--world", "novim-bomb"},
                                error);
  // An assertion that ends the test, because the lines below dereference the optional; the message
  // from Parse is printed to show which option was refused.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->autoTap);
  EXPECT_EQ(o->userName, "ミカ");
  EXPECT_EQ(o->chat, (std::vector<std::string>{"hi", "there"}));
  EXPECT_EQ(*o->dataDir, "/tmp/x");
  EXPECT_EQ(*o->cacheDir, "/tmp/c");
  EXPECT_EQ(o->frames, 12);
  EXPECT_EQ(o->logLevel, engine::LogLevel::Warning);
  EXPECT_FALSE(o->window);
  EXPECT_FALSE(o->capture);
  EXPECT_FALSE(o->audio);
  EXPECT_EQ(o->world, "novim-bomb");
}

// The walk option is checked in two stages: Parse hands it on as text, and ParseWalkSteps then
// splits that text into typed steps. The two wear options take a full address, and each needs the
// prefix of its own kind.
TEST(ClientOptionsTest, TheLocalPlayersScriptReadsItsStepsAndClothes) {
  std::string error;
  auto o = ClientOptions::Parse({"--walk", "forward:2.5,jump,turn:-90,wait:0", "--wear-skin",
                                 "common::skin::Skin::avatar-sample_lite", "--wear-item",
                                 "common::item::Item::item-sample_hat", "--tap", "MenuButton", "--tap",
                                 "UnitUpgradeButton", "--purchase", "gem-100", "--trace-players", "--join-voice", "--summon-minions", "3",
                                 "--minion-life", "2.5", "--enemy-ai"},
                                error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->tracePlayers);
  EXPECT_EQ(o->summonMinions, 3);
  // Exact comparison of doubles works here because 2.5 has an exact binary form; a value such as
  // 0.1 would need more care.
  EXPECT_EQ(o->minionLifeSeconds, 2.5);
  EXPECT_TRUE(o->joinVoice);
  EXPECT_TRUE(o->enemyAI);
  // The script's options end the option list: the exit statuses start a line of their own.
  EXPECT_NE(ClientOptions::Usage().find("wears\n  --join-voice"), std::string::npos);
  EXPECT_NE(ClientOptions::Usage().find("\nexit status:"), std::string::npos);
  EXPECT_EQ(o->wearSkin, "common::skin::Skin::avatar-sample_lite");
  EXPECT_EQ(o->wearItem, "common::item::Item::item-sample_hat");
  EXPECT_EQ(o->taps, (std::vector<std::string>{"MenuButton", "UnitUpgradeButton"}));
  EXPECT_EQ(o->purchases, (std::vector<std::string>{"gem-100"}));
  auto steps = hv::ParseWalkSteps(o->walk, error);
  ASSERT_TRUE(steps) << error;
  using K = hv::WalkStep::Kind;
  // Each step is a kind and a number. Steps without a value, such as jump, hold 0, so
  // "forward:2.5,jump,turn:-90,wait:0" gives 2.5, 0, -90 and 0. Negative values are accepted for
  // turns, and a wait of 0 seconds is valid.
  EXPECT_EQ(*steps, (std::vector<hv::WalkStep>{{K::Forward, 2.5}, {K::Jump, 0}, {K::Turn, -90}, {K::Wait, 0}}));
  // The raid's attack takes no value.
  EXPECT_EQ(hv::ParseWalkSteps("attack,jump", error), (std::vector<hv::WalkStep>{{K::Attack, 0}, {K::Jump, 0}}));
  EXPECT_FALSE(hv::ParseWalkSteps("attack:2", error));
}

// The size after --window may be left out, so Parse has to look at the following argument before
// taking it as a value.
TEST(ClientOptionsTest, WindowTakesAnOptionalSize) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    bool audio;
  };
  // The first row ends after the option and the third has another option next, so both expect the
  // default 1280 by 720. Audio stays false unless --audio is given: the field records that flag
  // alone, even though a window also brings sound.
  const Case cases[] = {
      {{"--window"}, 1280, 720, false},
      {{"--window", "320x240", "--audio"}, 320, 240, true},
      {{"--window", "--frames", "3"}, 1280, 720, false},  // the next option is no size
  };
  for (const auto& c : cases) {
    std::string error;
    auto o = ClientOptions::Parse(c.args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->window);
    EXPECT_EQ(o->windowWidth, c.width);
    EXPECT_EQ(o->windowHeight, c.height);
    EXPECT_EQ(o->audio, c.audio);
  }
  std::string error;
  auto o = ClientOptions::Parse({"--capture", "out.png"}, error);
  ASSERT_TRUE(o) << error;
  // Comparing the optional directly with the text also covers the empty case, since an empty
  // optional equals no string; no separate assertion is needed.
  EXPECT_EQ(o->capture, "out.png");
  EXPECT_FALSE(o->window) << "a capture alone draws offscreen";
}

// Messages are compared whole, so a change to their wording or to a limit quoted in them has to be
// made in this table too.
TEST(ClientOptionsTest, RefusesBadInputWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Several rows sit just past a limit: 51 minions where 50 is the most, and a name of 17 letters
  // where 16 fit. The "nan" rows matter because every ordered comparison with NaN is false, so a
  // test for "below minimum or above maximum" would let it through. "jump," ends in an empty step,
  // hence the message closing with ''. For --walk the message quotes the failing step, not the
  // entire text.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "-3"}, "option --frames needs a whole number of frames, not '-3'"},
      {{"--frames", "3x"}, "option --frames needs a whole number of frames, not '3x'"},
      {{"--log-level", "loud"}, "unknown log level 'loud'"},
      {{"--data-dir", ""}, "option --data-dir needs a directory"},
      {{"--chat", ""}, "option --chat needs a text"},
      {{"--chat"}, "option --chat needs a value"},
      {{"--tap", ""}, "option --tap needs the name of a UI object"},
      {{"--purchase", "../gem-100"},
       "option --purchase needs an item id of letters, digits, '-', '_' and '.', not '../gem-100'"},
      {{"--cache-dir", ""}, "option --cache-dir needs a directory"},
      {{"--user-name", ""}, "option --user-name needs 1 to 16 characters, not ''"},
      {{"--user-name", "abcdefghijklmnopq"}, "option --user-name needs 1 to 16 characters, not 'abcdefghijklmnopq'"},
      {{"--server", "ftp://x"}, "option --server needs an http or https address with a host, not 'ftp://x'"},
      {{"--server", "http://"}, "option --server needs an http or https address with a host, not 'http://'"},
      {{"--window", "800"}, "option --window needs a size WIDTHxHEIGHT (1 to 16384 each), not '800'"},
      {{"--window", "0x600"}, "option --window needs a size WIDTHxHEIGHT (1 to 16384 each), not '0x600'"},
      {{"--window", "800x60x"}, "option --window needs a size WIDTHxHEIGHT (1 to 16384 each), not '800x60x'"},
      {{"--window", "99999x10"}, "option --window needs a size WIDTHxHEIGHT (1 to 16384 each), not '99999x10'"},
      {{"--capture"}, "option --capture needs a value"},
      {{"--summon-minions", "2.5"}, "option --summon-minions needs a whole number from 0 to 50, not '2.5'"},
      {{"--summon-minions", "51"}, "option --summon-minions needs a whole number from 0 to 50, not '51'"},
      {{"--minion-life", "-1"}, "option --minion-life needs seconds from 0 to 600, not '-1'"},
      {{"--minion-life", "nan"}, "option --minion-life needs seconds from 0 to 600, not 'nan'"},
      {{"--capture", ""}, "option --capture needs a file"},
      {{"--walk", "forward:2,fly"}, "option --walk: a walk step is forward:SECONDS, jump, attack, turn:DEGREES or wait:SECONDS "
                                    "(seconds 0 to 60, degrees -360 to 360), not 'fly'"},
      {{"--walk", "forward:-1"}, "option --walk: a walk step is forward:SECONDS, jump, attack, turn:DEGREES or wait:SECONDS "
                                 "(seconds 0 to 60, degrees -360 to 360), not 'forward:-1'"},
      {{"--walk", "turn:nan,jump"}, "option --walk: a walk step is forward:SECONDS, jump, attack, turn:DEGREES or wait:SECONDS "
                                    "(seconds 0 to 60, degrees -360 to 360), not 'turn:nan'"},
      {{"--walk", "jump,"}, "option --walk: a walk step is forward:SECONDS, jump, attack, turn:DEGREES or wait:SECONDS "
                            "(seconds 0 to 60, degrees -360 to 360), not ''"},
      {{"--wear-skin", "common::item::Item::item-sample_hat"},
       "option --wear-skin needs an address common::skin::Skin::ID, not 'common::item::Item::item-sample_hat'"},
      {{"--wear-item", "../../etc"}, "option --wear-item needs an address common::item::Item::ID, not '../../etc'"},
      {{"--world", "../novim-bomb"}, "option --world needs a world id (a-z, 0-9, '-', '_'), not '../novim-bomb'"},
      {{"--world", ""}, "option --world needs a world id (a-z, 0-9, '-', '_'), not ''"},
  };
  for (auto& c : cases) {
    // Declared inside the loop so that each row starts with an empty message and cannot pass on
    // text left by the row before.
    std::string error;
    EXPECT_FALSE(ClientOptions::Parse(c.args, error));
    EXPECT_EQ(error, c.message);
  }
}

// The real executable: runs its frames, and exits with the start-up status when they end
// before the world entry, and non-zero on a bad option.
TEST(ClientOptionsTest, ExecutableRunsFramesAndRejectsUnknownOptions) {
  engine::apptest::TempDir dir;
  // Runs the client through the shell and returns its exit status with its output. Standard error
  // is merged into standard output, because popen reads only the latter and the checks search for
  // messages from both.
  auto run = [](const std::string& args) {
    std::string cmd = std::string(HV_CLIENT_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    // Called after the loop has read to the end of the output: pclose waits for the process and
    // yields its wait status, from which WEXITSTATUS takes the exit code.
    int status = p ? pclose(p) : -1;
    return std::make_pair(WEXITSTATUS(status), out);
  };
  // The frame count makes the run end by itself. Both directories lie under the temporary one,
  // keeping the run off the user's own data, and the single quotes hold a path with spaces
  // together as one argument.
  auto [ok, okOut] = run("--frames 3 --log-level info --data-dir '" + (dir.path() / "data").string() +
                         "' --cache-dir '" + (dir.path() / "cache").string() + "'");
  EXPECT_EQ(ok, hv::ClientExit::StartupFailed) << okOut;
  EXPECT_NE(okOut.find("stopped after 3 frames"), std::string::npos) << okOut;
  EXPECT_NE(okOut.find("no --server given"), std::string::npos) << okOut;
  // Without a server the start fails or is still on its way.
  EXPECT_NE(okOut.find("start-up "), std::string::npos) << okOut;
  // Only a non-zero status is required here; the message check below ties the failure to the
  // unknown option rather than to some other cause.
  auto [bad, badOut] = run("--nope");
  EXPECT_NE(bad, 0);
  EXPECT_NE(badOut.find("unknown option '--nope'"), std::string::npos);
}
