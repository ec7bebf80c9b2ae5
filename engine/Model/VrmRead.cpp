// Reading the VRM extensions (0.x "VRM", 1.0 "VRMC_vrm" and "VRMC_materials_mtoon")
// from a model's JSON with nlohmann::json; every fault is an error text.

#include "engine/Core/Debug.h"
#include "engine/Math/GltfConvert.h"
#include "engine/Model/GltfBytes.h"
#include "engine/Model/VrmData.h"
#include "engine/Render/Shader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>

namespace engine::vrm_detail {

namespace {

using nlohmann::json;

// Thrown by Bad and caught by Run, which returns its text unchanged. It is a type of its own so
// that Run can tell the reader's messages from nlohmann's exceptions, which get a "malformed VRM
// data" prefix.
struct VrmError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ends the current read by throwing, so code after a failed check needs no else branch and may
// rely on what was checked. Call it only below Run; elsewhere the exception would reach the
// caller.
template <class... A>
[[noreturn]] void Bad(fmt::format_string<A...> f, A&&... a) {
  throw VrmError(fmt::format(f, std::forward<A>(a)...));
}

using gltf_bytes::kMaxJsonDepth;

// Bounds on what an avatar may declare beyond its glTF (which GltfLimits bounds): far
// above any real avatar, low enough that reading and applying stay cheap.
constexpr size_t kMaxExpressions = 1024;
// Morph-target binds of all expressions together, after 0.x binds are spread over
// the nodes that show their mesh.
constexpr size_t kMaxBinds = 65536;
// For 0.x this bounds the annotations after each mesh entry is spread over the nodes that show it,
// not the entries in the file.
constexpr size_t kMaxAnnotations = 65536;

// Notes on what is ignored go to the log, the first few of each read only: a file
// must not be able to write a line per entry.
constexpr int kMaxNotes = 8;
// One count per thread, so models read at the same time on different threads don't use up each
// other's notes. ReadVrm sets it to zero at the start of each read.
thread_local int t_notes = 0;

template <class... A>
void Note(fmt::format_string<A...> f, A&&... a) {
  // The count goes on past the limit, because ReadVrm reports the remainder at the end: of 11
  // notes, 8 are logged and the last line says 3 more.
  if (++t_notes <= kMaxNotes) Debug::Log(f, std::forward<A>(a)...);
}


// Depth is checked on the raw text, before nlohmann builds a tree from it. The parse is told not
// to throw, so bad syntax comes back as a discarded value and gets a message of its own.
json Parse(const std::string& text) {
  if (gltf_bytes::JsonTooDeep(text)) Bad("the JSON nests deeper than {} levels", kMaxJsonDepth);
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) Bad("the JSON does not parse");
  if (!doc.is_object()) Bad("the JSON is not an object");
  return doc;
}

// Members read leniently by kind: a missing or mistyped member gives the fallback.
const json& Get(const json& v, const char* key) {
  // A shared null value stands for whatever is missing. Since Get on a null gives null again,
  // lookups chain without checks: Get(Get(doc, "extensions"), "VRM") is null when either level is
  // absent. The result refers into v, so v must outlive it.
  static const json none;
  if (!v.is_object()) return none;
  auto it = v.find(key);
  return it == v.end() ? none : *it;
}

// Integers count as numbers too. A member of another type gives the fallback, so callers pass the
// format's default there and never see a missing value.
float Num(const json& v, const char* key, float fallback) {
  const json& m = Get(v, key);
  if (!m.is_number()) return fallback;
  const double d = m.get<double>();
  return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

// A missing member, a mistyped one and an empty string all come back as the empty string; callers
// can't tell them apart.
std::string Str(const json& v, const char* key) {
  const json& m = Get(v, key);
  return m.is_string() ? m.get<std::string>() : std::string();
}

// Only a JSON true counts; a 1 or the string "true" gives false.
bool Flag(const json& v, const char* key) {
  const json& m = Get(v, key);
  return m.is_boolean() && m.get<bool>();
}

// An index member that must name an element of a list of `count`.
int Index(const json& v, const char* key, size_t count, const char* what) {
  // Strict where the readers above are lenient, since the result is used to subscript vectors.
  // With a count of 22, 21 passes while 22, -1 and 3.0 fail. The comparison is made on 64 bits,
  // before the value is narrowed to int.
  const json& m = Get(v, key);
  if (!m.is_number_integer()) Bad("{} has no {} index", what, key);
  const auto i = m.get<int64_t>();
  if (i < 0 || static_cast<uint64_t>(i) >= count) Bad("{} names {} {}, which does not exist ({} in the file)", what, key, i, count);
  return static_cast<int>(i);
}

// Takes both spellings of a vector: 1.0 writes an offset as a list of three numbers, 0.x as an
// object with x, y and z. A list of another length or with a non-number gives the default vector,
// while an object may lack members, which become 0.
Vector3 Vec3(const json& v) {
  if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  if (v.is_object()) return {Num(v, "x", 0), Num(v, "y", 0), Num(v, "z", 0)};
  return {};
}

// Flattens a meta value of any kind to one line for display: a string without its quotes, the list
// ["Tester", "Second"] as "Tester, Second", anything else as its JSON, so false becomes "false".
std::string Text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_array()) {
    std::string out;
    for (const auto& e : v) {
      // The separator depends on the text so far, not on the position, so empty strings at the
      // front of a list leave no stray comma.
      if (!out.empty()) out += ", ";
      out += e.is_string() ? e.get<std::string>() : e.dump();
    }
    return out;
  }
  return v.dump();
}

