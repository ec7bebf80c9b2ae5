// The sample content as the client will read it: the generator runs into a fresh
// folder per test process, and the tests parse what it wrote.

#include "engine/Data/Base64.h"

#include "engine/Assets/AssetCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Marks an entry without a "code" key. Zero could not serve, because the solid boxes of the world
// carry 0 as a real code.
constexpr int kCodeNone = INT_MIN;
// Nodes that set a switch and nodes that follow one both carry this code; the entry's "type" tells
// them apart.
constexpr int kSwitch = 16;

const fs::path kWorld = "worlds/novim-skyland";
const fs::path kCatalog = "avatar/vandu-aas/dev/Android/catalog_v0.0.1.json";

// Binary mode keeps the bytes exact for the comparison of two trees. An unreadable file throws,
// which fails the running test instead of passing as empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

json ReadJson(const fs::path& path) { return json::parse(ReadFile(path)); }

// mkdtemp overwrites the six X characters in the string's own buffer, so pattern holds the real
// folder name afterwards. The caller has to remove the folder.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "hv-sample-content-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The macro must expand to a string literal, since it is joined to the quotes around it at compile
// time. The quotes let both paths contain spaces. The result is the raw status of std::system, of
// which the tests use only that 0 means success.
int Generate(const fs::path& out) {
  const std::string command = "'" HV_CONTENT_GENERATOR "' '" + out.string() + "'";
  return std::system(command.c_str());
}

// One option entry as the world loader reads it: absent keys keep their defaults.
struct Entry {
  int code = kCodeNone;
  json data = json::object();
};

// Entries keep the order of the file, which the tests rely on when they compare by position. A
// node without options gives an empty list, so plain nodes need no special case in the callers.
std::vector<Entry> ReadEntries(const json& node) {
  std::vector<Entry> entries;
  if (!node.contains("extras") || !node.at("extras").contains("ovra_data")) return entries;
  for (const auto& raw : node.at("extras").at("ovra_data")) {
    Entry entry;
    if (raw.contains("code")) entry.code = raw.at("code").get<int>();
    if (raw.contains("data")) entry.data = raw.at("data");
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The JSON kind of every field an option entry may carry.
enum class Kind { Text, Float, Int, Bool, FloatList, TextList };

// The table is written by kind for easy reading and turned round once, on the first call, into a
// lookup by field name. A field newly written by the generator has to be added here, or
// WorldNodesCarryTheirOptions fails on it as unknown.
const std::map<std::string, Kind>& DataFields() {
  static const std::map<std::string, Kind> fields = [] {
    const std::pair<Kind, std::vector<const char*>> groups[] = {
        {Kind::Text,
         {"type", "name", "id", "tag", "color", "direction", "axis", "stop_behavior", "shortcut_key",
          "additional_effect", "timer_control", "timer_type"}},
        {Kind::Float,
         {"speed", "scale", "delay", "power", "distance", "mass", "toggle_angle", "push_depth", "cycle",
          "collider_size", "time"}},
        {Kind::Int, {"count", "number", "angle", "max_angle"}},
        {Kind::Bool,
         {"loop", "is_synchro", "camera", "player", "see_through", "block_audience", "auto_close", "turn", "on_touch",
          "twist", "fade", "immediate", "default_status", "is_yesterday", "is_last_month"}},
        {Kind::FloatList, {"xyz_scale"}},
        {Kind::TextList, {"platform"}},
    };
    std::map<std::string, Kind> byName;
    for (const auto& [kind, names] : groups) {
      for (const char* name : names) byName[name] = kind;
    }
    return byName;
  }();
  return fields;
}

// Float takes any JSON number, so 3 and 3.0 both pass, while Int takes 3 but not 3.0. An empty
// array passes as either list kind, because all_of holds over no elements.
bool HasKind(const json& value, Kind kind) {
  const auto all = [&](auto pred) { return value.is_array() && std::all_of(value.begin(), value.end(), pred); };
  switch (kind) {
    case Kind::Text:
      return value.is_string();
    case Kind::Float:
      return value.is_number();
    case Kind::Int:
      return value.is_number_integer();
    case Kind::Bool:
      return value.is_boolean();
    case Kind::FloatList:
      return all([](const json& v) { return v.is_number(); });
    case Kind::TextList:
      return all([](const json& v) { return v.is_string(); });
  }
  return false;
}

// A language file: the first line is never an entry, "//" lines and lines without
// "=" are skipped, key and value are trimmed and the value loses its outer quotes.
std::map<std::string, std::string> ParseLanguageFile(const std::string& text) {
  const auto trim = [](std::string s) {
    // The carriage return is among the trimmed characters because getline splits at the line feed
    // only and would leave it on the value in a file with CRLF line ends.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
  };
  std::map<std::string, std::string> table;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // This test sees the untrimmed line, so "//" counts as a comment only at the very start.
    if (line.empty() || line.starts_with("//")) continue;
    // Splitting at the first "=" lets a value contain more of them: KEY = "a=b" gives the key KEY
    // and the value a=b.
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string value = trim(line.substr(equals + 1));
    // All quotes at either end go, not just one pair, and a value made of quotes alone becomes
    // empty. Quotes inside the text stay.
    const auto first = value.find_first_not_of('"');
    value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of('"') - first + 1);
    // When a key appears twice, the later line wins.
    table[trim(line.substr(0, equals))] = value;
  }
  return table;
}

