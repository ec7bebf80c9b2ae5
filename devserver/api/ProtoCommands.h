#pragma once
// ProtoCommands: the request messages of the schemas, found by command name in the
// generated descriptor pool ("UserGetRequest" names proto.UserGetRequest), so that the
// server can parse any request generically and answer the commands nobody registered.
//
//   auto parsed = ProtoCommands::ParseEnvelope(server.Requests().BodiesFor("/api")[0]);
//   parsed.message->GetDescriptor()->name();            // "UserGetRequest"
//
// Parsing uses the protobuf library's own JSON parser, unknown members rejected, so a
// body the client wrote wrongly does not pass. An envelope that holds "basic" twice
// gives the later one, the request's own; a request type without a `basic` field
// ignores the pipeline's header. Thread-safe.

#include "devserver/api/ApiDispatcher.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

struct ParsedRequest {
  std::string command;
  std::unique_ptr<google::protobuf::Message> message;
};

class ProtoCommands {
 public:
  // Every message of package proto whose name ends in "Request", sorted by name.
  static std::vector<const google::protobuf::Descriptor*> RequestTypes();
  // The request type a command names; null when the schemas have none.
  static const google::protobuf::Descriptor* RequestType(std::string_view command);
  // The paired answer type ("XRequest" -> "XResponse"); null when there is none.
  static const google::protobuf::Descriptor* ResponseType(std::string_view command);

  // A new message of `type` filled from JSON text; throws std::runtime_error on failure.
  static std::unique_ptr<google::protobuf::Message> Parse(const google::protobuf::Descriptor& type,
                                                          std::string_view json);
  // Fills `message` from a request's data, strictly; a `basic` the message has no field
  // for is the pipeline's header and is left unread. Throws std::runtime_error.
  static void ParseData(const Json& data, google::protobuf::Message& message);
  static std::unique_ptr<google::protobuf::Message> ParseData(const google::protobuf::Descriptor& type, const Json& data);
  // A message in the JSON mapping the client reads answers with (engine::ProtoJson:
  // fields without presence at their defaults unless `defaults` is false, enums as
  // numbers).
  static Json AnswerJson(const google::protobuf::Message& message, bool defaults = true);
  // Writes the enum values of `message`'s AnswerJson by name (a number without a name
  // stays a number).
  static void NameEnums(const google::protobuf::Message& message, Json& json);

  // A message from a JSON document of the server's own, strictly: a member the message
  // has no field for throws std::runtime_error rather than vanish from an answer.
  static void FromJson(const Json& json, google::protobuf::Message& message);
  template <class T>
  static T FromJson(const Json& json) {
    T message;
    FromJson(json, message);
    return message;
  }

  // The command and request message of a recorded envelope; throws std::runtime_error,
  // also for an envelope nested deeper than kMaxJsonDepth.
  static ParsedRequest ParseEnvelope(std::string_view body);

  // The answer to a schema command nobody registered: the data must parse as the
  // request; then the paired response at its defaults with `success` true.
  static Json DefaultAnswer(std::string_view command, const Json& data);
};

}  // namespace hv::devserver
