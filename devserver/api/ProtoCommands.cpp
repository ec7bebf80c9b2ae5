/*
 * Turns command names and JSON into protobuf messages and back, using the generated descriptors
 * and reflection instead of code per command. A request goes from its name to a descriptor, then
 * to an empty message, which the library's strict parser fills once an unread pipeline header is
 * dropped; ParseEnvelope and DefaultAnswer both take this path. FromJson takes another, building
 * large members directly and leaving the remainder to the same parser. What the parser rejects
 * surfaces as std::runtime_error.
 */
#include "devserver/api/ProtoCommands.h"

#include "devserver/transport/BoundedJson.h"

#include "engine/Data/Proto/ProtoJson.h"

#include "qk-common.pb.h"

#include <google/protobuf/descriptor_database.h>
#include <google/protobuf/struct.pb.h>
#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hv::devserver {

namespace pb = google::protobuf;

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size comparison must come first, or the subtraction would wrap for a text shorter than the
  // suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

const pb::Descriptor* FindMessage(std::string_view name) {
  // A dot would let "Outer.Inner" reach a message nested inside another one, so dotted names are
  // refused before the package prefix is added.
  if (name.empty() || name.find('.') != std::string_view::npos) return nullptr;
  return pb::DescriptorPool::generated_pool()->FindMessageTypeByName("proto." + std::string(name));
}

std::vector<const pb::Descriptor*> CollectRequestTypes() {
  // The generated pool cannot list its messages; the database behind it lists the
  // files linked into the program.
  std::vector<std::string> files;
  pb::DescriptorPool::internal_generated_database()->FindAllFileNames(&files);
  std::vector<const pb::Descriptor*> types;
  for (const std::string& name : files) {
    const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(name);
    if (file == nullptr || file->package() != "proto") continue;
    // Walks top-level messages; a type nested inside another message is not listed, in keeping
    // with FindMessage, which refuses dotted names.
    for (int i = 0; i < file->message_type_count(); ++i) {
      const pb::Descriptor* type = file->message_type(i);
      if (EndsWith(type->name(), "Request")) types.push_back(type);
    }
  }
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  return types;
}

std::unique_ptr<pb::Message> NewMessage(const pb::Descriptor& type) {
  // The prototype is a shared instance owned by the factory. New() makes a separate empty message
  // of the same class, which the caller owns.
  const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(&type);
  if (prototype == nullptr) throw std::runtime_error("no generated class for " + type.full_name());
  return std::unique_ptr<pb::Message>(prototype->New());
}

void ParseInto(std::string_view json, pb::Message& message) {
  pb::util::JsonParseOptions options;
  // A misspelt member fails the whole parse instead of being dropped silently. The error below
  // names the message type, so a failure note tells which request was wrong.
  options.ignore_unknown_fields = false;
  auto status = pb::util::JsonStringToMessage(std::string(json), &message, options);
  if (!status.ok()) {
    throw std::runtime_error("cannot parse " + message.GetDescriptor()->name() + ": " + std::string(status.message()));
  }
}

// The pipeline puts its header into every request; a request type without a `basic`
// field leaves it unread, as the game server does. Everything else is parsed strictly.
void ParseDataInto(Json data, pb::Message& message) {
  // `data` is taken by value, so erasing the header leaves the caller's tree intact. It must be an
  // object here, since members are erased by key.
  if (message.GetDescriptor()->FindFieldByName("basic") == nullptr) data.erase("basic");
  ParseInto(data.dump(), message);
}

std::unique_ptr<pb::Message> NewFromData(const pb::Descriptor& type, const Json& data) {
  std::unique_ptr<pb::Message> message = NewMessage(type);
  ParseDataInto(data, *message);
  return message;
}

}  // namespace

void ProtoCommands::ParseData(const Json& data, pb::Message& message) { ParseDataInto(data, message); }

std::unique_ptr<pb::Message> ProtoCommands::ParseData(const pb::Descriptor& type, const Json& data) {
  return NewFromData(type, data);
}

