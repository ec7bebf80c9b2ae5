// The sample content as the client will read it: the generator runs into a fresh
// folder per test process, and the tests parse what it wrote (models as the importer
// unpacks them, the Draco mesh through a Draco decoder).

#include "engine/Animation/HumanoidBone.h"
#include "engine/Assets/AssetCatalog.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Bytes.h"
#include "engine/Data/Gzip.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Texture2D.h"

#include <draco/compression/decode.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Marks an entry without a code. Zero cannot serve for this, as 0 is itself an option code.
constexpr int kCodeNone = INT_MIN;
// The option that both switches and the nodes reacting to them carry; its "type" field tells the
// two apart.
constexpr int kSwitch = 16;

const fs::path kWorld = "worlds/novim-skyland";
const fs::path kCatalog = "avatar/vandu-aas/dev/Android/catalog_v0.0.1.json";

// Reads in binary so that GLB, gzip and image bytes stay unchanged. A file that cannot be opened
// throws, which fails the calling test with its path; an empty file gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

json ReadJson(const fs::path& path) { return json::parse(ReadFile(path)); }

// mkdtemp replaces the X's in place, so it needs a writable string, and `pattern` afterwards holds
// the name of the new directory. The caller has to remove it.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "hv-sample-content-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Runs the generator through the shell and returns the status of std::system, 0 meaning success.
// The macro is a string literal joined to the quotes at compile time; neither path may contain a
// single quote.
int Generate(const fs::path& out) {
  const std::string command = "'" HV_CONTENT_GENERATOR "' '" + out.string() + "'";
  return std::system(command.c_str());
}

// One option entry as the world loader reads it: absent keys keep their defaults.
struct Entry {
  int code = kCodeNone;
  json data = json::object();
};

// Returns the entries in file order, which the tests rely on when they compare by position. A node
// without the extras gives an empty list, while a code of the wrong JSON type throws.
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

// Maps a field name to the one kind it has under every option code. The table is written grouped
// by kind for reading and turned around once, on the first call; a name listed in two groups would
// keep the later kind.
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

// Float accepts any number, so 60 passes as well as 60.0, but Int rejects 3.0. Lists are checked
// element by element, so an empty array passes.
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
  // Cuts blanks, tabs and carriage returns from both ends. For " a b " the first kept index is 1
  // and the last is 3, giving 3 - 1 + 1 = 3 characters; a string of blanks only gives an empty
  // one.
  const auto trim = [](std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
  };
  std::map<std::string, std::string> table;
  std::istringstream lines(text);
  std::string line;
  // Drops the first line whatever it contains.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // Tested before any trimming, so "//" counts as a comment only at the very start of a line.
    if (line.empty() || line.starts_with("//")) continue;
    // Splits at the first "=", so a value may contain further ones: a = "x=y" gives the key a and
    // the value x=y.
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string value = trim(line.substr(equals + 1));
    // Strips every quote at either end, not just one pair, and leaves quotes inside the text
    // alone. A value made only of quotes becomes empty.
    const auto first = value.find_first_not_of('"');
    value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of('"') - first + 1);
    // A key that occurs twice keeps its last value.
    table[trim(line.substr(0, equals))] = value;
  }
  return table;
}

// Collects the names inside ${...}, so "${gem} gems" gives {"gem"}. Being a set, it ignores order
// and repetition, which lets a translation rearrange its sentence.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\$\{(\w+)\})");
  std::set<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

// A model file as the importer reads it: unpacked when its name ends in ".gz", then
// split into the JSON document and the binary chunk of a GLB. Throws on a broken layout.
struct Model {
  std::string path;  // below the world folder
  // Taken from the leading bytes and not from the name, so that a test can hold one against the
  // other.
  bool gzipped = false;
  json doc;
  // The binary chunk including its padding; empty when the file has none.
  engine::Bytes bin;
};

// Reads a little-endian number and throws if fewer than four bytes are left. The top byte is
// widened to unsigned before the shift, because shifting a value of 0x80 or more by 24 would
// overflow an int.
std::uint32_t ReadU32(const engine::Bytes& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) throw std::runtime_error("the file ends inside a GLB header");
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