// Collects the names inside ${...} without the braces. As a set it ignores order and repetition:
// "${gem} of ${gem}" gives just "gem", so translations may arrange their placeholders freely.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\$\{(\w+)\})");
  std::set<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

// Generates one tree for the whole suite, since each run starts a separate process. The tests
// share that tree and must only read it; one that needs to write makes a folder of its own.
class SampleContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // root_ is set before the generator runs, so TearDownTestSuite can still remove the folder
    // when the assertion below fails.
    root_ = new fs::path(MakeTempDir());
    ASSERT_EQ(Generate(*root_), 0) << "the generator failed";
  }
  static void TearDownTestSuite() {
    // The error_code overload keeps a failed cleanup from throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(*root_, ignored);
    delete root_;
    root_ = nullptr;
  }

  static const fs::path& Root() { return *root_; }
  static fs::path Master(const std::string& file) { return Root() / kWorld / "master" / file; }

  // Follows the "base_model" path in field.json, relative to the world's folder, so the model
  // tests open the file that the world data names.
  static fs::path ModelPath() {
    return Root() / kWorld / ReadJson(Master("field.json")).at("field").at("base_model").get<std::string>();
  }

  // Nodes without a name share the key "", and of several nodes with one name only the last stays.
  // A test that looks a node up here therefore needs its name to be unique.
  static std::map<std::string, json> NodesByName() {
    std::map<std::string, json> nodes;
    const json model = ReadJson(ModelPath());
    for (const auto& node : model.at("nodes")) nodes[node.value("name", "")] = node;
    return nodes;
  }

 private:
  static fs::path* root_;
};

fs::path* SampleContentTest::root_ = nullptr;

// Fails when the output depends on the run, for example on the clock, on random ids or on the
// output folder's own path. Keys are paths relative to each tree, so the two different roots do
// not matter.
TEST_F(SampleContentTest, GeneratesTheSameTreeOnEveryRun) {
  const fs::path again = MakeTempDir();
  ASSERT_EQ(Generate(again), 0);
  std::map<fs::path, std::string> first, second;
  for (const auto& [tree, files] : {std::pair{Root(), &first}, std::pair{again, &second}}) {
    for (const auto& item : fs::recursive_directory_iterator(tree)) {
      if (item.is_regular_file()) (*files)[fs::relative(item.path(), tree)] = ReadFile(item.path());
    }
  }
  fs::remove_all(again);
  EXPECT_EQ(first.size(), second.size());
  // Comparing inside EXPECT_TRUE keeps the contents of whole files out of the failure message.
  EXPECT_TRUE(first == second) << "two runs wrote different trees";
}

