// The program's side of the SVG drawing: RasterizeSvg loads the module that draws
// (SvgRasterizerModule.h) at its first use; RasterizeSvgWithin runs the drawing program.

#include "engine/Image/SvgRasterizer.h"

#include "engine/Core/ProgramModule.h"
#include "engine/Image/SvgRasterizerModule.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

namespace {

// Loaded once; a module that is missing or fails to load stays so for the process.
const SvgRasterizerModule& Module() {
  static std::string problem;
  static const SvgRasterizerModule* module = static_cast<const SvgRasterizerModule*>(
      LoadProgramModule(kSvgRasterizerModuleFile, kSvgRasterizerModuleEntry, &problem));
  if (!module) throw ImageDecodeException("no SVG drawing: " + problem);
  return *module;
}

}  // namespace

SvgImage RasterizeSvg(std::string_view svgText, SvgRasterOptions options) {
  return Module().rasterize(svgText, options);
}

namespace {

// What the drawing process sends back: this header, then the message or the pixels.
struct ChildAnswer {
  enum Status : int32_t { Drawn, NotParsed, TooLarge, Failed };
  int32_t status = Failed;
  int32_t width = 0;
  int32_t height = 0;
  float viewport[4] = {};
  float origin[2] = {};
  uint32_t messageSize = 0;
};

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The drawing program's side: the text on standard input, the answer on standard output.
bool ReadAll(int fd, std::string& text, size_t most) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (text.size() + static_cast<size_t>(n) > most) return false;
    text.append(chunk, static_cast<size_t>(n));
  }
}

std::optional<int> SideArgument(const char* text) {
  const int side = std::atoi(text);
  return side > 0 ? std::optional<int>(side) : std::nullopt;
}

// Where the drawing program lies: beside this program.
std::string DrawingProgram() {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(kSvgDrawingProgram) : (program.parent_path() / kSvgDrawingProgram).string();
}

// The processor time a child has used so far, in seconds; negative when unknown.
double ProcessorSecondsOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char line[1024];
  const ssize_t n = read(fd, line, sizeof line - 1);
  close(fd);
  if (n <= 0) return -1;
  line[n] = '\0';
  // The name in parentheses may hold spaces: the fields after it are counted from its end.
  const char* rest = std::strrchr(line, ')');
  if (rest == nullptr) return -1;
  unsigned long long user = 0, system = 0;
  // State, parent, group, session, terminal, its group, flags, four fault counts, then
  // the user and system times in clock ticks.
  if (std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return -1;
  static const long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? static_cast<double>(user + system) / static_cast<double>(ticks) : -1;
}

}  // namespace

void RunSvgDrawingProgram(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT MAX_PIXELS SECONDS < drawing.svg > answer\n", argv[0]);
    _exit(2);
  }
  const double seconds = std::atof(argv[4]);
  // A backstop should the parent be gone: the kernel stops a drawing that spins.
  const rlim_t cpu = static_cast<rlim_t>(std::ceil(std::max(seconds, 0.0))) + 1;
  const rlimit limit{cpu, cpu};
  setrlimit(RLIMIT_CPU, &limit);
  SvgRasterOptions options;
  options.width = SideArgument(argv[1]);
  options.height = SideArgument(argv[2]);
  options.maxPixels = std::atoll(argv[3]);

  ChildAnswer answer;
  std::string message;
  SvgImage svg;
  std::string text;
  if (!ReadAll(STDIN_FILENO, text, kMostSvgTextBytes)) {
    message = "the SVG text could not be read whole";
  } else {
    try {
      svg = RasterizeSvg(text, options);
      answer.status = ChildAnswer::Drawn;
    } catch (const ImageDecodeException& e) {
      answer.status = ChildAnswer::TooLarge;
      message = e.what();
    } catch (const FormatException& e) {
      answer.status = ChildAnswer::NotParsed;
      message = e.what();
    } catch (const std::exception& e) {
      message = e.what();
    }
  }
  answer.width = svg.image.width;
  answer.height = svg.image.height;
  answer.viewport[0] = svg.viewport.x, answer.viewport[1] = svg.viewport.y;
  answer.viewport[2] = svg.viewport.width, answer.viewport[3] = svg.viewport.height;
  answer.origin[0] = svg.origin.x, answer.origin[1] = svg.origin.y;
  answer.messageSize = static_cast<uint32_t>(message.size());
  const bool sent = WriteAll(STDOUT_FILENO, &answer, sizeof answer) &&
                    (answer.status == ChildAnswer::Drawn
                         ? WriteAll(STDOUT_FILENO, svg.image.pixels.data(), svg.image.pixels.size())
                         : WriteAll(STDOUT_FILENO, message.data(), message.size()));
  // What the drawing allocated goes with the process: no exit handlers, no leak report.
  _exit(sent ? 0 : 1);
}

