/*
 * Turns a text message into a repeatable voxel shape, writes it as a server-sent event stream, and
 * keeps the cubes, characters and placements of accounts. BeginStream reserves an id in pending_,
 * and a later Update or Place of that id turns it into a record through MakePending. Records live
 * in one JSON state, loaded on first use by State, and their changes are mirrored row by row to
 * store_. The API handlers registered at the end call methods that lock mutex_, while State,
 * NextId, MakePending and OwnedRecord take no lock and expect their caller to hold it.
 */
#include "devserver/api/creations/NovimCreations.h"

#include "devserver/api/ApiTime.h"
#include "devserver/api/ProtoCommands.h"

#include "engine/Core/Debug.h"

#include "novim-character.pb.h"
#include "novim-cube.pb.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

namespace hv::devserver {

namespace {

// Key of the single document that State splits into rows; after that split the key is erased and
// nothing here writes it again.
constexpr std::string_view kStateKey = "novim";
// This command and the character one are compared by name later: they reserve an id for a record,
// while the other accepted commands stream a shape without one.
constexpr std::string_view kCubeCommand = "!novim-cube-create";
constexpr std::string_view kCharacterCommand = "!novim-character-create";
constexpr std::array<std::string_view, 5> kCommands = {"!voxel-create", kCubeCommand, "!novim-create",
                                                       kCharacterCommand, "!novim-world-create"};

// A small, stable pseudo-random sequence.
struct Xorshift {
  // Must not be zero: shifts and xors of zero give zero, so the sequence would be stuck. Users
  // seed it with `seed | 1u`, which also means that seeds 6 and 7 give the same sequence.
  std::uint32_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

// Keeps the numbers in the stream to three decimals. Voxel centres lie on multiples of 0.125 and
// pass unchanged (-0.625 stays -0.625); products of colours are what gets trimmed.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

struct Rgb {
  std::string_view word;
  double r, g, b;
};
// Order matters: Shape takes the first entry whose word occurs in the message, so "blue and red"
// comes out red.
constexpr std::array<Rgb, 11> kColours = {{{"red", 0.8, 0.05, 0.04},     {"blue", 0.05, 0.2, 0.85},
                                           {"green", 0.08, 0.6, 0.1},    {"yellow", 0.9, 0.75, 0.05},
                                           {"white", 0.9, 0.9, 0.9},     {"black", 0.03, 0.03, 0.03},
                                           {"orange", 0.95, 0.35, 0.02}, {"purple", 0.4, 0.08, 0.6},
                                           {"pink", 0.95, 0.4, 0.6},     {"brown", 0.3, 0.15, 0.05},
                                           {"gray", 0.4, 0.4, 0.4}}};

struct Box {
  double x, y, z, size;
  double r, g, b;
};

// Centres of voxels of edge `s`, standing on y = 0.
std::vector<Box> Shape(const std::string& message, std::uint32_t seed) {
  // Same message and seed give the same voxels. The three colour draws are made even when a colour
  // word replaces them below, so the pyramid's size depends on the fourth draw in either case.
  Xorshift random{seed | 1u};
  // Each channel falls between 0.20 and 0.79. The braces fix the order of the draws as r, g, b,
  // which a plain function call would not.
  Rgb colour{"", 0.2 + (random.Next() % 60) / 100.0, 0.2 + (random.Next() % 60) / 100.0,
             0.2 + (random.Next() % 60) / 100.0};
  for (const Rgb& c : kColours) {
    // A plain, case-sensitive substring test: "Red" does not match, while "bored" does.
    if (message.find(c.word) != std::string::npos) {
      colour = c;
      break;
    }
  }
  const auto has = [&](std::string_view word) { return message.find(word) != std::string::npos; };
  constexpr double s = 0.25;
  std::vector<Box> boxes;
  auto add = [&](int i, int j, int k, double r, double g, double b) {
    // Grid cell to centre: i = -3 gives -2.5 * 0.25 = -0.625 and i = 2 gives 0.625, so a range of
    // -3 to 2 is centred on zero. j = 0 gives y = 0.125, half an edge above the ground.
    boxes.push_back({(i + 0.5) * s, (j + 0.5) * s, (k + 0.5) * s, s, r, g, b});
  };
  // The first matching word wins, so a message with both "house" and "tree" builds a house.
  if (has("house")) {
    for (int j = 0; j < 4; ++j) {  // walls, with a door on the front
      for (int i = -3; i < 3; ++i) {
        for (int k = -3; k < 3; ++k) {
          // Leaves the inside hollow: of the 36 cells in a level 20 are edge. The door takes two
          // cells from each of the lowest three levels, so the walls come to 80 - 6 = 74 voxels.
          const bool edge = i == -3 || i == 2 || k == -3 || k == 2;
          const bool door = k == -3 && (i == -1 || i == 0) && j < 3;
          if (edge && !door) add(i, j, k, colour.r, colour.g, colour.b);
        }
      }
    }
    for (int layer = 0; layer < 3; ++layer) {  // the roof, darker
      // Each roof layer loses one cell on every side: 6 by 6, then 4 by 4, then 2 by 2.
      for (int i = -3 + layer; i < 3 - layer; ++i) {
        for (int k = -3 + layer; k < 3 - layer; ++k) add(i, 4 + layer, k, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5);
      }
    }
  } else if (has("tree")) {
    for (int j = 0; j < 4; ++j) add(0, j, 0, 0.3, 0.15, 0.05);
    for (int i = -2; i <= 2; ++i) {
      for (int j = 3; j <= 7; ++j) {
        for (int k = -2; k <= 2; ++k) {
          // A ball around (0, 5, 0) with a squared radius of 5: (2, 5, 1) gives 4 + 0 + 1 = 5 and
          // is kept, (2, 5, 2) gives 8 and is not. The green is fixed; the message's colour only
          // tints red and blue.
          if (i * i + (j - 5) * (j - 5) + k * k <= 5) add(i, j, k, colour.r * 0.3, 0.55, colour.b * 0.3);
        }
      }
    }
  } else if (has("tower")) {
    for (int j = 0; j < 10; ++j) {
      for (int i = -1; i <= 1; ++i) {
        for (int k = -1; k <= 1; ++k) {
          // Skips the middle cell, leaving a hollow shaft of 8 voxels a level, 80 in all.
          if (i != 0 || k != 0) add(i, j, k, colour.r, colour.g, colour.b);
        }
      }
    }
  } else {
    // A stepped pyramid for messages with none of the words above. A base of 2 gives layers 5, 3
    // and 1 wide, 25 + 9 + 1 = 35 voxels; a base of 3 gives 84.
    const int base = 2 + static_cast<int>(random.Next() % 2);
    for (int layer = 0; layer <= base; ++layer) {
      for (int i = -base + layer; i <= base - layer; ++i) {
        for (int k = -base + layer; k <= base - layer; ++k) add(i, layer, k, colour.r, colour.g, colour.b);
      }
    }
  }
  return boxes;
}

// The bones a character's voxels hang on, with a box for each, in voxel units (one is
// 12.5 cm on the avatar's bones), laid on the sample skeleton in its rest pose: each
// limb's box runs from its joint to the next (the arm roots are turned half about x, so
// their x runs along the arm and their y is the skeleton's down; a foot root's y is the
// skeleton's forward and its z the skeleton's up), the chest and the head sit above
// their bones and the hips close the gap to the legs.
struct BonePart {
  int bone;
  double x, y, z, sx, sy, sz;
};
constexpr std::array<BonePart, 15> kCharacterParts = {{
    {10, 0, 1, 0, 2.2, 2.2, 2.2},        // head
    {8, 0, 1, 0, 3, 2.8, 1.8},           // chest
    {0, 0, 0.4, 0, 2.8, 1.6, 1.7},       // hips
    {13, -1, 0.18, 0, 2, 0.9, 0.9},      // left upper arm
    {15, -0.92, 0, 0, 1.84, 0.8, 0.8},   // left lower arm
    {17, -0.5, 0.43, 0, 1, 1, 1},        // left hand
    {14, 1, 0.18, 0, 2, 0.9, 0.9},       // right upper arm
    {16, 0.92, 0, 0, 1.84, 0.8, 0.8},    // right lower arm
    {18, 0.5, 0.43, 0, 1, 1, 1},         // right hand
    {1, 0, -1.5, 0, 1.3, 3, 1.3},        // left upper leg
    {3, 0, -1.5, 0, 1.1, 3, 1.1},        // left lower leg
    {5, 0, 0.4, -0.3, 1.2, 2, 0.7},      // left foot
    {2, 0, -1.5, 0, 1.3, 3, 1.3},        // right upper leg
    {4, 0, -1.5, 0, 1.1, 3, 1.1},        // right lower leg
    {6, 0, 0.4, -0.3, 1.2, 2, 0.7},      // right foot
}};

}  // namespace

std::uint32_t NovimCreations::Seed(std::string_view text) {
  // 32-bit FNV-1a. Reading the text as unsigned char keeps bytes above 127 from being
  // sign-extended, so the result does not depend on whether the platform's char is signed.
  // Unsigned overflow wraps as the hash needs, and a result of zero is replaced by 1.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h == 0 ? 1u : h;
}

std::vector<Json> NovimCreations::Chunks(const std::string& command, const std::string& message,
                                         std::int32_t requestId) {
  std::vector<Json> chunks;
  // The newline keeps command and message apart in the hash. BeginStream hashes the same text for
  // stream.seed, so both places have to change together.
  const std::uint32_t seed = Seed(command + "\n" + message);
  // The stream opens with the preview and ends with "complete", and these two carry the real
  // request id; the voxel chunks between them carry 0. The preview's index does not count: voxels
  // start at 0 again.
  chunks.push_back({{"type", "url"}, {"index", 0}, {"data", Json::array()}, {"url", "novim://preview/" + std::to_string(seed) + ".png"},
                    {"novimRequestId", requestId}});
  int index = 0;
  if (command == kCharacterCommand) {
    // A character takes its colour from the first voxel of the shape the same message would give
    // as a cube. For a message with "tree" that is the brown of the trunk, whatever colour is
    // named.
    const std::vector<Box> look = Shape(message, seed);
    const Box colour = look.empty() ? Box{0, 0, 0, 0, 0.5, 0.5, 0.5} : look.front();
    for (const BonePart& p : kCharacterParts) {
      // Bones 10, 17 and 18 are the head and the two hands in the table above; they get a fixed
      // skin colour instead of the message's.
      const bool skin = p.bone == 10 || p.bone == 17 || p.bone == 18;
      const double r = skin ? 0.9 : colour.r, g = skin ? 0.7 : colour.g, b = skin ? 0.55 : colour.b;
      chunks.push_back({{"type", "character"},
                        {"index", index++},
                        {"data", {p.bone, p.x, p.y, p.z, 0, 0, 0, p.sx, p.sy, p.sz, r, g, b, 1}},
                        {"url", ""},
                        {"novimRequestId", 0}});
    }
  } else {
    for (const Box& box : Shape(message, seed)) {
      Json data;
      // Hits indexes 3, 10, 17 and so on. The long layout puts a 0 in front and three zeros
      // between centre and size, so a reader has to tell the two by length, 14 or 10.
      if (index % 7 == 3) {  // now and then the 14-number layout, as the service mixes them
        data = {0, Round3(box.x), Round3(box.y), Round3(box.z), 0, 0, 0, box.size, box.size, box.size, Round3(box.r),
                Round3(box.g), Round3(box.b), 1};
      } else {
        data = {Round3(box.x), Round3(box.y), Round3(box.z), box.size, box.size, box.size, Round3(box.r), Round3(box.g),
                Round3(box.b), 1};
      }
      chunks.push_back(
          {{"type", "cube"}, {"index", index++}, {"data", std::move(data)}, {"url", ""}, {"novimRequestId", 0}});
    }
  }
  // index has been raised once per voxel and is now their count: 15 for a character, whose stream
  // therefore has 17 chunks.
  chunks.push_back({{"type", "complete"}, {"index", index}, {"data", Json::array()}, {"url", ""},
                    {"novimRequestId", requestId}});
  return chunks;
}

std::string NovimCreations::EventStreamText(const std::vector<Json>& chunks) {
  std::string text = ": novim voxel stream\n\n";
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    // Line ends vary on purpose of the index, CRLF for chunks 1, 4, 7 and LF for the others, and a
    // comment line comes before chunks 5, 15, 25. Both are valid in an event stream, so a client
    // has to accept them.
    const char* end = i % 3 == 1 ? "\r\n" : "\n";
    if (i % 10 == 5) text += std::string(": keep-alive") + end;
    text += std::string("event: ") + chunks[i].value("type", "chunk") + end;
    // dump() without an indent writes one line and escapes newlines inside strings, so a chunk
    // fits a single data line. The empty line after it is what ends the event.
    text += "data: " + chunks[i].dump() + end;
    text += end;
  }
  return text;
}

// Cuts the text into pieces of 1 to 97 bytes that join up to the same text again. Cuts go by bytes
// and may fall inside an event, between CR and LF or within a multi-byte character. The same seed
// gives the same cuts.
std::vector<std::string> NovimCreations::Split(const std::string& text, std::uint32_t seed) {
  Xorshift random{seed | 1u};
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = 1 + random.Next() % 97;
    pieces.push_back(text.substr(at, size));
    at += size;
  }
  return pieces;
}

