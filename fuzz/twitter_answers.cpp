// The Twitter client's readers of outside text (client/Core/Services/Twitter): failure
// bodies in all their forms, token answers, rate-limit headers, upload answers, user,
// follow and relationship records, and the query of a login callback link. Each reads
// the whole input; a reader fails only with its own error kinds.

#include "FuzzCheck.h"

#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkV1.h"
#include "Core/Services/Twitter/TwitterRecords.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

template <class F>
void ReadsOrRefuses(F read) {
  try {
    read();
  } catch (const engine::FormatException&) {
  } catch (const hv::Quillmark::ParsingException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  using namespace hv::Quillmark;

  // Every failure body gives entries; a text that is not a JSON object gives exactly one.
  const std::vector<Error> errors = TwitterException::ParseErrors(input);
  if (input.find('{') == std::string_view::npos) HV_FUZZ_CHECK(errors.size() == 1);
  for (const Error& e : errors) (void)e.Message();

  ReadsOrRefuses([&] {
    const auto pairs = OAuth::ParseFormAnswer(input);
    std::set<std::string> names;
    for (const auto& [name, value] : pairs) {
      HV_FUZZ_CHECK(names.insert(name).second);
      HV_FUZZ_CHECK(value.find('=') == std::string::npos);
    }
  });

  AsyncResponse response;
  response.StatusCode = 200;
  response.Body = std::string(input);
  const std::size_t nl = input.find('\n');
  response.Headers = {{"x-rate-limit-limit", std::string(input.substr(0, nl == std::string_view::npos ? 0 : nl))},
                      {"x-rate-limit-remaining", "1"},
                      {"x-rate-limit-reset", "0"}};
  ReadsOrRefuses([&] { (void)ReadRateLimit(response); });
  ReadsOrRefuses([&] { (void)V1::MediaUploadResult::From(ReadResponse(response)); });
  ReadsOrRefuses([&] { (void)ReadResponse(response, "relationship.source"); });

  ReadsOrRefuses([&] { (void)hv::TwitterRecords::UserFromV1(input); });
  ReadsOrRefuses([&] {
    const hv::TwitterUser user = hv::TwitterRecords::UserFromV2(input);
    HV_FUZZ_CHECK(!user.error || (user.id.empty() && user.screenName.empty()));
  });
  ReadsOrRefuses([&] { (void)hv::TwitterRecords::MediaIdFrom(input); });
  ReadsOrRefuses([&] { (void)hv::TwitterRecords::FollowFromV2(input); });
  ReadsOrRefuses([&] { (void)hv::TwitterRecords::RelationshipFrom(input); });
  (void)hv::TwitterLinkQuery(input);
  (void)Redact(input);
  return 0;
}