// Checks selected nodes against a table, then the fields of all named nodes against DataFields.
// For the table the number, order and codes of the entries must match exactly, while additional
// data fields are allowed.
TEST_F(SampleContentTest, WorldNodesCarryTheirOptions) {
  struct Expected {
    int code;
    json data;  // fields that must hold these values; the others may be absent
  };
  struct Case {
    const char* node;
    std::vector<Expected> entries;
  };
  const json solid = {{"type", "box"}, {"player", true}};
  const Case cases[] = {
      {"Ground", {{0, solid}}},
      {"SpawnPoint_Default", {{11, {{"id", "default"}}}}},
      {"Switch_Gate", {{16, {{"type", "toggle"}, {"tag", "gate"}, {"is_synchro", true}}}, {0, solid}}},
      {"Door_Gate",
       {{5, {{"type", "move_z"}, {"distance", 3.0}}}, {16, {{"tag", "gate"}, {"type", "switch-on"}}}, {0, solid}}},
      {"Platform_Lift",
       {{2, {{"type", "straight"}, {"direction", "z"}, {"distance", 4.0}, {"loop", true}, {"turn", true}}},
        {0, solid}}},
      {"TextBoard_Welcome", {{36, {{"color", "white"}, {"speed", 40.0}}}}},
      {"Screen_Plaza", {{14, {{"id", "plaza-screen"}}}}},
      {"Monitor_Intro", {{34, {{"id", "intro-video"}}}, {16, {{"tag", "gate"}}}}},
  };

  auto nodes = NodesByName();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    ASSERT_TRUE(nodes.contains(c.node));
    const auto entries = ReadEntries(nodes[c.node]);
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].code, c.entries[i].code) << "entry " << i;
      for (const auto& [key, value] : c.entries[i].data.items()) {
        // A missing field reads as null and so fails the comparison with its key in the message,
        // instead of throwing. Numbers compare by value, so 3 in the file equals 3.0 in the table.
        EXPECT_EQ(entries[i].data.value(key, json()), value) << "entry " << i << " field " << key;
      }
    }
  }

  // Every node's fields are known ones of the right JSON kind, since a misspelt or
  // mistyped field reads as its default without a word.
  for (const auto& [name, node] : nodes) {
    for (const auto& entry : ReadEntries(node)) {
      EXPECT_NE(entry.code, kCodeNone) << name;
      for (const auto& [key, value] : entry.data.items()) {
        const auto field = DataFields().find(key);
        // This has to be an assertion that ends the test, because the next line dereferences the
        // iterator.
        ASSERT_NE(field, DataFields().end()) << name << ": unknown field " << key;
        EXPECT_TRUE(HasKind(value, field->second)) << name << ": field " << key << " is " << value.dump();
      }
    }
  }
}

// Gathers the names that nodes refer to, then looks each one up where it must be defined: switch
// tags among the switch nodes, screen ids in screen.json and video ids in field_option.json.
TEST_F(SampleContentTest, WorldNodesReferToWhatTheWorldDefines) {
  std::set<std::string> switchNames, linkedSwitches, screenIds, videoIds;
  for (const auto& [name, node] : NodesByName()) {
    const auto entries = ReadEntries(node);
    // Decided for the node as a whole. Switch_Gate has type "toggle", so its tag "gate" is a
    // switch name; Door_Gate with "switch-on" and Monitor_Intro without a type are linked to that
    // tag.
    const bool isSwitch = std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
      return e.code == kSwitch && (e.data.value("type", "") == "toggle" || e.data.value("type", "") == "push");
    });
    for (const auto& entry : entries) {
      if (entry.code == kSwitch) (isSwitch ? switchNames : linkedSwitches).insert(entry.data.value("tag", ""));
      if (entry.code == 14) screenIds.insert(entry.data.value("id", ""));
      if (entry.code == 34) videoIds.insert(entry.data.value("id", ""));
    }
  }
  // Without this the loop below would pass over an empty set and prove nothing.
  ASSERT_FALSE(linkedSwitches.empty());
  for (const auto& tag : linkedSwitches) EXPECT_TRUE(switchNames.contains(tag)) << "no switch sets " << tag;

  const json screens = ReadJson(Master("screen.json"));
  // A screen id has to be in both lists; being in only one of them fails.
  for (const char* list : {"current", "origin"}) {
    std::set<std::string> listed;
    for (const auto& screen : screens.at(list).at("screens")) listed.insert(screen.at("id").get<std::string>());
    for (const auto& id : screenIds) EXPECT_TRUE(listed.contains(id)) << id << " missing from " << list;
  }
  std::set<std::string> videos;
  const json options = ReadJson(Master("field_option.json"));
  for (const auto& video : options.at("videos")) videos.insert(video.at("id").get<std::string>());
  for (const auto& id : videoIds) EXPECT_TRUE(videos.contains(id)) << id << " missing from the videos";
}