// An empty directory is handed on empty; appending the file name would turn it into a relative
// path in the working directory.
NovimCreations::NovimCreations(const std::filesystem::path& dataDirectory, std::uint64_t maxBytesPerAccount)
    : maxBytesPerAccount_(maxBytesPerAccount),
      store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "novim.db") {}

void NovimCreations::Flush() { store_.Flush(); }

// Writes the value, or erases the row when there is none. Rows of all accounts go under the same
// first argument, 0: whose record it is stands in its "userId".
void NovimCreations::Queue(std::string key, std::optional<Json> value) {
  if (value) {
    store_.Put(0, key, *value);
  } else {
    store_.Erase(0, key);
  }
}

namespace {

// One row a record: "cubes/12", "characters/13", "places/14", and the next id.
std::string RowKey(std::string_view part, std::string_view id) { return std::string(part) + "/" + std::string(id); }
constexpr std::string_view kNextIdKey = "next-id";

// Length of the compact JSON text, the measure used for an account's byte limit. Create and Update
// measure the incoming document the same way, so the totals agree after a reload. A record without
// "data" counts as {}, 2 bytes.
std::uint64_t DocumentBytes(const Json& record) { return record.value("data", Json::object()).dump().size(); }

}  // namespace

// Loads the state on the first call and returns the same object from then on. The load also fills
// owned_, so State has to run before any limit is read from there.
Json& NovimCreations::State() {
  if (state_) return *state_;
  state_ = Json::object();
  for (const char* part : {"cubes", "characters", "places"}) (*state_)[part] = Json::object();
  (*state_)["nextId"] = 1;
  std::optional<Json> legacy = store_.Get(0, kStateKey);  // one document of everything, as written before
  if (legacy) {
    for (const char* part : {"cubes", "characters", "places"}) {
      if (auto records = legacy->find(part); records != legacy->end() && records->is_object()) {
        // The rows are written before the old document is erased, and the loop below then loads
        // them like any others, so it relies on List returning what was just put.
        for (const auto& [id, record] : records->items()) store_.Put(0, RowKey(part, id), record);
      }
    }
    store_.Put(0, kNextIdKey, Json{{"nextId", legacy->value("nextId", 1)}});
    store_.Erase(0, kStateKey);
  }
  for (auto& [key, value] : store_.List(0, "")) {
    if (key == kNextIdKey) {
      (*state_)["nextId"] = value.value("nextId", 1);
      continue;
    }
    const std::size_t slash = key.find('/');
    // Rows that are not "part/id" with an object as value are passed over, as are unknown parts.
    // "cubes/12" splits into "cubes" and "12".
    if (slash == std::string::npos || !value.is_object()) continue;
    const std::string part = key.substr(0, slash);
    if (part != "cubes" && part != "characters" && part != "places") continue;
    (*state_)[part][key.substr(slash + 1)] = std::move(value);
  }
  for (const char* part : {"cubes", "characters", "places"}) {
    for (const auto& [id, record] : (*state_)[part].items()) {
      // Rebuilds the totals per account from the records, since the totals themselves are not
      // stored. Placements count by number only; cubes and characters share one count and one byte
      // sum.
      Owned& owned = owned_[record.value("userId", 0)];
      if (std::string_view(part) == "places") {
        ++owned.places;
      } else {
        ++owned.creations;
        owned.bytes += DocumentBytes(record);
      }
    }
  }
  return *state_;
}