/* BONES */

std::optional<HumanoidBone> BoneOf(std::string name, VrmVersion version) {
  // The capitalisation below writes to name[0], which needs at least one character. A 0.x entry
  // without a "bone" member arrives here as an empty name.
  if (name.empty()) return std::nullopt;
  if (version == VrmVersion::V1) {
    // 1.0 names the thumb's three bones from the metacarpal.
    for (const char* side : {"left", "right"}) {
      const std::string s = side;
      // The else matters: a metacarpal has just become "ThumbProximal", and a second plain if
      // would push it on to "ThumbIntermediate", so two bones would claim one slot. The distal
      // bone keeps its name.
      if (name == s + "ThumbMetacarpal") name = s + "ThumbProximal";
      else if (name == s + "ThumbProximal") name = s + "ThumbIntermediate";
    }
  }
  // Files write "leftHand" where the engine's names start with a capital, "LeftHand". The cast to
  // unsigned char is needed because toupper is undefined for negative char values.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return ParseHumanoidBone(name);
}

// The 15 bones that both versions must have. ReadBones adds the chest and the neck for 0.x, which
// makes 17.
constexpr HumanoidBone kRequiredV1[] = {
    HumanoidBone::Hips,         HumanoidBone::Spine,        HumanoidBone::Head,         HumanoidBone::LeftUpperLeg,
    HumanoidBone::LeftLowerLeg, HumanoidBone::LeftFoot,     HumanoidBone::RightUpperLeg, HumanoidBone::RightLowerLeg,
    HumanoidBone::RightFoot,    HumanoidBone::LeftUpperArm, HumanoidBone::LeftLowerArm, HumanoidBone::LeftHand,
    HumanoidBone::RightUpperArm, HumanoidBone::RightLowerArm, HumanoidBone::RightHand,
};

// Fills out.boneNodes, which must arrive holding -1 in every slot, as a fresh Data does. Both
// versions are first brought to one list of name and entry, so that the checks below are written
// once. The entries point into the document and don't outlive this call.
void ReadBones(const json& humanoid, VrmVersion version, size_t nodeCount, VrmAvatar::Data& out) {
  const json& bones = Get(humanoid, "humanBones");
  std::vector<std::pair<std::string, const json*>> entries;
  if (version == VrmVersion::V1) {
    if (!bones.is_object()) Bad("the humanoid has no humanBones object");
    for (auto it = bones.begin(); it != bones.end(); ++it) entries.emplace_back(it.key(), &it.value());
  } else {
    if (!bones.is_array()) Bad("the humanoid has no humanBones list");
    for (const auto& b : bones) entries.emplace_back(Str(b, "bone"), &b);
  }
  // The inverse of out.boneNodes. Together the two keep the mapping one to one: no bone with two
  // nodes and no node with two bones.
  std::vector<int> boneOfNode(nodeCount, -1);
  for (const auto& [name, entry] : entries) {
    const auto bone = BoneOf(name, version);
    // An unknown bone is skipped before its node is looked at, so a bad index there doesn't fail
    // the model.
    if (!bone) {
      Note("VRM: humanoid bone '{}' is not a bone the engine knows; ignored", name);
      continue;
    }
    const int node = Index(*entry, "node", nodeCount, fmt::format("humanoid bone '{}'", name).c_str());
    auto& slot = out.boneNodes[static_cast<size_t>(*bone)];
    // This can happen in 1.0 too, although JSON keys are distinct: "leftHand" and "LeftHand"
    // become the same bone in BoneOf.
    if (slot >= 0) Bad("humanoid bone '{}' is given twice", name);
    if (boneOfNode[static_cast<size_t>(node)] >= 0)
      Bad("node {} is both humanoid bone {} and '{}'", node,
          HumanoidBoneName(static_cast<HumanoidBone>(boneOfNode[static_cast<size_t>(node)])), name);
    slot = node;
    boneOfNode[static_cast<size_t>(node)] = static_cast<int>(*bone);
  }
  // Checked after the loop because entries may come in any order. A bone that was noted and
  // ignored above counts as missing here.
  std::vector<HumanoidBone> required(std::begin(kRequiredV1), std::end(kRequiredV1));
  if (version == VrmVersion::V0) required.insert(required.end(), {HumanoidBone::Chest, HumanoidBone::Neck});
  for (HumanoidBone b : required) {
    if (out.boneNodes[static_cast<size_t>(b)] < 0) Bad("the required humanoid bone {} is missing", HumanoidBoneName(b));
  }
  // Matters for 1.0 only, where the chest is optional; a 0.x model without a chest has already
  // failed.
  if (out.boneNodes[static_cast<size_t>(HumanoidBone::UpperChest)] >= 0 &&
      out.boneNodes[static_cast<size_t>(HumanoidBone::Chest)] < 0)
    Bad("the humanoid has an upperChest without a chest");
}

