// Runs the real hv-devserver binary: the "listening" line, serving, and a clean stop.

#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hv::devserver {
namespace {

namespace http = testing::http;

// Reads from `fd` until a newline (or EOF with untilEof), waiting at most `timeoutMs`
// for each piece.
std::string ReadPipe(int fd, bool untilEof, int timeoutMs = 10000) {
  std::string text;
  char chunk[256];
  for (int pieces = 0; pieces < 10000; ++pieces) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) break;
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (!untilEof && text.find('\n') != std::string::npos) break;
  }
  return text;
}

class DevServerExecutableTest : public testing::DevServerFixture {};

TEST_F(DevServerExecutableTest, PrintsItsAddressServesAndStopsOnSigterm) {
  WriteContent("hello.txt", "hello");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string content = ContentDir().string();
  const std::string data = (Root() / "exe-data").string();
  std::vector<std::string> args = {HV_DEVSERVER_EXECUTABLE, "--port", "0", "--content", content, "--data", data};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, HV_DEVSERVER_EXECUTABLE, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  const std::string line = ReadPipe(out[0], false);
  std::smatch match;
  const bool listening = std::regex_match(line, match, std::regex("hv-devserver listening on 127\\.0\\.0\\.1:(\\d+)\n"));
  EXPECT_TRUE(listening) << line;
  if (listening) {
    auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    auto reply = testing::HttpRequest(port, http::verb::get, "/content/hello.txt");
    EXPECT_EQ(reply.Body(), "hello");
  }

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(ReadPipe(out[0], true), "");  // EOF: the process has gone
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DevServerExecutable, RefusesAMissingContentDirectory) {
  const std::string command = std::string(HV_DEVSERVER_EXECUTABLE) +
                              " --port 0 --content /nonexistent/hv-content --data /tmp/hv-unused 2>/dev/null";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace hv::devserver
