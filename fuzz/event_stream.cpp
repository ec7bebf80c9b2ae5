// The server-sent-event line splitter (engine/Net/WebRequest.h): the lines must not
// depend on where the stream's blocks end. The first byte seeds the block sizes, the
// rest is the stream.

#include "FuzzCheck.h"

#include "engine/Net/WebRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view stream, std::uint8_t seed) {
  std::vector<std::string> lines;
  engine::EventStreamLineSplitter splitter([&](std::string_view line) {
    lines.emplace_back(line);
    if (auto value = engine::EventStreamLineSplitter::DataOf(line)) {
      HV_FUZZ_CHECK(value->size() <= line.size());
    }
  });
  if (seed == 0) {
    splitter.Feed(stream);
  } else {
    std::size_t step = seed;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min(stream.size() - at, step % 7 + 1);
      splitter.Feed(stream.substr(at, n));
      at += n;
      step = step * 31 + 17;
    }
  }
  splitter.Finish();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto whole = Lines(stream, 0);
  const auto split = Lines(stream, data[0]);
  HV_FUZZ_CHECK(whole == split);
  for (const auto& line : whole) HV_FUZZ_CHECK(line.find('\n') == std::string::npos);
  return 0;
}