/* EXPRESSIONS */

constexpr std::string_view kV1Names[] = {"happy", "angry", "sad", "relaxed", "surprised", "aa", "ih", "ou", "ee",
                                         "oh", "blink", "blinkLeft", "blinkRight", "lookUp", "lookDown",
                                         "lookLeft", "lookRight", "neutral"};

// An unknown word is treated like a missing one and means no override.
VrmExpressionOverride OverrideOf(const json& e, const char* key) {
  const std::string s = Str(e, key);
  if (s == "block") return VrmExpressionOverride::Block;
  if (s == "blend") return VrmExpressionOverride::Blend;
  return VrmExpressionOverride::None;
}

// Cross-references between nodes and meshes, built once by ReadDocument. 1.0 binds name a node and
// go through nodeMesh; 0.x binds and annotations name a mesh and go through nodesOfMesh.
struct MeshFacts {
  std::vector<int> nodeMesh;        // by node, -1 without a mesh
  std::vector<int> targetCount;     // by mesh
  std::vector<std::vector<int>> nodesOfMesh;  // by mesh, the nodes that show it
};

// A mesh of -1, from a node without one, counts as having no targets, so every bind to such a node
// fails here. With three targets, the indices 0 to 2 pass.
void CheckTarget(const MeshFacts& f, int mesh, int index, const std::string& expression) {
  const int targets = mesh >= 0 ? f.targetCount[static_cast<size_t>(mesh)] : 0;
  if (index < 0 || index >= targets)
    Bad("expression '{}' is bound to morph target {} of mesh {}, which has {}", expression, index, mesh, targets);
}

// Says in the log that a feature is dropped, but only when the list has entries; an empty list,
// which loses nothing, is passed over.
void NoteIgnoredBinds(const json& e, const std::string& name, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const json& m = Get(e, key);
    if (m.is_array() && !m.empty()) Note("VRM: expression '{}' has {}, which are not applied", name, key);
  }
}

// Expressions by name so far, and the binds they hold together.
struct Expressions {
  std::set<std::string, std::less<>> names;
  size_t binds = 0;
};

void AddBind(Expressions& seen, VrmExpression& x, VrmMorphBind bind) {
  // Counted before the bind is stored, so the list can't outgrow the limit. Binds of an expression
  // that is later dropped as a duplicate still count.
  if (++seen.binds > kMaxBinds) Bad("the expressions have more than {} morph target binds", kMaxBinds);
  x.binds.push_back(bind);
}

void AddExpression(VrmAvatar::Data& out, Expressions& seen, VrmExpression e) {
  // The first expression of a name wins. insert reports whether the name was new, and must copy it
  // before the move below empties e.
  if (!seen.names.insert(e.name).second) {
    Note("VRM: a second expression named '{}' is ignored", e.name);
    return;
  }
  out.expressions.push_back(std::move(e));
}

// The callers pass the declared number of entries, so those that would be ignored later count as
// well.
void CheckExpressionCount(size_t count) {
  if (count > kMaxExpressions) Bad("the avatar has {} expressions (at most {})", count, kMaxExpressions);
}

// Reads presets before custom expressions, so a custom one that takes a preset's name is the one
// dropped. Presets and custom ones share a single bind budget through seen.
void ReadExpressionsV1(const json& expressions, const MeshFacts& f, VrmAvatar::Data& out) {
  const json& preset = Get(expressions, "preset");
  const json& custom = Get(expressions, "custom");
  CheckExpressionCount((preset.is_object() ? preset.size() : 0) + (custom.is_object() ? custom.size() : 0));
  Expressions seen;
  // Inside the lambda, preset is the flag and hides the JSON object of the same name outside.
  auto read = [&](const std::string& name, const json& e, bool preset) {
    VrmExpression x;
    x.name = name;
    x.isPreset = preset;
    x.isBinary = Flag(e, "isBinary");
    x.overrideBlink = OverrideOf(e, "overrideBlink");
    x.overrideLookAt = OverrideOf(e, "overrideLookAt");
    x.overrideMouth = OverrideOf(e, "overrideMouth");
    const json& binds = Get(e, "morphTargetBinds");
    if (binds.is_array()) {
      for (const auto& b : binds) {
        const int node = Index(b, "node", f.nodeMesh.size(), fmt::format("expression '{}'", name).c_str());
        const json& index = Get(b, "index");
        if (!index.is_number_integer()) Bad("expression '{}' has a bind without a morph target index", name);
        // The target is checked through the mesh of the node, before anything is stored, so each
        // stored bind has a node and a target that exist.
        CheckTarget(f, f.nodeMesh[static_cast<size_t>(node)], index.get<int>(), name);
        AddBind(seen, x, {node, index.get<int>(), std::clamp(Num(b, "weight", 1), 0.f, 1.f)});
      }
    }
    NoteIgnoredBinds(e, name, {"materialColorBinds", "textureTransformBinds"});
    AddExpression(out, seen, std::move(x));
  };
  if (preset.is_object()) {
    for (auto it = preset.begin(); it != preset.end(); ++it) {
      // Names outside the preset list are skipped unread, so their binds are neither checked nor
      // counted.
      if (std::find(std::begin(kV1Names), std::end(kV1Names), it.key()) == std::end(kV1Names)) {
        Note("VRM: preset expression '{}' is not a 1.0 preset; ignored", it.key());
        continue;
      }
      read(it.key(), it.value(), true);
    }
  }
  if (custom.is_object()) {
    for (auto it = custom.begin(); it != custom.end(); ++it) read(it.key(), it.value(), false);
  }
}