// One counter serves cubes, characters and placements, so an id is not shared between them. The
// raised counter is queued with each id, which keeps a streamed but never saved id from being
// handed out again after a reload.
std::int32_t NovimCreations::NextId() {
  Json& state = State();
  const std::int32_t id = state["nextId"].get<std::int32_t>();
  state["nextId"] = id + 1;
  Queue(std::string(kNextIdKey), Json{{"nextId", id + 1}});
  return id;
}

// Queues the record as it stands in the state, so call it after the change has been made there.
void NovimCreations::Store(const char* part, const std::string& id) { Queue(RowKey(part, id), State()[part][id]); }
void NovimCreations::Unstore(const char* part, const std::string& id) { Queue(RowKey(part, id), std::nullopt); }

// Turns a streamed id into an empty record of its owner. It returns false when the id is not
// waiting for this user and part, or the account is full. Callers ignore the result, as they look
// the record up next and refuse if it is not there; this is also the normal path for a record that
// already exists.
bool NovimCreations::MakePending(std::int32_t userId, const char* part, std::int32_t id) {
  auto waiting = pending_.find(userId);
  if (waiting == pending_.end()) return false;
  auto it = std::find_if(waiting->second.begin(), waiting->second.end(),
                         [&](const Pending& p) { return p.id == id && std::string_view(p.part) == part; });
  if (it == waiting->second.end()) return false;
  Owned& owned = owned_[userId];
  // Checked before the id leaves the waiting list: a full account keeps it, and can still save it
  // after deleting something.
  if (owned.creations >= kMaxCreationsPerAccount) return false;
  waiting->second.erase(it);
  const std::string now = NowRfc3339Utc();
  const char* idKey = std::string_view(part) == "cubes" ? "cubeId" : "characterId";
  State()[part][std::to_string(id)] = {
      {idKey, id}, {"userId", userId}, {"data", Json::object()}, {"createdAt", now}, {"updatedAt", now}};
  ++owned.creations;
  Store(part, std::to_string(id));
  return true;
}

