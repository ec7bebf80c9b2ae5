/*
 * Builds a whole avatar file in memory from a fixed bone table. MakeVrm sums the table into world
 * positions, emits boxes and morph deltas, stores them through BufferWriter, and writes JSON that
 * refers to them by the indices the writer returned. The table's order is shared by the nodes, the
 * skin's joints, the vertices' joint numbers and the humanoid entries, so one index means the same
 * bone throughout. The caller's edit runs on the finished document just before packing, which lets
 * a test change or break any JSON member.
 */
#pragma once
// Test support for VRM import (tests, benchmarks and fuzz seeds): a small humanoid
// written as a VRM 0.x or 1.0 GLB. Boxes on every bone, skinned rigidly to it; the
// head box carries three morph targets ("mouthOpen", "eyesClosed", "smile") that
// the expressions bind; one toon material with a base and a shade texture; a look-at
// and a first-person annotation ("auto") for the body.
//
//   engine::Bytes vrm = engine::testing::vrm::MakeVrm({.version = engine::VrmVersion::V0});
//   auto edited = MakeVrm({}, [](nlohmann::json& doc) { doc["extensions"]["VRMC_vrm"].erase("lookAt"); });
//
// The 1.0 avatar faces glTF's +Z, the 0.x one -Z (X and Z mirrored), as those
// versions do. Thumbs use each version's names (1.0: metacarpal, proximal, distal).

#include "engine/Model/GltfTestSupport.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Texture2D.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing::vrm {

// A segments value below 1 counts as 1, in MakeVrm and VrmTriangleCount alike. A value of 2 gives
// 48 triangles per box.
struct Options {
  VrmVersion version = VrmVersion::V1;
  // Each box face is split into segments × segments quads (12·segments² triangles
  // per box).
  int segments = 1;
};

struct Bone {
  // Stored in 1.0 spelling; 0.x files get it through V0BoneName.
  const char* name;  // 1.0 name
  int parent;        // index in kSkeleton, -1 for the root
  float t[3];        // from the parent, glTF axes, facing +Z
  // Only the first extent is tested to decide whether there is a box, so a box needs a non-zero x.
  float half[3];     // box half-extents; 0 for no box
};

// A parent must come before its children, since MakeVrm adds up positions in one pass. The head
// must stay at index 4, which MakeVrm uses as a literal for the morphs and the first-person bone.
// Adding a bone moves the body node, so tests should ask BodyNode for it.
inline const std::vector<Bone>& Skeleton() {
  static const std::vector<Bone> bones = {
      {"hips", -1, {0, 0.9f, 0}, {0.12f, 0.06f, 0.08f}},                  // 0
      {"spine", 0, {0, 0.1f, 0}, {0.11f, 0.06f, 0.07f}},                   // 1
      {"chest", 1, {0, 0.14f, 0}, {0.12f, 0.06f, 0.08f}},                  // 2
      {"neck", 2, {0, 0.24f, 0}, {0.03f, 0.03f, 0.03f}},                   // 3
      {"head", 3, {0, 0.07f, 0}, {0.09f, 0.1f, 0.09f}},                    // 4
      {"leftEye", 4, {0.035f, 0.06f, 0.08f}, {0, 0, 0}},                   // 5
      {"rightEye", 4, {-0.035f, 0.06f, 0.08f}, {0, 0, 0}},                 // 6
      {"leftUpperLeg", 0, {0.08f, -0.06f, 0}, {0.05f, 0.18f, 0.05f}},      // 7
      {"leftLowerLeg", 7, {0, -0.38f, 0}, {0.045f, 0.18f, 0.045f}},        // 8
      {"leftFoot", 8, {0, -0.38f, 0}, {0.045f, 0.03f, 0.07f}},             // 9
      {"rightUpperLeg", 0, {-0.08f, -0.06f, 0}, {0.05f, 0.18f, 0.05f}},    // 10
      {"rightLowerLeg", 10, {0, -0.38f, 0}, {0.045f, 0.18f, 0.045f}},      // 11
      {"rightFoot", 11, {0, -0.38f, 0}, {0.045f, 0.03f, 0.07f}},           // 12
      {"leftUpperArm", 2, {0.12f, 0.2f, 0}, {0.12f, 0.035f, 0.035f}},      // 13
      {"leftLowerArm", 13, {0.25f, 0, 0}, {0.11f, 0.03f, 0.03f}},          // 14
      {"leftHand", 14, {0.23f, 0, 0}, {0.04f, 0.015f, 0.03f}},             // 15
      {"leftThumbMetacarpal", 15, {0.02f, 0, 0.03f}, {0.012f, 0.01f, 0.01f}},   // 16
      {"leftThumbProximal", 16, {0.025f, 0, 0.012f}, {0.01f, 0.008f, 0.008f}},  // 17
      {"leftThumbDistal", 17, {0.02f, 0, 0.005f}, {0.008f, 0.007f, 0.007f}},    // 18
      {"rightUpperArm", 2, {-0.12f, 0.2f, 0}, {0.12f, 0.035f, 0.035f}},    // 19
      {"rightLowerArm", 19, {-0.25f, 0, 0}, {0.11f, 0.03f, 0.03f}},        // 20
      {"rightHand", 20, {-0.23f, 0, 0}, {0.04f, 0.015f, 0.03f}},           // 21
  };
  return bones;
}