SvgImage RasterizeSvgWithin(std::string_view svgText, SvgWorkBudget budget, SvgRasterOptions options) {
  if (svgText.size() > kMostSvgTextBytes) throw ImageDecodeException("the SVG text is too large to draw");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget.seconds * 10);
  // A program of its own, not a fork of this one: a fork of a process with threads may
  // find a lock (the allocator's, glib's) held by a thread that is not there, and hang.
  int input[2] = {-1, -1}, output[2] = {-1, -1};
  if (pipe2(input, O_CLOEXEC) != 0) throw ImageDecodeException("no pipe for the SVG drawing");
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]), close(input[1]);
    throw ImageDecodeException("no pipe for the SVG drawing");
  }
  const std::string program = DrawingProgram();
  const std::string width = std::to_string(options.width.value_or(0));
  const std::string height = std::to_string(options.height.value_or(0));
  const std::string maxPixels = std::to_string(options.maxPixels);
  const std::string seconds = fmt::format("{}", budget.seconds);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(width.c_str()),
                  const_cast<char*>(height.c_str()), const_cast<char*>(maxPixels.c_str()),
                  const_cast<char*>(seconds.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  close(output[1]);
  if (spawned != 0) {
    close(input[1]), close(output[0]);
    throw ImageDecodeException(fmt::format("no process for the SVG drawing ({}: {})", program, std::strerror(spawned)));
  }
  int in = input[1];
  const int out = output[0];
  const auto closeInput = [&] {
    if (in >= 0) close(in), in = -1;
  };
  const auto finish = [&](bool kill) {
    if (kill) ::kill(pid, SIGKILL);
    closeInput();
    close(out);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  };
  const auto overBudget = [&] {
    return std::chrono::steady_clock::now() >= deadline || ProcessorSecondsOf(pid) > budget.seconds;
  };
  // Waits until `fd` is ready for `events`, up to 50 ms at a time; false once the
  // budget or the wall-clock backstop ran out, or the descriptor failed.
  const auto wait = [&](int fd, short events) {
    for (;;) {
      if (overBudget()) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd watch{fd, events, 0};
      const int ready = poll(&watch, 1, static_cast<int>(std::clamp<int64_t>(left.count(), 0, 50)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return false;
      if (ready > 0) return true;
    }
  };
  // The text first: the program reads it whole before it draws. A write to a program
  // that has ended fails (EPIPE, SIGPIPE not raised: MSG_NOSIGNAL is for sockets, so
  // the signal is blocked around the write) and its answer is read below.
  {
    const auto* p = reinterpret_cast<const uint8_t*>(svgText.data());
    size_t size = svgText.size();
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    while (size > 0 && wait(in, POLLOUT)) {
      const ssize_t n = write(in, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      size -= static_cast<size_t>(n);
    }
    closeInput();
    // A SIGPIPE raised meanwhile is taken here, before the signal is let through again.
    timespec none{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  // Reads exactly `size` bytes within the budget; false when time or the data ran out.
  const auto readAll = [&](void* data, size_t size) {
    auto* p = static_cast<uint8_t*>(data);
    while (size > 0) {
      if (!wait(out, POLLIN)) return false;
      const ssize_t n = read(out, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  };
  const auto overrun = [&] {
    const bool overran = overBudget();
    finish(true);
    return ImageDecodeException(overran ? fmt::format("the SVG drawing did not end within its budget of {} s", budget.seconds)
                                        : std::string("the SVG drawing ended without an answer"));
  };

  ChildAnswer answer;
  if (!readAll(&answer, sizeof answer)) throw overrun();
  if (answer.status != ChildAnswer::Drawn) {
    std::string message(std::min<uint32_t>(answer.messageSize, 4096), '\0');
    if (!readAll(message.data(), message.size())) message = "the SVG drawing failed";
    finish(true);
    if (answer.status == ChildAnswer::NotParsed) throw FormatException(message);
    throw ImageDecodeException(message);
  }
  ImageLimits::Check(answer.width, answer.height);
  SvgImage drawn;
  drawn.image = DecodedImage{answer.width, answer.height, 4,
                            std::vector<uint8_t>(static_cast<size_t>(answer.width) * answer.height * 4)};
  if (!readAll(drawn.image.pixels.data(), drawn.image.pixels.size())) throw overrun();
  finish(false);
  drawn.viewport = Rect(answer.viewport[0], answer.viewport[1], answer.viewport[2], answer.viewport[3]);
  drawn.origin = Vector2(answer.origin[0], answer.origin[1]);
  return drawn;
}

}  // namespace engine