std::optional<NovimCreations::Stream> NovimCreations::BeginStream(std::int32_t userId, const std::string& body,
                                                                  std::string& error) {
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and so ends in the same error as a wrong shape. A "userId" in the body is not read; the
  // account is the argument.
  const Json request = Json::parse(body, nullptr, false);
  if (!request.is_object() || !request.contains("command") || !request["command"].is_string() ||
      !request.contains("options") || !request["options"].is_object()) {
    error = "the stream takes {\"command\", \"userId\", \"options\"}";
    return std::nullopt;
  }
  const std::string command = request["command"];
  if (std::find(kCommands.begin(), kCommands.end(), command) == kCommands.end()) {
    error = "unknown stream command";
    return std::nullopt;
  }
  // A missing message counts as an empty text. The conditional yields a temporary Json, whose life
  // the reference extends to the end of the function.
  const Json& message = request["options"].contains("message") ? request["options"]["message"] : Json("");
  if (!message.is_string() || message.get<std::string>().size() > kMaxMessageLength) {
    error = "the message must be a text of at most 500 bytes";
    return std::nullopt;
  }
  const std::string text = message;
  Stream stream;
  stream.seed = Seed(command + "\n" + text);
  // Returns before the lock, so a stream asked to fail reserves no id. "#drop" goes on instead: it
  // gets its id and full text, and only carries the mark.
  if (text.find("#fail") != std::string::npos) {
    stream.failure = Failure::Status;
    return stream;
  }
  if (text.find("#drop") != std::string::npos) stream.failure = Failure::Drop;
  {
    std::lock_guard lock(mutex_);
    // Called for its side effect: without the load, owned_ would show no creations after a start
    // and the limit below would not hold.
    State();
    const char* part = command == kCubeCommand ? "cubes" : command == kCharacterCommand ? "characters" : nullptr;
    if (part) {
      if (owned_[userId].creations >= kMaxCreationsPerAccount) {
        error = "this account holds as many creations as it may: delete one first";
        return std::nullopt;
      }
      // An id only: the record is made when its owner saves or places it.
      stream.requestId = NextId();
      std::vector<Pending>& waiting = pending_[userId];
      // Ids are appended, so the front is the oldest. The one pushed out can no longer be saved.
      // Nothing here writes pending_ to the store, so waiting ids are also gone after a restart.
      if (waiting.size() >= kMaxPendingPerAccount) waiting.erase(waiting.begin());
      waiting.push_back({stream.requestId, part});
    }
  }
  // Depends on nothing but its arguments, so the text is built after the lock has been released.
  stream.text = EventStreamText(Chunks(command, text, stream.requestId));
  return stream;
}

