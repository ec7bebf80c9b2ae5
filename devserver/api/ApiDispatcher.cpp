#include "devserver/api/ApiDispatcher.h"

#include "devserver/transport/BoundedJson.h"
#include "devserver/transport/ConnectionLimits.h"
#include "devserver/api/ProtoCommands.h"

#include "engine/Core/Debug.h"

#include <google/protobuf/message.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace hv::devserver {

void ApiDispatcher::RegisterCommand(std::string name, CommandHandler handler) {
  RegisterRawCommand(std::move(name), [handler = std::move(handler)](const Json& data) {
    return ApiAnswer{200, handler(data).dump()};
  });
}

void ApiDispatcher::RegisterRawCommand(std::string name, RawCommandHandler handler) {
  std::lock_guard lock(mutex_);
  handlers_[std::move(name)] = std::move(handler);
}

void ApiDispatcher::SetAccountOfToken(AccountOfToken accountOfToken) {
  std::lock_guard lock(mutex_);
  accountOfToken_ = std::move(accountOfToken);
}

std::string ApiDispatcher::TypedCommand(const google::protobuf::Descriptor& request,
                                        const google::protobuf::Descriptor& response) {
  if (ProtoCommands::RequestType(request.name()) != &request || ProtoCommands::ResponseType(request.name()) != &response) {
    throw std::invalid_argument(response.full_name() + " is not the answer of " + request.full_name());
  }
  return request.name();
}

void ApiDispatcher::ParseRequest(const Json& data, google::protobuf::Message& request) {
  ProtoCommands::ParseData(data, request);
}

std::string ApiDispatcher::AnswerBody(const google::protobuf::Message& response, const Json& patch, EnumForm enums) {
  // Through nlohmann's JSON, so that members come in the same (sorted) order as every
  // other answer of this server.
  Json answer = ProtoCommands::AnswerJson(response);
  if (enums == EnumForm::Names) ProtoCommands::NameEnums(response, answer);
  if (!patch.is_null()) answer.merge_patch(patch);
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::int32_t> ApiDispatcher::AccountOf(const Json& data) const {
  auto basic = data.find("basic");
  if (basic == data.end() || !basic->is_object()) return std::nullopt;
  auto token = basic->find("atoken");
  if (token == basic->end() || !token->is_string() || token->get_ref<const std::string&>().empty()) return std::nullopt;
  AccountOfToken accountOfToken;
  {
    std::lock_guard lock(mutex_);
    accountOfToken = accountOfToken_;
  }
  return accountOfToken ? accountOfToken(token->get_ref<const std::string&>()) : std::nullopt;
}

bool ApiDispatcher::HasCommand(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return handlers_.find(name) != handlers_.end();
}

void ApiDispatcher::LimitRate(std::string name, RateLimit limit) {
  LimitRate(std::move(name), std::vector<RateLimit>{std::move(limit)});
}

void ApiDispatcher::LimitRate(std::string name, std::vector<RateLimit> limits) {
  std::lock_guard lock(mutex_);
  std::erase_if(taken_, [&](const auto& entry) { return std::get<0>(entry.first) == name; });
  limits_[std::move(name)] = std::move(limits);
}

bool ApiDispatcher::IsLoopback(const std::string& clientKey) { return clientKey == "loopback"; }

std::chrono::steady_clock::duration ApiDispatcher::TakeRequest(const std::string& name, const Json& data,
                                                               std::string_view client) const {
  std::lock_guard lock(mutex_);
  auto found = limits_.find(name);
  if (found == limits_.end()) return {};
  const std::vector<RateLimit>& limits = found->second;
  const auto now = std::chrono::steady_clock::now();
  // Buckets that went quiet are forgotten, so that many addresses or accounts cannot
  // grow this.
  if (taken_.size() > 4096) {
    std::erase_if(taken_, [&](const auto& entry) {
      auto limit = limits_.find(std::get<0>(entry.first));
      if (limit == limits_.end() || std::get<1>(entry.first) >= limit->second.size()) return true;
      return entry.second.empty() || now - entry.second.back() >= limit->second[std::get<1>(entry.first)].window;
    });
  }
  const std::string clientKey = SourceOfAddress(client);
  // Every limit is checked before any counts: a refused request uses no allowance.
  std::vector<std::deque<std::chrono::steady_clock::time_point>*> counted;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const RateLimit& limit = limits[i];
    std::optional<std::string> bucket = limit.per ? limit.per(data, clientKey) : std::optional<std::string>(clientKey);
    if (!bucket) continue;
    auto& times = taken_[{name, i, std::move(*bucket)}];
    while (!times.empty() && now - times.front() >= limit.window) times.pop_front();
    if (times.size() >= limit.count) return times.empty() ? limit.window : times.front() + limit.window - now;
    counted.push_back(&times);
  }
  for (auto* times : counted) times->push_back(now);
  return {};
}

void ApiDispatcher::ScriptAnswer(std::string name, ApiAnswer answer, int count) {
  std::lock_guard lock(mutex_);
  scripted_[std::move(name)] = {std::move(answer), count};
}

std::string ApiDispatcher::FailureBody(std::string_view note) {
  // Replace rather than throw on bytes that are not UTF-8 (a note may quote a handler's
  // exception text).
  return Json{{"success", false}, {"note", note}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ApiAnswer ApiDispatcher::Dispatch(std::string_view body, std::string_view client) const {
  if (JsonTooDeep(body)) {
    return {400, FailureBody("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels")};
  }
  Json envelope = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (envelope.is_discarded()) {
    return {400, FailureBody("malformed JSON")};
  }
  if (!envelope.is_object()) {
    return {200, FailureBody("the request is not a JSON object")};
  }
  auto command = envelope.find("command");
  if (command == envelope.end() || !command->is_string()) {
    return {200, FailureBody("the request names no command")};
  }
  auto data = envelope.find("data");
  if (data == envelope.end() || !data->is_object()) {
    return {200, FailureBody("the request has no data object")};
  }
  const std::string& name = command->get_ref<const std::string&>();

  RawCommandHandler handler;
  {
    std::lock_guard lock(mutex_);
    auto scripted = scripted_.find(name);
    if (scripted != scripted_.end() && scripted->second.count > 0) {
      if (--scripted->second.count == 0) {
        ApiAnswer answer = std::move(scripted->second.answer);
        scripted_.erase(scripted);
        return answer;
      }
      return scripted->second.answer;
    }
    auto it = handlers_.find(name);
    if (it != handlers_.end()) handler = it->second;
  }
  if (!handler && ProtoCommands::RequestType(name) != nullptr) {
    handler = [name](const Json& requestData) { return ApiAnswer{200, ProtoCommands::DefaultAnswer(name, requestData).dump()}; };
  }
  if (!handler) {
    return {200, FailureBody("unknown command: " + name)};
  }
  if (auto wait = TakeRequest(name, *data, client); wait > wait.zero()) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    engine::Debug::Log("devserver: {} from {} past its rate limit", name, client);
    return {200, FailureBody("too many requests of " + name + ": try again in " + std::to_string(seconds) + " s")};
  }
  try {
    return handler(*data);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("devserver: command {} failed: {}", name, e.what());
    return {200, FailureBody(e.what())};
  }
}

}  // namespace hv::devserver
