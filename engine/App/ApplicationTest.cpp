/*
 * Checks Application on a test loop: where its data paths come from, which identity it starts
 * with, in what order its events arrive and which URLs it passes on. Environment variables,
 * DataRoot's paths and the ApplicationInfo belong to the whole process, so tests that change them
 * put the old values back. Events are collected as one list of text lines, which checks their
 * order as well as their content. The desktop opener is run for real, against a small script found
 * through PATH.
 */
#include "engine/App/Application.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/ApplicationInfo.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/DataRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using apptest::ScopedEnv;
using apptest::TempDir;

class ApplicationTest : public ::testing::Test {
 protected:
  // DataRoot's paths are process-wide: put them back for the other tests.
  ApplicationTest() : savedPersistent_(DataRoot::PersistentPath()), savedCache_(DataRoot::CachePath()) {}
  ~ApplicationTest() override {
    DataRoot::SetPersistentPath(savedPersistent_);
    DataRoot::SetCachePath(savedCache_);
  }
  Application& app() { return Application::Instance(); }

  fs::path savedPersistent_, savedCache_;
  // Declared after the saved paths, so those are read before the loop exists.
  engine::testing::TestLoop loop_;
};

TEST_F(ApplicationTest, DataPathsComeFromTheOptionTheTestVariableXdgOrHome) {
  app().SetIdentifier("test.app");
  struct Case {
    const char* hvDataDir;
    const char* xdgData;
    const char* xdgCache;
    const char* home;
    const char* persistent;
    const char* cache;
  };
  // Row 1: the test variable beats XDG and HOME, and no identifier is appended. Row 2: without it,
  // the XDG directories get the identifier. Row 3: an empty test variable counts as unset, and a
  // relative or empty XDG value falls back to HOME.
  const Case cases[] = {
      {"/t/data", "/x/data", "/x/cache", "/home/u", "/t/data", "/t/data/temporary-cache"},
      {nullptr, "/x/data", "/x/cache", "/home/u", "/x/data/test.app", "/x/cache/test.app"},
      {"", "relative", "", "/home/u", "/home/u/.local/share/test.app", "/home/u/.cache/test.app"},
      {nullptr, nullptr, nullptr, "/home/v", "/home/v/.local/share/test.app", "/home/v/.cache/test.app"},
  };
  for (const auto& c : cases) {
    // One ScopedEnv per row restores the variables before the next; nullptr unsets one. The same
    // Application serves all rows because it computes its paths at each call.
    ScopedEnv env;
    env.Set("HV_DATA_DIR", c.hvDataDir)
        .Set("XDG_DATA_HOME", c.xdgData)
        .Set("XDG_CACHE_HOME", c.xdgCache)
        .Set("HOME", c.home);
    EXPECT_EQ(app().PersistentDataPath(), fs::path(c.persistent)) << c.persistent;
    EXPECT_EQ(app().CachePath(), fs::path(c.cache)) << c.cache;
  }

  // The option wins over the environment, and DataRoot follows.
  ScopedEnv env;
  env.Set("HV_DATA_DIR", "/t/data");
  app().SetPersistentDataPath("/opt/run/data");
  app().SetCachePath("/opt/run/cache");
  EXPECT_EQ(app().PersistentDataPath(), fs::path("/opt/run/data"));
  EXPECT_EQ(DataRoot::PersistentPath(), fs::path("/opt/run/data"));
  EXPECT_EQ(DataRoot::CachePath(), fs::path("/opt/run/cache"));
  // A separator would let the identifier lead out of the data directory, so it must throw.
  EXPECT_THROW(app().SetIdentifier("../escape"), ArgumentException);
}

TEST(ApplicationStartTest, TheTestVariableReachesDataRootAtCreation) {
  const fs::path savedPersistent = DataRoot::PersistentPath(), savedCache = DataRoot::CachePath();
  {
    ScopedEnv env;
    // Set before the Application is made, because its constructor reads it. No path setter is
    // called here, so the DataRoot values below come from construction alone.
    env.Set("HV_DATA_DIR", "/t/run");
    engine::testing::TestLoop loop;
    auto& app = Application::Instance();
    EXPECT_EQ(app.platform(), "android");
    EXPECT_EQ(DataRoot::PersistentPath(), fs::path("/t/run"));
    EXPECT_EQ(DataRoot::CachePath(), fs::path("/t/run/temporary-cache"));
  }
  DataRoot::SetPersistentPath(savedPersistent);
  DataRoot::SetCachePath(savedCache);
}

TEST(ApplicationStartTest, TheIdentityComesFromTheApplicationInfoTheAppSet) {
  const ApplicationInfo saved = ApplicationInfo::Current();
  const fs::path savedPersistent = DataRoot::PersistentPath(), savedCache = DataRoot::CachePath();
  ApplicationInfo info;
  info.identifier = "org.example.identity";
  info.version = "2.5.1";
  info.buildNumber = "77";
  ApplicationInfo::Set(info);
  {
    ScopedEnv env;
    // HV_DATA_DIR is unset so that a value from the surrounding environment cannot hide the XDG
    // paths.
    env.Set("HV_DATA_DIR", nullptr).Set("XDG_DATA_HOME", "/x/data").Set("XDG_CACHE_HOME", "/x/cache");
    engine::testing::TestLoop loop;
    auto& app = Application::Instance();
    EXPECT_EQ(app.identifier(), "org.example.identity");
    EXPECT_EQ(app.version(), "2.5.1");
    EXPECT_EQ(app.buildVersion(), "77");
    EXPECT_EQ(app.PersistentDataPath(), fs::path("/x/data/org.example.identity"));
    EXPECT_EQ(app.CachePath(), fs::path("/x/cache/org.example.identity"));
    // The instance's setters leave the app's identity as it was set.
    app.SetVersion("9.9.9");
    EXPECT_EQ(ApplicationInfo::Current().version, "2.5.1");
  }
  // None of these names a single directory of its own: empty, the current one, the parent, a
  // nested path. Each must throw and leave the stored identity as it was.
  for (const char* bad : {"", ".", "..", "a/b"}) {
    info.identifier = bad;
    EXPECT_THROW(ApplicationInfo::Set(info), ArgumentException) << bad;
  }
  EXPECT_EQ(ApplicationInfo::Current().identifier, "org.example.identity");
  ApplicationInfo::Set(saved);
  DataRoot::SetPersistentPath(savedPersistent);
  DataRoot::SetCachePath(savedCache);
}

