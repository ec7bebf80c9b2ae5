// The envelope's member text (engine/Data/JsonText, ProtoJson::Format as
// ProtoAPIService::ToJson and the room channel use it): any bytes put into every
// string field of a message give valid JSON whose strings read back as those bytes,
// ill-formed UTF-8 as U+FFFD. The input's first line names the message
// (ProtoMessages.h), the rest is the text.

#include "FuzzCheck.h"
#include "ProtoMessages.h"

#include "engine/Data/JsonText.h"
#include "engine/Data/Proto/ProtoJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The text as JsonText writes it: every byte outside a well-formed sequence as U+FFFD.
std::string Repaired(std::string_view text, bool& wellFormed) {
  std::string out;
  wellFormed = true;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = engine::JsonText::Utf8SequenceLength(text, i);
    HV_FUZZ_CHECK(n <= 4 && i + n <= text.size());
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      wellFormed = false;
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

// A single string or bytes field outside a oneof, so that all of them hold the text at once.
bool IsPlainString(const google::protobuf::FieldDescriptor* field) {
  return field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_STRING && !field->is_repeated() &&
         field->containing_oneof() == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  const std::string_view text = nl == std::string_view::npos ? input : input.substr(nl + 1);
  bool wellFormed = true;
  const std::string expected = Repaired(text, wellFormed);

  std::string quoted;
  engine::JsonText::AppendQuoted(quoted, text);
  const auto literal = nlohmann::json::parse(quoted, nullptr, false);
  HV_FUZZ_CHECK(literal.is_string() && literal.get<std::string>() == expected);

  if (nl == std::string_view::npos) return 0;
  const auto* descriptor = hv::fuzz::Pick(input.substr(0, nl));
  auto message = hv::fuzz::New(descriptor);
  const auto* reflection = message->GetReflection();
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const auto* field = descriptor->field(i);
    if (!IsPlainString(field)) continue;
    reflection->SetString(message.get(), field, std::string(text));
  }
  for (auto layout : {engine::ProtoJsonLayout::Compact, engine::ProtoJsonLayout::Spaced}) {
    engine::ProtoJsonFormatOptions options;
    options.layout = layout;
    const std::string formatted = engine::ProtoJson::Format(*message, options);
    const auto json = nlohmann::json::parse(formatted, nullptr, false);
    HV_FUZZ_CHECK(json.is_object());
    auto again = hv::fuzz::New(descriptor);
    engine::ProtoJson::Parse(formatted, *again);
    for (int i = 0; i < descriptor->field_count(); ++i) {
      const auto* field = descriptor->field(i);
      if (!IsPlainString(field)) continue;
      if (field->type() == google::protobuf::FieldDescriptor::TYPE_BYTES) {
        HV_FUZZ_CHECK(again->GetReflection()->GetString(*again, field) == text);
      } else {
        HV_FUZZ_CHECK(again->GetReflection()->GetString(*again, field) == expected);
      }
    }
  }
  return 0;
}