// Checks sizes and references from the inside out: decoded buffer, views, accessors, indices,
// materials and node meshes. Each step relies on the ranges tested before it.
TEST_F(SampleContentTest, WorldModelIsACompleteGltf) {
  const json model = ReadJson(ModelPath());
  EXPECT_EQ(model.at("asset").at("version"), "2.0");
  // The area build expects the main scene to have one root node.
  ASSERT_EQ(model.at("scenes").at(model.at("scene").get<int>()).at("nodes").size(), 1u);

  const auto& buffer = model.at("buffers").at(0);
  const std::string prefix = "data:application/octet-stream;base64,";
  const auto uri = buffer.at("uri").get<std::string>();
  ASSERT_TRUE(uri.starts_with(prefix));
  // The view points into uri, which must stay alive through the decoding.
  const engine::Bytes bytes = engine::Base64::Decode(std::string_view(uri).substr(prefix.size()));
  ASSERT_EQ(bytes.size(), buffer.at("byteLength").get<std::size_t>());

  const auto& views = model.at("bufferViews");
  for (const auto& view : views) {
    // glTF lets a view omit "byteOffset", which then means 0.
    EXPECT_LE(view.value("byteOffset", 0u) + view.at("byteLength").get<std::size_t>(), bytes.size());
  }
  // These maps also limit what the model may use, since at() throws on any other accessor or
  // component type. For example, 24 elements of VEC3 with type 5126 need 24 * 3 * 4 = 288 bytes.
  const std::map<std::string, std::size_t> components = {{"SCALAR", 1}, {"VEC3", 3}};
  const std::map<int, std::size_t> componentSizes = {{5123, 2}, {5126, 4}};
  for (const auto& accessor : model.at("accessors")) {
    const auto size = accessor.at("count").get<std::size_t>() * components.at(accessor.at("type")) *
                      componentSizes.at(accessor.at("componentType"));
    EXPECT_LE(size, views.at(accessor.at("bufferView").get<int>()).at("byteLength").get<std::size_t>());
  }
  for (const auto& mesh : model.at("meshes")) {
    for (const auto& primitive : mesh.at("primitives")) {
      const auto& indices = model.at("accessors").at(primitive.at("indices").get<int>());
      const auto& view = views.at(indices.at("bufferView").get<int>());
      const auto vertexCount =
          model.at("accessors").at(primitive.at("attributes").at("POSITION").get<int>()).at("count").get<unsigned>();
      const std::size_t offset = view.value("byteOffset", 0u);
      for (std::size_t i = 0; i < indices.at("count").get<std::size_t>(); ++i) {
        // Joins two bytes, low one first: 0x02 then 0x01 gives 0x0102, or 258. The step of two
        // bytes requires 16-bit indices.
        const unsigned index = bytes.at(offset + 2 * i) | (bytes.at(offset + 2 * i + 1) << 8);
        // Stops at the first bad index; otherwise a broken mesh would report one failure for each.
        ASSERT_LT(index, vertexCount) << mesh.at("name");
      }
      EXPECT_LT(primitive.at("material").get<std::size_t>(), model.at("materials").size());
    }
  }
  for (const auto& node : model.at("nodes")) {
    // A node may lack a mesh, for instance when it only groups others.
    if (node.contains("mesh")) {
      EXPECT_LT(node.at("mesh").get<std::size_t>(), model.at("meshes").size());
    }
  }
}