struct EventLog {
  std::vector<std::string> lines;
};

class Recorder : public Behaviour {
 public:
  explicit Recorder(EventLog* log) : log_(log) {}
  void OnPause(bool paused) override { log_->lines.push_back(std::string("behaviour pause ") + (paused ? "1" : "0")); }
  void OnFocus(bool focused) override {
    log_->lines.push_back(std::string("behaviour focus ") + (focused ? "1" : "0"));
  }
  void OnQuit() override { log_->lines.push_back("behaviour quit"); }

 private:
  EventLog* log_;
};

TEST_F(ApplicationTest, LifeEventsReachListenersInSubscriptionOrderThenBehaviours) {
  EventLog log;
  SceneObject::Create("Recorder")->AddComponent<Recorder>(&log);
  engine::testing::RunFrames(1);
  auto push = [&](std::string line) { log.lines.push_back(std::move(line)); };
  // This handle is kept for Dispose below. The others are dropped at once, yet their listeners
  // still run: dropping a handle does not unsubscribe.
  const Disposable first = app().AddPauseListener([&](bool p) { push(std::string("first pause ") + (p ? "1" : "0")); });
  app().AddPauseListener([&](bool p) { push(std::string("second pause ") + (p ? "1" : "0")); });
  app().AddFocusListener([&](bool f) { push(std::string("focus ") + (f ? "1" : "0")); });
  app().AddQuitListener([&] { push("quit"); });
  app().AddDeepLinkListener([&](const std::string& url) { push("link " + url); });

  app().SetPaused(true);
  app().SetPaused(true);  // no change, no event
  first.Dispose();
  app().SetPaused(false);
  app().SetFocused(false);
  // The launch link is stored without an event; only ActivateDeepLink adds a "link" line.
  app().SetLaunchDeepLink("hv://mobile-auth?code=1");
  EXPECT_EQ(app().absoluteURL(), "hv://mobile-auth?code=1");
  app().ActivateDeepLink("hv://area?id=3");
  EXPECT_EQ(app().absoluteURL(), "hv://area?id=3");
  app().Quit();
  // The second call must add no lines.
  app().Quit();

  EXPECT_EQ(log.lines, (std::vector<std::string>{"first pause 1", "second pause 1", "behaviour pause 1",
                                                 "second pause 0", "behaviour pause 0", "focus 0", "behaviour focus 0",
                                                 "link hv://area?id=3", "quit", "behaviour quit"}));
  EXPECT_TRUE(loop_.Loop().QuitRequested());
}

class RecordingOpener : public IUrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(ApplicationTest, OpensOnlyWebAndMailUrlsAndPassesThemWhole) {
  auto opener = std::make_shared<RecordingOpener>();
  app().SetUrlOpener(opener);
  // Shell characters must pass through untouched, and an upper-case scheme is accepted without
  // being rewritten.
  const std::vector<std::string> allowed = {"https://example.test/help?q=1&r=$(id);x", "HTTP://Example.test/",
                                            "mailto:support@example.test?subject=Hi"};
  // Covers schemes off the list, text with no scheme, a control character, a mailto with nothing
  // after the colon and a web URL with no host.
  const char* refused[] = {"file:///etc/passwd",
                           "javascript:alert(1)",
                           "ftp://example.test/",
                           "-e",
                           "",
                           "https://example.test/a\nb",
                           "mailto:",
                           "intent://scan/#Intent;end",
                           "http:///nohost",
                           "example.test/no-scheme"};
  for (const auto& url : allowed) EXPECT_TRUE(app().OpenURL(url)) << url;
  for (const char* url : refused) EXPECT_FALSE(app().OpenURL(url)) << url;
  // Equal lists show that accepted URLs arrive unchanged and in order, and that no refused one
  // reached the opener.
  EXPECT_EQ(opener->opened, allowed);
}

TEST_F(ApplicationTest, DesktopOpenerRunsXdgOpenWithTheUrlAsOneArgument) {
  TempDir dir;
  const fs::path script = dir.path() / "xdg-open";
  const fs::path out = dir.path() / "args";
  const fs::path pwned = dir.path() / "pwned";
  {
    std::ofstream s(script);
    // The script writes its argument count and first argument to a temporary name and then renames
    // it, so the output file is complete as soon as it exists.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\" && mv \"" << out.string()
      << ".tmp\" \"" << out.string() << "\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  ScopedEnv env;
  // The script's directory comes first, to be found before an installed xdg-open; the system
  // directories stay for mv.
  env.Set("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());

  // A shell would run the touch inside $(...) and create the file that the last check looks for.
  const std::string url = "https://example.test/a?b=1&c=$(touch " + pwned.string() + ");d='x'";
  DesktopUrlOpener opener;
  ASSERT_TRUE(opener.Open(url));
  // Open returns without waiting for the child, so the test waits for its output file.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fs::exists(out); }));
  std::ifstream in(out);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, url);
  EXPECT_FALSE(fs::exists(pwned)) << "no shell expanded the URL";
}

}  // namespace
}  // namespace engine
