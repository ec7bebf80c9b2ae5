// Replays a corpus through a fuzz target's LLVMFuzzerTestOneInput without libFuzzer:
// each argument is a file or a folder of files, fed once each, in name order. A crash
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

#include <sys/resource.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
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
    LLVMFuzzerTestOneInput(bytes.empty() ? &kEmpty : reinterpret_cast<const std::uint8_t*>(bytes.data()),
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
