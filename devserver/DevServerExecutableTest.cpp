// Runs the real hv-devserver binary: the "listening" line, serving, a clean stop, and
// what it does when it runs out of file descriptors.

#include "devserver/testing/DevServerClients.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hv::devserver {
namespace {

using namespace std::chrono_literals;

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

// Reads what `fd` has for `duration`.
std::string ReadFor(int fd, std::chrono::milliseconds duration) {
  std::string text;
  char chunk[4096];
  const auto deadline = std::chrono::steady_clock::now() + duration;
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

std::size_t Count(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// User and system CPU time the process has used.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after the command name
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
  double user = 0;
  double system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// hv-devserver in a child process, its standard output and error on pipes.
class ServerProcess {
 public:
  ServerProcess(const std::string& content, const std::string& data) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> args = {HV_DEVSERVER_EXECUTABLE, "--port", "0", "--content", content, "--data", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, HV_DEVSERVER_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    listeningLine_ = ReadPipe(out_, false);
    std::smatch match;
    if (std::regex_match(listeningLine_, match, std::regex("hv-devserver listening on 127\\.0\\.0\\.1:(\\d+)\n"))) {
      port_ = static_cast<std::uint16_t>(std::stoi(match[1]));
    }
  }
  ~ServerProcess() {
    if (pid_ > 0) Stop();
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t Pid() const { return pid_; }
  std::uint16_t Port() const { return port_; }  // 0 unless it printed its address
  const std::string& ListeningLine() const { return listeningLine_; }
  int Stdout() const { return out_; }
  int Stderr() const { return err_; }

  // SIGTERM, then the wait status.
  int Stop() {
    int status = -1;
    kill(pid_, SIGTERM);
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  int err_ = -1;
  std::uint16_t port_ = 0;
  std::string listeningLine_;
};

class DevServerExecutableTest : public testing::DevServerFixture {};

TEST_F(DevServerExecutableTest, PrintsItsAddressServesAndStopsOnSigterm) {
  WriteContent("hello.txt", "hello");
  ServerProcess server(ContentDir().string(), (Root() / "exe-data").string());
  ASSERT_GT(server.Pid(), 0);
  EXPECT_NE(server.Port(), 0) << server.ListeningLine();
  if (server.Port() != 0) {
    auto reply = testing::HttpRequest(server.Port(), "GET", "/content/hello.txt");
    EXPECT_EQ(reply.Body(), "hello");
  }

  ASSERT_EQ(kill(server.Pid(), SIGTERM), 0);
  EXPECT_EQ(ReadPipe(server.Stdout(), true), "");  // EOF: the process has gone
  const int status = server.Stop();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Out of descriptors, the listening socket stays readable with connections that cannot
// be taken: the accept loop used to spin on it, logging millions of lines.
TEST_F(DevServerExecutableTest, BacksOffWhileOutOfFileDescriptors) {
  WriteContent("hello.txt", "hello");
  ServerProcess server(ContentDir().string(), (Root() / "exe-data").string());
  ASSERT_NE(server.Port(), 0) << server.ListeningLine();

  // A few descriptors more than it holds now, and more clients than that.
  const auto held = std::distance(std::filesystem::directory_iterator("/proc/" + std::to_string(server.Pid()) + "/fd"),
                                  std::filesystem::directory_iterator());
  rlimit original{};
  ASSERT_EQ(prlimit(server.Pid(), RLIMIT_NOFILE, nullptr, &original), 0) << std::strerror(errno);
  const rlimit limit{static_cast<rlim_t>(held + 4), original.rlim_max};  // the soft limit only, to raise it again
  ASSERT_EQ(prlimit(server.Pid(), RLIMIT_NOFILE, &limit, nullptr), 0) << std::strerror(errno);
  boost::asio::io_context io;
  std::vector<testing::tcp::socket> clients;
  for (int i = 0; i < 12; ++i) {
    clients.emplace_back(io).connect(testing::Loopback(server.Port()));
  }

  std::string log;
  for (int i = 0; i < 50 && log.find("accept failed") == std::string::npos; ++i) log += ReadFor(server.Stderr(), 100ms);
  ASSERT_NE(log.find("accept failed"), std::string::npos) << log;
  const double cpuBefore = CpuSeconds(server.Pid());
  log += ReadFor(server.Stderr(), 500ms);
  EXPECT_EQ(Count(log, "accept failed"), 1u) << log.substr(0, 2000);
  EXPECT_LT(CpuSeconds(server.Pid()) - cpuBefore, 0.2);

  // Once descriptors are free again, it serves. (The limit goes back up first: the
  // sanitizers' own checks need descriptors once the sessions start closing.)
  ASSERT_EQ(prlimit(server.Pid(), RLIMIT_NOFILE, &original, nullptr), 0) << std::strerror(errno);
  clients.clear();
  auto reply = testing::HttpRequest(server.Port(), "GET", "/content/hello.txt");
  EXPECT_EQ(reply.Body(), "hello") << reply.error.message();
}

TEST(DevServerExecutable, RefusesAMissingContentDirectory) {
  const std::string data = (std::filesystem::temp_directory_path() / "hv-unused").string();
  const std::string command = std::string(HV_DEVSERVER_EXECUTABLE) +
                              " --port 0 --content /nonexistent/hv-content --data '" + data + "' 2>/dev/null";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace hv::devserver