namespace {

// A voxel document: {"voxels": [...]} for cubes, {"data": [...], "bones"?} for
// characters; each voxel a list of at most 14 numbers or the nested form.
bool IsVoxelDocument(const Json& document, const char* key) {
  if (!document.is_object()) return false;
  auto list = document.find(key);
  if (list == document.end()) return false;
  if (!list->is_array() || list->size() > NovimCreations::kMaxVoxels) return false;
  for (const Json& voxel : *list) {
    // The bound enforced is 16 entries a voxel, each a number or a list of up to 4 numbers. Empty
    // lists pass, and members other than the one named by key are not looked at, though they count
    // towards the bytes.
    if (!voxel.is_array() || voxel.size() > 16) return false;
    for (const Json& part : voxel) {
      if (part.is_number()) continue;
      if (!part.is_array() || part.size() > 4) return false;
      for (const Json& n : part) {
        if (!n.is_number()) return false;
      }
    }
  }
  return true;
}

// A placement as it is read: with its cube's current voxels.
Json WithCubeData(Json& state, const Json& place) {
  // Works on a copy, so the voxels do not end up in the stored placement. Deleting a cube leaves
  // its placements in place; they then read with an empty cubeData.
  Json read = place;
  auto cube = state["cubes"].find(std::to_string(place.value("objectId", 0)));
  read["cubeData"] = cube != state["cubes"].end() ? cube->value("data", Json::object()) : Json::object();
  return read;
}

}  // namespace

NovimCreations::Part NovimCreations::PartOf(const char* name) {
  // Any name but "cubes" is taken for characters, so a third kind of creation needs a case here.
  const bool cube = std::string_view(name) == "cubes";
  return {name, cube ? "cubeId" : "characterId", cube ? "voxels" : "data"};
}

Json NovimCreations::List(const Part& part, std::int32_t userId) {
  std::lock_guard lock(mutex_);
  Json list = Json::array();
  for (const auto& [id, record] : State()[part.name].items()) {
    if (record.value("userId", 0) == userId) list.push_back(record);
  }
  // The state is keyed by ids as text, where "10" sorts before "9"; comparing the id members puts
  // them in numeric order.
  std::sort(list.begin(), list.end(), [&](const Json& a, const Json& b) { return a[part.idKey] < b[part.idKey]; });
  return list;
}

