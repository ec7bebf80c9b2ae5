#pragma once
// NovimCreations: the creative world's stored voxel cubes, voxel characters and their
// placements, and the AI creation stream's own generator. Behind the commands
// NovimCube*, NovimCharacter* and NovimPlace*, and the stream "/api/stream".
//
// A stream request is the client's JSON body with the caller taken from its access
// token (never from the body's `userId`). For "!novim-cube-create" and
// "!novim-character-create" the stream first makes an empty record of the caller and
// names it in its "complete" chunk (`novimRequestId`); only the owner may later fill
// or change it. The voxels come from a small deterministic generator of the request's
// text: a colour word and a shape word ("house", "tree", "tower", …) pick what is
// built, the rest of the text only varies it. A message holding "#fail" answers an
// error status; one holding "#drop" cuts the connection half-way.
//
//   NovimCreations creations(dataDir);                      // "<data dir>/novim.db"
//   creations.Register(api, accountOfToken);
//   auto stream = creations.BeginStream(userId, body, error);   // none: error says why
//   std::vector<std::string> pieces = NovimCreations::Split(stream->text, stream->seed);
//
// State lives in SQLite (FortressStateStore) and survives a restart. Thread-safe.

#include "devserver/ApiDispatcher.h"
#include "devserver/FortressStateStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

class NovimCreations {
 public:
  using AccountOfToken = std::function<std::optional<std::int32_t>(std::string_view token)>;

  static constexpr std::size_t kMaxMessageLength = 500;
  static constexpr std::size_t kMaxVoxels = 20000;
  static constexpr std::int32_t kMaxPlaceList = 1000;

  enum class Failure { None, Status, Drop };
  struct Stream {
    std::string text;  // the whole event-stream answer
    std::uint32_t seed = 0;
    Failure failure = Failure::None;
    std::int32_t requestId = 0;  // the record the stream fills; 0 for none
  };

  // An empty path keeps the state in memory.
  explicit NovimCreations(const std::filesystem::path& dataDirectory);

  void Register(ApiDispatcher& api, AccountOfToken accountOfToken);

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
  Json Handle(const std::string& command, const Json& data);
  Json& State();
  void Save();

  std::mutex mutex_;
  FortressStateStore store_;
  std::optional<Json> state_;
  AccountOfToken accountOfToken_;
};

}  // namespace hv::devserver