Model ReadModel(const fs::path& worldDir, const std::string& path) {
  Model model;
  model.path = path;
  const std::string raw = ReadFile(worldDir / path);
  engine::Bytes bytes(raw.begin(), raw.end());
  // Checks for the gzip signature before unpacking, since `bytes` is replaced on the next line.
  model.gzipped = bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
  if (path.ends_with(".gz")) bytes = engine::Gzip::Decompress(bytes);
  if (ReadU32(bytes, 0) != 0x46546C67u) throw std::runtime_error(path + ": no GLB magic");
  if (ReadU32(bytes, 4) != 2) throw std::runtime_error(path + ": GLB version is not 2");
  // The length in the header counts the whole unpacked file, header included, so a truncated file
  // or trailing data is caught here.
  if (ReadU32(bytes, 8) != bytes.size()) throw std::runtime_error(path + ": GLB length differs from the file");
  // The header is three 32-bit fields, so the first chunk starts at byte 12.
  std::size_t at = 12;
  for (int chunk = 0; at < bytes.size(); ++chunk) {
    const std::uint32_t length = ReadU32(bytes, at);
    const std::uint32_t type = ReadU32(bytes, at + 4);
    // A chunk's length leaves out its own 8-byte header. With a length of 100 at offset 12 the
    // data spans 20 to 120 and the next chunk starts at 120. The check must come before the
    // iterators below are advanced by `length`.
    if (length % 4 != 0 || at + 8 + length > bytes.size()) throw std::runtime_error(path + ": bad chunk length");
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at + 8);
    // Position and type must agree: JSON first, then at most one BIN chunk. Anything else throws,
    // including a third chunk.
    if (chunk == 0 && type == 0x4E4F534Au) {
      model.doc = json::parse(std::string(begin, begin + length));
    } else if (chunk == 1 && type == 0x004E4942u) {
      model.bin.assign(begin, begin + length);
    } else {
      throw std::runtime_error(path + ": unexpected chunk " + std::to_string(chunk));
    }
    at += 8 + length;
  }
  // Reached with a null document when the file ends right after its header, as the loop then never
  // runs.
  if (model.doc.is_null()) throw std::runtime_error(path + ": no JSON chunk");
  return model;
}

// The option codes of world nodes, every one of which the sample world carries.
const std::set<int>& OptionCodes() {
  // Compared for equality with the codes found in the world, so a code added to or removed from
  // the sample world has to be changed here too.
  static const std::set<int> codes = {
      0,    1,    2,    3,    4,    5,    6,    7,    9,    10,   11,   12,   13,   14,   15,   16,   17,
      20,   22,   23,   25,   27,   29,   30,   31,   32,   33,   34,   36,   38,   39,   40,   41,   42,
      43,   44,   45,   1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
      1016, 1019, 1020, 1021, 1022, 1023, 1025, 3001, 3002, 3003, 4001, 4002, 4003, 5001, 5002};
  return codes;
}

// Runs the generator once for the whole suite and lets every test read the same tree, so tests
// must not change anything below Root(). The helpers parse the files anew on each call.
class SampleContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the generator runs, so that the teardown has a directory to remove even if
    // generating fails.
    root_ = new fs::path(MakeTempDir());
    ASSERT_EQ(Generate(*root_), 0) << "the generator failed";
  }
  static void TearDownTestSuite() {
    // The overload taking an error code does not throw on failure, so a leftover file cannot break
    // the teardown.
    std::error_code ignored;
    fs::remove_all(*root_, ignored);
    delete root_;
    root_ = nullptr;
  }

  static const fs::path& Root() { return *root_; }
  static fs::path WorldDir() { return Root() / kWorld; }
  static fs::path Master(const std::string& file) { return WorldDir() / "master" / file; }

  // The base model first, then the sub-models, as "field.json" names them.
  static std::vector<Model> Models() {
    const json field = ReadJson(Master("field.json")).at("field");
    std::vector<Model> models{ReadModel(WorldDir(), field.at("base_model").get<std::string>())};
    for (const auto& sub : field.at("sub_models")) models.push_back(ReadModel(WorldDir(), sub.at("model")));
    return models;
  }

  // Every node of every model by name; names are unique across the world.
  static std::map<std::string, json> NodesByName() {
    std::map<std::string, json> nodes;
    for (const Model& model : Models()) {
      for (const auto& node : model.doc.at("nodes")) {
        // A node without a name is entered as "", so a second nameless node counts as a duplicate
        // as well.
        const std::string name = node.value("name", "");
        // emplace keeps the first node on a clash and reports false; the failure is recorded and
        // the collection goes on.
        EXPECT_TRUE(nodes.emplace(name, node).second) << "two nodes named " << name;
      }
    }
    return nodes;
  }

 private:
  // A pointer, so that the directory is made in SetUpTestSuite and not during static
  // initialisation.
  static fs::path* root_;
};

fs::path* SampleContentTest::root_ = nullptr;

TEST_F(SampleContentTest, GeneratesTheSameTreeOnEveryRun) {
  const fs::path again = MakeTempDir();
  ASSERT_EQ(Generate(again), 0);
  std::map<fs::path, std::string> first, second;
  // Walks both trees with the same code, each filling its own map.
  for (const auto& [tree, files] : {std::pair{Root(), &first}, std::pair{again, &second}}) {
    for (const auto& item : fs::recursive_directory_iterator(tree)) {
      // Keys are relative to the tree, as the two temporary directories have different names. Only
      // regular files are compared, so a difference in empty directories goes unnoticed.
      if (item.is_regular_file()) (*files)[fs::relative(item.path(), tree)] = ReadFile(item.path());
    }
  }
  fs::remove_all(again);
  // The counts are compared separately because the next check only says that the trees differ, not
  // how.
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second) << "two runs wrote different trees";
}

