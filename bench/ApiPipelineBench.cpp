// The API pipeline's envelope build and answer parse, next to the protobuf library's
// own JSON converter on the same messages. Both sides of the format pair produce the
// same content: the envelope's command and data, "basic" from the API parameters first.
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "qk-user.pb.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

namespace {

namespace pb = google::protobuf;

// Every field set, messages three levels down, so the answer is of a realistic size.
void Fill(pb::Message& message, int depth) {
  const pb::Descriptor* d = message.GetDescriptor();
  const pb::Reflection* r = message.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const pb::FieldDescriptor* f = d->field(i);
    if (f->is_repeated() && f->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&message, f, 123456); break;
      case pb::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&message, f, 1234567890123LL); break;
      case pb::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&message, f, 42u); break;
      case pb::FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&message, f, 42u); break;
      case pb::FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&message, f, 1.25f); break;
      case pb::FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&message, f, 2.5); break;
      case pb::FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&message, f, true); break;
      case pb::FieldDescriptor::CPPTYPE_ENUM: r->SetEnumValue(&message, f, 1); break;
      case pb::FieldDescriptor::CPPTYPE_STRING: r->SetString(&message, f, "sample text " + f->name()); break;
      case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        if (depth <= 0 || f->message_type()->file()->package() == "google.protobuf") break;
        Fill(f->is_repeated() ? *r->AddMessage(&message, f) : *r->MutableMessage(&message, f), depth - 1);
        break;
    }
  }
}

proto::UserGetRequest Request() {
  hv::ApiParameter::SetValue(hv::ApiParameter::AtokenKey, "0123456789abcdef0123456789abcdef");
  hv::ApiParameter::SetValue(hv::ApiParameter::BundleIdKey, "jp.example.app");
  hv::ApiParameter::SetValue(hv::ApiParameter::PlatformKey, "android");
  hv::ApiParameter::SetValue(hv::ApiParameter::VersionKey, "1.2.3");
  proto::UserGetRequest request;
  Fill(request, 1);
  request.clear_basic();
  return request;
}

std::string AnswerText() {
  proto::UserGetResponse response;
  Fill(response, 3);
  std::string text;
  pb::util::MessageToJsonString(response, &text);
  return text;
}

void BM_PipelineEnvelope(benchmark::State& state) {
  proto::UserGetRequest request = Request();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string envelope = hv::ProtoAPIService::ToJson(hv::ProtoAPIService::CommandOf(request), request);
    bytes = envelope.size();
    benchmark::DoNotOptimize(envelope);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PipelineEnvelope);

// The library's printer: defaults written, enums as numbers, as close to the envelope's
// data as it goes. Like the pipeline, each request takes "basic" from the API parameters
// and goes out wrapped in the envelope.
void BM_LibraryFormat(benchmark::State& state) {
  const proto::UserGetRequest request = Request();
  const std::string command = hv::ProtoAPIService::CommandOf(request);
  pb::util::JsonPrintOptions options;
  options.always_print_primitive_fields = true;
  options.always_print_enums_as_ints = true;
  options.preserve_proto_field_names = false;
  size_t bytes = 0;
  proto::UserGetRequest withBasic = request;
  bool checked = false;
  for (auto _ : state) {
    proto::BasicInfo* basic = withBasic.mutable_basic();
    basic->set_atoken(hv::ApiParameter::GetValue(hv::ApiParameter::AtokenKey));
    basic->set_bundleid(hv::ApiParameter::GetValue(hv::ApiParameter::BundleIdKey));
    basic->set_platform(hv::ApiParameter::GetValue(hv::ApiParameter::PlatformKey));
    basic->set_version(hv::ApiParameter::GetValue(hv::ApiParameter::VersionKey));
    std::string data;
    pb::util::MessageToJsonString(withBasic, &data, options);
    std::string envelope = "{ \"command\": \"" + command + "\", \"data\": " + data + " }";
    bytes = envelope.size();
    benchmark::DoNotOptimize(envelope);
    if (!checked) {
      // The two sides differ in spacing only; the check is not timed.
      state.PauseTiming();
      checked = true;
      const std::string ours = hv::ProtoAPIService::ToJson(command, request);
      if (nlohmann::json::parse(ours) != nlohmann::json::parse(envelope)) {
        state.SkipWithError("the library's envelope differs from the pipeline's");
        break;
      }
      state.ResumeTiming();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibraryFormat);

void BM_PipelineParse(benchmark::State& state) {
  const std::string text = AnswerText();
  for (auto _ : state) {
    proto::UserGetResponse response = hv::ProtoAPIService::ToResponse<proto::UserGetResponse>(text);
    benchmark::DoNotOptimize(response);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PipelineParse);

void BM_LibraryParse(benchmark::State& state) {
  const std::string text = AnswerText();
  pb::util::JsonParseOptions options;
  options.ignore_unknown_fields = true;
  for (auto _ : state) {
    proto::UserGetResponse response;
    auto status = pb::util::JsonStringToMessage(text, &response, options);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(response);
  }
}
BENCHMARK(BM_LibraryParse);

}  // namespace