Json NovimCreations::Create(const Part& part, std::int32_t userId, const Json& document) {
  std::lock_guard lock(mutex_);
  // State() comes before owned_ is read, because the first call fills the totals. The checks that
  // follow all come before NextId, so a refused document uses up no id.
  Json& records = State()[part.name];
  Owned& owned = owned_[userId];
  if (!IsVoxelDocument(document, part.docKey)) throw Refusal("not a voxel document");
  const std::uint64_t bytes = document.dump().size();
  if (owned.creations >= kMaxCreationsPerAccount) throw Refusal("this account holds as many creations as it may");
  if (owned.bytes + bytes > maxBytesPerAccount_) throw Refusal("this account's creations take all the room it has");
  const std::int32_t id = NextId();
  const std::string now = NowRfc3339Utc();
  records[std::to_string(id)] = {
      {part.idKey, id}, {"userId", userId}, {"data", document}, {"createdAt", now}, {"updatedAt", now}};
  ++owned.creations;
  owned.bytes += bytes;
  Store(part.name, std::to_string(id));
  return records[std::to_string(id)];
}

// Never returns null: it throws instead. The pointer leads into the state, so it holds only while
// mutex_ is held and the record is not erased.
Json* NovimCreations::OwnedRecord(const Part& part, std::int32_t userId, std::int32_t id) {
  Json& records = State()[part.name];
  auto found = records.find(std::to_string(id));
  // Another user's record answers as a missing one: ids tell nothing about others.
  if (found == records.end() || found->value("userId", 0) != userId) throw Refusal("no such record");
  return &*found;
}

Json NovimCreations::Get(const Part& part, std::int32_t userId, std::int32_t id) {
  std::lock_guard lock(mutex_);
  return *OwnedRecord(part, userId, id);
}

void NovimCreations::Delete(const Part& part, std::int32_t userId, std::int32_t id) {
  std::lock_guard lock(mutex_);
  const Json* found = OwnedRecord(part, userId, id);
  Owned& owned = owned_[userId];
  --owned.creations;
  // The size has to be taken before the erase below, which leaves found dangling. The min keeps
  // the unsigned total from wrapping below zero.
  owned.bytes -= std::min(owned.bytes, DocumentBytes(*found));
  State()[part.name].erase(std::to_string(id));
  Unstore(part.name, std::to_string(id));
}

Json NovimCreations::Update(const Part& part, std::int32_t userId, std::int32_t id, const Json& document) {
  std::lock_guard lock(mutex_);
  State();
  // Comes before MakePending, so a malformed document does not use up the waiting id.
  if (!IsVoxelDocument(document, part.docKey)) throw Refusal("not a voxel document");
  // The first save of a streamed id makes its record.
  MakePending(userId, part.name, id);
  // Looked up after MakePending, which may just have inserted the record.
  Json& found = *OwnedRecord(part, userId, id);
  Owned& owned = owned_[userId];
  const std::uint64_t before = DocumentBytes(found), bytes = document.dump().size();
  // The old document's bytes are given back before the new ones count: with a limit of 1000, 900
  // in use and a document going from 300 to 350, the sum is 900 - 300 + 350 = 950 and fits. A
  // record fresh from MakePending holds {}, 2 bytes not yet counted, so before can exceed the
  // total; the min keeps that from wrapping.
  if (owned.bytes - std::min(owned.bytes, before) + bytes > maxBytesPerAccount_) {
    throw Refusal("this account's creations take all the room it has");
  }
  owned.bytes = owned.bytes - std::min(owned.bytes, before) + bytes;
  found["data"] = document;
  found["updatedAt"] = NowRfc3339Utc();
  Store(part.name, std::to_string(id));
  return found;
}

Json NovimCreations::Place(std::int32_t userId, const proto::NovimPlaceCreateRequest& request, const Json& metadata) {
  std::lock_guard lock(mutex_);
  Json& state = State();
  if (request.type() != "cube") throw Refusal("only cubes are placed");
  const std::int32_t objectId = request.objectid();
  // A placement may come before the save of a streamed cube: either makes the record.
  MakePending(userId, "cubes", objectId);
  auto placed = state["cubes"].find(std::to_string(objectId));
  // An account can place its own cubes only, and another's cube gets the same answer as a missing
  // one.
  if (placed == state["cubes"].end() || placed->value("userId", 0) != userId) throw Refusal("no such cube");
  Owned& owned = owned_[userId];
  if (owned.places >= kMaxPlacesPerAccount) throw Refusal("this account has placed as many cubes as it may");
  const std::int32_t placeId = NextId();
  const std::string now = NowRfc3339Utc();
  // Stored with an empty cubeData on purpose: WithCubeData fills it at each read, so later edits
  // of the cube show in placements already made.
  Json place = {{"placeId", placeId},
                {"worldId", request.worldid()},
                {"userId", userId},
                {"type", "cube"},
                {"objectId", objectId},
                {"metadata", metadata},
                {"url", ""},
                {"createdAt", now},
                {"updatedAt", now},
                {"cubeData", Json::object()}};
  state["places"][std::to_string(placeId)] = place;
  ++owned.places;
  Store("places", std::to_string(placeId));
  // A creation stores its voxels and its placement at the same time: the placement
  // shows the cube's voxels as they are when it is read.
  place["cubeData"] = (*placed)["data"];
  return place;
}

