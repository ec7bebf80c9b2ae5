#pragma once
// NovimCreations: the creative world's stored voxel cubes, voxel characters and their
// placements, and the AI creation stream's own generator. Behind the commands
// NovimCube*, NovimCharacter* and NovimPlace*, and the stream "/api/stream".
//
// A stream request is the client's JSON body with the caller taken from its access
// token (never from the body's `userId`). For "!novim-cube-create" and
// "!novim-character-create" the stream reserves an id for the caller and names it in
// its "complete" chunk (`novimRequestId`); the record is made only when its owner
// saves it (an update of that id) or places it, so a stream alone stores nothing. The
// voxels come from a small deterministic generator of the request's
// text: a colour word and a shape word ("house", "tree", "tower", …) pick what is
// built, the rest of the text only varies it. A message holding "#fail" answers an
// error status; one holding "#drop" cuts the connection half-way.
//
//   NovimCreations creations(dataDir);                      // "<data dir>/novim.db"
//   creations.Register(api, accountOfToken);
//   auto stream = creations.BeginStream(userId, body, error);   // none: error says why
//   std::vector<std::string> pieces = NovimCreations::Split(stream->text, stream->seed);
//
// One account may hold kMaxCreationsPerAccount cubes and characters of
// kMaxBytesPerAccount in all and kMaxPlacesPerAccount placements; a list of placements
// answers pages of at most kMaxPlacePageBytes (and kMaxPlaceList placements). A
// placement is deleted by its owner, or by a member of its world's room (a bomb there
// blows anybody's cube up), never by id from elsewhere.
//
// The commands are typed handlers of the router; a voxel document is stored and counted
// against the quota as the client sent it (its JSON, not the message's re-encoding).
//
// State lives in SQLite (FortressStateStore), one row a record, and survives a restart;
// each change writes its own rows, on the store's writer thread, so a slow disk holds
// no request. Thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/storage/FortressStateStore.h"

#include "novim-place.pb.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv::devserver {

class NovimCreations {
 public:
  // Whether the account is a member of the world's room now.
  using InWorld = std::function<bool(std::int32_t userId, const std::string& worldId)>;

  static constexpr std::size_t kMaxMessageLength = 500;
  static constexpr std::size_t kMaxVoxels = 20000;
  static constexpr std::int32_t kMaxPlaceList = 1000;
  static constexpr std::size_t kMaxCreationsPerAccount = 200;
  static constexpr std::uint64_t kMaxBytesPerAccount = 32ull << 20;
  static constexpr std::size_t kMaxPlacesPerAccount = 500;
  static constexpr std::uint64_t kMaxPlacePageBytes = 4ull << 20;
  static constexpr std::size_t kMaxPendingPerAccount = 8;  // streamed ids not saved yet

  enum class Failure { None, Status, Drop };
  struct Stream {
    std::string text;  // the whole event-stream answer
    std::uint32_t seed = 0;
    Failure failure = Failure::None;
    std::int32_t requestId = 0;  // the record the stream fills; 0 for none
  };

  // An empty path keeps the state in memory. A test may give a smaller byte quota.
  explicit NovimCreations(const std::filesystem::path& dataDirectory,
                          std::uint64_t maxBytesPerAccount = kMaxBytesPerAccount);
  NovimCreations(const NovimCreations&) = delete;
  NovimCreations& operator=(const NovimCreations&) = delete;

  void Register(ApiDispatcher& api, InWorld inWorld = nullptr);
  // Waits until every change so far is on disk (tests, and the server's stop).
  void Flush();

  std::optional<Stream> BeginStream(std::int32_t userId, const std::string& body, std::string& error);

  /* THE GENERATOR */
  // The chunk objects of a creation, in stream order, "complete" last.
  static std::vector<Json> Chunks(const std::string& command, const std::string& message, std::int32_t requestId);
  // The chunks as an event stream: comments and "event:" lines between "data:" lines.
  static std::string EventStreamText(const std::vector<Json>& chunks);
  // The text cut at arbitrary bytes (mid-line, mid-character), the same for a seed.
  static std::vector<std::string> Split(const std::string& text, std::uint32_t seed);
  static std::uint32_t Seed(std::string_view text);

 private:
  struct Owned {
    std::size_t creations = 0;  // cubes and characters
    std::uint64_t bytes = 0;    // of their voxel documents
    std::size_t places = 0;
  };
  struct Pending {
    std::int32_t id = 0;
    const char* part = "";  // "cubes" or "characters"
  };
  // A kind of record: "cubes" or "characters", with the names of its id and voxels.
  struct Part {
    const char* name;
    const char* idKey;
    const char* docKey;
  };
  static Part PartOf(const char* name);
  template <class Commands>
  void RegisterPart(ApiDispatcher& api);
  // The commands' work on the stored JSON; a refusal throws Refusal.
  Json List(const Part& part, std::int32_t userId);
  Json Create(const Part& part, std::int32_t userId, const Json& document);
  Json Get(const Part& part, std::int32_t userId, std::int32_t id);
  void Delete(const Part& part, std::int32_t userId, std::int32_t id);
  Json Update(const Part& part, std::int32_t userId, std::int32_t id, const Json& document);
  Json Place(std::int32_t userId, const proto::NovimPlaceCreateRequest& request, const Json& metadata);
  std::pair<Json, std::int32_t> PlacePage(const proto::NovimPlaceGetListRequest& request);  // the page, the total
  Json GetPlace(std::int32_t placeId);
  void DeletePlace(std::int32_t userId, std::int32_t placeId);
  // The caller's record; under mutex_.
  Json* OwnedRecord(const Part& part, std::int32_t userId, std::int32_t id);
  Json& State();
  // Makes the record a streamed id stands for, when `userId` reserved it; false else.
  bool MakePending(std::int32_t userId, const char* part, std::int32_t id);
  std::int32_t NextId();
  void Store(const char* part, const std::string& id);
  void Unstore(const char* part, const std::string& id);
  void Queue(std::string key, std::optional<Json> value);

  std::mutex mutex_;
  std::optional<Json> state_;
  std::map<std::int32_t, Owned> owned_;
  const std::uint64_t maxBytesPerAccount_;
  std::map<std::int32_t, std::vector<Pending>> pending_;
  InWorld inWorld_;
  FortressStateStore store_;
};

}  // namespace hv::devserver