constexpr std::string_view kV0Names[] = {"neutral", "a",     "i",   "u",      "e",      "o",
                                         "blink",   "blink_l", "blink_r", "joy", "angry", "sorrow",
                                         "fun",     "lookup", "lookdown", "lookleft", "lookright"};

// Produces the same VrmExpression values as the 1.0 reader. Binds that name a mesh become binds on
// nodes, and preset names go through CanonicalVrmExpressionName.
void ReadExpressionsV0(const json& master, const MeshFacts& f, VrmAvatar::Data& out) {
  const json& groups = Get(master, "blendShapeGroups");
  if (!groups.is_array()) return;
  CheckExpressionCount(groups.size());
  Expressions seen;
  for (const auto& g : groups) {
    const std::string presetName = Str(g, "presetName");
    VrmExpression x;
    // The preset name decides, and case matters. The group's own name is used only when the preset
    // isn't in the list: "Wink" with the preset "unknown" becomes a custom expression called
    // "Wink".
    x.isPreset = std::find(std::begin(kV0Names), std::end(kV0Names), presetName) != std::end(kV0Names);
    x.name = x.isPreset ? std::string(CanonicalVrmExpressionName(presetName)) : Str(g, "name");
    if (x.name.empty()) {
      Note("VRM: a blend shape group without a name is ignored");
      continue;
    }
    x.isBinary = Flag(g, "isBinary");
    const json& binds = Get(g, "binds");
    if (binds.is_array()) {
      for (const auto& b : binds) {
        const int mesh = Index(b, "mesh", f.targetCount.size(), fmt::format("expression '{}'", x.name).c_str());
        const json& index = Get(b, "index");
        if (!index.is_number_integer()) Bad("expression '{}' has a bind without a morph target index", x.name);
        // Checked once per mesh bind, even if no node shows the mesh and the loop below adds
        // nothing.
        CheckTarget(f, mesh, index.get<int>(), x.name);
        // 0.x weights run to 100; the bind drives every node showing the mesh.
        const float weight = std::clamp(Num(b, "weight", 100) / 100.f, 0.f, 1.f);
        // A mesh shown by three nodes gives three binds, each counted against kMaxBinds. A file
        // weight of 40 is stored as 0.4.
        for (int n : f.nodesOfMesh[static_cast<size_t>(mesh)]) AddBind(seen, x, {n, index.get<int>(), weight});
      }
    }
    NoteIgnoredBinds(g, x.name, {"materialValues"});
    AddExpression(out, seen, std::move(x));
  }
}

/* LOOK-AT AND FIRST PERSON */

VrmFirstPersonType FirstPersonTypeOf(std::string s) {
  // Lower case lets one comparison serve both versions: "FirstPersonOnly" from 0.x and
  // "firstPersonOnly" from 1.0 both match. Anything unknown, or missing, becomes Auto.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (s == "firstpersononly") return VrmFirstPersonType::FirstPersonOnly;
  if (s == "thirdpersononly") return VrmFirstPersonType::ThirdPersonOnly;
  if (s == "both") return VrmFirstPersonType::Both;
  return VrmFirstPersonType::Auto;
}

VrmRangeMap RangeV1(const json& m) { return {Num(m, "inputMaxValue", 90), Num(m, "outputScale", 10)}; }
// The same pair as in 1.0 under other member names: the input limit first, then the output. Only
// these two numbers are taken from a range.
VrmRangeMap RangeV0(const json& m) { return {Num(m, "xRange", 90), Num(m, "yRange", 10)}; }

// Keeps each member as text in fields, then picks out the few that have a place of their own. Meta
// never fails the read: if it isn't an object, it is left empty.
void ReadMeta(const json& meta, VrmVersion version, VrmAvatar::Data& out) {
  if (!meta.is_object()) return;
  for (auto it = meta.begin(); it != meta.end(); ++it) out.meta.fields.emplace_back(it.key(), Text(it.value()));
  out.meta.version = Str(meta, "version");
  if (version == VrmVersion::V1) {
    out.meta.name = Str(meta, "name");
    const json& authors = Get(meta, "authors");
    if (authors.is_array()) {
      for (const auto& a : authors) {
        // An author that isn't a string is left out of this list but still shows in fields, where
        // the whole list was turned to text.
        if (a.is_string()) out.meta.authors.push_back(a.get<std::string>());
      }
    }
  } else {
    out.meta.name = Str(meta, "title");
    if (std::string author = Str(meta, "author"); !author.empty()) out.meta.authors.push_back(std::move(author));
  }
}