TEST_F(SampleContentTest, GeneratorWithoutTheDracoEncoderStopsWithAClearError) {
  const fs::path out = MakeTempDir();
  // Unsets the variable and reduces PATH to the system directories, so the script has no way left
  // to find the encoder. Its error output is caught in a file inside `out`.
  const std::string command = "env -u HV_DRACO_ENCODE PATH=/usr/bin:/bin '" HV_SOURCE_ROOT
                              "/scripts/generate-content' '" + out.string() + "' 2>'" + (out / "err").string() + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  // A non-zero exit alone could have any cause; the message has to name the tool that is missing.
  EXPECT_NE(ReadFile(out / "err").find("hv-draco-encode"), std::string::npos) << ReadFile(out / "err");
  fs::remove_all(out);
}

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
  // Lists every entry of a node in order, so both the number and the sequence of options are
  // fixed, while fields not named here are left open.
  const Case cases[] = {
      {"Ground", {{0, solid}, {1, json::object()}}},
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
      {"Fountain",
       {{22, {{"type", "fountain"}, {"xyz_scale", {1.0, 2.0, 1.0}}, {"additional_effect", "bounce"}, {"loop", true}}}}},
      {"Timer_Start", {{40, {{"timer_control", "start"}, {"timer_type", "count-up"}, {"time", 60.0}}}}},
      {"Sign_MobileOnly", {{43, {{"platform", {"android", "ios"}}}}}},
      {"Glass_Wall", {{0, {{"player", false}, {"see_through", true}}}}},
      {"Item_Star", {{1014, {{"number", 3}}}, {1022, {{"number", 3}}}}},
      {"Riddle_Stone", {{1016, {{"id", "riddle"}}}, {0, solid}}},
  };

  auto nodes = NodesByName();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    ASSERT_TRUE(nodes.contains(c.node));
    const auto entries = ReadEntries(nodes[c.node]);
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].code, c.entries[i].code) << "entry " << i;
      for (const auto& [key, value] : c.entries[i].data.items()) {
        // An absent field reads as null, which equals none of the expected values. Numbers compare
        // by value, so 3 in the file satisfies 3.0 here.
        EXPECT_EQ(entries[i].data.value(key, json()), value) << "entry " << i << " field " << key;
      }
    }
  }

  // Every node's fields are known ones of the right JSON kind, since a misspelt or
  // mistyped field reads as its default without a word.
  std::set<int> carried;
  for (const auto& [name, node] : nodes) {
    for (const auto& entry : ReadEntries(node)) {
      // Catches an entry that has no "code" key at all.
      EXPECT_NE(entry.code, kCodeNone) << name;
      carried.insert(entry.code);
      for (const auto& [key, value] : entry.data.items()) {
        const auto field = DataFields().find(key);
        ASSERT_NE(field, DataFields().end()) << name << ": unknown field " << key;
        EXPECT_TRUE(HasKind(value, field->second)) << name << ": field " << key << " is " << value.dump();
      }
    }
  }
  // The sample world exercises every option a node can carry, and nothing else.
  EXPECT_EQ(carried, OptionCodes());
}