// The reverse of the thumb renaming in the reader, so both versions end up with the same engine
// bones. Returning at the first match keeps a renamed metacarpal from being renamed again.
inline std::string V0BoneName(std::string name) {
  for (const std::string side : {"left", "right"}) {
    if (name == side + "ThumbMetacarpal") return side + "ThumbProximal";
    if (name == side + "ThumbProximal") return side + "ThumbIntermediate";
  }
  return name;
}

// "leftHand" becomes "J_LeftHand", so a node's name differs from its humanoid bone's name. The
// bone name must not be empty.
inline std::string NodeName(const std::string& bone) {
  std::string n = bone;
  n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  return "J_" + n;
}

// The binary chunk with its views and accessors.
struct BufferWriter {
  // Methods only append, so an index they return stays valid. MakeVrm copies the two JSON lists
  // into the document once everything has been written.
  Bytes bin;
  nlohmann::json views = nlohmann::json::array();
  nlohmann::json accessors = nlohmann::json::array();

  int View(const void* data, size_t size) {
    while (bin.size() % 4) bin.push_back(0);
    // The offset is taken after the padding and before the bytes go in. After 50 bytes the next
    // view starts at 52, which gives floats and 32-bit indices the alignment glTF asks for; the
    // padding belongs to no view.
    views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}});
    const auto* p = static_cast<const uint8_t*>(data);
    bin.insert(bin.end(), p, p + size);
    return static_cast<int>(views.size()) - 1;
  }
  // width is the number of floats per element and must agree with type: 12 floats with a width of
  // 3 are 4 elements of "VEC3".
  int Floats(const std::vector<float>& values, int width, const char* type, bool bounds = false) {
    nlohmann::json a = {{"bufferView", View(values.data(), values.size() * 4)},
                        {"componentType", 5126},
                        {"count", values.size() / static_cast<size_t>(width)},
                        {"type", type}};
    // glTF requires min and max on POSITION accessors, so the base positions and the morph targets
    // ask for them; other attributes do without.
    if (bounds) {
      std::vector<float> mn(static_cast<size_t>(width), 1e30f), mx(static_cast<size_t>(width), -1e30f);
      for (size_t i = 0; i < values.size(); ++i) {
        // The values are interleaved, so the remainder picks the component: with a width of 3,
        // value 7 is a y.
        const size_t c = i % static_cast<size_t>(width);
        mn[c] = std::min(mn[c], values[i]);
        mx[c] = std::max(mx[c], values[i]);
      }
      a["min"] = mn;
      a["max"] = mx;
    }
    accessors.push_back(a);
    return static_cast<int>(accessors.size()) - 1;
  }
  // The caller gives the element count, as it isn't the byte count: joints take four bytes per
  // vertex.
  int Bytes8(const std::vector<uint8_t>& values, const char* type, size_t count) {
    accessors.push_back({{"bufferView", View(values.data(), values.size())},
                         {"componentType", 5121},
                         {"count", count},
                         {"type", type}});
    return static_cast<int>(accessors.size()) - 1;
  }
  // Indices are 32 bits wide because fine boxes need it: at 23 segments the 20 boxes have 20 * 6 *
  // 24 * 24 = 69120 vertices, more than 16 bits can number.
  int Indices(const std::vector<uint32_t>& values) {
    accessors.push_back({{"bufferView", View(values.data(), values.size() * 4)},
                         {"componentType", 5125},
                         {"count", values.size()},
                         {"type", "SCALAR"}});
    return static_cast<int>(accessors.size()) - 1;
  }
};