// The border between exceptions inside the readers and the error texts outside: an empty string
// means success. Only the two types below are caught, so others, such as std::bad_alloc, pass
// through.
std::string Run(const std::function<void()>& f) {
  try {
    f();
  } catch (const VrmError& e) {
    return e.what();
  } catch (const json::exception& e) {
    return fmt::format("malformed VRM data: {}", e.what());
  }
  return {};
}

}  // namespace

std::string GlbJsonText(ByteView glb, std::string& text) {
  return Run([&] {
    // The size comes first, since the comparison and both reads below touch the first 20 bytes: a
    // 12-byte file header, then the chunk's length at 12 and its type at 16.
    if (glb.size() < 20 || std::memcmp(glb.data(), "glTF", 4) != 0) Bad("not a binary glTF file (no \"glTF\" header)");
    // Held in 64 bits so that adding 20 can't wrap. In 32 bits, a length of 0xFFFFFFFF plus 20
    // would be 19 and pass the size test.
    const uint64_t length = gltf_bytes::ReadU32(glb.data() + 12);
    if (gltf_bytes::ReadU32(glb.data() + 16) != 0x4E4F534A || length + 20 > glb.size()) Bad("the binary glTF has no whole JSON chunk");
    // The text is handed out before it is parsed, so it may be filled even when an error is
    // returned. The parsed document is only used for the checks here.
    text.assign(reinterpret_cast<const char*>(glb.data() + 20), length);
    const json doc = Parse(text);
    const json& ext = Get(doc, "extensions");
    if (!Get(ext, "VRMC_vrm").is_object() && !Get(ext, "VRM").is_object())
      Bad("not a VRM model (no VRM or VRMC_vrm extension)");
    // Refused before the meshes are built.
    const json& expressions = Get(Get(ext, "VRMC_vrm"), "expressions");
    const json& preset = Get(expressions, "preset");
    const json& custom = Get(expressions, "custom");
    const json& groups = Get(Get(Get(ext, "VRM"), "blendShapeMaster"), "blendShapeGroups");
    // The same limit that the expression readers apply, counted separately for the two extensions.
    // An absent extension counts 0, because Get passes null along.
    CheckExpressionCount((preset.is_object() ? preset.size() : 0) + (custom.is_object() ? custom.size() : 0));
    CheckExpressionCount(groups.is_array() ? groups.size() : 0);
  });
}

namespace {
void ReadDocument(const json& doc, const GltfModel& model, VrmAvatar::Data& out);
void ApplyToon(const json& doc, const GltfModel& model, const VrmAvatar::Data& data);
}  // namespace

std::string ReadVrm(const std::string& text, const GltfModel& model, VrmAvatar::Data& out) {
  json doc;
  // A parse error returns before the model or out is touched.
  if (std::string err = ParseVrmJson(text, doc); !err.empty()) return err;
  return ReadVrm(doc, model, out);
}

// The document is assigned only when Parse succeeds; on an error doc keeps what it had.
std::string ParseVrmJson(const std::string& text, json& doc) {
  return Run([&] { doc = Parse(text); });
}

// out must be a fresh Data: the lists are appended to, and bones already set would be reported as
// given twice. After an error it may be partly filled.
std::string ReadVrm(const json& doc, const GltfModel& model, VrmAvatar::Data& out) {
  t_notes = 0;
  // A destructor writes the closing line, so it appears on every way out, also when the read ended
  // in an error.
  struct Summary {
    ~Summary() {
      if (t_notes > kMaxNotes) Debug::Log("VRM: {} more notes like these", t_notes - kMaxNotes);
    }
  } summary;
  return Run([&] {
    // This must come first: ApplyToon picks its branch by the version stored here. It also means
    // that a model whose humanoid or expressions fail keeps its imported materials.
    ReadDocument(doc, model, out);
    ApplyToon(doc, model, out);
  });
}

