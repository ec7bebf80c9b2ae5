// Replays a corpus through a fuzz target's entry point without libFuzzer: the first
// argument names the target, each further one is a file or a folder of files, fed once
// each, in name order. A crash
// fails the test as it would fail the fuzzer; a clean pass prints the count. As with
// libFuzzer, -rss_limit_mb=N fails the run on the first input after which the peak
// resident size is above N MiB.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <cstring>

#include <sys/resource.h>

#include "FuzzReplayTargets.h"

int main(int argc, char** argv) {
  const FuzzReplayTarget* target = nullptr;
  for (std::size_t i = 0; argc > 1 && i < kFuzzReplayTargetCount; ++i) {
    if (std::strcmp(kFuzzReplayTargets[i].name, argv[1]) == 0) target = &kFuzzReplayTargets[i];
  }
  if (target == nullptr) {
    std::fprintf(stderr, "usage: %s <target> [-rss_limit_mb=N] <file or folder>...; targets:", argv[0]);
    for (std::size_t i = 0; i < kFuzzReplayTargetCount; ++i) std::fprintf(stderr, " %s", kFuzzReplayTargets[i].name);
    std::fprintf(stderr, "\n");
    return 1;
  }
  // The target is handed the arguments from its name on, as its fuzzer hands them.
  --argc;
  ++argv;
  if (target->initialize) target->initialize(&argc, &argv);
  std::vector<std::filesystem::path> files;
  long rssLimitMb = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag.rfind("-rss_limit_mb=", 0) == 0) {
      rssLimitMb = std::stol(flag.substr(14));
      continue;
    }
    const std::filesystem::path arg = argv[i];
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no corpus files given\n");
    return 1;
  }
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file still gets a valid pointer, as libFuzzer gives one.
    static const std::uint8_t kEmpty = 0;
    target->testOneInput(bytes.empty() ? &kEmpty : reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           bytes.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (rssLimitMb > 0 && usage.ru_maxrss / 1024 > rssLimitMb) {
      std::fprintf(stderr, "%s: peak memory %ld MiB, above the limit of %ld MiB\n", file.c_str(), usage.ru_maxrss / 1024,
                   rssLimitMb);
      return 1;
    }
  }
  std::printf("replayed %zu inputs\n", files.size());
  return 0;
}