// A checkerboard of the colour and its half, so the image isn't uniform. The bytes are encoded
// before the texture is destroyed.
inline Bytes SmallPng(Color c) {
  auto t = Texture2D::Create(4, 4, TextureFormat::RGB24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, (x + y) % 2 ? c : Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1});
  auto png = t->EncodeToPNG();
  t->Destroy();
  return png;
}

// The node index of the body (the skinned mesh) in every file MakeVrm writes.
inline int BodyNode() { return static_cast<int>(Skeleton().size()); }

inline Bytes MakeVrm(Options o = {}, const std::function<void(nlohmann::json&)>& edit = {}) {
  using nlohmann::json;
  const bool v0 = o.version == VrmVersion::V0;
  // Negating X and Z together is a half turn about Y, not a mirror image, so handedness and
  // triangle winding survive. Positions, normals, morph deltas, node translations and bind
  // matrices must all use the same signs.
  const float sx = v0 ? -1.f : 1.f, sz = v0 ? -1.f : 1.f;
  const auto& bones = Skeleton();
  std::vector<std::array<float, 3>> world(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const Bone& b = bones[i];
    // No bone is rotated, so a world position is the sum of the translations up the chain. The
    // head's height is 0.9 + 0.1 + 0.14 + 0.24 + 0.07 = 1.45.
    for (int k = 0; k < 3; ++k) world[i][static_cast<size_t>(k)] = (b.parent >= 0 ? world[static_cast<size_t>(b.parent)][static_cast<size_t>(k)] : 0) + b.t[k];
  }
  BufferWriter w;
  std::vector<float> pos, nrm, uv, wts;
  std::vector<uint8_t> jnt;
  std::vector<uint32_t> idx;
  std::vector<std::vector<float>> morph(3);
  const int n = std::max(1, o.segments);
  // Faces: normal axis, sign; the two in-plane axes.
  const int faces[6][3] = {{0, 1, 2}, {0, -1, 2}, {1, 1, 0}, {1, -1, 0}, {2, 1, 0}, {2, -1, 0}};
  for (size_t bi = 0; bi < bones.size(); ++bi) {
    const Bone& b = bones[bi];
    // The eyes have no box, but they remain nodes and joints.
    if (b.half[0] == 0) continue;
    for (const auto& f : faces) {
      const int axis = f[0], sign = f[1];
      // The axes follow in cyclic order, so u cross v points along the positive axis. The winding
      // further down relies on this.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Each face starts its own vertices and shares none with its neighbours, which keeps the
      // normals flat at the edges.
      const uint32_t base = static_cast<uint32_t>(pos.size() / 3);
      for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
          float c[3];
          c[axis] = static_cast<float>(sign);
          // c runs from -1 to 1 across the box; scaling it by the half-extents and adding the
          // bone's position gives the vertex.
          c[u] = -1 + 2.f * static_cast<float>(i) / static_cast<float>(n);
          c[v] = -1 + 2.f * static_cast<float>(j) / static_cast<float>(n);
          float p[3], nn[3] = {0, 0, 0};
          nn[axis] = static_cast<float>(sign);
          for (int k = 0; k < 3; ++k) p[k] = world[bi][static_cast<size_t>(k)] + c[k] * b.half[k];
          pos.insert(pos.end(), {p[0] * sx, p[1], p[2] * sz});
          nrm.insert(nrm.end(), {nn[0] * sx, nn[1], nn[2] * sz});
          uv.insert(uv.end(), {static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n)});
          // The table index serves as the joint number because the skin lists joint i as node i.
          // One byte is plenty for 22 bones.
          jnt.insert(jnt.end(), {static_cast<uint8_t>(bi), 0, 0, 0});
          wts.insert(wts.end(), {1, 0, 0, 0});
          // Only the head's face towards +Z moves. This is decided before the half turn, so it is
          // the face in front in both versions.
          const bool front = bi == 4 && axis == 2 && sign == 1;
          // The first target lowers the bottom half by 0.02, the second lowers the top half by
          // 0.03, and the third widens the face and lifts its bottom half. With an even number of
          // segments the middle row has c[1] of 0, and only the third can move it, sideways.
          const float d[3][3] = {{0, front && c[1] < 0 ? -0.02f : 0.f, 0},
                                 {0, front && c[1] > 0 ? -0.03f : 0.f, 0},
                                 {front ? 0.01f * c[0] : 0.f, front && c[1] < 0 ? 0.01f : 0.f, 0}};
          // Every vertex gets a delta, mostly zeros, because a glTF morph target must have as many
          // elements as the base attribute.
          for (int t = 0; t < 3; ++t) morph[static_cast<size_t>(t)].insert(morph[static_cast<size_t>(t)].end(), {d[t][0] * sx, d[t][1], d[t][2] * sz});
        }
      }
      // Counter-clockwise seen from outside in a right-handed frame; the half turn
      // of a 0.x model keeps that.
      const bool flipWinding = sign < 0;
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          // The quad's corners: b1 is one step along u, c1 one row along v and d1 both. With one
          // segment they are base to base + 3.
          const uint32_t a = base + static_cast<uint32_t>(j * (n + 1) + i), b1 = a + 1,
                         c1 = a + static_cast<uint32_t>(n + 1), d1 = c1 + 1;
          if (flipWinding) idx.insert(idx.end(), {a, c1, b1, b1, c1, d1});
          else idx.insert(idx.end(), {a, b1, c1, b1, d1, c1});
        }
      }
    }
  }
  json attributes = {{"POSITION", w.Floats(pos, 3, "VEC3", true)},
                     {"NORMAL", w.Floats(nrm, 3, "VEC3")},
                     {"TEXCOORD_0", w.Floats(uv, 2, "VEC2")},
                     {"JOINTS_0", w.Bytes8(jnt, "VEC4", jnt.size() / 4)},
                     {"WEIGHTS_0", w.Floats(wts, 4, "VEC4")}};
  json targets = json::array();
  for (const auto& m : morph) targets.push_back({{"POSITION", w.Floats(m, 3, "VEC3", true)}});
  std::vector<float> ibm;
  for (size_t i = 0; i < bones.size(); ++i) {
    const float x = world[i][0] * sx, y = world[i][1], z = world[i][2] * sz;
    // The inverse of a pure translation, in glTF's column-major order, so the negated position
    // sits in the last column. In the rest pose it cancels the joint's own transform, and the mesh
    // appears as built.
    ibm.insert(ibm.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1});
  }
  const int ibmAccessor = w.Floats(ibm, 16, "MAT4");
  const Bytes base = SmallPng({0.9f, 0.7f, 0.6f, 1}), shade = SmallPng({0.5f, 0.4f, 0.6f, 1});
  // The images refer to these views directly, so they get no accessor.
  const int baseView = w.View(base.data(), base.size()), shadeView = w.View(shade.data(), shade.size());
  const int indexAccessor = w.Indices(idx);

  json doc;
  doc["asset"] = {{"version", "2.0"}, {"generator", "hv VRM test support"}};
  doc["scene"] = 0;
  json nodes = json::array();
  // Nodes are written in table order, which makes node i bone i; the humanoid entries and the
  // joints count on it.
  for (size_t i = 0; i < bones.size(); ++i) {
    json node = {{"name", NodeName(bones[i].name)}, {"translation", {bones[i].t[0] * sx, bones[i].t[1], bones[i].t[2] * sz}}};
    json children = json::array();
    for (size_t c = 0; c < bones.size(); ++c) {
      // The table stores parents while glTF stores children, so each bone scans the table for
      // those that name it.
      if (bones[c].parent == static_cast<int>(i)) children.push_back(c);
    }
    if (!children.empty()) node["children"] = children;
    nodes.push_back(node);
  }
  const int body = BodyNode();
  // Must directly follow the bones so that its index is BodyNode(), 22.
  nodes.push_back({{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
  doc["nodes"] = nodes;
  // The body is a root beside the hips rather than a child of a bone.
  doc["scenes"] = {{{"name", "Avatar"}, {"nodes", {0, body}}}};
  doc["meshes"] = {{{"name", "Body"},
                    {"primitives", {{{"attributes", attributes}, {"indices", indexAccessor}, {"material", 0},
                                     {"targets", targets}}}},
                    {"weights", {0, 0, 0}},
                    {"extras", {{"targetNames", {"mouthOpen", "eyesClosed", "smile"}}}}}};
  json joints = json::array();
  for (size_t i = 0; i < bones.size(); ++i) joints.push_back(i);
  doc["skins"] = {{{"joints", joints}, {"skeleton", 0}, {"inverseBindMatrices", ibmAccessor}}};
  doc["images"] = {{{"bufferView", baseView}, {"mimeType", "image/png"}},
                   {{"bufferView", shadeView}, {"mimeType", "image/png"}}};
  // Texture 0 is the base and 1 the shade; both versions' materials below refer to them by these
  // numbers.
  doc["textures"] = {{{"source", 0}}, {{"source", 1}}};
  json material = {{"name", "Toon"},
                   {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.9, 0.8, 1}}, {"baseColorTexture", {{"index", 0}}}}}};

  if (v0) {
    // Differs on purpose of the data from _BlendMode 1 below: the reader takes 0.x alpha from the
    // property list, so the material ends up masked.
    material["alphaMode"] = "OPAQUE";
    json humanBones = json::array();
    for (size_t i = 0; i < bones.size(); ++i) humanBones.push_back({{"bone", V0BoneName(bones[i].name)}, {"node", i}});
    auto group = [](const char* name, const char* preset, json binds) {
      return json{{"name", name}, {"presetName", preset}, {"binds", binds}, {"isBinary", false}};
    };
    // The curve makes the data look like a full 0.x range, but RangeV0 takes only xRange and
    // yRange.
    auto range = [](float x, float y) { return json{{"curve", {0, 0, 0, 1, 1, 1, 1, 0}}, {"xRange", x}, {"yRange", y}}; };
    doc["extensionsUsed"] = {"VRM"};
    // Once read, the outline has width 0, as mode 2 draws none despite the 0.5. The render queue
    // 2450 is kept, and "Wink" comes out as a custom expression because its preset is "unknown".
    doc["extensions"]["VRM"] = {
        {"specVersion", "0.0"},
        {"meta", {{"title", "Test Avatar 0"}, {"version", "0.5"}, {"author", "Tester"}, {"licenseName", "CC_BY"},
                  {"allowedUserName", "Everyone"}, {"commercialUssageName", "Disallow"}}},
        {"humanoid", {{"humanBones", humanBones}}},
        {"firstPerson",
         {{"firstPersonBone", 4},
          {"firstPersonBoneOffset", {{"x", 0.01}, {"y", 0.06}, {"z", 0.07}}},
          {"meshAnnotations", {{{"mesh", 0}, {"firstPersonFlag", "Auto"}}}},
          {"lookAtTypeName", "BlendShape"},
          {"lookAtHorizontalInner", range(90, 1)},
          {"lookAtHorizontalOuter", range(90, 1)},
          {"lookAtVerticalDown", range(90, 1)},
          {"lookAtVerticalUp", range(45, 1)}}},
        {"blendShapeMaster",
         {{"blendShapeGroups",
           {group("A", "a", {{{"mesh", 0}, {"index", 0}, {"weight", 100}}}),
            group("Blink", "blink", {{{"mesh", 0}, {"index", 1}, {"weight", 100}}}),
            group("Joy", "joy", {{{"mesh", 0}, {"index", 2}, {"weight", 100}}, {{"mesh", 0}, {"index", 0}, {"weight", 40}}}),
            group("LookUp", "lookup", {{{"mesh", 0}, {"index", 1}, {"weight", 20}}}),
            group("LookDown", "lookdown", json::array()),
            group("Wink", "unknown", {{{"mesh", 0}, {"index", 1}, {"weight", 50}}})}}}},
        {"materialProperties",
         {{{"name", "Toon"},
           {"shader", "VRM/MToon"},
           {"renderQueue", 2450},
           {"floatProperties", {{"_Cutoff", 0.3}, {"_BlendMode", 1}, {"_CullMode", 0}, {"_ShadeToony", 0.8},
                                {"_ShadeShift", -0.2}, {"_OutlineWidthMode", 2}, {"_OutlineWidth", 0.5}}},
           {"vectorProperties", {{"_Color", {1, 0.5, 0.25, 1}}, {"_ShadeColor", {0.6, 0.5, 0.7, 1}},
                                 {"_EmissionColor", {0.1, 0, 0, 1}}, {"_MainTex", {0, 0, 2, 2}}}},
           {"textureProperties", {{"_MainTex", 0}, {"_ShadeTexture", 1}}}}}},
    };
  } else {
    material["alphaMode"] = "MASK";
    material["alphaCutoff"] = 0.4;
    material["emissiveFactor"] = {0.1, 0.05, 0};
    // Read back, the band runs from 0 to 0.2, which gives a stored toony of 0.8 and a shift of
    // 0.1. The outline keeps its width of 0.02.
    material["extensions"]["VRMC_materials_mtoon"] = {
        {"specVersion", "1.0"}, {"shadeColorFactor", {0.6, 0.5, 0.7}}, {"shadeMultiplyTexture", {{"index", 1}}},
        {"shadingToonyFactor", 0.9}, {"shadingShiftFactor", -0.1}, {"outlineWidthMode", "worldCoordinates"},
        {"outlineWidthFactor", 0.02}, {"outlineColorFactor", {0.1, 0.1, 0.1}}};
    json humanBones = json::object();
    // An object keyed by bone name, where 0.x has a list of entries that carry the name.
    for (size_t i = 0; i < bones.size(); ++i) humanBones[bones[i].name] = {{"node", i}};
    // 1.0 binds name the body's node with weights up to 1; the 0.x groups above name mesh 0 with
    // weights up to 100.
    auto bind = [&](int index, float weight) { return json{{"node", body}, {"index", index}, {"weight", weight}}; };
    auto range = [](float in, float out) { return json{{"inputMaxValue", in}, {"outputScale", out}}; };
    doc["extensionsUsed"] = {"VRMC_vrm", "VRMC_materials_mtoon"};
    doc["extensions"]["VRMC_vrm"] = {
        {"specVersion", "1.0"},
        {"meta", {{"name", "Test Avatar 1"}, {"version", "1.2"}, {"authors", {"Tester", "Second"}},
                  {"licenseUrl", "https://vrm.dev/licenses/1.0/"}, {"avatarPermission", "onlyAuthor"},
                  {"commercialUsage", "personalNonProfit"}, {"allowRedistribution", false}}},
        {"humanoid", {{"humanBones", humanBones}}},
        {"firstPerson", {{"meshAnnotations", {{{"node", body}, {"type", "auto"}}}}}},
        {"lookAt",
         {{"type", "bone"},
          {"offsetFromHeadBone", {0.01, 0.06, 0.07}},
          {"rangeMapHorizontalInner", range(90, 8)},
          {"rangeMapHorizontalOuter", range(90, 12)},
          {"rangeMapVerticalDown", range(90, 10)},
          {"rangeMapVerticalUp", range(60, 6)}}},
        {"expressions",
         {{"preset",
           {{"aa", {{"morphTargetBinds", {bind(0, 1)}}}},
            {"blink", {{"morphTargetBinds", {bind(1, 1)}}}},
            {"happy", {{"morphTargetBinds", {bind(2, 1), bind(0, 0.4f)}}, {"overrideBlink", "block"},
                       {"overrideMouth", "blend"}}},
            {"surprised", {{"morphTargetBinds", {bind(0, 0.5f)}}, {"isBinary", true}}}}},
          {"custom", {{"wink", {{"morphTargetBinds", {bind(1, 0.5f)}}}}}}}},
    };
  }
  doc["materials"] = {material};
  // Must come after the last call on the writer: these are copies, and a later view or accessor
  // would be missing from the file.
  doc["accessors"] = w.accessors;
  doc["bufferViews"] = w.views;
  while (w.bin.size() % 4) w.bin.push_back(0);
  // Taken after the padding, so the declared length equals the size of the binary chunk passed to
  // MakeGlb.
  doc["buffers"] = {{{"byteLength", w.bin.size()}}};
  // An empty function is skipped. The edit reaches only the JSON; the binary data stays as
  // written, so a test can make the two disagree.
  if (edit) edit(doc);
  return MakeGlb(doc.dump(), w.bin);
}

// The number of triangles MakeVrm's body has with these options.
inline int VrmTriangleCount(Options o = {}) {
  int boxes = 0;
  // The same test as in MakeVrm, and it must stay so for the count to match. It finds 20 boxes
  // among the 22 bones.
  for (const auto& b : Skeleton()) boxes += b.half[0] != 0;
  const int n = std::max(1, o.segments);
  // Six faces of n * n quads with two triangles each: 240 triangles by default, 960 with two
  // segments.
  return boxes * 6 * n * n * 2;
}

}  // namespace engine::testing::vrm