std::pair<Json, std::int32_t> NovimCreations::PlacePage(const proto::NovimPlaceGetListRequest& request) {
  std::lock_guard lock(mutex_);
  Json& state = State();
  // A limit of zero or less means the largest page; a negative offset counts as 0. There is no
  // check of the account: placements of a world are open to any caller.
  const std::int32_t limit = request.limit() <= 0 ? kMaxPlaceList : std::min(request.limit(), kMaxPlaceList);
  const std::int32_t offset = std::max(0, request.offset());
  Json list = Json::array();
  std::int32_t total = 0;
  std::uint64_t bytes = 0;
  bool full = false;
  for (const auto& [id, place] : state["places"].items()) {
    if (place.value("worldId", "") != request.worldid()) continue;
    // total is both the position of the current placement and the final count. With 5 in the
    // world, offset 1 and limit 2, positions 1 and 2 are taken, the rest only counted, and the
    // answer is 2 placements and a total of 5.
    if (total >= offset && !full && static_cast<std::int32_t>(list.size()) < limit) {
      Json read = WithCubeData(state, place);
      const std::uint64_t size = read.dump().size();
      // A page stops short of its byte bound (but holds one placement at least): the
      // rest follows at the next offset, as totalCount tells.
      if (!list.empty() && bytes + size > kMaxPlacePageBytes) {
        // Stays set for the rest of the loop. Otherwise a smaller placement further on could still
        // slip in, and the next page, starting at offset plus the number received, would miss the
        // large one and repeat the small one.
        full = true;
      } else {
        bytes += size;
        list.push_back(std::move(read));
      }
    }
    ++total;
  }
  return {std::move(list), total};
}

Json NovimCreations::GetPlace(std::int32_t placeId) {
  std::lock_guard lock(mutex_);
  Json& state = State();
  auto found = state["places"].find(std::to_string(placeId));
  if (found == state["places"].end()) throw Refusal("no such placement");
  return WithCubeData(state, *found);
}

void NovimCreations::DeletePlace(std::int32_t userId, std::int32_t placeId) {
  std::lock_guard lock(mutex_);
  Json& places = State()["places"];
  const std::string id = std::to_string(placeId);
  auto found = places.find(id);
  if (found == places.end()) throw Refusal("no such placement");
  // The owner, or a bomb of anybody in that world; never by id from elsewhere.
  const std::int32_t owner = found->value("userId", 0);
  // Owner and world are copied out, since the erase below destroys the record.
  const std::string worldId = found->value("worldId", "");
  // Without a callback only the owner may delete. The callback runs while mutex_ is held, so other
  // calls here wait until it returns.
  if (owner != userId && !(inWorld_ && inWorld_(userId, worldId))) throw Refusal("no such placement");
  // The count goes back to the account that placed the cube, not to the one deleting it.
  Owned& placer = owned_[owner];
  if (placer.places > 0) --placer.places;
  places.erase(id);
  Unstore("places", id);
}

namespace {

// A successful answer holding the store's JSON as one member, read strictly into the
// message: a record member the schema lacks fails rather than vanish from the answer.
template <class Response>
Response With(const char* member, Json value) {
  Json members = Json::object();
  members[member] = std::move(value);
  auto answer = ProtoCommands::FromJson<Response>(members);
  answer.set_success(true);
  return answer;
}

// The voxels as the client sent them: they are stored and counted as given.
Json Document(const Caller& caller) { return caller.data.value("data", Json::object()); }

// The commands of cubes and of characters, which differ only in their names.
struct CubeCommands {
  using GetList = std::pair<proto::NovimCubeGetListRequest, proto::NovimCubeGetListResponse>;
  using Get = std::pair<proto::NovimCubeGetRequest, proto::NovimCubeGetResponse>;
  using Create = std::pair<proto::NovimCubeCreateRequest, proto::NovimCubeCreateResponse>;
  using Update = std::pair<proto::NovimCubeUpdateRequest, proto::NovimCubeUpdateResponse>;
  using Delete = std::pair<proto::NovimCubeDeleteRequest, proto::NovimCubeDeleteResponse>;
  static constexpr const char* kPart = "cubes";
  static constexpr const char* kOne = "novimCube";
  static constexpr const char* kMany = "novimCubes";
  template <class Request>
  static std::int32_t Id(const Request& request) { return request.cubeid(); }
};
struct CharacterCommands {
  using GetList = std::pair<proto::NovimCharacterGetListRequest, proto::NovimCharacterGetListResponse>;
  using Get = std::pair<proto::NovimCharacterGetRequest, proto::NovimCharacterGetResponse>;
  using Create = std::pair<proto::NovimCharacterCreateRequest, proto::NovimCharacterCreateResponse>;
  using Update = std::pair<proto::NovimCharacterUpdateRequest, proto::NovimCharacterUpdateResponse>;
  using Delete = std::pair<proto::NovimCharacterDeleteRequest, proto::NovimCharacterDeleteResponse>;
  static constexpr const char* kPart = "characters";
  static constexpr const char* kOne = "novimCharacter";
  static constexpr const char* kMany = "novimCharacters";
  template <class Request>
  static std::int32_t Id(const Request& request) { return request.characterid(); }
};

}  // namespace