namespace {

// Declared ahead because ToStruct and ToValue call each other, one round per level of nesting.
void ToValue(const Json& json, pb::Value& value);

void ToStruct(const Json& json, pb::Struct& out) {
  auto& fields = *out.mutable_fields();
  for (const auto& [key, member] : json.items()) ToValue(member, fields[key]);
}

void ToValue(const Json& json, pb::Value& value) {
  if (json.is_null()) {
    value.set_null_value(pb::NULL_VALUE);
  } else if (json.is_boolean()) {
    value.set_bool_value(json.get<bool>());
  } else if (json.is_number()) {
    // A Value holds numbers as doubles, so integers beyond 2^53 are rounded: 9007199254740993 is
    // stored as 9007199254740992.
    value.set_number_value(json.get<double>());
  } else if (json.is_string()) {
    value.set_string_value(json.get_ref<const std::string&>());
  } else if (json.is_array()) {
    // Asking for the mutable list selects the list kind even when there are no elements, so []
    // stays an empty list rather than a Value with no kind set. The object branch does the same
    // for {}.
    pb::ListValue& list = *value.mutable_list_value();
    for (const Json& element : json) ToValue(element, *list.add_values());
  } else {
    ToStruct(json, *value.mutable_struct_value());
  }
}

// Descriptors present a map as a repeated message of entries, hence the explicit map check. The
// google.protobuf types are left out because they have JSON forms of their own, such as a
// Timestamp written as a string. Repeated fields do pass, so callers must tell them apart.
bool IsPlainMessage(const pb::FieldDescriptor& field) {
  return field.cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE && !field.is_map() &&
         field.message_type()->file()->package() != "google.protobuf";
}

bool IsStruct(const pb::FieldDescriptor& field) {
  return field.cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE && !field.is_repeated() &&
         field.message_type()->full_name() == "google.protobuf.Struct";
}

// Documents of voxels reach many megabytes: their Struct members are built directly,
// and only the rest goes through the library's (strict, but slow) parser.
void FromJsonInto(const Json& json, pb::Message& message) {
  if (!json.is_object()) return ParseInto(json.dump(), message);
  const pb::Descriptor* type = message.GetDescriptor();
  const pb::Reflection* reflection = message.GetReflection();
  // Works on a copy that shrinks as members are taken out. With a Struct field `tree` and a
  // repeated message field `parts`, {"id": 1, "tree": {}, "parts": [{}, {}]} leaves {"id": 1} for
  // the parser and two entries in `direct`.
  Json rest = json;
  std::vector<std::pair<const pb::FieldDescriptor*, Json>> direct;
  for (int i = 0; i < type->field_count(); ++i) {
    const pb::FieldDescriptor* field = type->field(i);
    auto member = rest.find(field->json_name());
    if (member == rest.end()) member = rest.find(field->name());
    if (member == rest.end()) continue;
    // A member is taken out only when its JSON shape fits the field. Anything else, such as a
    // string where a message belongs, stays in `rest`, so the strict parser judges it.
    const bool structure = IsStruct(*field) && member->is_object();
    const bool one = IsPlainMessage(*field) && !field->is_repeated() && member->is_object();
    const bool many = IsPlainMessage(*field) && field->is_repeated() && member->is_array() &&
                      std::all_of(member->begin(), member->end(), [](const Json& e) { return e.is_object(); });
    if (!structure && !one && !many) continue;
    // The value is moved out before the erase, which invalidates the iterator. Without the erase,
    // the hollow member would still reach the parser.
    direct.emplace_back(field, std::move(*member));
    rest.erase(member);
  }
  // Members matching no field are still in `rest`, so an unknown name throws here, before the
  // large members are built.
  ParseInto(rest.dump(), message);
  for (auto& [field, member] : direct) {
    if (IsStruct(*field)) {
      // The cast relies on IsStruct having compared the full type name and on `message` being of a
      // generated class, whose Struct members are real pb::Struct objects.
      ToStruct(member, static_cast<pb::Struct&>(*reflection->MutableMessage(&message, field)));
    } else if (!field->is_repeated()) {
      FromJsonInto(member, *reflection->MutableMessage(&message, field));
    } else {
      // Each element becomes one added message, in array order, and goes through the same split,
      // so a Struct deep inside a list is built directly too.
      for (const Json& element : member) FromJsonInto(element, *reflection->AddMessage(&message, field));
    }
  }
}

}  // namespace

void ProtoCommands::FromJson(const Json& json, pb::Message& message) { FromJsonInto(json, message); }

Json ProtoCommands::AnswerJson(const pb::Message& message, bool defaults) {
  engine::ProtoJsonFormatOptions options;
  options.formatDefaultValues = defaults;
  return Json::parse(engine::ProtoJson::Format(message, options));
}

