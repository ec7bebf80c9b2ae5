/*
 * Turns the JSON text of Twitter answers, and the query of a login link, into the app's own
 * values. The readers parse the text first, then fetch members through small helpers that check
 * the type and fall back to a default. A text that does not parse therefore throws, while a
 * missing or oddly typed member does not. Nothing is kept between calls.
 */
#include "Core/Services/Twitter/TwitterRecords.h"

#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hv {

namespace {

nlohmann::json Parse(std::string_view json) {
  // The last argument turns off the library's own exceptions; a bad text comes back as a discarded
  // value, which is then thrown as a FormatException.
  nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) throw engine::FormatException("a Twitter answer that is not JSON");
  return root;
}

nlohmann::json RootObject(std::string_view json) {
  nlohmann::json root = Parse(json);
  if (!root.is_object()) throw engine::FormatException("a Twitter answer that is not a JSON object");
  return root;
}

std::string Text(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// The pointer leads into the passed object, so it is valid only while the caller keeps the parsed
// root.
const nlohmann::json* Object(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_object() ? &*it : nullptr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes once, from left to right: "a%20b+c" gives "a b c", and "%2541" gives "%41", not "A". An
// escape that is cut short or not hexadecimal, such as "%4" or "%zz", is kept as written.
std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // For "%2F" this is 2 * 16 + 15 = 47, the '/' character.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Sent URL-encoded: percent escapes and '+' are decoded. An address that decodes to
// control characters would reach the image request as such: none then.
std::string ImageAddress(std::string_view sent) {
  std::string address = FormDecode(sent);
  const bool control = std::any_of(address.begin(), address.end(), [](char c) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as control characters. "%0A" decodes to 10 and empties the address.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  return control ? std::string() : address;
}

}  // namespace

std::map<std::string, std::string> TwitterLinkQuery(std::string_view link) {
  std::map<std::string, std::string> query;
  const std::size_t q = link.find('?');
  if (q == std::string_view::npos) return query;
  std::string_view text = link.substr(q + 1);
  // A fragment is cut off before splitting, so "#..." never ends up in the last value.
  text = text.substr(0, text.find('#'));
  std::size_t start = 0;
  // The bound includes the size so that a trailing '&' is legal: for "a=1&" the last start is 4,
  // the piece is empty and the loop ends.
  while (start <= text.size()) {
    const std::size_t amp = text.find('&', start);
    const std::string_view piece = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    if (!piece.empty()) {
      const std::size_t eq = piece.find('=');
      // Names and values are decoded after the split, so "a=1%262" gives "1&2" for "a" and not a
      // second pair. A piece without '=' becomes a name with an empty value.
      std::string name = FormDecode(piece.substr(0, eq));
      std::string value = eq == std::string_view::npos ? std::string() : FormDecode(piece.substr(eq + 1));
      // emplace leaves an existing entry alone, which is how the first of a repeated name wins.
      query.emplace(std::move(name), std::move(value));
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return query;
}

TwitterUser TwitterRecords::UserFromV1(std::string_view json) {
  const nlohmann::json root = RootObject(json);
  TwitterUser user;
  // Only strings are read, so the id comes from "id_str" and is never converted from a number.
  user.id = Text(root, "id_str");
  user.name = Text(root, "name");
  user.screenName = Text(root, "screen_name");
  user.profileImageUrlHttps = ImageAddress(Text(root, "profile_image_url_https"));
  return user;
}

TwitterUser TwitterRecords::UserFromV2(std::string_view json) {
  const nlohmann::json root = Parse(json);
  TwitterUser user;
  // A "data" object decides the case: when it is there, error stays unset. A JSON root that is not
  // an object still gives an error record, with its default fields.
  if (const nlohmann::json* data = root.is_object() ? Object(root, "data") : nullptr) {
    user.id = Text(*data, "id");
    user.name = Text(*data, "name");
    user.screenName = Text(*data, "username");
    user.profileImageUrlHttps = ImageAddress(Text(*data, "profile_image_url"));
    return user;
  }
  TwitterV2Error error;
  if (root.is_object()) {
    error.title = Text(root, "title");
    error.type = Text(root, "type");
    error.detail = Text(root, "detail");
    if (auto status = root.find("status"); status != root.end() && status->is_number_integer()) {
      error.status = status->get<std::int32_t>();
    }
  }
  user.error = std::move(error);
  return user;
}

std::int64_t TwitterRecords::MediaIdFrom(std::string_view json) {
  const nlohmann::json root = RootObject(json);
  auto it = root.find("media_id");
  // {"media_id": 12} gives 12, while {"media_id": "12"} gives 0 because the text form is not an
  // integer.
  return it != root.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

TwitterFollow TwitterRecords::FollowFromV2(std::string_view json) {
  const nlohmann::json root = Parse(json);
  const nlohmann::json* data = root.is_object() ? Object(root, "data") : nullptr;
  // Unlike UserFromV2, a problem answer throws here, since the result has no place for an error.
  if (!data) throw engine::FormatException("a follow answer without data");
  return {Flag(*data, "following"), Flag(*data, "pending_follow")};
}

TwitterRelationship TwitterRecords::RelationshipFrom(std::string_view json) {
  const nlohmann::json root = RootObject(json);
  TwitterRelationship relationship;
  // A missing level leaves the default in place and does not throw.
  if (const nlohmann::json* r = Object(root, "relationship")) {
    if (const nlohmann::json* source = Object(*r, "source")) relationship.sourceFollowingTarget = Flag(*source, "following");
  }
  return relationship;
}

}  // namespace hv
