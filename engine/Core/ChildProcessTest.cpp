/*
 * Drives ChildProcess with real shell commands, covering both output modes, descriptor inheritance
 * and how a child ends. The tests need a POSIX system with /bin/sh and /proc, and they observe the
 * child through its output, its exit status and, for a grandchild, the process table.
 */
#include "engine/Core/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace engine {
namespace {

TEST(ChildProcessTest, ReadsLinesIncludingAnUnterminatedLastOneAndReportsTheExitCode) {
  ChildProcess child;
  // Output and errors share one pipe, so "err" arrives between the lines the shell writes around
  // it. The last printf leaves "three" without a newline, which ReadLine hands over only at end of
  // output.
  ASSERT_TRUE(child.Start({"/bin/sh", "-c", "echo one; echo err >&2; printf 'two\\nthree'; exit 3"}));
  std::vector<std::string> lines;
  while (auto line = child.ReadLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "err", "two", "three"}));
  EXPECT_EQ(child.Wait(), 3);
  EXPECT_FALSE(child.Running());
  // The first Wait reaped the child and cleared its pid, so there is nothing left to wait for.
  EXPECT_EQ(child.Wait(), -1);
}

TEST(ChildProcessTest, WritesToAFileWithTheExtraEnvironment) {
  const auto path = std::filesystem::temp_directory_path() / ("child-process-test-" + std::to_string(::getpid()));
  ChildProcess child;
  ASSERT_TRUE(child.Start({"/bin/sh", "-c", "echo \"$HV_CHILD_VALUE\"; echo oops >&2"},
                          {.outputFile = path, .extraEnvironment = {"HV_CHILD_VALUE=a b"}}));
  // No pipe exists in file mode, so this returns at once instead of using up the timeout.
  EXPECT_EQ(child.ReadLine(std::chrono::milliseconds(10)), std::nullopt);
  // Waiting first ensures the shell has written everything before the file is read.
  EXPECT_EQ(child.Wait(), 0);
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(), "a b\noops\n");
  std::filesystem::remove(path);
}

// A server's listening socket, opened without close-on-exec in this process, stayed
// open in a client it launched: the port stayed taken after the server stopped.
TEST(ChildProcessTest, TheChildHoldsNoneOfThisProcesssDescriptors) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);  // inherited, unless Start closes them
  ChildProcess child;
  const std::string check = "for fd in " + std::to_string(fds[0]) + " " + std::to_string(fds[1]) +
                            "; do [ -e /proc/self/fd/$fd ] && echo open $fd; done; echo done";
  ASSERT_TRUE(child.Start({"/bin/sh", "-c", check}));
  // An inherited descriptor would print an "open" line first, so getting "done" as the first line
  // shows that neither end of the pipe reached the child.
  EXPECT_EQ(child.ReadLine(), "done");
  EXPECT_EQ(child.Wait(), 0);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(ChildProcessTest, StopEndsALongChildAndAMissingProgramDoesNotStart) {
  ChildProcess child;
  ASSERT_TRUE(child.Start({"/bin/sleep", "30"}));
  EXPECT_FALSE(child.Start({"/bin/true"})) << "one child at a time";
  EXPECT_EQ(child.ReadLine(std::chrono::milliseconds(20)), std::nullopt) << "a timeout gives no line";
  // The sleep dies from the signal rather than exiting, so the status is 128 + 15 = 143.
  EXPECT_EQ(child.Stop(), 128 + SIGTERM);

  ChildProcess missing;
  EXPECT_FALSE(missing.Start({"/nonexistent/program"}));
  EXPECT_FALSE(missing.Running());
}

// A wrapper's own children end with it: a script's background sleep is in the group.
TEST(ChildProcessTest, StopEndsWhatTheChildStartedToo) {
  ChildProcess child;
  // The shell prints the background sleep's pid, then stays alive in wait, so both processes are
  // running when Stop is called.
  ASSERT_TRUE(child.Start({"/bin/sh", "-c", "sleep 60 & echo $!; wait"}));
  const auto line = child.ReadLine(std::chrono::seconds(10));
  ASSERT_TRUE(line.has_value());
  const pid_t grandchild = static_cast<pid_t>(std::stol(*line));
  child.Stop();
  // Signal 0 only tests whether the pid exists, and a zombie still does, so the third field of its
  // stat line decides.
  auto gone = [&] {
    if (::kill(grandchild, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    return state == "Z";  // ended, not yet reaped by its new parent
  };
  // Stop waits for the shell alone; the sleep may take a moment longer to disappear.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!gone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(gone()) << "the background sleep " << grandchild << " still runs";
  if (!gone()) ::kill(grandchild, SIGKILL);
}

}  // namespace
}  // namespace engine
