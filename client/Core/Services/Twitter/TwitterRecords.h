#pragma once
// The app's Twitter records, read from the raw JSON text of an answer: a user (v1.1
// and v2 forms), an uploaded medium's id, the v2 follow answer and the relationship
// of two accounts. Profile-image addresses come URL-decoded (percent escapes and '+');
// one that decodes to control characters reads as none.
//
//   TwitterUser user = TwitterRecords::UserFromV2(answer.Json);   // error set on a v2 problem answer
//
// Readers throw engine::FormatException for a text that is not the expected JSON;
// a member of an unexpected type reads as its default. Stateless.

#include "Core/Services/Twitter/ITwitterService.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace hv {

// The query of a login callback link, form-decoded ("+" and percent escapes); the
// first of a repeated name counts.
std::map<std::string, std::string> TwitterLinkQuery(std::string_view link);

struct TwitterFollow {
  bool following = false;
  bool pendingFollow = false;
};

class TwitterRecords {
 public:
  TwitterRecords() = delete;
  // "id_str", "name", "screen_name", "profile_image_url_https" of a root object.
  static TwitterUser UserFromV1(std::string_view json);
  // "data"."id", "name", "username", "profile_image_url"; without a "data" object the
  // fields stay empty and `error` holds "title", "type", "status", "detail".
  static TwitterUser UserFromV2(std::string_view json);
  // "media_id" of a root object, 0 when missing or not an integer.
  static std::int64_t MediaIdFrom(std::string_view json);
  // "data"."following" and "data"."pending_follow"; no "data" object throws.
  static TwitterFollow FollowFromV2(std::string_view json);
  // A friendships/show answer: "relationship"."source"."following".
  static TwitterRelationship RelationshipFrom(std::string_view json);
};

}  // namespace hv
