#pragma once
// ChildProcess: runs a program as a child process (never through a shell), its
// standard output and error either on a pipe read line by line or written to a file,
// so that a long-running child never blocks on a full pipe. Tests and benchmarks use
// it to drive the real executables.
//
//   engine::ChildProcess child;
//   child.Start({"/path/hv-client", "--frames", "3"}, {.outputFile = "/tmp/client.log"});
//   int status = child.Wait();          // exit code, or 128 + signal
//   child.Start({...});                 // output on a pipe
//   auto line = child.ReadLine(std::chrono::seconds(5));
//   child.Stop();                       // SIGTERM to the child's process group, then waits
//
// The child gets standard input and its output, and none of this process's other
// descriptors. One thread at a time. The destructor stops a child that still runs.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

struct ChildProcessOptions {
  // Empty: output (and errors) go to a pipe that ReadLine reads.
  std::filesystem::path outputFile;
  // Added to (and taking precedence over) this process's environment, "NAME=value".
  std::vector<std::string> extraEnvironment;
  // False: the child's errors go where this process's go.
  bool errorsToOutput = true;
};

class ChildProcess {
 public:
  using Options = ChildProcessOptions;

  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // False when a child is already running or the program could not be started.
  bool Start(const std::vector<std::string>& argv, const Options& options = {});
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The next line of the child's output without its newline; none at end of output,
  // after `timeout` without a whole line, or when the output goes to a file.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Waits for the child to end: its exit code, 128 + the signal that ended it, or -1
  // when no child runs.
  int Wait();
  // Asks the child to end with SIGTERM, then waits as Wait does.
  int Stop();

 private:
  void CloseOutput();

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace engine
