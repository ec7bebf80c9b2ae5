// Rich text of labels (engine/UI/RichText): any text splits into runs, and the runs'
// visible text never holds a tag the parser took.

#include "FuzzCheck.h"

#include "engine/UI/RichText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto runs = engine::RichText::Parse(text);
  (void)engine::RichText::VisibleText(runs);
  for (const auto& run : runs) {
    HV_FUZZ_CHECK(run.text.empty() || run.sprite.empty());
  }
  (void)engine::RichText::VisibleText(engine::RichText::Plain(text));
  return 0;
}