template <class Commands>
void NovimCreations::RegisterPart(ApiDispatcher& api) {
  // Copied into each handler, since this local is gone by the time they run. They also hold this,
  // so the object has to outlive the handlers in the dispatcher.
  const Part part = PartOf(Commands::kPart);
  using GetListPair = typename Commands::GetList;
  using GetPair = typename Commands::Get;
  using CreatePair = typename Commands::Create;
  using UpdatePair = typename Commands::Update;
  using DeletePair = typename Commands::Delete;
  api.Handle<typename GetListPair::first_type, typename GetListPair::second_type>(
      [this, part](const Caller& caller, const typename GetListPair::first_type&) {
        return With<typename GetListPair::second_type>(Commands::kMany, List(part, caller.userId));
      });
  api.Handle<typename GetPair::first_type, typename GetPair::second_type>(
      [this, part](const Caller& caller, const typename GetPair::first_type& request) {
        return With<typename GetPair::second_type>(Commands::kOne, Get(part, caller.userId, Commands::Id(request)));
      });
  api.Handle<typename CreatePair::first_type, typename CreatePair::second_type>(
      [this, part](const Caller& caller, const typename CreatePair::first_type&) {
        // The typed request is left unused: the document comes from the caller's raw JSON, so its
        // size and content are those the client sent. Create returns a copy, so the answer is
        // built outside the lock.
        return With<typename CreatePair::second_type>(Commands::kOne, Create(part, caller.userId, Document(caller)));
      });
  api.Handle<typename UpdatePair::first_type, typename UpdatePair::second_type>(
      [this, part](const Caller& caller, const typename UpdatePair::first_type& request) {
        return With<typename UpdatePair::second_type>(
            Commands::kOne, Update(part, caller.userId, Commands::Id(request), Document(caller)));
      });
  api.Handle<typename DeletePair::first_type, typename DeletePair::second_type>(
      [this, part](const Caller& caller, const typename DeletePair::first_type& request) {
        Delete(part, caller.userId, Commands::Id(request));
        return Succeeded<typename DeletePair::second_type>();
      });
}

void NovimCreations::Register(ApiDispatcher& api, InWorld inWorld) {
  // Kept for DeletePlace, the one place that asks whether a user is in a world.
  inWorld_ = std::move(inWorld);
  RegisterPart<CubeCommands>(api);
  RegisterPart<CharacterCommands>(api);
  api.Handle<proto::NovimCubeUpdateDataRequest, proto::NovimCubeUpdateDataResponse>(
      [this](const Caller& caller, const proto::NovimCubeUpdateDataRequest& request) {
        // The same Update as the general cube command, so it too makes the record of a streamed id
        // and obeys the same limits.
        return With<proto::NovimCubeUpdateDataResponse>(
            "novimCube", Update(PartOf("cubes"), caller.userId, request.cubeid(), Document(caller)));
      });
  api.Handle<proto::NovimPlaceCreateRequest, proto::NovimPlaceCreateResponse>(
      [this](const Caller& caller, const proto::NovimPlaceCreateRequest& request) {
        return With<proto::NovimPlaceCreateResponse>(
            "novimPlace", Place(caller.userId, request, caller.data.value("metadata", Json::object())));
      });
  api.Handle<proto::NovimPlaceGetListRequest, proto::NovimPlaceGetListResponse>(
      [this](const Caller&, const proto::NovimPlaceGetListRequest& request) {
        auto [places, total] = PlacePage(request);
        auto answer = With<proto::NovimPlaceGetListResponse>("novimPlaces", std::move(places));
        // Set apart from With, which fills one member. It counts all placements in the world, so a
        // client can tell that a short page is not the last.
        answer.set_totalcount(total);
        return answer;
      });
  api.Handle<proto::NovimPlaceGetRequest, proto::NovimPlaceGetResponse>(
      [this](const Caller&, const proto::NovimPlaceGetRequest& request) {
        return With<proto::NovimPlaceGetResponse>("novimPlace", GetPlace(request.placeid()));
      });
  api.Handle<proto::NovimPlaceDeleteRequest, proto::NovimPlaceDeleteResponse>(
      [this](const Caller& caller, const proto::NovimPlaceDeleteRequest& request) {
        DeletePlace(caller.userId, request.placeid());
        return Succeeded<proto::NovimPlaceDeleteResponse>();
      });
}

}  // namespace hv::devserver
