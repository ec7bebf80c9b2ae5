/*
 * Builds the JSON envelope of a game-server request, posts it and reports bad answers in the log
 * and in dialogs. RequestAsync collects the address, command and envelope from the functions here
 * and passes them to a static coroutine, which awaits PostAsync, parses the answer and then calls
 * ShowParseFailureAsync or ShowErrorIfNeeded. The coroutines get the network service and the
 * dialogs as arguments, so they read no member of this class after a suspension, but the network
 * service itself must outlive them.
 */
#include "Core/Services/Network/ProtoAPIService.h"

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Network/IMessageDialogPresenter.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

namespace hv {

namespace {

// Direct comparison does not depend on the locale and is defined for negative char values, unlike
// std::isspace. Form feed and vertical tab are included although JSON does not count them as white
// space.
bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's buffer, which must outlive it; a text of blanks only
// becomes empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsJsonBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsJsonBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Drops the package and any enclosing message: "a.b.UserGetRequest" gives "UserGetRequest". A name
// without a dot is returned whole.
std::string ProtoAPIService::CommandOf(const google::protobuf::Message& request) {
  const std::string& fullName = request.GetDescriptor()->full_name();
  auto dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

std::string ProtoAPIService::QualifiedTypeName(const google::protobuf::Descriptor& descriptor) {
  const std::string& package = descriptor.file()->package();
  std::string name = descriptor.full_name();
  // Removes only the package and its dot, so a nested type keeps its outer name: "a.b.Outer.Inner"
  // in package "a.b" becomes "Proto.Outer.Inner", where CommandOf would give "Inner".
  if (!package.empty() && name.size() > package.size()) name = name.substr(package.size() + 1);
  return "Proto." + name;
}

// Splices the "basic" block in front of the message's own members as text: a message formatted as
// { "id": 1 } yields "data": { "basic": {...}, "id": 1 }.
std::string ProtoAPIService::ToJson(std::string_view command, const google::protobuf::Message& data) {
  engine::ProtoJsonFormatOptions options;
  options.formatDefaultValues = true;
  options.layout = engine::ProtoJsonLayout::Spaced;
  const std::string formatted = engine::ProtoJson::Format(data, options);

  // Equivalent of matching "^\s*\{(.*)\}\s*$" with "." spanning line ends.
  const std::string_view trimmed = Trim(formatted);
  // The length is tested first because front() and back() need a non-empty view, and the cut below
  // takes two characters off.
  const bool isObject = trimmed.size() >= 2 && trimmed.front() == '{' && trimmed.back() == '}';

  std::string builder;
  builder.reserve(formatted.size() + 256);
  builder += "{ \"command\": \"";
  // Appended without escaping: a protobuf message name has only letters, digits and underscores.
  // Another source of commands would need quoting.
  builder += command;
  builder += "\", \"data\": ";
  if (isObject) {
    const std::string_view members = Trim(trimmed.substr(1, trimmed.size() - 2));
    builder += "{ \"basic\": {\"atoken\": ";
    engine::RecordJson::AppendQuoted(builder, ApiParameter::GetValue(ApiParameter::AtokenKey));
    builder += ", \"bundleId\": ";
    engine::RecordJson::AppendQuoted(builder, ApiParameter::GetValue(ApiParameter::BundleIdKey));
    builder += ", \"platform\": ";
    engine::RecordJson::AppendQuoted(builder, ApiParameter::GetValue(ApiParameter::PlatformKey));
    builder += ", \"version\": ";
    engine::RecordJson::AppendQuoted(builder, ApiParameter::GetValue(ApiParameter::VersionKey));
    builder += "}";
    // A message without members leaves nothing between its braces; a comma written then would make
    // the envelope invalid JSON.
    if (!members.empty()) {
      builder += ", ";
      builder += members;
    }
    builder += " }";
  } else {
    // A message whose JSON form is not an object has no place for "basic" and is sent as it is.
    builder += formatted;
  }
  builder += " }";
  return builder;
}

// Read from the domain service for each request rather than stored here.
std::string ProtoAPIService::GetUri() const { return domains_->Domain().ApiServer(); }

engine::Task<std::string> ProtoAPIService::PostAsync(NetworkService* network, std::string uri, std::string command,
                                                     std::string envelope, engine::CancellationToken ct,
                                                     double timeoutSeconds) {
  // The envelope holds the access token: log its size, never its text.
  engine::Debug::LogDebug("API request {} ({} bytes)", command, envelope.size());
  engine::Task<std::string> posting = network->Post(std::move(uri), std::move(envelope), std::move(ct), timeoutSeconds);
  // A failed or cancelled post leaves the coroutine at this await, so no response line is logged
  // for it.
  std::string answer = co_await posting;
  engine::Debug::LogDebug("API response {} ({} bytes)", command, answer.size());
  co_return answer;
}

engine::Task<void> ProtoAPIService::ShowParseFailureAsync(DeferredAppService<IMessageDialogPresenter> dialogs,
                                                          std::string typeName, std::exception_ptr failure) {
  std::string reason;
  try {
    // Rethrowing is how the text is got out of an exception_ptr; for an exception not derived from
    // std::exception the reason stays empty.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  // The parser's text names offsets, never the answer's text: that holds the token.
  engine::Debug::LogError("API response {} did not parse: {}", typeName, reason);
  std::string message = fmt::format("{0}のパースに失敗しました。Error: {1}", typeName, reason);
  try {
    // The call stands inside the try block along with the await, so an exception raised before
    // there is a task to wait for is swallowed too.
    engine::Task<void> showing = dialogs->ShowRawMessageAsync(std::move(message));
    co_await showing;
  } catch (...) {
    // The caller is about to receive the parse failure; a failing dialog must not replace it.
  }
}

// Looks the fields up by name through reflection, so it works for any response type without a
// shared base that declares them.
void ProtoAPIService::ShowErrorIfNeeded(DeferredAppService<IMessageDialogPresenter> dialogs,
                                        const google::protobuf::Message& response) {
  const google::protobuf::Descriptor* descriptor = response.GetDescriptor();
  const google::protobuf::Reflection* reflection = response.GetReflection();
  const google::protobuf::FieldDescriptor* success = descriptor->FindFieldByName("success");
  // GetBool is a fatal usage error in protobuf on a repeated or non-bool field, so such a field is
  // treated like a missing one.
  if (success == nullptr || success->is_repeated() ||
      success->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_BOOL) {
    return;
  }
  // An unset field reads as its default, false unless the schema says otherwise, so an answer that
  // leaves `success` out goes on to the note.
  if (reflection->GetBool(response, success)) return;
  const google::protobuf::FieldDescriptor* note = descriptor->FindFieldByName("note");
  // type() is compared rather than cpp_type(), because bytes fields share the C++ string type and
  // would pass.
  if (note == nullptr || note->is_repeated() || note->type() != google::protobuf::FieldDescriptor::TYPE_STRING) return;
  std::string text = reflection->GetString(response, note);
  // Not awaited: the caller has its response; a failure here is an unobserved one.
  dialogs->ShowRawMessageAsync(std::move(text)).Forget();
}

}  // namespace hv