namespace {

void ReadDocument(const json& doc, const GltfModel& model, VrmAvatar::Data& out) {
  {
    const json& ext = Get(doc, "extensions");
    // If a file carries both extensions, 1.0 wins and the 0.x data is not read.
    const bool v1 = Get(ext, "VRMC_vrm").is_object();
    const json& vrm = v1 ? Get(ext, "VRMC_vrm") : Get(ext, "VRM");
    out.version = v1 ? VrmVersion::V1 : VrmVersion::V0;
    MeshFacts f;
    const json& nodes = Get(doc, "nodes");
    const size_t nodeCount = nodes.is_array() ? nodes.size() : 0;
    const auto& meshes = model.meshes();
    // Counts come from the built meshes, not from the JSON, so the model's mesh list must be in
    // the order of the file's. An empty slot counts as a mesh without targets.
    for (const auto& m : meshes) f.targetCount.push_back(m ? m->blendShapeCount() : 0);
    f.nodesOfMesh.resize(meshes.size());
    for (size_t n = 0; n < nodeCount; ++n) {
      const json& mesh = Get(nodes[n], "mesh");
      // A bad mesh index makes the node count as one without a mesh instead of failing. The range
      // is tested on 64 bits before the value is read as int.
      f.nodeMesh.push_back(mesh.is_number_integer() && mesh.get<int64_t>() >= 0 &&
                                   static_cast<size_t>(mesh.get<int64_t>()) < meshes.size()
                               ? mesh.get<int>()
                               : -1);
      if (f.nodeMesh.back() >= 0) f.nodesOfMesh[static_cast<size_t>(f.nodeMesh.back())].push_back(static_cast<int>(n));
    }

    // Bones go first: the look-at below depends on the head's node.
    ReadBones(Get(vrm, "humanoid"), out.version, nodeCount, out);
    ReadMeta(Get(vrm, "meta"), out.version, out);
    const int head = out.boneNodes[static_cast<size_t>(HumanoidBone::Head)];
    if (v1) {
      ReadExpressionsV1(Get(vrm, "expressions"), f, out);
      const json& lookAt = Get(vrm, "lookAt");
      if (lookAt.is_object()) {
        if (head < 0) Bad("the look-at has no head bone");
        out.lookAt.type = Str(lookAt, "type") == "expression" ? VrmLookAtType::Expression : VrmLookAtType::Bone;
        // A 1.0 offset is in glTF axes and needs the conversion; the 0.x branch below stores its
        // offset as it stands.
        out.lookAt.offsetFromHeadBone = ConvertGltfPosition(Vec3(Get(lookAt, "offsetFromHeadBone")));
        out.lookAt.horizontalInner = RangeV1(Get(lookAt, "rangeMapHorizontalInner"));
        out.lookAt.horizontalOuter = RangeV1(Get(lookAt, "rangeMapHorizontalOuter"));
        out.lookAt.verticalDown = RangeV1(Get(lookAt, "rangeMapVerticalDown"));
        out.lookAt.verticalUp = RangeV1(Get(lookAt, "rangeMapVerticalUp"));
      }
      const json& annotations = Get(Get(vrm, "firstPerson"), "meshAnnotations");
      if (annotations.is_array()) {
        // One entry gives one annotation here, so the list's size can be checked up front. In 0.x
        // one entry may give many, and the check sits inside the loop.
        if (annotations.size() > kMaxAnnotations) Bad("more than {} first-person annotations", kMaxAnnotations);
        for (const auto& a : annotations)
          out.annotations.push_back({Index(a, "node", nodeCount, "a first-person annotation"),
                                     FirstPersonTypeOf(Str(a, "type"))});
      }
    } else {
      ReadExpressionsV0(Get(vrm, "blendShapeMaster"), f, out);
      const json& fp = Get(vrm, "firstPerson");
      if (fp.is_object()) {
        // The look-at turns about the first-person bone, the head unless it names
        // another node.
        const json& bone = Get(fp, "firstPersonBone");
        // A missing, mistyped or negative value falls back to the head. Only a node number past
        // the end of the list is an error.
        const int64_t b = bone.is_number_integer() ? bone.get<int64_t>() : -1;
        if (b >= 0 && static_cast<uint64_t>(b) >= nodeCount) Bad("the look-at has no head bone (node {} does not exist)", b);
        if (b < 0 && head < 0) Bad("the look-at has no head bone");
        out.lookAt.type = Str(fp, "lookAtTypeName") == "BlendShape" ? VrmLookAtType::Expression : VrmLookAtType::Bone;
        // 0.x exporters write this offset in the avatar's own left-handed frame
        // (forward +Z), which is the engine's once the model is turned.
        out.lookAt.offsetFromHeadBone = Vec3(Get(fp, "firstPersonBoneOffset"));
        out.lookAt.horizontalInner = RangeV0(Get(fp, "lookAtHorizontalInner"));
        out.lookAt.horizontalOuter = RangeV0(Get(fp, "lookAtHorizontalOuter"));
        out.lookAt.verticalDown = RangeV0(Get(fp, "lookAtVerticalDown"));
        out.lookAt.verticalUp = RangeV0(Get(fp, "lookAtVerticalUp"));
        const json& annotations = Get(fp, "meshAnnotations");
        if (annotations.is_array()) {
          for (const auto& a : annotations) {
            const int mesh = Index(a, "mesh", f.targetCount.size(), "a first-person annotation");
            const auto type = FirstPersonTypeOf(Str(a, "firstPersonFlag"));
            for (int n : f.nodesOfMesh[static_cast<size_t>(mesh)]) {
              if (out.annotations.size() >= kMaxAnnotations) Bad("more than {} first-person annotations", kMaxAnnotations);
              out.annotations.push_back({n, type});
            }
          }
        }
      }
    }
  }
}

// No index is fine and gives null, upon which callers leave the texture slot alone. An index that
// is present but wrong fails the read.
std::shared_ptr<Texture2D> TextureAt(const GltfModel& model, const json& index, const char* what) {
  if (index.is_null()) return nullptr;
  if (!index.is_number_integer()) Bad("{} names no texture index", what);
  const auto i = index.get<int64_t>();
  if (i < 0 || static_cast<uint64_t>(i) >= model.textures().size())
    Bad("{} names texture {}, which does not exist", what, i);
  return model.textures()[static_cast<size_t>(i)];
}

// All or nothing: a single non-number gives the whole fallback, not a mix. Three numbers get an
// alpha of 1, so [0.6, 0.5, 0.7] becomes (0.6, 0.5, 0.7, 1).
Color ColorOf(const json& v, Color fallback) {
  if (!v.is_array() || v.size() < 3) return fallback;
  for (const auto& c : v) {
    if (!c.is_number()) return fallback;
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.f};
}

void AlphaKeywords(Material& m, int mode) {  // 0 opaque, 1 mask, 2 blend
  // Both are cleared first, as the material may carry a keyword from its import; at most one is on
  // afterwards.
  m.DisableKeyword("_ALPHATEST_ON");
  m.DisableKeyword("_ALPHABLEND_ON");
  if (mode == 1) m.EnableKeyword("_ALPHATEST_ON");
  if (mode == 2) m.EnableKeyword("_ALPHABLEND_ON");
}

// The toon shader lights a surface by smoothstep over N·L - shift across a band
// of width 1 - toony. Both VRM versions give a band of their own; these carry it
// over by its centre and width.
void SetBand(Material& m, float from, float to) {
  // The lower bound keeps the band from collapsing when from and to coincide, as they do for a
  // toony of 1; smoothstep needs two different edges.
  const float width = std::max(to - from, 1e-3f);
  m.SetFloat("_ShadeToony", std::min(1 - width, 1.f));
  m.SetFloat("_ShadeShift", 0.5f * (from + to));
}

// Outlines of a width in world units; screen-space widths are not supported.
void SetOutline(Material& m, float worldWidth, Color color) {
  // Zero means no outline. Negative and non-finite widths end up there too, while the colour is
  // set in any case.
  m.SetFloat("_OutlineWidth", std::isfinite(worldWidth) ? std::max(worldWidth, 0.f) : 0.f);
  m.SetColor("_OutlineColor", color);
}

// Writes the 0.x property lists over what the glTF import put on the material. Properties missing
// from the file get the defaults given here, except _Color, which keeps its current value, and
// textures, which stay as they are.
void ToonV0(const json& props, const GltfModel& model, Material& m, size_t index) {
  const json& floats = Get(props, "floatProperties");
  const json& vectors = Get(props, "vectorProperties");
  const json& textures = Get(props, "textureProperties");
  const std::string what = fmt::format("toon material {}", index);
  m.SetColor("_Color", ColorOf(Get(vectors, "_Color"), m.GetColor("_Color")));
  m.SetColor("_ShadeColor", ColorOf(Get(vectors, "_ShadeColor"), Color{0.97f, 0.81f, 0.86f, 1}));
  m.SetColor("_EmissionColor", ColorOf(Get(vectors, "_EmissionColor"), Color{0, 0, 0, 1}));
  // 0.x lights N·L over [shift, lerp(1, shift, toony)].
  const float toony = Num(floats, "_ShadeToony", 0.9f), shift = Num(floats, "_ShadeShift", 0);
  // For a toony of 0.8 and a shift of -0.2 the band runs from -0.2 to 1 - 1.2 * 0.8 = 0.04.
  // SetBand then stores a toony of 0.76 and a shift of -0.08.
  SetBand(m, shift, 1 + (shift - 1) * toony);
  // Width in centimetres in world mode (1); none (0) and screen mode (2) draw none.
  const bool worldOutline = static_cast<int>(Num(floats, "_OutlineWidthMode", 0)) == 1;
  SetOutline(m, worldOutline ? Num(floats, "_OutlineWidth", 0) * 0.01f : 0.f,
             ColorOf(Get(vectors, "_OutlineColor"), Color{0, 0, 0, 1}));
  if (auto t = TextureAt(model, Get(textures, "_MainTex"), what.c_str())) m.SetTexture("_MainTex", t);
  if (auto t = TextureAt(model, Get(textures, "_ShadeTexture"), what.c_str())) m.SetTexture("_ShadeTexture", t);
  if (auto t = TextureAt(model, Get(textures, "_EmissionMap"), what.c_str())) m.SetTexture("_EmissionMap", t);
  const json& st = Get(vectors, "_MainTex");  // offset x, y, scale x, y
  if (st.is_array() && st.size() == 4 && std::all_of(st.begin(), st.end(), [](const json& c) { return c.is_number(); })) {
    const float ox = st[0].get<float>(), oy = st[1].get<float>(), sx = st[2].get<float>(), sy = st[3].get<float>();
    // The file stores offset before scale; the property wants scale first. The last term restates
    // the offset for a v axis that runs the other way: 1 - (sy * (1 - v) + oy) = sy * v + 1 - oy -
    // sy. An offset of 0 with a scale of 2 gives -1, and a scale of 1 leaves 0.
    m.SetVector("_MainTex_ST", {sx, sy, ox, 1 - oy - sy});
  }
  const int blend = static_cast<int>(Num(floats, "_BlendMode", 0));
  // Every value from 2 up is treated as blending; 0 and negative values are opaque.
  const int mode = blend == 1 ? 1 : blend >= 2 ? 2 : 0;
  AlphaKeywords(m, mode);
  m.SetFloat("_Cutoff", mode == 1 ? Num(floats, "_Cutoff", 0.5f) : 0.f);
  m.SetFloat("_Cull", Num(floats, "_CullMode", 2));
  const json& queue = Get(props, "renderQueue");
  const int fallback = mode == 2 ? GltfShaders::kBlendQueue : mode == 1 ? GltfShaders::kMaskQueue : GltfShaders::kOpaqueQueue;
  // A queue from 1 to 5000 in the file wins, even if it doesn't suit the blend mode; anything else
  // gives the mode's own queue.
  m.SetRenderQueue(queue.is_number_integer() && queue.get<int64_t>() > 0 && queue.get<int64_t>() <= 5000
                       ? queue.get<int>()
                       : fallback);
}

// Takes the shade, band and outline from the MToon extension, and emission, alpha mode and culling
// from the glTF material around it.
void ToonV1(const json& material, const json& mtoon, const GltfModel& model, Material& m, size_t index) {
  const std::string what = fmt::format("toon material {}", index);
  // The base colour, its texture and the emission are the glTF material's, which
  // the import has set; MToon adds the shade.
  m.SetColor("_ShadeColor", ColorOf(Get(mtoon, "shadeColorFactor"), Color{0, 0, 0, 1}));
  if (auto t = TextureAt(model, Get(Get(mtoon, "shadeMultiplyTexture"), "index"), what.c_str()))
    m.SetTexture("_ShadeTexture", t);
  m.SetColor("_EmissionColor", ColorOf(Get(material, "emissiveFactor"), Color{0, 0, 0, 1}));
  if (auto t = TextureAt(model, Get(Get(material, "emissiveTexture"), "index"), what.c_str()))
    m.SetTexture("_EmissionMap", t);
  // 1.0 lights N·L + shift over [-1 + toony, 1 - toony].
  const float toony = Num(mtoon, "shadingToonyFactor", 0.9f);
  const float shift = Num(mtoon, "shadingShiftFactor", 0);
  // The shift changes sign because 1.0 adds it to N·L while the shader subtracts. A toony of 0
  // without a shift gives the band -1 to 1, width 2, stored as a toony of -1; the value is not
  // held above 0.
  SetBand(m, -1 + toony - shift, 1 - toony - shift);
  // Taken as it is, without the factor of 0.01 that 0.x widths get.
  SetOutline(m, Str(mtoon, "outlineWidthMode") == "worldCoordinates" ? Num(mtoon, "outlineWidthFactor", 0) : 0.f,
             ColorOf(Get(mtoon, "outlineColorFactor"), Color{0, 0, 0, 1}));
  const std::string alpha = Str(material, "alphaMode");
  const int mode = alpha == "MASK" ? 1 : alpha == "BLEND" ? 2 : 0;
  AlphaKeywords(m, mode);
  m.SetFloat("_Cutoff", mode == 1 ? Num(material, "alphaCutoff", 0.5f) : 0.f);
  m.SetFloat("_Cull", Flag(material, "doubleSided") ? 0.f : 2.f);
  const int base = mode == 2 ? GltfShaders::kBlendQueue : mode == 1 ? GltfShaders::kMaskQueue : GltfShaders::kOpaqueQueue;
  const int offset = static_cast<int>(std::clamp(Num(mtoon, "renderQueueOffsetNumber", 0), -9.f, 9.f));
  // The offset shifts only blended materials among themselves; opaque and masked ones ignore it.
  m.SetRenderQueue(base + (mode == 2 ? offset : 0));
}

// Turns the model's VRM materials to the toon shader.
void ApplyToon(const json& doc, const GltfModel& model, const VrmAvatar::Data& data) {
  {
    // Must run before Find, which looks the toon shader up by name.
    VrmShaders::EnsureRegistered();
    auto toon = Shader::Find(VrmShaders::kToon);
    const auto& materials = model.materials();
    if (data.version == VrmVersion::V0) {
      const json& props = Get(Get(Get(doc, "extensions"), "VRM"), "materialProperties");
      if (!props.is_array()) return;
      // Listed in the order of the glTF materials.
      for (size_t i = 0; i < props.size() && i < materials.size(); ++i) {
        // Materials with another shader name keep what the import gave them. The index still
        // advances, since position i here stands for glTF material i.
        if (Str(props[i], "shader") != "VRM/MToon") continue;
        // The model is const, but its materials are changed in place through their pointers, so
        // everything that uses them sees the toon shader.
        materials[i]->SetShader(toon);
        ToonV0(props[i], model, *materials[i], i);
      }
      return;
    }
    const json& list = Get(doc, "materials");
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size() && i < materials.size(); ++i) {
      const json& mtoon = Get(Get(list[i], "extensions"), "VRMC_materials_mtoon");
      if (!mtoon.is_object()) continue;
      materials[i]->SetShader(toon);
      ToonV1(list[i], mtoon, model, *materials[i], i);
    }
  }
}

}  // namespace

}  // namespace engine::vrm_detail