TEST_F(SampleContentTest, MasterFilesCarryTheirLists) {
  struct Case {
    const char* file;
    const char* list;  // the list inside "current" and "origin"
  };
  for (const auto& c : {Case{"screen.json", "screens"}, Case{"environment.json", "environments"}}) {
    SCOPED_TRACE(c.file);
    const json master = ReadJson(Master(c.file));
    for (const char* state : {"current", "origin"}) {
      ASSERT_TRUE(master.contains(state)) << state;
      // Both lists must hold something, which also gives the loops over entries further down
      // something to check.
      ASSERT_TRUE(master.at(state).at(c.list).is_array()) << state;
      EXPECT_FALSE(master.at(state).at(c.list).empty()) << state;
    }
  }

  // An entry with a type outside this set fails, so a new environment type has to be added here as
  // well.
  const std::set<std::string> environmentTypes = {"ambient-color", "emission", "model",         "effect",
                                                  "staff-only",    "bgm",      "fog",           "background",
                                                  "skybox",        "gravity",  "player-status", "object-anim"};
  const json environment = ReadJson(Master("environment.json"));
  const json screens = ReadJson(Master("screen.json"));
  for (const char* state : {"current", "origin"}) {
    for (const auto& entry : environment.at(state).at("environments")) {
      EXPECT_TRUE(environmentTypes.contains(entry.at("type").get<std::string>())) << entry.dump();
      EXPECT_TRUE(entry.at("data").is_object()) << entry.dump();
    }
    for (const auto& screen : screens.at(state).at("screens")) {
      EXPECT_EQ(screen.at("type"), "video");
      EXPECT_TRUE(screen.at("option").at("uri").is_string());
    }
  }

  const json field = ReadJson(Master("field.json"));
  EXPECT_TRUE(field.at("last_update").is_number_integer());
  EXPECT_TRUE(fs::is_regular_file(ModelPath()));
  EXPECT_TRUE(field.at("field").at("sub_models").is_array());

  const json options = ReadJson(Master("field_option.json"));
  // Only the kind is checked here; these lists may be empty.
  for (const char* list : {"info_list", "images", "videos", "se_list"}) {
    EXPECT_TRUE(options.at(list).is_array()) << list;
  }
}

TEST_F(SampleContentTest, LanguageFilesHoldTheSameKeys) {
  const auto en = ParseLanguageFile(ReadFile(Root() / "lms/en"));
  const auto ja = ParseLanguageFile(ReadFile(Root() / "lms/ja"));
  // Looking these up in the English table is enough, as the comparison below requires the Japanese
  // one to hold the same keys.
  for (const char* key :
       {"APPQUIT_DIALOG_TITLE", "APPQUIT_DIALOG_MESSAGE", "LOGOUT_DIALOG_TITLE", "LOGOUT_DIALOG_MESSAGE", "K-HFPJ",
        "K-GFA3", "K-TQTH", "K-MYHD", "K-QS6X", "K-E7IE", "K-CUAC", "WORLD_NAME_NOVIM_SKYLAND"}) {
    EXPECT_TRUE(en.contains(key)) << key;
  }
  // These two exact values show that quotes are stripped, placeholders survive and non-ASCII text
  // comes through unchanged.
  EXPECT_EQ(en.at("K-E7IE"), "${gem} gems");
  EXPECT_EQ(ja.at("APPQUIT_DIALOG_TITLE"), "アプリの終了");

  // Equal sizes together with each English key being found in the Japanese table prove that the
  // key sets are the same; neither check would do alone.
  ASSERT_EQ(en.size(), ja.size());
  for (const auto& [key, text] : en) {
    ASSERT_TRUE(ja.contains(key)) << key << " has no Japanese text";
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_FALSE(ja.at(key).empty()) << key;
    EXPECT_EQ(Placeholders(text), Placeholders(ja.at(key))) << key;
  }
}

TEST_F(SampleContentTest, AvatarCatalogListsModelsThatExist) {
  // Read the way the client reads catalogs, so the sample stays in the engine's format.
  const fs::path where = Root() / kCatalog;
  std::ifstream in(where);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto catalog = engine::AssetCatalog::Parse(text, where.string());
  // An empty catalog would otherwise pass, as the loop would have no entry to test.
  ASSERT_FALSE(catalog.Entries().empty());
  for (const auto& entry : catalog.Entries()) {
    SCOPED_TRACE(entry.address);
    EXPECT_EQ(entry.type, "model");
    const fs::path file = catalog.ResolveFile(entry);
    // Ends the test with the entry's address in the message before ReadJson could throw on a
    // missing file.
    ASSERT_TRUE(fs::is_regular_file(file));
    // Reading the model as JSON means that it has to be text glTF, not the binary form.
    EXPECT_EQ(ReadJson(file).at("asset").at("version"), "2.0");
  }
}

}  // namespace