// Walks the message and its JSON side by side: the message supplies the enum numbers, the JSON is
// rewritten in place. `json` must therefore come from this same message, or values would land on
// the wrong members.
void ProtoCommands::NameEnums(const pb::Message& message, Json& json) {
  const pb::Descriptor* type = message.GetDescriptor();
  // The well-known types have JSON forms of their own and hold no enums of ours.
  if (!json.is_object() || type->file()->package() == "google.protobuf") return;
  const pb::Reflection* reflection = message.GetReflection();
  for (int i = 0; i < type->field_count(); ++i) {
    const pb::FieldDescriptor* field = type->field(i);
    auto member = json.find(field->json_name());
    // Fields the formatter left out are skipped, and map fields keep their values as written.
    if (member == json.end() || field->is_map()) continue;
    const auto name = [&](int number) -> Json {
      const pb::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number);
      return value != nullptr ? Json(value->name()) : Json(number);
    };
    if (field->cpp_type() == pb::FieldDescriptor::CPPTYPE_ENUM) {
      if (!field->is_repeated()) {
        *member = name(reflection->GetEnumValue(message, field));
      } else {
        // Bounded by both the field and the array, so neither is read past its end if their
        // lengths differ.
        for (int k = 0; k < reflection->FieldSize(message, field) && k < static_cast<int>(member->size()); ++k) {
          (*member)[k] = name(reflection->GetRepeatedEnumValue(message, field, k));
        }
      }
    } else if (field->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
      if (!field->is_repeated()) {
        NameEnums(reflection->GetMessage(message, field), *member);
      } else {
        for (int k = 0; k < reflection->FieldSize(message, field) && k < static_cast<int>(member->size()); ++k) {
          NameEnums(reflection->GetRepeatedMessage(message, field, k), (*member)[k]);
        }
      }
    }
  }
}

std::vector<const pb::Descriptor*> ProtoCommands::RequestTypes() {
  // Collected on the first call and kept; initialisation of a local static is thread-safe. Callers
  // get a copy of the vector, while the descriptors belong to the pool.
  static const std::vector<const pb::Descriptor*> types = CollectRequestTypes();
  return types;
}

const pb::Descriptor* ProtoCommands::RequestType(std::string_view command) {
  if (!EndsWith(command, "Request")) return nullptr;
  return FindMessage(command);
}

const pb::Descriptor* ProtoCommands::ResponseType(std::string_view command) {
  if (RequestType(command) == nullptr) return nullptr;
  // Drops the 7 characters of "Request", whose presence RequestType has just confirmed:
  // "UserGetRequest" becomes "UserGet" and then "UserGetResponse".
  std::string name(command.substr(0, command.size() - 7));
  return FindMessage(name + "Response");
}

std::unique_ptr<pb::Message> ProtoCommands::Parse(const pb::Descriptor& type, std::string_view json) {
  // Unlike ParseData, this drops no header: a `basic` in the text fails when the type has no such
  // field.
  std::unique_ptr<pb::Message> message = NewMessage(type);
  ParseInto(json, *message);
  return message;
}

ParsedRequest ProtoCommands::ParseEnvelope(std::string_view body) {
  Json envelope = ParseBoundedJson<Json>(body);
  if (envelope.is_discarded() || !envelope.is_object()) throw std::runtime_error("the body is not a JSON object");
  auto command = envelope.find("command");
  auto data = envelope.find("data");
  // The order of the tests matters: each iterator is compared with end() before it is
  // dereferenced.
  if (command == envelope.end() || !command->is_string() || data == envelope.end() || !data->is_object()) {
    throw std::runtime_error("the body is not a request envelope");
  }
  std::string name = command->get<std::string>();
  const pb::Descriptor* type = RequestType(name);
  if (type == nullptr) throw std::runtime_error("no request type is named " + name);
  return {name, NewFromData(*type, *data)};
}

Json ProtoCommands::DefaultAnswer(std::string_view command, const Json& data) {
  const pb::Descriptor* requestType = RequestType(command);
  if (requestType == nullptr) throw std::runtime_error("unknown command: " + std::string(command));
  // The resulting message is discarded; the call is made for its exception, so wrong data is
  // reported instead of getting a success answer.
  NewFromData(*requestType, data);
  const pb::Descriptor* responseType = ResponseType(command);
  // Paired with no response: the schemas' bare answer.
  if (responseType == nullptr) return AnswerJson(Succeeded<proto::ErrorResponse>());
  std::unique_ptr<pb::Message> response(
      pb::MessageFactory::generated_factory()->GetPrototype(responseType)->New());
  // Set through reflection, and only when the response has a single boolean of that name; a
  // response without one is answered at its plain defaults.
  if (const pb::FieldDescriptor* success = responseType->FindFieldByName("success");
      success != nullptr && !success->is_repeated() && success->cpp_type() == pb::FieldDescriptor::CPPTYPE_BOOL) {
    response->GetReflection()->SetBool(response.get(), success, true);
  }
  std::string text;
  pb::util::JsonPrintOptions print;
  // Writes scalar fields even at their default, so an empty `note` appears in the answer, while
  // unset message fields stay out.
  print.always_print_primitive_fields = true;
  auto status = pb::util::MessageToJsonString(*response, &text, print);
  if (!status.ok()) throw std::runtime_error("cannot write " + responseType->name());
  return Json::parse(text);
}

}  // namespace hv::devserver
