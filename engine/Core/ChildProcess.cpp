#include "engine/Core/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const Options& options) {
  if (Running() || argv.empty()) return false;
  CloseOutput();
  int fds[2] = {-1, -1};
  int fileFd = -1;
  if (options.outputFile.empty()) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  } else {
    fileFd = ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fileFd < 0) return false;
  }
  const int target = fileFd >= 0 ? fileFd : fds[1];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, target, STDOUT_FILENO);
  if (options.errorsToOutput) posix_spawn_file_actions_adddup2(&actions, target, STDERR_FILENO);
  // Nothing else of this process: libraries open sockets without close-on-exec (Asio
  // does), and a child holding an in-process server's listening socket keeps its port
  // taken after the server stops, taking connections that nobody answers.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Later entries of the same name win, so the extra ones replace inherited ones.
  std::map<std::string, std::string> byName;
  auto add = [&](const std::string& entry) { byName[entry.substr(0, entry.find('='))] = entry; };
  for (char** e = environ; e && *e; ++e) add(*e);
  for (const auto& e : options.extraEnvironment) add(e);
  std::vector<std::string> envStore;
  for (auto& [name, entry] : byName) envStore.push_back(entry);
  std::vector<char*> env;
  for (auto& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);

  // Its own process group, so that Stop reaches what a wrapper (a script, a virtual
  // display runner) started as well.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(target);
  if (rc != 0) {
    if (fds[0] >= 0) ::close(fds[0]);
    return false;
  }
  pid_ = pid;
  out_ = fds[0];
  pending_.clear();
  return true;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (out_ >= 0) {
    if (auto nl = pending_.find('\n'); nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of output: a last line without its newline still counts.
      CloseOutput();
      if (pending_.empty()) return std::nullopt;
      std::string line;
      line.swap(pending_);
      return line;
    }
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  pid_ = -1;
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int ChildProcess::Stop() {
  if (pid_ > 0) ::kill(-pid_, SIGTERM);
  const int status = Wait();
  CloseOutput();
  return status;
}

void ChildProcess::CloseOutput() {
  if (out_ >= 0) ::close(out_);
  out_ = -1;
}

}  // namespace engine
