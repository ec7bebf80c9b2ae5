#include "devserver/api/creations/NovimCreations.h"

#include "engine/Core/Debug.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

namespace hv::devserver {

namespace {

constexpr std::string_view kStateKey = "novim";
constexpr std::string_view kCubeCommand = "!novim-cube-create";
constexpr std::string_view kCharacterCommand = "!novim-character-create";
constexpr std::array<std::string_view, 5> kCommands = {"!voxel-create", kCubeCommand, "!novim-create",
                                                       kCharacterCommand, "!novim-world-create"};

Json Refused(std::string note) { return Json{{"success", false}, {"note", std::move(note)}}; }
Json Success() { return Json{{"success", true}, {"note", ""}}; }

std::string Now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A small, stable pseudo-random sequence.
struct Xorshift {
  std::uint32_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

struct Rgb {
  std::string_view word;
  double r, g, b;
};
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
  Xorshift random{seed | 1u};
  Rgb colour{"", 0.2 + (random.Next() % 60) / 100.0, 0.2 + (random.Next() % 60) / 100.0,
             0.2 + (random.Next() % 60) / 100.0};
  for (const Rgb& c : kColours) {
    if (message.find(c.word) != std::string::npos) {
      colour = c;
      break;
    }
  }
  const auto has = [&](std::string_view word) { return message.find(word) != std::string::npos; };
  constexpr double s = 0.25;
  std::vector<Box> boxes;
  auto add = [&](int i, int j, int k, double r, double g, double b) {
    boxes.push_back({(i + 0.5) * s, (j + 0.5) * s, (k + 0.5) * s, s, r, g, b});
  };
  if (has("house")) {
    for (int j = 0; j < 4; ++j) {  // walls, with a door on the front
      for (int i = -3; i < 3; ++i) {
        for (int k = -3; k < 3; ++k) {
          const bool edge = i == -3 || i == 2 || k == -3 || k == 2;
          const bool door = k == -3 && (i == -1 || i == 0) && j < 3;
          if (edge && !door) add(i, j, k, colour.r, colour.g, colour.b);
        }
      }
    }
    for (int layer = 0; layer < 3; ++layer) {  // the roof, darker
      for (int i = -3 + layer; i < 3 - layer; ++i) {
        for (int k = -3 + layer; k < 3 - layer; ++k) add(i, 4 + layer, k, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5);
      }
    }
  } else if (has("tree")) {
    for (int j = 0; j < 4; ++j) add(0, j, 0, 0.3, 0.15, 0.05);
    for (int i = -2; i <= 2; ++i) {
      for (int j = 3; j <= 7; ++j) {
        for (int k = -2; k <= 2; ++k) {
          if (i * i + (j - 5) * (j - 5) + k * k <= 5) add(i, j, k, colour.r * 0.3, 0.55, colour.b * 0.3);
        }
      }
    }
  } else if (has("tower")) {
    for (int j = 0; j < 10; ++j) {
      for (int i = -1; i <= 1; ++i) {
        for (int k = -1; k <= 1; ++k) {
          if (i != 0 || k != 0) add(i, j, k, colour.r, colour.g, colour.b);
        }
      }
    }
  } else {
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
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h == 0 ? 1u : h;
}

std::vector<Json> NovimCreations::Chunks(const std::string& command, const std::string& message,
                                         std::int32_t requestId) {
  std::vector<Json> chunks;
  const std::uint32_t seed = Seed(command + "\n" + message);
  chunks.push_back({{"type", "url"}, {"index", 0}, {"data", Json::array()}, {"url", "novim://preview/" + std::to_string(seed) + ".png"},
                    {"novimRequestId", requestId}});
  int index = 0;
  if (command == kCharacterCommand) {
    const std::vector<Box> look = Shape(message, seed);
    const Box colour = look.empty() ? Box{0, 0, 0, 0, 0.5, 0.5, 0.5} : look.front();
    for (const BonePart& p : kCharacterParts) {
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
  chunks.push_back({{"type", "complete"}, {"index", index}, {"data", Json::array()}, {"url", ""},
                    {"novimRequestId", requestId}});
  return chunks;
}

std::string NovimCreations::EventStreamText(const std::vector<Json>& chunks) {
  std::string text = ": novim voxel stream\n\n";
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const char* end = i % 3 == 1 ? "\r\n" : "\n";
    if (i % 10 == 5) text += std::string(": keep-alive") + end;
    text += std::string("event: ") + chunks[i].value("type", "chunk") + end;
    text += "data: " + chunks[i].dump() + end;
    text += end;
  }
  return text;
}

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

NovimCreations::NovimCreations(const std::filesystem::path& dataDirectory, std::uint64_t maxBytesPerAccount)
    : maxBytesPerAccount_(maxBytesPerAccount),
      store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "novim.db") {}

void NovimCreations::Flush() { store_.Flush(); }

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

std::uint64_t DocumentBytes(const Json& record) { return record.value("data", Json::object()).dump().size(); }

}  // namespace

Json& NovimCreations::State() {
  if (state_) return *state_;
  state_ = Json::object();
  for (const char* part : {"cubes", "characters", "places"}) (*state_)[part] = Json::object();
  (*state_)["nextId"] = 1;
  std::optional<Json> legacy = store_.Get(0, kStateKey);  // one document of everything, as written before
  if (legacy) {
    for (const char* part : {"cubes", "characters", "places"}) {
      if (auto records = legacy->find(part); records != legacy->end() && records->is_object()) {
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
    if (slash == std::string::npos || !value.is_object()) continue;
    const std::string part = key.substr(0, slash);
    if (part != "cubes" && part != "characters" && part != "places") continue;
    (*state_)[part][key.substr(slash + 1)] = std::move(value);
  }
  for (const char* part : {"cubes", "characters", "places"}) {
    for (const auto& [id, record] : (*state_)[part].items()) {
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

std::int32_t NovimCreations::NextId() {
  Json& state = State();
  const std::int32_t id = state["nextId"].get<std::int32_t>();
  state["nextId"] = id + 1;
  Queue(std::string(kNextIdKey), Json{{"nextId", id + 1}});
  return id;
}

void NovimCreations::Store(const char* part, const std::string& id) { Queue(RowKey(part, id), State()[part][id]); }
void NovimCreations::Unstore(const char* part, const std::string& id) { Queue(RowKey(part, id), std::nullopt); }

bool NovimCreations::MakePending(std::int32_t userId, const char* part, std::int32_t id) {
  auto waiting = pending_.find(userId);
  if (waiting == pending_.end()) return false;
  auto it = std::find_if(waiting->second.begin(), waiting->second.end(),
                         [&](const Pending& p) { return p.id == id && std::string_view(p.part) == part; });
  if (it == waiting->second.end()) return false;
  Owned& owned = owned_[userId];
  if (owned.creations >= kMaxCreationsPerAccount) return false;
  waiting->second.erase(it);
  const std::string now = Now();
  const char* idKey = std::string_view(part) == "cubes" ? "cubeId" : "characterId";
  State()[part][std::to_string(id)] = {
      {idKey, id}, {"userId", userId}, {"data", Json::object()}, {"createdAt", now}, {"updatedAt", now}};
  ++owned.creations;
  Store(part, std::to_string(id));
  return true;
}

std::optional<NovimCreations::Stream> NovimCreations::BeginStream(std::int32_t userId, const std::string& body,
                                                                  std::string& error) {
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
  const Json& message = request["options"].contains("message") ? request["options"]["message"] : Json("");
  if (!message.is_string() || message.get<std::string>().size() > kMaxMessageLength) {
    error = "the message must be a text of at most 500 bytes";
    return std::nullopt;
  }
  const std::string text = message;
  Stream stream;
  stream.seed = Seed(command + "\n" + text);
  if (text.find("#fail") != std::string::npos) {
    stream.failure = Failure::Status;
    return stream;
  }
  if (text.find("#drop") != std::string::npos) stream.failure = Failure::Drop;
  {
    std::lock_guard lock(mutex_);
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
      if (waiting.size() >= kMaxPendingPerAccount) waiting.erase(waiting.begin());
      waiting.push_back({stream.requestId, part});
    }
  }
  stream.text = EventStreamText(Chunks(command, text, stream.requestId));
  return stream;
}

void NovimCreations::Register(ApiDispatcher& api, InWorld inWorld) {
  inWorld_ = std::move(inWorld);
  for (const char* command :
       {"NovimCubeGetListRequest", "NovimCubeGetRequest", "NovimCubeUpdateRequest", "NovimCubeUpdateDataRequest",
        "NovimCubeCreateRequest", "NovimCubeDeleteRequest", "NovimCharacterGetListRequest", "NovimCharacterGetRequest",
        "NovimCharacterUpdateRequest", "NovimCharacterCreateRequest", "NovimCharacterDeleteRequest",
        "NovimPlaceCreateRequest", "NovimPlaceGetListRequest", "NovimPlaceGetRequest", "NovimPlaceDeleteRequest"}) {
    api.RegisterSignedIn(command, [this, name = std::string(command)](const SignedInRequest& request) {
      return Handle(name, request.userId, request.data);
    });
  }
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
  Json read = place;
  auto cube = state["cubes"].find(std::to_string(place.value("objectId", 0)));
  read["cubeData"] = cube != state["cubes"].end() ? cube->value("data", Json::object()) : Json::object();
  return read;
}

}  // namespace

Json NovimCreations::Handle(const std::string& command, std::int32_t userId, const Json& data) {

  std::lock_guard lock(mutex_);
  Json& state = State();
  Owned& owned = owned_[userId];
  const bool cube = command.starts_with("NovimCube");
  const bool character = command.starts_with("NovimCharacter");
  if (cube || character) {
    const char* part = cube ? "cubes" : "characters";
    Json& records = state[part];
    const char* idKey = cube ? "cubeId" : "characterId";
    const char* docKey = cube ? "voxels" : "data";
    const char* one = cube ? "novimCube" : "novimCharacter";
    const std::string verb = command.substr(cube ? 9 : 14);
    if (verb == "GetListRequest") {
      Json list = Json::array();
      for (const auto& [id, record] : records.items()) {
        if (record.value("userId", 0) == userId) list.push_back(record);
      }
      std::sort(list.begin(), list.end(), [&](const Json& a, const Json& b) { return a[idKey] < b[idKey]; });
      Json answer = Success();
      answer[cube ? "novimCubes" : "novimCharacters"] = std::move(list);
      return answer;
    }
    if (verb == "CreateRequest") {
      const Json document = data.value("data", Json::object());
      if (!IsVoxelDocument(document, docKey)) return Refused("not a voxel document");
      const std::uint64_t bytes = document.dump().size();
      if (owned.creations >= kMaxCreationsPerAccount) return Refused("this account holds as many creations as it may");
      if (owned.bytes + bytes > maxBytesPerAccount_) return Refused("this account's creations take all the room it has");
      const std::int32_t id = NextId();
      const std::string now = Now();
      records[std::to_string(id)] = {{idKey, id}, {"userId", userId}, {"data", document}, {"createdAt", now}, {"updatedAt", now}};
      ++owned.creations;
      owned.bytes += bytes;
      Store(part, std::to_string(id));
      Json answer = Success();
      answer[one] = records[std::to_string(id)];
      return answer;
    }
    const std::int32_t asked = data.value(idKey, 0);
    const std::string id = std::to_string(asked);
    const bool update = verb == "UpdateRequest" || verb == "UpdateDataRequest";
    const Json document = update ? data.value("data", Json::object()) : Json();
    if (update && !IsVoxelDocument(document, docKey)) return Refused("not a voxel document");
    // The first save of a streamed id makes its record.
    if (update) MakePending(userId, part, asked);
    auto found = records.find(id);
    // Another user's record answers as a missing one: ids tell nothing about others.
    if (found == records.end() || found->value("userId", 0) != userId) return Refused("no such record");
    if (verb == "GetRequest") {
      Json answer = Success();
      answer[one] = *found;
      return answer;
    }
    if (verb == "DeleteRequest") {
      --owned.creations;
      owned.bytes -= std::min(owned.bytes, DocumentBytes(*found));
      records.erase(id);
      Unstore(part, id);
      return Success();
    }
    // UpdateRequest, UpdateDataRequest: the owner fills or changes the voxels.
    const std::uint64_t before = DocumentBytes(*found), bytes = document.dump().size();
    if (owned.bytes - std::min(owned.bytes, before) + bytes > maxBytesPerAccount_) {
      return Refused("this account's creations take all the room it has");
    }
    owned.bytes = owned.bytes - std::min(owned.bytes, before) + bytes;
    (*found)["data"] = document;
    (*found)["updatedAt"] = Now();
    Store(part, id);
    Json answer = Success();
    answer[one] = *found;
    return answer;
  }

  Json& places = state["places"];
  if (command == "NovimPlaceCreateRequest") {
    if (data.value("type", "") != "cube") return Refused("only cubes are placed");
    const std::int32_t objectId = data.value("objectId", 0);
    // A placement may come before the save of a streamed cube: either makes the record.
    MakePending(userId, "cubes", objectId);
    const std::string cubeId = std::to_string(objectId);
    auto placed = state["cubes"].find(cubeId);
    if (placed == state["cubes"].end() || placed->value("userId", 0) != userId) return Refused("no such cube");
    if (owned.places >= kMaxPlacesPerAccount) return Refused("this account has placed as many cubes as it may");
    const std::int32_t placeId = NextId();
    const std::string now = Now();
    Json place = {{"placeId", placeId},
                  {"worldId", data.value("worldId", "")},
                  {"userId", userId},
                  {"type", "cube"},
                  {"objectId", objectId},
                  {"metadata", data.value("metadata", Json::object())},
                  {"url", ""},
                  {"createdAt", now},
                  {"updatedAt", now},
                  {"cubeData", Json::object()}};
    places[std::to_string(placeId)] = place;
    ++owned.places;
    Store("places", std::to_string(placeId));
    // A creation stores its voxels and its placement at the same time: the placement
    // shows the cube's voxels as they are when it is read.
    place["cubeData"] = (*placed)["data"];
    Json answer = Success();
    answer["novimPlace"] = std::move(place);
    return answer;
  }
  if (command == "NovimPlaceGetListRequest") {
    const std::string worldId = data.value("worldId", "");
    const std::int32_t asked = data.value("limit", 0);
    const std::int32_t limit = asked <= 0 ? kMaxPlaceList : std::min(asked, kMaxPlaceList);
    const std::int32_t offset = std::max(0, data.value("offset", 0));
    Json list = Json::array();
    std::int32_t total = 0;
    std::uint64_t bytes = 0;
    bool full = false;
    for (const auto& [id, place] : places.items()) {
      if (place.value("worldId", "") != worldId) continue;
      if (total >= offset && !full && static_cast<std::int32_t>(list.size()) < limit) {
        Json read = WithCubeData(state, place);
        const std::uint64_t size = read.dump().size();
        // A page stops short of its byte bound (but holds one placement at least): the
        // rest follows at the next offset, as totalCount tells.
        if (!list.empty() && bytes + size > kMaxPlacePageBytes) {
          full = true;
        } else {
          bytes += size;
          list.push_back(std::move(read));
        }
      }
      ++total;
    }
    Json answer = Success();
    answer["novimPlaces"] = std::move(list);
    answer["totalCount"] = total;
    return answer;
  }
  const std::string placeId = std::to_string(data.value("placeId", 0));
  auto found = places.find(placeId);
  if (found == places.end()) return Refused("no such placement");
  if (command == "NovimPlaceGetRequest") {
    Json answer = Success();
    answer["novimPlace"] = WithCubeData(state, *found);
    return answer;
  }
  // Delete: the owner, or a bomb of anybody in that world; never by id from elsewhere.
  const std::int32_t owner = found->value("userId", 0);
  const std::string worldId = found->value("worldId", "");
  if (owner != userId && !(inWorld_ && inWorld_(userId, worldId))) return Refused("no such placement");
  Owned& placer = owned_[owner];
  if (placer.places > 0) --placer.places;
  places.erase(placeId);
  Unstore("places", placeId);
  return Success();
}

}  // namespace hv::devserver