TEST_F(SampleContentTest, WorldNodesReferToWhatTheWorldDefines) {
  // Tags that a switch defines and tags that other nodes listen to; each of the latter must occur
  // among the former.
  std::set<std::string> switchNames, linkedSwitches;
  std::map<int, std::set<std::string>> idsByCode;
  for (const auto& [name, node] : NodesByName()) {
    const auto entries = ReadEntries(node);
    // A node counts as a switch if one of its switch entries has an operating type. Switch_Gate
    // with "toggle" thus defines "gate", while Door_Gate with "switch-on" only refers to it.
    const bool isSwitch = std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
      const std::string type = e.data.value("type", "");
      return e.code == kSwitch && (type == "toggle" || type == "push" || type == "area" || type == "area2");
    });
    for (const auto& entry : entries) {
      // A missing tag is recorded as "", so a linked node without a tag fails below unless a
      // switch has an empty tag too.
      if (entry.code == kSwitch) (isSwitch ? switchNames : linkedSwitches).insert(entry.data.value("tag", ""));
      if (entry.code == 32) linkedSwitches.insert(entry.data.value("tag", ""));  // remote control
      // Ids are kept per option code, because each code is checked against its own list.
      if (entry.data.contains("id")) idsByCode[entry.code].insert(entry.data.value("id", ""));
    }
  }
  // Without this an empty set would let the loop below pass without checking anything.
  ASSERT_FALSE(linkedSwitches.empty());
  for (const auto& tag : linkedSwitches) EXPECT_TRUE(switchNames.contains(tag)) << "no switch sets " << tag;
  // Every id used by option 10 must be the id of a spawn point, option 11.
  for (const auto& warp : idsByCode[10]) EXPECT_TRUE(idsByCode[11].contains(warp)) << "no spawn point " << warp;

  const json screens = ReadJson(Master("screen.json"));
  // Both states list their screens separately, so an id must appear in each of them.
  for (const char* list : {"current", "origin"}) {
    std::set<std::string> listed;
    for (const auto& screen : screens.at(list).at("screens")) listed.insert(screen.at("id").get<std::string>());
    for (const auto& id : idsByCode[14]) EXPECT_TRUE(listed.contains(id)) << id << " missing from " << list;
  }
  const json options = ReadJson(Master("field_option.json"));
  // Collects the ids of one list. Without a type the id sits on the item itself; with a type only
  // the matching items count, and their id sits inside "data".
  const auto idsOf = [&](const char* list, const char* type = nullptr) {
    std::set<std::string> ids;
    for (const auto& item : options.at(list)) {
      if (type != nullptr && item.at("type") != type) continue;
      ids.insert((type != nullptr ? item.at("data") : item).at("id").get<std::string>());
    }
    return ids;
  };
  struct Reference {
    int code;
    std::set<std::string> defined;
  };
  // Pairs each option code with the ids its nodes may use. Options 29 and 1016 share "info_list"
  // but may only name entries of their own type.
  for (const Reference& r : {Reference{34, idsOf("videos")}, Reference{13, idsOf("images")},
                             Reference{45, idsOf("se_list")}, Reference{29, idsOf("info_list", "open-url")},
                             Reference{1016, idsOf("info_list", "word-check")}}) {
    ASSERT_FALSE(idsByCode[r.code].empty()) << "no node of option " << r.code;
    for (const auto& id : idsByCode[r.code]) EXPECT_TRUE(r.defined.contains(id)) << r.code << ": " << id;
  }
}

TEST_F(SampleContentTest, TheKunaiWorldHasTheRangesObjectsAndTurnedStartLine) {
  const fs::path dir = Root() / "worlds" / "novim-kunai";
  const json field = ReadJson(dir / "master" / "field.json").at("field");
  // Read directly, as the fixture's Models() and NodesByName() cover only the skyland world.
  const Model model = ReadModel(dir, field.at("base_model").get<std::string>());
  std::set<std::string> names;
  for (const auto& node : model.doc.at("nodes")) {
    names.insert(node.value("name", ""));
    // glTF lets a node leave out its rotation when it is not turned, so the key has to be present
    // for the line to give a heading.
    if (node.value("name", "") == "StartLine") {
      EXPECT_TRUE(node.contains("rotation")) << "the line sets the heading";
    }
  }
  for (const char* name : {"StartLine", "ThrowableLine", "Target0", "Target0.001", "Target1", "Target2", "Target2.002",
                           "bullet", "sign.001", "SpawnPoint_Default"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  // Targets are numbered from 0, so Target0 to Target2 make three stages and a Target3 would be a
  // fourth.
  EXPECT_FALSE(names.contains("Target3")) << "three stages";
}

TEST_F(SampleContentTest, EachLobbyWorldStartsAMatchAtTheSpawnPointOfItsMatchingArea) {
  struct World {
    const char* id;
    std::set<int> codes;  // the games' markers it must carry
  };
  // Each world is listed with the option codes its game needs; further codes in the world are
  // allowed.
  for (const World& w : {World{"novim-bomb", {1025}}, World{"novim-run", {1025, 3003}},
                         World{"novim-sheep", {4001, 4002, 4003}}, World{"novim-raid", {3002}}}) {
    const fs::path dir = Root() / "worlds" / w.id;
    const json field = ReadJson(dir / "master" / "field.json").at("field");
    const Model model = ReadModel(dir, field.at("base_model").get<std::string>());
    std::map<int, std::set<std::string>> idsByCode;
    for (const auto& node : model.doc.at("nodes")) {
      // An entry without an id still adds "" under its code, so the presence of a code can be
      // tested even for options that have no ids.
      for (const auto& entry : ReadEntries(node)) idsByCode[entry.code].insert(entry.data.value("id", ""));
    }
    EXPECT_TRUE(idsByCode[11].contains("default")) << w.id;
    for (int code : w.codes) EXPECT_TRUE(idsByCode.contains(code)) << w.id << " lacks option " << code;
    // Each matching area needs a spawn point with the same id. Indexing adds an empty set for
    // worlds without option 1025, so this has to follow the contains() checks above.
    for (const auto& room : idsByCode[1025]) EXPECT_TRUE(idsByCode[11].contains(room)) << w.id << ": room " << room;
  }
}

TEST_F(SampleContentTest, ModelsAreCompleteBinaryGltf) {
  const std::vector<Model> models = Models();
  // The base model and three sub-models.
  ASSERT_EQ(models.size(), 4u);
  int gzipped = 0, draco = 0;
  for (const Model& model : models) {
    SCOPED_TRACE(model.path);
    const json& doc = model.doc;
    EXPECT_EQ(doc.at("asset").at("version"), "2.0");
    // The name and the stored form must agree, because unpacking is decided by the name alone.
    EXPECT_EQ(model.gzipped, model.path.ends_with(".gz"));
    gzipped += model.gzipped ? 1 : 0;
    // The area build expects the main scene to have one root node.
    ASSERT_EQ(doc.at("scenes").at(doc.at("scene").get<int>()).at("nodes").size(), 1u);

    // The one buffer is the BIN chunk (at most 3 bytes of padding after it).
    ASSERT_EQ(doc.at("buffers").size(), 1u);
    const auto& buffer = doc.at("buffers").at(0);
    EXPECT_FALSE(buffer.contains("uri"));
    const auto byteLength = buffer.at("byteLength").get<std::size_t>();
    // Must hold before the subtraction below, which is unsigned and would wrap around. Chunks are
    // padded to multiples of 4, so a buffer of 101 bytes sits in a chunk of 104 and leaves 3.
    ASSERT_LE(byteLength, model.bin.size());
    EXPECT_LT(model.bin.size() - byteLength, 4u);
    const auto& views = doc.at("bufferViews");
    for (const auto& view : views) {
      // No view may reach beyond the buffer; an absent offset means 0.
      EXPECT_LE(view.value("byteOffset", 0u) + view.at("byteLength").get<std::size_t>(), byteLength);
    }

    const auto& accessors = doc.at("accessors");
    for (const auto& mesh : doc.at("meshes")) {
      for (const auto& primitive : mesh.at("primitives")) {
        EXPECT_LT(primitive.at("material").get<std::size_t>(), doc.at("materials").size());
        // Attributes and indices are numbers into the accessor list, and at() throws if one is out
        // of range.
        const auto& position = accessors.at(primitive.at("attributes").at("POSITION").get<int>());
        const auto& indices = accessors.at(primitive.at("indices").get<int>());
        const auto vertexCount = position.at("count").get<unsigned>();
        if (primitive.contains("extensions") && primitive.at("extensions").contains("KHR_draco_mesh_compression")) {
          ++draco;
          const auto& compressed = primitive.at("extensions").at("KHR_draco_mesh_compression");
          // The positions have no uncompressed copy, as checked below, so a reader without Draco
          // could not show the mesh and the extension has to be listed as required.
          EXPECT_NE(std::find(doc.at("extensionsRequired").begin(), doc.at("extensionsRequired").end(),
                              "KHR_draco_mesh_compression"),
                    doc.at("extensionsRequired").end());
          EXPECT_FALSE(position.contains("bufferView"));
          // What a Draco decoder makes of the buffer view must match the accessors.
          const auto& view = views.at(compressed.at("bufferView").get<int>());
          draco::DecoderBuffer input;
          input.Init(reinterpret_cast<const char*>(model.bin.data()) + view.value("byteOffset", 0u),
                     view.at("byteLength").get<std::size_t>());
          draco::Decoder decoder;
          auto decoded = decoder.DecodeMeshFromBuffer(&input);
          ASSERT_TRUE(decoded.ok()) << decoded.status().error_msg();
          const std::unique_ptr<draco::Mesh> mesh3d = std::move(decoded).value();
          // The accessors still state the decoded sizes, with three indices for each triangle.
          EXPECT_EQ(mesh3d->num_points(), vertexCount);
          EXPECT_EQ(mesh3d->num_faces() * 3, indices.at("count").get<unsigned>());
          // The extension maps each semantic to the unique id of a Draco attribute, which must be
          // of the matching type.
          for (const auto& [semantic, type] : {std::pair{"POSITION", draco::GeometryAttribute::POSITION},
                                               std::pair{"NORMAL", draco::GeometryAttribute::NORMAL}}) {
            const auto* attribute = mesh3d->GetAttributeByUniqueId(compressed.at("attributes").at(semantic));
            ASSERT_NE(attribute, nullptr) << semantic;
            EXPECT_EQ(attribute->attribute_type(), type) << semantic;
          }
          // The code below reads vertices and indices straight from buffer views, which does not
          // work for a compressed primitive.
          continue;
        }
        // Plain meshes: every index names a vertex.
        const auto& view = views.at(indices.at("bufferView").get<int>());
        const std::size_t offset = view.value("byteOffset", 0u);
        // 5123 is glTF's code for unsigned 16-bit indices; the two-byte reads below depend on it.
        ASSERT_EQ(indices.at("componentType"), 5123);
        std::vector<unsigned> triangle;
        for (std::size_t i = 0; i < indices.at("count").get<std::size_t>(); ++i) {
          // Joins two little-endian bytes; at() throws if the view runs past the binary chunk.
          const unsigned index = model.bin.at(offset + 2 * i) | (model.bin.at(offset + 2 * i + 1) << 8);
          ASSERT_LT(index, vertexCount) << mesh.at("name");
          triangle.push_back(index);
          if (triangle.size() < 3) continue;
          // glTF's front faces wind counter-clockwise seen from outside: (b - a) × (c - a)
          // points along the normals, or renderers cull the faces a viewer should see.
          const auto vec3 = [&](const char* semantic, unsigned v) {
            const auto& accessor = accessors.at(primitive.at("attributes").at(semantic).get<int>());
            const auto& at = views.at(accessor.at("bufferView").get<int>());
            float f[3];
            const std::size_t start = at.value("byteOffset", 0u) + accessor.value("byteOffset", 0u) + 12 * v;
            std::memcpy(f, model.bin.data() + start, sizeof f);
            return std::array<float, 3>{f[0], f[1], f[2]};
          };
          const auto a = vec3("POSITION", triangle[0]), b = vec3("POSITION", triangle[1]);
          const auto c = vec3("POSITION", triangle[2]), n = vec3("NORMAL", triangle[0]);
          const std::array<float, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
          const std::array<float, 3> w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
          // The dot product of the triangle's cross product with the normal of its first corner.
          // With a = (0,0,0), b = (1,0,0), c = (0,1,0) and n = (0,0,1) it is 1; swapping b and c
          // gives -1. A triangle without area gives 0 and fails too.
          const float along = (u[1] * w[2] - u[2] * w[1]) * n[0] + (u[2] * w[0] - u[0] * w[2]) * n[1] +
                              (u[0] * w[1] - u[1] * w[0]) * n[2];
          // `i` is the index of the third corner here, so i / 3 is the triangle's number: 5 / 3 =
          // 1 for the second one.
          EXPECT_GT(along, 0.f) << mesh.at("name") << " triangle " << i / 3;
          triangle.clear();
        }
      }
    }
    for (const auto& node : doc.at("nodes")) {
      if (node.contains("mesh")) {
        EXPECT_LT(node.at("mesh").get<std::size_t>(), doc.at("meshes").size());
      }
    }
  }
  // One sub-model of each stored form the importer must handle.
  EXPECT_EQ(gzipped, 1);
  // Counts compressed primitives, not files, so one model may contribute several.
  EXPECT_GE(draco, 1);
}

TEST_F(SampleContentTest, MasterFilesCarryEveryKindAndNameFilesThatExist) {
  const json environment = ReadJson(Master("environment.json"));
  const json screens = ReadJson(Master("screen.json"));
  // Both states are compared with these sets for equality, so each has to use every type and no
  // other.
  const std::set<std::string> environmentTypes = {"ambient-color", "emission", "model",         "effect",
                                                  "staff-only",    "bgm",      "fog",           "background",
                                                  "skybox",        "gravity",  "player-status", "object-anim"};
  const std::set<std::string> screenTypes = {"video", "image", "chat", "auction", "avatar_count"};
  std::vector<std::string> files;  // relative to the world folder
  for (const char* state : {"current", "origin"}) {
    SCOPED_TRACE(state);
    std::set<std::string> kinds;
    for (const auto& entry : environment.at(state).at("environments")) {
      kinds.insert(entry.at("type").get<std::string>());
      // Has to stop the test, as value() below throws on anything but an object.
      ASSERT_TRUE(entry.at("data").is_object()) << entry.dump();
      // An empty or absent "uri" means that the entry needs no file.
      if (!entry.at("data").value("uri", "").empty()) files.push_back(entry.at("data").at("uri"));
    }
    EXPECT_EQ(kinds, environmentTypes);
    std::set<std::string> shown;
    for (const auto& screen : screens.at(state).at("screens")) {
      shown.insert(screen.at("type").get<std::string>());
      // Only image screens are taken to name a file of the world.
      if (screen.at("type") == "image") files.push_back(screen.at("option").at("uri"));
    }
    EXPECT_EQ(shown, screenTypes);
  }

  const json options = ReadJson(Master("field_option.json"));
  std::set<std::string> infoTypes;
  for (const auto& info : options.at("info_list")) {
    infoTypes.insert(info.at("type").get<std::string>());
    for (const char* key : {"image_url"}) {
      if (!info.at("data").value(key, "").empty()) files.push_back(info.at("data").at(key));
    }
  }
  EXPECT_EQ(infoTypes, (std::set<std::string>{"open-url", "close", "word-check"}));
  for (const char* list : {"images", "se_list", "videos"}) {
    // The list itself must have entries even though its files are not looked up.
    EXPECT_FALSE(options.at(list).empty()) << list;
    // The videos' files are not generated (no encoder of our own yet).
    if (std::string(list) == "videos") continue;
    for (const auto& media : options.at(list)) files.push_back(media.at("url"));
  }
  files.push_back("images/keyvisual.png");  // the development server's key visual

  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // A listed file that does not exist makes ReadFile throw, which fails the test under the
    // traced name.
    const std::string bytes = ReadFile(WorldDir() / file);
    if (file.ends_with(".png")) {
      // The view only points into `bytes`, which therefore has to outlive the decoding.
      const engine::ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      EXPECT_NE(engine::Texture2D::Decode(view), nullptr);
    } else if (file.ends_with(".gif")) {
      EXPECT_TRUE(bytes.starts_with("GIF89a"));
      // The closing byte of a GIF, so a file that was cut short fails.
      EXPECT_TRUE(bytes.ends_with("\x3B"));
    } else if (file.ends_with(".svg")) {
      EXPECT_NE(bytes.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
      EXPECT_EQ(bytes.find("href"), std::string::npos) << "no external references";
    } else if (file.ends_with(".wav")) {
      EXPECT_TRUE(bytes.starts_with("RIFF"));
    } else {
      // A new file ending needs a check of its own above before the sample content can use it.
      ADD_FAILURE() << "unexpected kind of file";
    }
  }
}

// The pictures the server names for the shop's tabs, the presents and the gachas.
TEST_F(SampleContentTest, TheShopsPicturesAreThere) {
  for (const char* file : {"shop/tabs/avatar.png", "shop/tabs/item.png", "shop/tabs/emote.png", "shop/tabs/gem.png",
                           "shop/tabs/package.png", "shop/art/gold.png", "shop/art/gem.png", "shop/art/emote.png",
                           "shop/art/gacha-gem.png", "shop/art/gacha-free.png"}) {
    // Decoding the picture, rather than only looking for the file, also catches a damaged one.
    auto picture = engine::Texture2D::Decode(engine::AsBytes(ReadFile(Root() / file)), false);
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->width(), 128) << file;
  }
}

TEST_F(SampleContentTest, LanguageFilesHoldTheSameKeys) {
  const auto en = ParseLanguageFile(ReadFile(Root() / "lms/en"));
  const auto ja = ParseLanguageFile(ReadFile(Root() / "lms/ja"));
  for (const char* key :
       {"APPQUIT_DIALOG_TITLE", "APPQUIT_DIALOG_MESSAGE", "LOGOUT_DIALOG_TITLE", "LOGOUT_DIALOG_MESSAGE", "K-HFPJ",
        "K-GFA3", "K-TQTH", "K-MYHD", "K-QS6X", "K-E7IE", "K-CUAC", "WORLD_NAME_NOVIM_SKYLAND", "K-BPBY",
        "K-DAZU", "K-VXFL", "SHOP_PACKAGE_package-starter"}) {
    EXPECT_TRUE(en.contains(key)) << key;
  }
  // Shows that a placeholder passes through the parser untouched while the quotes around the text
  // are gone.
  EXPECT_EQ(en.at("K-E7IE"), "${gem} gems");
  EXPECT_EQ(ja.at("APPQUIT_DIALOG_TITLE"), "アプリの終了");

  // Equal counts, together with every English key being found in the Japanese table, mean that
  // both have exactly the same keys.
  ASSERT_EQ(en.size(), ja.size());
  for (const auto& [key, text] : en) {
    // Has to stop here, since ja.at(key) below would throw for a missing key.
    ASSERT_TRUE(ja.contains(key)) << key << " has no Japanese text";
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_FALSE(ja.at(key).empty()) << key;
    // A translation may move a placeholder but not lose, add or rename one: "${gem} gems" needs a
    // Japanese text that uses ${gem}.
    EXPECT_EQ(Placeholders(text), Placeholders(ja.at(key))) << key;
  }
}

TEST_F(SampleContentTest, AvatarCatalogListsModelsThatExist) {
  // Read the way the client reads catalogs, so the sample stays in the engine's format.
  const fs::path where = Root() / kCatalog;
  std::ifstream in(where);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The catalog's own path is handed to the parser along with the text; ResolveFile later gives
  // the path of each entry's file on disk.
  const auto catalog = engine::AssetCatalog::Parse(text, where.string());
  ASSERT_FALSE(catalog.Entries().empty());
  for (const auto& entry : catalog.Entries()) {
    SCOPED_TRACE(entry.address);
    EXPECT_EQ(entry.type, "model");
    const fs::path file = catalog.ResolveFile(entry);
    ASSERT_TRUE(fs::is_regular_file(file));
    // A .gltf file is plain JSON, while every other file must be a GLB container, whose layout
    // ReadModel checks on the way.
    const json doc = file.extension() == ".gltf" ? ReadJson(file)
                                                 : ReadModel(file.parent_path(), file.filename().string()).doc;
    EXPECT_EQ(doc.at("asset").at("version"), "2.0");
  }
}

TEST_F(SampleContentTest, AvatarMasterFilesNameWhatTheCatalogServes) {
  const fs::path where = Root() / kCatalog;
  const auto catalog = engine::AssetCatalog::Parse(ReadFile(where), where.string());
  std::map<std::string, fs::path> files;
  // Maps the addresses that the master files use to the files on disk.
  for (const auto& entry : catalog.Entries()) files[entry.address] = catalog.ResolveFile(entry);
  // The path holds "{0}" where the size goes, so "x/{0}.png" is looked up as "x/256.png" and
  // "x/512.png". A path without "{0}" makes replace() throw. The ASSERT inside leaves only this
  // lambda, and the calling test goes on.
  auto thumbnailsExist = [&](const json& avatar) {
    const std::string path = avatar.at("thum_path");
    for (const char* size : {"256", "512"}) {
      std::string sized = path;
      sized.replace(sized.find("{0}"), 3, size);
      auto picture = engine::Texture2D::Decode(engine::AsBytes(ReadFile(Root() / sized)), false);
      ASSERT_TRUE(picture) << sized;
      EXPECT_EQ(picture->width(), std::stoi(size)) << sized;  // the size its name says
    }
  };
  // Every skin is a VRM the importer reads (the box figure is a plain model), and
  // one of them has a low-quality variant.
  int lowVariants = 0;
  std::set<engine::VrmVersion> versions;
  const json skins = ReadJson(Root() / "avatar/master/skin.json");
  for (const auto& skin : skins.at("avatars")) {
    SCOPED_TRACE(skin.at("id").get<std::string>());
    thumbnailsExist(skin);
    // Despite its name, "file_path" is an address in the catalog, not a path on disk.
    const std::string key = skin.at("file_path");
    // Guards the indexing below, which would otherwise add an empty path for an unknown key.
    ASSERT_TRUE(files.count(key));
    // Adds 1 if the catalog also has the "_low" address, otherwise 0; the total is checked after
    // the loop.
    lowVariants += static_cast<int>(files.count(key + "_low"));
    // Placed after the thumbnail and catalog checks, so those still cover the skin that is not a
    // VRM.
    if (files[key].extension() != ".vrm") continue;
    // The low-quality file goes through the same import and must offer the same expressions as the
    // full one.
    for (const std::string& variant : {key, key + "_low"}) {
      if (!files.count(variant)) continue;
      engine::testing::TestLoop loop;
      engine::VrmAvatar avatar;
      const std::string bytes = ReadFile(files[variant]);
      auto load = avatar.LoadAsync(engine::Bytes(bytes.begin(), bytes.end()), "https://cdn.test/a.vrm", {}, {}, {});
      // The load needs the loop to run, so the test drives it until the task has finished before
      // asking for the result.
      ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }));
      ASSERT_TRUE(load.Result()) << avatar.error();
      versions.insert(avatar.version());
      for (const char* name : {"happy", "blink", "aa", "lookUp"}) EXPECT_TRUE(avatar.FindExpression(name)) << name;
      avatar.Release();
    }
  }
  // A set, so several skins of one version count once and the sample has to contain both.
  EXPECT_EQ(versions.size(), 2u) << "both VRM versions";
  EXPECT_EQ(lowVariants, 1);
  // Items hang on humanoid bones by name, each attach setting a model of the catalog.
  std::set<std::string> bones;
  const json items = ReadJson(Root() / "avatar/master/item.json");
  for (const auto& item : items.at("avatars")) {
    SCOPED_TRACE(item.at("id").get<std::string>());
    EXPECT_EQ(item.at("type"), 2);
    thumbnailsExist(item);
    for (const auto& attach : item.at("attach_settings")) {
      // The bone is given by name, and a name the engine cannot parse fails here.
      EXPECT_TRUE(engine::ParseHumanoidBone(attach.at("bone").get<std::string>()));
      bones.insert(attach.at("bone"));
      EXPECT_TRUE(files.count(attach.at("file_path")));
    }
  }
  // Counts distinct bones, so many items on the same bone are not enough.
  EXPECT_GE(bones.size(), 3u);
  const json groups = ReadJson(Root() / "avatar/master/skin_group.json");
  for (const auto& group : groups.at("skin_groups")) EXPECT_FALSE(group.at("skins").empty());
}

}  // namespace
