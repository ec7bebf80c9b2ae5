/*
 * Draws the scene with OpenGL, one Frame at a time: first the cameras that render into textures,
 * then those on the screen, then depth of field and the overlay passes. For each camera,
 * CollectItems turns the visible renderers into DrawItems, which are sorted, joined by Batch and
 * sent by Submit, with the sky between the opaque and the transparent ones. GL copies of meshes,
 * instances and surfaces are cached by instance id in Impl, and Sweep frees those that fell out of
 * use. While SceneCover covers the scene, Admit spreads draws in new GL states over several
 * frames. GL calls need the context current, and the caches behind a frame's items must stay put
 * until that camera is drawn.
 */
#include "engine/Render/GL/GlRenderer.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DepthOfField.h"
#include "engine/Render/Display.h"
#include "engine/Render/InstancedMeshRenderer.h"
#include "engine/Render/GL/GlGeometry.h"
#include "engine/Render/GL/GlShaderSources.h"
#include "engine/Render/GL/GlTextureCache.h"
#include "engine/Render/Light.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SceneCover.h"
#include "engine/Render/Texture2D.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace engine::gl {

using detail::Strip;
using detail::Vertex;

namespace {

// Splits the queues in two. Below it draws run front to back, may be batched and come before the
// sky; from it on they run back to front, after the sky. Resolve also takes a queue from here on
// as a request for blending.
constexpr int kTransparentQueueFrom = 2501;

// How a shader name draws.
enum class Family { World, ModelLit, ModelUnlit, Toon, Particle, Unknown };
// Defaults to Unknown, which CollectItems turns into a magenta fallback draw. The lit flag matters
// to the World and Model families only, as Resolve leaves early for the others.
struct ShaderInfo {
  Family family = Family::Unknown;
  bool lit = false;
  bool dither = false;
  bool rim = false;  // adds the rim light of ToonRimShader
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Exact names are tried first, then the graph names are peeled prefix by prefix in a fixed order.
// "Shader Graphs/ChangeEmission_UnlitTransparentDither2021" loses 14, 15, 5 and 11 characters;
// "Dither2021" remains, so it is World, unlit, dithered. A remainder that matches none of the
// three endings is Unknown. The "Transparent" part changes nothing here: blending is decided from
// the material in Resolve.
ShaderInfo Classify(const std::string& name) {
  if (name == GltfShaders::kLit) return {Family::ModelLit, true, false};
  if (name == GltfShaders::kUnlit) return {Family::ModelUnlit, false, false};
  if (name == ToonShader::kName) return {Family::Toon, true, false};
  if (name == ToonRimShader::kName) return {Family::Toon, true, false, true};
  if (name == ToonRimShader::kLitName) return {Family::ModelLit, true, false, true};
  if (name == ToonRimShader::kUnlitName) return {Family::ModelUnlit, false, false, true};
  if (name == ParticleShader::kName) return {Family::Particle, false, false};
  if (name == "Pipeline/Lit") return {Family::World, true, false};
  std::string_view rest = name;
  if (!StartsWith(rest, "Shader Graphs/")) return {};
  rest.remove_prefix(14);
  if (StartsWith(rest, "ChangeEmission_")) rest.remove_prefix(15);
  bool lit = true;
  if (StartsWith(rest, "Unlit")) {
    lit = false;
    rest.remove_prefix(5);
  }
  if (StartsWith(rest, "Transparent")) rest.remove_prefix(11);
  if (rest == "Dither2021" || rest == "Dither_NoTexture") return {Family::World, lit, true};
  if (rest == "NoDither") return {Family::World, lit, false};
  return {};
}

struct Ids {
  int baseColorFactor = Shader::PropertyToID("baseColorFactor");
  int baseColorTexture = Shader::PropertyToID("baseColorTexture");
  int baseColor = Shader::PropertyToID("_BaseColor");
  int baseMap = Shader::PropertyToID("_BaseMap");
  int color = Shader::PropertyToID("_Color");
  int mainTex = Shader::PropertyToID("_MainTex");
  int alphaCutoff = Shader::PropertyToID("alphaCutoff");
  int cull = Shader::PropertyToID("_Cull");
  int metallic = Shader::PropertyToID("metallicFactor");
  int roughness = Shader::PropertyToID("roughnessFactor");
  int mrTexture = Shader::PropertyToID("metallicRoughnessTexture");
  int occlusionTexture = Shader::PropertyToID("occlusionTexture");
  int normalTexture = Shader::PropertyToID("normalTexture");
  int normalScale = Shader::PropertyToID("normalScale");
  int occlusionStrength = Shader::PropertyToID("occlusionStrength");
  int emissive = Shader::PropertyToID("emissiveFactor");
  int emissiveTexture = Shader::PropertyToID("emissiveTexture");
  int emissiveIntensity = Shader::PropertyToID("_EmissiveIntensity");
  int ditherStart = Shader::PropertyToID("_DitherStart");
  int ditherEnd = Shader::PropertyToID("_DitherEnd");
  int shadeColor = Shader::PropertyToID(ToonShader::kShadeColor);
  int shadeTexture = Shader::PropertyToID(ToonShader::kShadeTexture);
  int cutoff = Shader::PropertyToID(ToonShader::kCutoff);
  int shadeToony = Shader::PropertyToID(ToonShader::kShadeToony);
  int shadeShift = Shader::PropertyToID(ToonShader::kShadeShift);
  int emissionColor = Shader::PropertyToID(ToonShader::kEmissionColor);
  int emissionMap = Shader::PropertyToID(ToonShader::kEmissionMap);
  int outlineWidth = Shader::PropertyToID(ToonShader::kOutlineWidth);
  int outlineColor = Shader::PropertyToID(ToonShader::kOutlineColor);
  int rimLightColor = Shader::PropertyToID(ToonRimShader::kLightColor);
  int rimIntensity = Shader::PropertyToID(ToonRimShader::kIntensity);
  int rimAttenuationRate = Shader::PropertyToID(ToonRimShader::kAttenuationRate);
  int surface = Shader::PropertyToID("_Surface");
  int tint = Shader::PropertyToID("_Tint");
  int exposure = Shader::PropertyToID("_Exposure");
  int rotation = Shader::PropertyToID("_Rotation");
  int skyTint = Shader::PropertyToID("_SkyTint");
  int horizonColor = Shader::PropertyToID("_HorizonColor");
  int groundColor = Shader::PropertyToID("_GroundColor");
  int baseMapST = Shader::PropertyToID("_BaseMap_ST");
  int baseColorTextureST = Shader::PropertyToID("baseColorTexture_ST");
  int mainTexST = Shader::PropertyToID("_MainTex_ST");
  int faces[6] = {Shader::PropertyToID("_FrontTex"), Shader::PropertyToID("_BackTex"),
                  Shader::PropertyToID("_LeftTex"),  Shader::PropertyToID("_RightTex"),
                  Shader::PropertyToID("_UpTex"),    Shader::PropertyToID("_DownTex")};
};
const Ids& PropertyIds() {
  // A local static is built at the first call, not at program start, so the shader property table
  // is asked for ids only once drawing needs them, and then once for the whole run.
  static const Ids ids;
  return ids;
}

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
// The lit shading's colours in linear light: what its shader would compute for each
// pixel from a uniform, once a draw.
glm::vec3 ToLinear(const glm::vec3& c) {
  // Negative channels are cut to 0 because pow of a negative base with a fractional exponent is
  // NaN. A channel of 0.5 becomes about 0.218. Submit applies this to lit draws alone; toon and
  // unlit colours go to the shader as they are.
  return {std::pow(std::max(c.r, 0.f), 2.2f), std::pow(std::max(c.g, 0.f), 2.2f), std::pow(std::max(c.b, 0.f), 2.2f)};
}
glm::vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The scale and offset of a texture slot: identity where none was set.
glm::vec4 SlotST(const Material& m, int stId) {
  const Vector4 st = m.GetVector(stId);
  // All four at zero is read as a slot nobody set, since a scale of zero would squeeze the texture
  // to one texel. A zero scale together with a non-zero offset is kept as given.
  if (st.x == 0 && st.y == 0 && st.z == 0 && st.w == 0) return {1, 1, 0, 0};
  return {st.x, st.y, st.z, st.w};
}

const char* GlErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "GL error";
  }
}

// The engine's Vertex, read from the bound array buffer into attributes 0 to 3.
void PointVertexAttributes() {
  // The vertex array to change and the buffer to read must both be bound already: each pointer
  // call records the array buffer bound at that moment in the bound vertex array. Binding another
  // buffer afterwards leaves these attributes alone.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// A matrix an instance, its four columns from the bound array buffer into attributes 4 to 7.
void PointInstanceMatrices(GLsizei stride, size_t offset) {
  // A matrix attribute takes four consecutive locations of one column each. The divisor of 1 moves
  // on once a copy instead of once a vertex. With an offset of 128, column 2 is read from byte
  // 160, since a column is 16 bytes.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(4 + column);
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + column * sizeof(glm::vec4)));
    glVertexAttribDivisor(4 + column, 1);
  }
}

// A colour an instance, from the bound array buffer into attribute 8.
void PointInstanceColors() {
  // The same divisor as the matrices, so copy n takes matrix n and colour n. The buffer must hold
  // at least as many colours as the draw has copies; EnsureWhite sees to that for batches.
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
  glVertexAttribDivisor(8, 1);
}

struct MeshGpu {
  // Weak, so the cache never keeps a mesh alive. Sweep frees the GL names once the pointer has
  // expired.
  std::weak_ptr<Mesh> mesh;
  uint64_t version = ~uint64_t{0};
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<std::pair<size_t, int>> subMeshes;  // first index, index count
  bool hasColors = false;
  bool hasBlendOrSkin = false;
  // The vertex array that draws copies of this mesh together: the mesh's attributes and
  // the frame's shared matrix buffer, pointed at a group's matrices before each draw.
  GLuint batchVao = 0;
  GLuint batchVaoVbo = 0;  // the mesh buffer it was made for
};

// An instanced renderer's draw state: its vertex array (the mesh's attributes and its
// two instance buffers) and the buffers' uploaded copies.
struct InstanceGpu {
  GLuint vao = 0, matrixVbo = 0, colorVbo = 0;
  GLuint meshVbo = 0;  // the mesh buffers the vertex array reads
  // The id tells which GraphicsBuffer was uploaded and the version which state of it. A new id
  // calls for new storage, a new version only for new contents.
  int64_t matrixId = 0, colorId = 0;
  uint64_t matrixVersion = 0, colorVersion = 0;
  uint64_t frame = 0;
};

// Geometry written on the CPU, either one deformed mesh per skinned renderer or the effects of the
// camera being drawn. The byte counts are the capacity reached so far and only grow. For a
// deformed mesh, frame is when it was last computed and worldSpace whether its vertices already
// include the pose.
struct DynamicGpu {
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vboBytes = 0, iboBytes = 0;
  uint64_t frame = 0;
  bool worldSpace = false;
};

class Surface;

// The uniforms of one stage of a mesh program, and the one place they are written: a
// separable program's by its name (glProgramUniform), a linked program's while it is
// in use.
struct StageUniforms {
  GLuint program = 0;
  bool separate = false;
  // GL ignores a location of -1, which it returns for a uniform the program does not use. That is
  // why Submit can set every uniform on whichever variant is bound without asking which ones the
  // variant has.
  void Set(GLint at, int v) const { separate ? glProgramUniform1i(program, at, v) : glUniform1i(at, v); }
  void Set(GLint at, float v) const { separate ? glProgramUniform1f(program, at, v) : glUniform1f(at, v); }
  void Set(GLint at, const glm::vec2& v) const { Set2(at, &v, 1); }
  void Set(GLint at, const glm::vec3& v) const { Set3(at, &v, 1); }
  void Set(GLint at, const glm::vec4& v) const { Set4(at, &v, 1); }
  void Set2(GLint at, const glm::vec2* v, int n) const {
    separate ? glProgramUniform2fv(program, at, n, glm::value_ptr(*v)) : glUniform2fv(at, n, glm::value_ptr(*v));
  }
  void Set3(GLint at, const glm::vec3* v, int n) const {
    separate ? glProgramUniform3fv(program, at, n, glm::value_ptr(*v)) : glUniform3fv(at, n, glm::value_ptr(*v));
  }
  void Set4(GLint at, const glm::vec4* v, int n) const {
    separate ? glProgramUniform4fv(program, at, n, glm::value_ptr(*v)) : glUniform4fv(at, n, glm::value_ptr(*v));
  }
  void Set(GLint at, const glm::mat3& m) const {
    separate ? glProgramUniformMatrix3fv(program, at, 1, GL_FALSE, glm::value_ptr(m))
             : glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(m));
  }
  void Set(GLint at, const glm::mat4& m) const {
    separate ? glProgramUniformMatrix4fv(program, at, 1, GL_FALSE, glm::value_ptr(m))
             : glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m));
  }
};

// A mesh variant: with separable programs, the renderer's one vertex program and the
// variant's fragment program in a pipeline (a software driver then builds the vertex
// stage's code once, not once a variant); else a program linked whole.
struct MeshProgram {
  // Either this or the pipeline is non-zero, not both. UseMesh relies on it: it passes program to
  // glUseProgram in both cases, and the 0 of a separable variant is what lets the pipeline take
  // effect.
  GLuint program = 0;   // linked whole; 0 with separable programs
  GLuint pipeline = 0;  // with separable programs
  StageUniforms vertex, fragment;
  GLint model, normalMatrix, viewProj, outline, baseColor, baseMap, hasBaseMap, baseST, useVertexColor,
      metallic, roughness, mrMap, hasMrMap, occlusionMap, hasOcclusionMap, occlusionStrength, emission, emissionMap,
      hasEmissionMap, normalMap, hasNormalMap, normalScale, shadeColor, shadeMap, hasShadeMap, shadeToony, shadeShift,
      rimColor, rimPower, alphaCutoff, dither, cameraPos, viewDir, instanced,
      ambientSky, ambientEquator, ambientGround, dirCount, dirDirection, dirColor, pointCount, pointPosition,
      pointColor, pointSpot, fogMode, fogColor, fogParams;
};

// Locations are looked up once at start; a name the mode's shader does not use gives -1 and is
// ignored when set.
struct SkyProgram {
  GLuint program = 0;
  GLint cameraToWorld, tanHalf, tint, exposure, rotation, skyColor, horizonColor, groundColor, faces, hasFace,
      panorama, hasPanorama;
};

// Texture units of the mesh program (the sky program uses 0 to 6).
enum Unit : int { kUnitBase = 0, kUnitMr, kUnitOcclusion, kUnitEmission, kUnitShade, kUnitNormal, kUnitCount };

// A light as the shader takes it, copied once a frame. The colour already includes the intensity,
// which is kept apart only to sort by. A cosine cannot go below -1, so a spotCos of -2 marks a
// light without a cone.
struct LightData {
  bool directional;
  glm::vec3 position;
  glm::vec3 direction;  // towards the light for directional ones, the spot's axis for spots
  glm::vec3 color;
  float range;
  float spotCos;  // -2: no cone
  int32_t mask;
  float intensity;
};

// The material's look, resolved once per draw.
struct Look {
  // The defaults are a finished look of their own: solid, opaque magenta with no maps. Resolve
  // returns it untouched for a fallback draw, so that a material that cannot be drawn properly is
  // seen instead of vanishing.
  int shading = detail::kShadingSolid;
  glm::vec4 baseColor{1, 0, 1, 1};
  std::shared_ptr<Texture> baseMap;
  glm::vec4 baseST{1, 1, 0, 0};
  float metallic = 0, roughness = 1;
  std::shared_ptr<Texture> mrMap, occlusionMap, emissionMap, shadeMap, normalMap;
  float normalScale = 1;
  float occlusionStrength = 1;
  glm::vec3 emission{0};
  glm::vec4 shadeColor{0};
  float shadeToony = 0.9f, shadeShift = 0;
  float alphaCutoff = 0;
  glm::vec2 dither{0, 0};
  bool blend = false;
  int cull = 0;  // 0 none, 1 front, 2 back
  float outlineWidth = 0;
  glm::vec4 outlineColor{0, 0, 0, 1};
  bool vertexColors = true;
  glm::vec3 rimColor{0};  // light colour × intensity; zero: no rim
  float rimPower = 0;     // the attenuation rate
};

// One sub-mesh, effect or group of copies, ready to be sorted and drawn. It points at GL names and
// cached meshes it does not own, so it is only good for the camera it was collected for.
struct DrawItem {
  int queue = 0;
  int sortingOrder = 0;
  float depth = 0;
  std::shared_ptr<Material> material;
  bool fallback = false;
  GLuint vao = 0;
  size_t firstIndex = 0;
  int indexCount = 0;
  glm::mat4 model{1};
  bool hasColors = false;
  glm::vec3 center{0};
  int layer = 0;
  int instances = 0;   // above 0: one instanced draw of that many
  uint64_t order = 0;  // submission order, for stable sorts
  // A static mesh's draw that may join others of the same mesh and material.
  MeshGpu* batchMesh = nullptr;
  // A group of such draws: its matrices' place in the frame's batch buffer, and whether
  // its poses mirror (the winding each copy's own draw would have turned).
  bool batched = false;
  size_t batchOffset = 0;
  bool mirrored = false;
};

// The six planes of a view volume, taken from the rows of the view-projection matrix. glm stores
// columns first, so m[c][r] with a fixed r gathers a row. A point is inside when -w <= x, y, z <=
// w, and each half of that is one plane: the last row plus or minus another. The planes are not
// normalised, which does not matter as both sides of the test in Sees scale alike.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sees(const Bounds& b) const {
    const glm::vec3 c = b.center.ToGlm(), e = b.extents.ToGlm();
    for (const auto& p : planes) {
      // The box's reach towards the plane. For the plane (1,0,0,5) and a half size of 2, a centre
      // at x = -6 gives -1, not below -2, so the box is kept; at -8 it gives -3 and is culled. A
      // box near a corner may pass although it is outside, but a visible one is never dropped.
      const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

struct Target {
  GLuint fbo = 0;
  int width = 0, height = 0;
  GLint format = 0;  // the colour format of a render texture; 0 for the screen
};

// Folds v into the hash h (splitmix64's finaliser over an ordered combination).
uint64_t Mix(uint64_t h, uint64_t v) {
  uint64_t x = h * 0x9e3779b97f4a7c15ull + v + 0x632be59bd9b4e019ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The texture units a mesh variant samples.
uint32_t UnitsOf(detail::MeshVariant variant) {
  // Submit builds a held draw's state key from these units alone. Textures on units the variant
  // ignores would otherwise make new states that cost the driver nothing.
  switch (variant) {
    case detail::kVariantLitMapped:
      return 1u << kUnitBase | 1u << kUnitMr | 1u << kUnitOcclusion | 1u << kUnitEmission | 1u << kUnitNormal;
    case detail::kVariantToonMapped:
      return 1u << kUnitBase | 1u << kUnitEmission | 1u << kUnitShade;
    default:
      return 1u << kUnitBase;
  }
}

}  // namespace

// The depth-of-field pass: its program and the copies of the screen it reads.
struct DepthOfFieldPass {
  // Made on first use by ApplyDepthOfField, so an app that never turns the effect on pays nothing
  // for it.
  GLuint program = 0;
  GLint color, depth, texel, clip, lens, limits;
  GLuint colorTexture = 0, depthTexture = 0;
  // The size the two copies were made for. A different screen size makes them anew.
  int width = 0, height = 0;
};

// Everything the renderer owns. It must live in a shared_ptr: surfaces, overlay pass handles and
// the texture look-up hold weak pointers to it, and through these find out that the renderer is
// gone.
struct GlRenderer::Impl : std::enable_shared_from_this<GlRenderer::Impl> {
  explicit Impl(GlContext& c) : ctx(c), textureCache(std::make_shared<GlTextureCache>(c)) {}
  ~Impl();

  // A reference, so the context must outlive the renderer: even the destructor makes it current to
  // free the GL names.
  GlContext& ctx;
  bool ready = false;
  // One mesh program per shading variant, and the one bound now (none between frames).
  std::array<MeshProgram, detail::kMeshVariantCount> meshPrograms;
  bool separate = false;  // the variants share meshVertex (separable programs)
  GLuint meshVertex = 0;
  // The driver builds the shared vertex stage at the first mesh draw, on top of that
  // draw's own state. While the scene is covered, a frame with time to spare builds it
  // beforehand with one empty draw through a fragment program that costs next to
  // nothing to build, so that no first draw of the world pays for both.
  struct VertexStagePrimer {
    GLuint fragment = 0, pipeline = 0, vao = 0, vbo = 0, ibo = 0;
  } primer;
  // Set by PrimeVertexStage, by the first Submit that draws, or when the primer could not be
  // compiled. Once set, no more priming is tried.
  bool vertexStageBuilt = false;
  const MeshProgram* boundMesh = nullptr;
  std::array<SkyProgram, detail::kSkyModeCount> skyPrograms;  // one a sky mode, as the mesh's variants
  DepthOfFieldPass dof;
  // Holds no attributes. The sky and the depth of field draw three vertices without reading a
  // buffer, yet a core profile refuses to draw with no vertex array bound.
  GLuint emptyVao = 0;
  // Bound wherever a texture is absent, so that a sampler always has a complete texture behind it;
  // a separate uniform tells the shader whether the slot counts.
  GLuint whiteTexture = 0;
  // Raised before anything else in Frame, so the first frame is 1 and a stamp of 0 reads as never
  // used.
  uint64_t frame = 0;
  FrameStats stats;
  uint64_t nextOrder = 0;

  std::unordered_map<int64_t, MeshGpu> meshes;
  // By the renderer's instance id, so that a new renderer never inherits an old one's state.
  std::unordered_map<int64_t, DynamicGpu> skinned;
  std::unordered_map<int64_t, InstanceGpu> instanced;  // by the renderer's instance id
  DynamicGpu effects;  // lines, trails and particles of the camera being drawn
  // The matrices of the camera's batched draws, uploaded once a camera.
  GLuint batchVbo = 0;
  size_t batchVboBytes = 0;
  std::vector<glm::mat4> batchMatrices;
  // Every vertex array the mesh programs draw with has the same attributes, the
  // instances' too: a software driver builds a vertex shader for each layout it meets,
  // at its first draw. A draw of one reads one identity matrix and white; a batch reads
  // white for each of its copies.
  GLuint identityVbo = 0;
  GLuint whiteVbo = 0;
  size_t whiteCount = 0;
  // Shared with the UI pass: one copy of each texture, whichever pass draws it.
  std::shared_ptr<GlTextureCache> textureCache;
  std::unordered_map<int64_t, std::shared_ptr<Surface>> surfaces;
  std::unordered_map<int64_t, detail::TrailState> trails;
  std::unordered_map<int64_t, detail::ParticleState> particles;
  std::unordered_map<const Shader*, ShaderInfo> shaderInfo;
  std::set<std::string> logged;
  std::shared_ptr<Material> effectMaterial;

  struct Pass {
    uint64_t id;
    std::function<void(GlContext&)> fn;
  };
  std::vector<Pass> passes;
  // Ids are handed out once and not reused, so a handle removes its own pass even after others
  // were added or removed.
  uint64_t nextPass = 1;

  // Per frame.
  std::vector<LightData> lights;
  glm::vec3 ambientSky{0}, ambientEquator{0}, ambientGround{0};
  int fogMode = 0;
  glm::vec3 fogColor{0}, fogParams{0};
  // Plain pointers found anew each frame and dropped at its end; no renderer may be destroyed in
  // between.
  std::vector<Renderer*> renderers;
  // Keyed by the material's address, with null for the fallback look. Cleared at both ends of a
  // frame, since a material may change or its address be used again, and because the looks hold
  // shared textures.
  std::unordered_map<const Material*, Look> looks;
  std::vector<std::pair<float, const LightData*>> near;  // scratch of Submit

  // While the scene is covered, a frame draws on the screen at most one state it has not
  // drawn before (the program, blending, target and the sampling of each texture the
  // program reads: what a software driver builds a shader for), and none where the work
  // since the last frame's drawing was already long; the other new ones wait for later
  // frames, none more than a few. States are recorded only while covered.
  static constexpr double kNewStateBudgetMs = 12;
  static constexpr uint64_t kNewStatePatienceFrames = 8;
  bool covered = false;
  bool holding = false;  // covered, and drawing the screen
  bool newStateDrawn = false;
  uint64_t waitingSince = 0;  // the frame a new state was first held back in; 0: none waits
  std::chrono::steady_clock::time_point lastFrameEnd{};
  std::unordered_set<uint64_t> drawnStates;
  // Cleared every frame, because a texture's filter, size or mips can change under the same GL
  // name.
  std::unordered_map<GLuint, uint64_t> samplingKeys;  // this frame's, by texture name
  GLint targetFormat = 0;

  bool Init(std::string* error);
  void InitPrimer();
  // Builds the shared vertex stage while covered (see primer), where the frame has time.
  void PrimeVertexStage();
  bool InitMeshProgram(detail::MeshVariant variant, std::string* error);
  const MeshProgram& UseMesh(detail::MeshVariant variant);
  bool InitSkyProgram(detail::SkyMode mode, std::string* error);
  void LogOnce(const std::string& key, const std::string& text);
  void CheckErrors(const char* where);
  void Frame();
  void BeginFrameState();
  void DrawCamera(Camera& camera, const Target& target, const glm::ivec4& viewport, CameraClearFlags clear,
                  bool overlay);
  void DrawSky(Camera& camera, const glm::mat4& cameraToWorld);
  void CollectItems(Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward,
                    std::vector<DrawItem>& items);
  void Submit(const DrawItem& item, const glm::mat4& viewProj, const glm::vec3& eye);
  // Joins the opaque draws of one static mesh, material and layer into instanced draws.
  void Batch(std::vector<DrawItem>& items);
  GLuint BatchVaoFor(MeshGpu& mesh);
  // Points attributes 4 to 8 of the bound vertex array at one identity matrix and white.
  void PointSingleInstance();
  void EnsureWhite(size_t count);
  // The sampling of the texture bound on the active unit, as a driver keys its shaders.
  uint64_t SamplingKey(GLuint texture);
  // Whether a draw in this state goes ahead this frame (see covered).
  bool Admit(uint64_t state);
  Look Resolve(const Material* material, bool fallback);
  ShaderInfo InfoFor(const Shader* shader);
  MeshGpu* MeshFor(const std::shared_ptr<Mesh>& mesh);
  // The vertex array of an instanced renderer with its buffers uploaded; 0 for none.
  GLuint InstancesFor(InstancedMeshRenderer& renderer, const MeshGpu& mesh);
  void UploadDynamic(DynamicGpu& gpu, const std::vector<Vertex>& vertices, const std::vector<uint32_t>* indices);
  GLuint TextureFor(const std::shared_ptr<Texture>& texture);
  Surface* SurfaceFor(const std::shared_ptr<RenderTexture>& rt);
  void Sweep();
  void ApplyDepthOfField(const DepthOfField& settings, const Camera& camera, const Target& screen);
  std::shared_ptr<Texture2D> ReadTarget(GLuint fbo, int width, int height);
};

namespace {

// The GL side of a RenderTexture this renderer draws into.
class Surface final : public RenderTextureSurface {
 public:
  Surface(std::weak_ptr<GlRenderer::Impl> owner, int width, int height, RenderTextureFormat format)
      : owner_(std::move(owner)), width_(width), height_(height) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // The half-float format keeps colours above 1, which 8 bits a channel would cut off.
    internal = format == RenderTextureFormat::ARGBHalf ? GL_RGBA16F : GL_RGBA8;
    // No pixels are passed, so the byte type here says nothing about the storage; the internal
    // format alone decides that, for the half-float one too.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter reads mipmaps. This texture has only level 0 and would count
    // as incomplete with it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Only recorded here; SurfaceFor logs a failure and keeps cameras from drawing into the
    // surface. The new framebuffer stays bound, and DrawCamera binds its own target afterwards.
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~Surface() override {
    // The last owner may be a render texture released at any time, with another context current,
    // hence the MakeCurrent. If the renderer has gone there is nothing left to free: its
    // destructor has already orphaned every surface it held.
    if (auto owner = owner_.lock()) {
      owner->ctx.MakeCurrent();
      DeleteNames();
    }
  }

  std::shared_ptr<Texture2D> ReadPixels() override {
    auto owner = owner_.lock();
    // After Orphan the owner is empty and the framebuffer 0, and the read gives null. Without the
    // test, framebuffer 0 would read the default framebuffer's pixels instead.
    if (!owner || !fbo) return nullptr;
    owner->ctx.MakeCurrent();
    return owner->ReadTarget(fbo, width_, height_);
  }
  // The renderer's context must be current.
  void DeleteNames() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed so that a second call, such as the destructor's after Orphan, deletes nothing. GL may
    // have given the old names to new objects by then.
    fbo = color = depth = 0;
  }
  // Cut loose from the renderer: reads back nothing from now on.
  void Orphan() {
    // The names go first, while the owner is still known and its context is current.
    DeleteNames();
    owner_.reset();
  }
  int width() const { return width_; }
  int height() const { return height_; }

  GLuint fbo = 0, color = 0, depth = 0;
  GLint internal = GL_RGBA8;
  bool complete = false;

 private:
  std::weak_ptr<GlRenderer::Impl> owner_;
  int width_, height_;
};

GLint Loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

GlRenderer::Impl::~Impl() {
  // The context may belong to a window that is current elsewhere: make ours current
  // so that the names below are freed in the right one.
  ctx.MakeCurrent();
  // A program or pipeline still bound is only marked for deletion below.
  glUseProgram(0);
  if (separate) glBindProgramPipeline(0);
  // Render textures may hold these surfaces longer than the renderer lives. By now a weak pointer
  // to this object no longer locks, so the surfaces could not free their own names later; it has
  // to happen here.
  for (auto& [id, s] : surfaces) s->Orphan();
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    if (m.batchVao) glDeleteVertexArrays(1, &m.batchVao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (batchVbo) glDeleteBuffers(1, &batchVbo);
  if (identityVbo) glDeleteBuffers(1, &identityVbo);
  if (whiteVbo) glDeleteBuffers(1, &whiteVbo);
  for (auto& [id, i] : instanced) {
    glDeleteVertexArrays(1, &i.vao);
    glDeleteBuffers(1, &i.matrixVbo);
    glDeleteBuffers(1, &i.colorVbo);
  }
  auto freeDynamic = [](DynamicGpu& d) {
    if (d.vao) glDeleteVertexArrays(1, &d.vao);
    if (d.vbo) glDeleteBuffers(1, &d.vbo);
    if (d.ibo) glDeleteBuffers(1, &d.ibo);
  };
  for (auto& [r, d] : skinned) freeDynamic(d);
  freeDynamic(effects);
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  for (auto& m : meshPrograms) {
    if (m.program) glDeleteProgram(m.program);
    if (m.pipeline) glDeleteProgramPipelines(1, &m.pipeline);
    // With programs linked whole, the fragment stage is the same GL name as m.program, already
    // deleted above. Only separable variants own a fragment program of their own.
    if (separate && m.fragment.program) glDeleteProgram(m.fragment.program);
  }
  // One vertex program serves every pipeline, so it is deleted once, outside the loop.
  if (meshVertex) glDeleteProgram(meshVertex);
  if (primer.pipeline) glDeleteProgramPipelines(1, &primer.pipeline);
  if (primer.fragment) glDeleteProgram(primer.fragment);
  if (primer.vao) glDeleteVertexArrays(1, &primer.vao);
  if (primer.vbo) glDeleteBuffers(1, &primer.vbo);
  if (primer.ibo) glDeleteBuffers(1, &primer.ibo);
  for (auto& sky : skyPrograms)
    if (sky.program) glDeleteProgram(sky.program);
  if (dof.program) glDeleteProgram(dof.program);
  if (dof.colorTexture) glDeleteTextures(1, &dof.colorTexture);
  if (dof.depthTexture) glDeleteTextures(1, &dof.depthTexture);
}

void GlRenderer::Impl::LogOnce(const std::string& key, const std::string& text) {
  // The key alone decides: a second warning with the same key is dropped even if its text differs.
  // Callers put into the key whatever should be reported separately, such as a shader's name.
  if (logged.insert(key).second) Debug::LogWarning("{}", text);
}

void GlRenderer::Impl::CheckErrors(const char* where) {
  // GL can hold several error flags, and each call returns and clears one. The bound ends the loop
  // even if errors keep coming. The key has only the error code, so the first place to raise a
  // code is the one that gets logged.
  for (int i = 0; i < 16; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) return;
    LogOnce(std::string("gl error ") + std::to_string(e),
            fmt::format("OpenGL: {} (0x{:04x}) in {}", GlErrorName(e), static_cast<unsigned>(e), where));
  }
}

// Compiles one variant and looks up its uniforms. On failure it returns false and leaves what was
// made so far in meshPrograms, where Init's second attempt or the destructor finds and frees it.
bool GlRenderer::Impl::InitMeshProgram(detail::MeshVariant variant, std::string* error) {
  MeshProgram& mesh = meshPrograms[variant];
  if (separate) {
    const GLuint fs = CompileSeparable(GL_FRAGMENT_SHADER, detail::MeshFragmentShaderOf(variant, true), error);
    if (!fs) return false;
    glGenProgramPipelines(1, &mesh.pipeline);
    glUseProgramStages(mesh.pipeline, GL_VERTEX_SHADER_BIT, meshVertex);
    glUseProgramStages(mesh.pipeline, GL_FRAGMENT_SHADER_BIT, fs);
    mesh.vertex = {meshVertex, true};
    mesh.fragment = {fs, true};
  } else {
    mesh.program = CompileProgram(detail::MeshVertexShaderOf(false), detail::MeshFragmentShaderOf(variant, false), error);
    if (!mesh.program) return false;
    mesh.vertex = mesh.fragment = {mesh.program, false};
  }
  // The two are the same program when linked whole. When separable, each uniform has to be looked
  // up in the stage that declares it, or its location would come back as -1 and setting it would
  // do nothing.
  const GLuint v = mesh.vertex.program, p = mesh.fragment.program;
  mesh.model = Loc(v, "u_model");
  mesh.normalMatrix = Loc(v, "u_normalMatrix");
  mesh.viewProj = Loc(v, "u_viewProj");
  mesh.outline = Loc(v, "u_outline");
  mesh.instanced = Loc(v, "u_instanced");
  mesh.baseColor = Loc(p, "u_baseColor");
  mesh.baseMap = Loc(p, "u_baseMap");
  mesh.hasBaseMap = Loc(p, "u_hasBaseMap");
  mesh.baseST = Loc(p, "u_baseST");
  mesh.useVertexColor = Loc(p, "u_useVertexColor");
  mesh.metallic = Loc(p, "u_metallic");
  mesh.roughness = Loc(p, "u_roughness");
  mesh.mrMap = Loc(p, "u_mrMap");
  mesh.hasMrMap = Loc(p, "u_hasMrMap");
  mesh.occlusionMap = Loc(p, "u_occlusionMap");
  mesh.hasOcclusionMap = Loc(p, "u_hasOcclusionMap");
  mesh.occlusionStrength = Loc(p, "u_occlusionStrength");
  mesh.emission = Loc(p, "u_emission");
  mesh.emissionMap = Loc(p, "u_emissionMap");
  mesh.hasEmissionMap = Loc(p, "u_hasEmissionMap");
  mesh.normalMap = Loc(p, "u_normalMap");
  mesh.hasNormalMap = Loc(p, "u_hasNormalMap");
  mesh.normalScale = Loc(p, "u_normalScale");
  mesh.shadeColor = Loc(p, "u_shadeColor");
  mesh.shadeMap = Loc(p, "u_shadeMap");
  mesh.hasShadeMap = Loc(p, "u_hasShadeMap");
  mesh.shadeToony = Loc(p, "u_shadeToony");
  mesh.shadeShift = Loc(p, "u_shadeShift");
  mesh.rimColor = Loc(p, "u_rimColor");
  mesh.rimPower = Loc(p, "u_rimPower");
  mesh.alphaCutoff = Loc(p, "u_alphaCutoff");
  mesh.dither = Loc(p, "u_dither");
  mesh.cameraPos = Loc(p, "u_cameraPos");
  mesh.viewDir = Loc(p, "u_viewDir");
  mesh.ambientSky = Loc(p, "u_ambientSky");
  mesh.ambientEquator = Loc(p, "u_ambientEquator");
  mesh.ambientGround = Loc(p, "u_ambientGround");
  mesh.dirCount = Loc(p, "u_dirCount");
  mesh.dirDirection = Loc(p, "u_dirDirection");
  mesh.dirColor = Loc(p, "u_dirColor");
  mesh.pointCount = Loc(p, "u_pointCount");
  mesh.pointPosition = Loc(p, "u_pointPosition");
  mesh.pointColor = Loc(p, "u_pointColor");
  mesh.pointSpot = Loc(p, "u_pointSpot");
  mesh.fogMode = Loc(p, "u_fogMode");
  mesh.fogColor = Loc(p, "u_fogColor");
  mesh.fogParams = Loc(p, "u_fogParams");
  // A linked program's uniforms can only be set while it is in use; separable ones are set by
  // name. The sampler units are constant, so they are written once here and no draw touches them.
  if (!separate) glUseProgram(p);
  mesh.fragment.Set(mesh.baseMap, kUnitBase);
  mesh.fragment.Set(mesh.mrMap, kUnitMr);
  mesh.fragment.Set(mesh.occlusionMap, kUnitOcclusion);
  mesh.fragment.Set(mesh.emissionMap, kUnitEmission);
  mesh.fragment.Set(mesh.shadeMap, kUnitShade);
  mesh.fragment.Set(mesh.normalMap, kUnitNormal);
  if (!separate) glUseProgram(0);
  return true;
}

const MeshProgram& GlRenderer::Impl::UseMesh(detail::MeshVariant variant) {
  // Skips the bind when this variant is the one bound last. Code that binds another program must
  // therefore reset boundMesh to null, as DrawCamera does around the sky, or the next mesh would
  // draw with the wrong program.
  const MeshProgram& p = meshPrograms[variant];
  if (boundMesh != &p) {
    // A program in use (the sky's) would hide the pipeline.
    glUseProgram(p.program);
    if (p.pipeline) glBindProgramPipeline(p.pipeline);
    boundMesh = &p;
  }
  return p;
}

bool GlRenderer::Impl::InitSkyProgram(detail::SkyMode mode, std::string* error) {
  SkyProgram& sky = skyPrograms[mode];
  sky.program = CompileProgram(detail::kSkyVertexShader, detail::SkyFragmentShaderOf(mode), error);
  if (!sky.program) return false;

  const GLuint s = sky.program;
  sky.cameraToWorld = Loc(s, "u_cameraToWorld");
  sky.tanHalf = Loc(s, "u_tanHalf");
  sky.tint = Loc(s, "u_tint");
  sky.exposure = Loc(s, "u_exposure");
  sky.rotation = Loc(s, "u_rotation");
  sky.skyColor = Loc(s, "u_skyColor");
  sky.horizonColor = Loc(s, "u_horizonColor");
  sky.groundColor = Loc(s, "u_groundColor");
  sky.faces = Loc(s, "u_faces");
  sky.hasFace = Loc(s, "u_hasFace");
  sky.panorama = Loc(s, "u_panorama");
  sky.hasPanorama = Loc(s, "u_hasPanorama");
  glUseProgram(s);
  // The six faces take units 0 to 5 and the panorama unit 6. DrawSky binds its textures by the
  // same numbers, so the two must change together.
  const GLint faceUnits[6] = {0, 1, 2, 3, 4, 5};
  glUniform1iv(sky.faces, 6, faceUnits);
  glUniform1i(sky.panorama, 6);
  glUseProgram(0);
  return true;
}

// Makes everything that does not depend on the scene. Any failure to build a mesh or sky program
// returns false, after which the renderer draws nothing.
bool GlRenderer::Impl::Init(std::string* error) {
  ctx.MakeCurrent();
  // Linked programs where the driver has no separable ones, or where asked to (to
  // compare the two).
  const char* linked = std::getenv("HV_GL_LINKED_PROGRAMS");
  // The variable forces linked programs when set to anything but an empty string or "0".
  separate = HasSeparateShaderObjects() && !(linked && *linked && std::strcmp(linked, "0") != 0);
  const auto initMeshPrograms = [&] {
    if (separate) {
      meshVertex = CompileSeparable(GL_VERTEX_SHADER, detail::MeshVertexShaderOf(true), error);
      if (!meshVertex) return false;
    }
    for (int v = 0; v < detail::kMeshVariantCount; ++v)
      if (!InitMeshProgram(static_cast<detail::MeshVariant>(v), error)) return false;
    return true;
  };
  bool made = initMeshPrograms();
  if (!made && separate) {
    // A driver that lists the extension but does not build the stages apart draws with
    // the programs linked whole.
    LogOnce("separable programs", fmt::format("OpenGL renderer: no separable programs ({})", error ? *error : ""));
    for (auto& m : meshPrograms) {
      if (m.pipeline) glDeleteProgramPipelines(1, &m.pipeline);
      if (m.fragment.program) glDeleteProgram(m.fragment.program);
      // Emptying the entries matters as much as the deletes: the second attempt and the destructor
      // would otherwise meet names that were already freed. With separate now false, the same
      // lambda takes the linked path, and a second failure is final.
      m = {};
    }
    if (meshVertex) glDeleteProgram(meshVertex);
    meshVertex = 0;
    separate = false;
    made = initMeshPrograms();
  }
  if (!made) return false;
  for (int m = 0; m < detail::kSkyModeCount; ++m)
    if (!InitSkyProgram(static_cast<detail::SkyMode>(m), error)) return false;

  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &batchVbo);
  glGenBuffers(1, &identityVbo);
  glBindBuffer(GL_ARRAY_BUFFER, identityVbo);
  const glm::mat4 identity(1);
  glBufferData(GL_ARRAY_BUFFER, sizeof identity, glm::value_ptr(identity), GL_STATIC_DRAW);
  glGenBuffers(1, &whiteVbo);
  EnsureWhite(64);
  // Comes after the identity and white buffers were generated, since the primer's vertex array
  // records their names.
  if (separate) InitPrimer();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // As with any texture of a single level, the default mipmap filter would leave it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  CheckErrors("setting up the renderer");
  return true;
}

void GlRenderer::Impl::InitPrimer() {
  std::string error;
  primer.fragment = CompileSeparable(GL_FRAGMENT_SHADER, detail::kPrimerFragmentShader, &error);
  if (!primer.fragment) {
    LogOnce("primer", fmt::format("OpenGL renderer: no vertex stage primer ({})", error));
    vertexStageBuilt = true;  // nothing to build it with: the first draw does
    return;
  }
  // The same vertex program as every mesh pipeline, joined to the cheap fragment program. Only
  // that sharing makes the primer useful, so it exists with separable programs alone.
  glGenProgramPipelines(1, &primer.pipeline);
  glUseProgramStages(primer.pipeline, GL_VERTEX_SHADER_BIT, meshVertex);
  glUseProgramStages(primer.pipeline, GL_FRAGMENT_SHADER_BIT, primer.fragment);
  // The mesh draws' vertex layout: the driver keys the vertex stage's code by it.
  glGenVertexArrays(1, &primer.vao);
  glGenBuffers(1, &primer.vbo);
  glGenBuffers(1, &primer.ibo);
  glBindVertexArray(primer.vao);
  glBindBuffer(GL_ARRAY_BUFFER, primer.vbo);
  const Vertex vertex{};
  glBufferData(GL_ARRAY_BUFFER, sizeof vertex, &vertex, GL_STATIC_DRAW);
  PointVertexAttributes();
  PointSingleInstance();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, primer.ibo);
  const uint32_t indices[3] = {0, 0, 0};  // one triangle of no area: nothing to fill
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Runs one draw whose only effect is that the driver builds the vertex stage. Colour and depth
// writes are masked off and then restored. It also leaves depth testing and blending disabled,
// which is harmless at the end of a frame because every camera sets both for itself.
void GlRenderer::Impl::PrimeVertexStage() {
  glUseProgram(0);
  glBindProgramPipeline(primer.pipeline);
  glBindVertexArray(primer.vao);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindProgramPipeline(0);
  vertexStageBuilt = true;
}

ShaderInfo GlRenderer::Impl::InfoFor(const Shader* shader) {
  // A material without a shader comes out as Unknown and so is drawn magenta. For others the name
  // is compared once per shader and the answer kept.
  if (!shader) return {};
  auto it = shaderInfo.find(shader);
  if (it != shaderInfo.end()) return it->second;
  const ShaderInfo info = Classify(shader->name());
  shaderInfo.emplace(shader, info);
  // Once per shader: a run's log tells which looks reached the screen (an unknown one
  // has its own warning).
  if (info.family != Family::Unknown) Debug::Log("OpenGL renderer: drawing with shader \"{}\"", shader->name());
  return info;
}

uint64_t GlRenderer::Impl::SamplingKey(GLuint texture) {
  // The queries below read whatever is bound on the active unit, so the caller binds this very
  // texture first. They are slow on some drivers, and a texture is asked about once a frame at
  // most.
  auto [it, fresh] = samplingKeys.try_emplace(texture);
  if (!fresh) return it->second;
  GLint level[3] = {}, params[4] = {}, swizzle[4] = {}, mip1 = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &level[0]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &level[1]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &level[2]);
  // A width above 0 at level 1 means that the texture has mipmaps.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &mip1);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &params[0]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &params[1]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &params[2]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &params[3]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is 296.
  const auto pot = [](GLint n) { return n > 0 && (n & (n - 1)) == 0; };
  // Only whether a side is a power of two goes into the key, not its length, so 256x256 and
  // 512x512 can share a state. A texture of 256x300 with mipmaps gives 1 + 0 + 4 = 5.
  uint64_t h = Mix(static_cast<uint64_t>(level[0]), (pot(level[1]) ? 1u : 0u) | (pot(level[2]) ? 2u : 0u) |
                                                          (mip1 > 0 ? 4u : 0u));
  for (GLint v : params) h = Mix(h, static_cast<uint64_t>(v));
  for (GLint v : swizzle) h = Mix(h, static_cast<uint64_t>(v));
  return it->second = h;
}

// The gate for draws while the scene is covered. A false answer means the caller skips the draw
// for this frame and it is asked about again in the next. States are remembered across frames, so
// each is held back only until its first draw.
bool GlRenderer::Impl::Admit(uint64_t state) {
  if (!covered || drawnStates.contains(state)) return true;
  // A default time point means that no frame has ended yet; there is then nothing to measure from,
  // and the frame does not count as late.
  const bool late = lastFrameEnd != std::chrono::steady_clock::time_point{} &&
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastFrameEnd).count() >
                        kNewStateBudgetMs;
  // A state first held back in frame 100 is let through from frame 108 on, however late the frame
  // is. The limit of one new state a frame still applies, so several waiting states go one after
  // another.
  const bool waitedEnough = waitingSince != 0 && frame - waitingSince >= kNewStatePatienceFrames;
  if (newStateDrawn || (late && !waitedEnough)) {
    ++stats.heldBack;
    if (waitingSince == 0) waitingSince = frame;
    return false;
  }
  newStateDrawn = true;
  // The wait starts afresh with every state admitted. If others are still held back, the next one
  // refused, even in this same frame, sets the mark again.
  waitingSince = 0;
  drawnStates.insert(state);
  return true;
}

// Turns a material's properties into the values Submit sends. Everything shared by the families
// comes before the switch; toon and particle looks return from inside it, and the lit and unlit
// ones go on to the code after it. It only reads the material, and the result is kept for one
// frame.
Look GlRenderer::Impl::Resolve(const Material* m, bool fallback) {
  Look look;
  if (!m || fallback) return look;  // magenta, opaque
  const Ids& id = PropertyIds();
  const ShaderInfo info = InfoFor(m->shader().get());
  // Blended: a transparent render queue, or a transparent surface type where the
  // material states one ("_Surface" 1, as pipeline materials carry it).
  look.blend = m->renderQueue() >= kTransparentQueueFrom || m->GetFloat(id.surface) >= 1.f;
  const bool alphaTest = m->IsKeywordEnabled("_ALPHATEST_ON");
  // A blended material clips only when asked to: its alpha is for blending.
  const auto clipAt = [&](float cutoff) { return look.blend && !alphaTest ? 0.f : cutoff; };
  if (info.rim) {
    // A negative, NaN or infinite value adds nothing rather than darkening or
    // reaching the shader undefined.
    const float intensity = m->GetFloat(id.rimIntensity), rate = m->GetFloat(id.rimAttenuationRate);
    // Written as "above 0", the test also refuses NaN, for which every comparison is false. The
    // product is checked again channel by channel, since a finite intensity times a large colour
    // can still overflow.
    if (intensity > 0 && std::isfinite(intensity)) {
      const glm::vec3 c = Rgb(m->GetColor(id.rimLightColor)) * intensity;
      for (int k = 0; k < 3; ++k) look.rimColor[k] = std::isfinite(c[k]) && c[k] > 0 ? c[k] : 0.f;
    }
    look.rimPower = rate > 0 && std::isfinite(rate) ? rate : 0.f;
  }
  switch (info.family) {
    case Family::World: {
      // Both colours multiply, so a material may be tinted through either: 0.5 in each gives 0.25.
      look.baseColor = Rgba(m->GetColor(id.baseColor)) * Rgba(m->GetColor(id.baseColorFactor));
      // The map and its scale and offset are taken from the same slot. Mixing them would lay one
      // texture out with the other's tiling.
      const bool ownMap = m->GetTexture(id.baseMap) != nullptr;
      look.baseMap = m->GetTexture(ownMap ? id.baseMap : id.baseColorTexture);
      look.baseST = SlotST(*m, ownMap ? id.baseMapST : id.baseColorTextureST);
      look.alphaCutoff = clipAt(m->GetFloat(id.alphaCutoff));
      if (info.dither) {
        // An end above 0 means that the material states its own range; otherwise both distances
        // are replaced, not just the end.
        const float start = m->GetFloat(id.ditherStart), end = m->GetFloat(id.ditherEnd);
        // What comes nearer than about an arm's length dissolves.
        look.dither = end > 0 ? glm::vec2(start, end) : glm::vec2(0.3f, 1.5f);
      }
      break;
    }
    case Family::ModelLit:
    case Family::ModelUnlit: {
      // The importer writes both; "_Color" wins once the app changed the main colour.
      const Color factor = m->GetColor(id.baseColorFactor), legacy = m->GetColor(id.color);
      look.baseColor = Rgba(legacy == factor ? factor : legacy);
      // The main texture comes first here because it is the slot an app writes when it swaps the
      // picture; the importer's slot serves when that one is empty.
      const bool mainTex = m->GetTexture(id.mainTex) != nullptr;
      look.baseMap = m->GetTexture(mainTex ? id.mainTex : id.baseColorTexture);
      look.baseST = SlotST(*m, mainTex ? id.mainTexST : id.baseColorTextureST);
      look.alphaCutoff = clipAt(m->GetFloat(id.alphaCutoff));
      look.cull = static_cast<int>(m->GetFloat(id.cull));
      break;
    }
    case Family::Toon: {
      look.baseColor = Rgba(m->GetColor(id.color));
      look.baseMap = m->GetTexture(id.mainTex);
      look.baseST = SlotST(*m, id.mainTexST);
      look.shadeColor = Rgba(m->GetColor(id.shadeColor));
      look.shadeMap = m->GetTexture(id.shadeTexture);
      look.shadeToony = m->GetFloat(id.shadeToony);
      look.shadeShift = m->GetFloat(id.shadeShift);
      look.emission = Rgb(m->GetColor(id.emissionColor));
      look.emissionMap = m->GetTexture(id.emissionMap);
      // 0 means no clipping, so an alpha-tested material with a cutoff of 0 is raised to 0.001 and
      // still counts as clipped.
      look.alphaCutoff = alphaTest ? std::max(m->GetFloat(id.cutoff), 1e-3f) : 0.f;
      look.cull = static_cast<int>(m->GetFloat(id.cull));
      look.outlineWidth = m->GetFloat(id.outlineWidth);
      look.outlineColor = Rgba(m->GetColor(id.outlineColor));
      look.shading = detail::kShadingToon;
      // Leaves before the metallic and roughness part: toon draws keep those at their defaults and
      // have set their own emission above.
      return look;
    }
    case Family::Particle:
      look.baseColor = Rgba(m->GetColor(id.color));
      look.baseMap = m->GetTexture(id.mainTex);
      look.baseST = SlotST(*m, id.mainTexST);
      look.shading = detail::kShadingUnlit;
      // Blended whatever its render queue says. Having no lit part, it returns here as well.
      look.blend = true;
      return look;
    case Family::Unknown:
      // The magenta look, with its solid shading left as it is.
      return look;
  }
  look.shading = info.lit ? detail::kShadingLit : detail::kShadingUnlit;
  if (info.lit) {
    look.metallic = m->GetFloat(id.metallic);
    look.roughness = m->GetFloat(id.roughness);
    look.mrMap = m->GetTexture(id.mrTexture);
    look.occlusionMap = m->GetTexture(id.occlusionTexture);
    look.normalMap = m->GetTexture(id.normalTexture);
    // Materials that lack the property get full strength instead of the value GetFloat has for an
    // absent one. The same goes for the occlusion below.
    look.normalScale = m->HasProperty(id.normalScale) ? m->GetFloat(id.normalScale) : 1.f;
    look.occlusionStrength = m->HasProperty(id.occlusionStrength) ? m->GetFloat(id.occlusionStrength) : 1.f;
    // Emission: the factor (× texture) × the changeable intensity where the shader has one.
    look.emission = Rgb(m->GetColor(id.emissive));
    if (m->HasProperty(id.emissiveIntensity)) look.emission *= m->GetFloat(id.emissiveIntensity);
    look.emissionMap = m->GetTexture(id.emissiveTexture);
  }
  return look;
}

// Brings an instanced renderer's matrices and colours up to date and returns the vertex array that
// joins them to the mesh. Both buffers are needed: with either absent it returns 0 and
// CollectItems leaves the renderer out.
GLuint GlRenderer::Impl::InstancesFor(InstancedMeshRenderer& r, const MeshGpu& gpu) {
  GraphicsBuffer* matrices = r.matrixBuffer().get();
  GraphicsBuffer* colors = r.colorBuffer().get();
  if (!matrices || !colors) return 0;
  InstanceGpu& inst = instanced[r.GetInstanceID()];
  // Stamped here, and CollectItems only comes here for renderers in view. One that stays out of
  // view may lose its buffers to Sweep and is then uploaded in full when it returns.
  inst.frame = frame;
  if (!inst.vao) {
    glGenVertexArrays(1, &inst.vao);
    glGenBuffers(1, &inst.matrixVbo);
    glGenBuffers(1, &inst.colorVbo);
  }
  // A buffer is uploaded whole at its capacity once, then again only when it changed.
  auto upload = [](GLuint vbo, const GraphicsBuffer& b, int64_t& id, uint64_t& version) {
    if (id == b.id() && version == b.version()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto bytes = static_cast<GLsizeiptr>(b.bytes().size());
    // Another GraphicsBuffer may have another size and needs new storage. The same one keeps its
    // capacity, so only its contents are replaced.
    if (id != b.id()) {
      glBufferData(GL_ARRAY_BUFFER, bytes, b.bytes().data(), GL_DYNAMIC_DRAW);
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, b.bytes().data());
    }
    id = b.id();
    version = b.version();
  };
  // Must be worked out before the uploads, which overwrite the stored ids. Computed afterwards, a
  // replaced buffer would never be noticed here.
  const bool rebind = inst.meshVbo != gpu.vbo || inst.matrixId != matrices->id() || inst.colorId != colors->id();
  upload(inst.matrixVbo, *matrices, inst.matrixId, inst.matrixVersion);
  upload(inst.colorVbo, *colors, inst.colorId, inst.colorVersion);
  if (rebind) {
    glBindVertexArray(inst.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    PointVertexAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, inst.matrixVbo);
    PointInstanceMatrices(InstancedMeshRenderer::kMatrixStride, 0);
    glBindBuffer(GL_ARRAY_BUFFER, inst.colorVbo);
    // The attribute set-up assumes tightly packed glm types. Should the renderer's strides change,
    // this stops the build instead of letting the instances be read askew.
    static_assert(InstancedMeshRenderer::kMatrixStride == sizeof(glm::mat4) &&
                  InstancedMeshRenderer::kColorStride == sizeof(glm::vec4));
    PointInstanceColors();
    // The index buffer binding belongs to the vertex array, unlike the array buffer's, so it is
    // made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBindVertexArray(0);
    inst.meshVbo = gpu.vbo;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return inst.vao;
}

// Returns the GL copy of a mesh and uploads it again when its version moved on. Null stands for a
// mesh that is gone or has no vertices. The pointer stays good while other meshes are added, as an
// unordered_map does not move its elements; only Sweep removes them, after all cameras are drawn.
MeshGpu* GlRenderer::Impl::MeshFor(const std::shared_ptr<Mesh>& m) {
  if (!m || !m->IsAlive() || m->vertexCount() == 0) return nullptr;
  MeshGpu& gpu = meshes[m->GetInstanceID()];
  if (gpu.vao && gpu.version == m->version()) return &gpu;
  gpu.mesh = m;
  gpu.version = m->version();
  // The names are made once and then refilled. Vertex arrays that point at these buffers, such as
  // the batch one and those of instanced renderers, therefore survive a change of the mesh.
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  const std::vector<Vertex> vertices = detail::MeshVertices(*m);
  std::vector<uint32_t> indices;
  gpu.subMeshes.clear();
  for (int s = 0; s < m->subMeshCount(); ++s) {
    const auto& tri = m->GetTriangles(s);
    // All sub-meshes share one index buffer. Two with 6 and 9 indices become the ranges (0, 6) and
    // (6, 9).
    gpu.subMeshes.emplace_back(indices.size(), static_cast<int>(tri.size()));
    indices.insert(indices.end(), tri.begin(), tri.end());
  }
  gpu.hasColors = !m->colors().empty();
  gpu.hasBlendOrSkin = m->blendShapeCount() > 0 || !m->boneWeights().empty();
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Before PointSingleInstance, which binds other array buffers: these attributes have to record
  // the mesh's own.
  PointVertexAttributes();
  PointSingleInstance();
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return &gpu;
}

void GlRenderer::Impl::PointSingleInstance() {
  // A draw that is not instanced reads element 0 of each attribute that has a divisor, so one
  // matrix and one white are enough for any number of vertices. Leaves whiteVbo bound as the array
  // buffer.
  glBindBuffer(GL_ARRAY_BUFFER, identityVbo);
  PointInstanceMatrices(sizeof(glm::mat4), 0);
  glBindBuffer(GL_ARRAY_BUFFER, whiteVbo);
  PointInstanceColors();
}

void GlRenderer::Impl::EnsureWhite(size_t count) {
  if (count <= whiteCount) return;
  // At least doubles, so that slowly growing batches do not upload again each time: from 64, a
  // need of 65 makes 128, and a need of 300 makes 300. It never shrinks.
  whiteCount = std::max(count, 2 * whiteCount);
  const std::vector<glm::vec4> white(whiteCount, glm::vec4(1));
  // The same buffer, new storage: the vertex arrays reading it stay as they are.
  glBindBuffer(GL_ARRAY_BUFFER, whiteVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(white.size() * sizeof(glm::vec4)), white.data(),
               GL_STATIC_DRAW);
}

void GlRenderer::Impl::UploadDynamic(DynamicGpu& gpu, const std::vector<Vertex>& vertices,
                                     const std::vector<uint32_t>* indices) {
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    // The instance attributes read buffers whose names never change, so they are set up once, when
    // the array is made.
    PointSingleInstance();
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  const size_t bytes = vertices.size() * sizeof(Vertex);
  // Orphans the old store so that a draw still reading it does not stall the upload.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(bytes, gpu.vboBytes)), nullptr, GL_STREAM_DRAW);
  // The capacity keeps its largest value. After 4000 bytes, an upload of 3000 still allocates
  // 4000, so that geometry whose size varies settles on one size of store.
  gpu.vboBytes = std::max(bytes, gpu.vboBytes);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  PointVertexAttributes();
  // Null for deformed meshes: their triangles are those of the mesh, and CollectItems attaches its
  // index buffer to this vertex array instead.
  if (indices) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    const size_t ib = indices->size() * sizeof(uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(ib, gpu.iboBytes)), nullptr, GL_STREAM_DRAW);
    gpu.iboBytes = std::max(ib, gpu.iboBytes);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices->data());
  }
  glBindVertexArray(0);
}

// Returns the GL name of a texture, or 0 where there is none to draw with, in which case callers
// bind white. A render texture counts only while its current surface is the one kept here, so one
// that was released or never drawn into gives 0. No surface is made here.
GLuint GlRenderer::Impl::TextureFor(const std::shared_ptr<Texture>& t) {
  if (!t || !t->IsAlive()) return 0;
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(t)) {
    auto it = surfaces.find(rt->GetInstanceID());
    return it != surfaces.end() && rt->surface() == it->second.get() ? it->second->color : 0;
  }
  return textureCache->NameFor(std::dynamic_pointer_cast<Texture2D>(t));
}

// Finds or makes the surface a camera draws into. Null tells Frame to skip the camera: the texture
// is gone, could not be created, or its framebuffer is incomplete.
Surface* GlRenderer::Impl::SurfaceFor(const std::shared_ptr<RenderTexture>& rt) {
  if (!rt || !rt->IsAlive()) return nullptr;
  if (!rt->IsCreated() && !rt->Create()) return nullptr;
  auto& slot = surfaces[rt->GetInstanceID()];
  // A released (or resized) texture dropped its surface: make a new one.
  if (!slot || rt->surface() != slot.get() || slot->width() != rt->width() || slot->height() != rt->height()) {
    // The old surface is cut loose before its slot is overwritten. Others may still hold it, and
    // it must not read back from names that are about to be freed.
    if (slot) slot->Orphan();
    slot = std::make_shared<Surface>(weak_from_this(), rt->width(), rt->height(), rt->format());
    rt->SetSurface(slot);
    if (!slot->complete) LogOnce("rt incomplete", "a render texture's framebuffer is incomplete; it stays black");
  }
  return slot->complete ? slot.get() : nullptr;
}

std::shared_ptr<Texture2D> GlRenderer::Impl::ReadTarget(GLuint fbo, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // Widened before multiplying, so that a large target does not overflow int. RGBA takes 4 bytes a
  // pixel.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL's rows start at the bottom, as Texture2D's do.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  CheckErrors("reading pixels back");
  auto out = Texture2D::Create(width, height, TextureFormat::RGBA32);
  out->LoadRawTextureData(pixels);
  return out;
}

// Gathers what all cameras of the frame share: ambient light, fog, lights and visible renderers.
// It also moves trails and particles on. It has to run before the first DrawCamera, which only
// reads these.
void GlRenderer::Impl::BeginFrameState() {
  auto& rs = RenderSettings::Current();
  const float k = rs.ambientIntensity;
  switch (rs.ambientMode) {
    case AmbientMode::Flat:
      ambientSky = ambientEquator = ambientGround = Rgb(rs.ambientLight) * k;
      break;
    case AmbientMode::Trilight:
    case AmbientMode::Skybox:
      ambientSky = Rgb(rs.ambientSkyColor) * k;
      ambientEquator = Rgb(rs.ambientEquatorColor) * k;
      ambientGround = Rgb(rs.ambientGroundColor) * k;
      break;
  }
  // The shader's code for fog: 0 off, 1 linear, 2 exponential, 3 for the mode that is left.
  fogMode = !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
  fogColor = Rgb(rs.fogColor);
  fogParams = {rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance};

  auto& scenes = SceneManager::Instance();
  lights.clear();
  for (auto* l : scenes.FindObjectsByType<Light>()) {
    if (!l->IsActiveAndEnabled() || l->intensity() <= 0) continue;
    LightData d{};
    d.directional = l->type() == LightType::Directional;
    d.position = l->transform().position().ToGlm();
    const glm::vec3 forward = l->transform().forward().ToGlm();
    // The shader wants the direction towards a directional light, which is against the way the
    // light shines. Spots keep their forward axis, against which the cone is measured.
    d.direction = d.directional ? -forward : forward;
    d.color = Rgb(l->color()) * l->intensity();
    d.intensity = l->intensity();
    d.range = l->range();
    // The angle is the cone's full width, so half of it is compared: 60 degrees give cos 30, about
    // 0.866.
    d.spotCos = l->type() == LightType::Spot ? std::cos(glm::radians(l->spotAngle() * 0.5f)) : -2.f;
    d.mask = l->cullingMask();
    lights.push_back(d);
  }
  // The brightest directional lights first: they are the ones kept when there are many.
  std::stable_sort(lights.begin(), lights.end(), [](const LightData& a, const LightData& b) {
    // Directional lights come before the rest, and among themselves by falling intensity. Two
    // others never order before one another, so the stable sort leaves them as found; Submit sorts
    // those per draw.
    if (a.directional != b.directional) return a.directional;
    return a.directional && a.intensity > b.intensity;
  });

  renderers.clear();
  for (auto* r : scenes.FindObjectsByType<Renderer>()) {
    if (r->isVisible()) renderers.push_back(r);
  }

  // Trails and particles move once per frame, whatever the number of cameras.
  const auto& time = FrameLoop::Current().Time();
  for (auto* r : renderers) {
    if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
      // The first sight of a trail makes an empty state. The frame stamp keeps it from Sweep for
      // as long as the renderer is visible.
      auto& state = trails[trail->GetInstanceID()];
      state.frame = frame;
      state.Advance(*trail, trail->transform().position(), time.time);
    } else if (auto* fx = dynamic_cast<ParticleRenderer*>(r)) {
      auto& state = particles[fx->GetInstanceID()];
      state.frame = frame;
      state.Advance(*fx, fx->transform().localToWorldMatrix(), static_cast<float>(time.deltaTime));
    }
  }
}

void GlRenderer::Impl::CollectItems(Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye,
                                    const glm::vec3& forward, std::vector<DrawItem>& items) {
  // Built from the matrix that will draw the items, so an overlay is culled by the viewport shape
  // it takes over from its base camera.
  const Frustum frustum(viewProj);
  const int32_t mask = camera.cullingMask();
  Strip strips;
  struct EffectRange {
    Renderer* renderer;
    size_t first;
    int count;
  };
  std::vector<EffectRange> effectRanges;
  const glm::mat4 cameraToWorld = camera.cameraToWorldMatrix().ToGlm();
  const Vector3 right{glm::vec3(cameraToWorld[0])}, up{glm::vec3(cameraToWorld[1])};
  const auto& time = FrameLoop::Current().Time();

  // Adds a draw for each sub-mesh that has both indices and a material entry. The instanced,
  // deformed and static meshes below all go through it, and mark the items they added afterwards
  // where needed.
  auto addItems = [&](Renderer* r, GLuint vao, const std::vector<std::pair<size_t, int>>& ranges,
                      const glm::mat4& model, bool hasColors, const glm::vec3& center) {
    const auto& materials = r->baseMaterials();
    // Sub-mesh i draws with material i; sub-meshes past the materials are not drawn.
    for (size_t i = 0; i < ranges.size() && i < materials.size(); ++i) {
      if (ranges[i].second == 0) continue;
      DrawItem item;
      item.material = materials[i];
      const Material* m = item.material.get();
      // A null or dead material, or one whose shader has no family, still gets a draw, in magenta.
      // Only the unknown shader is logged, once per shader name.
      item.fallback = !m || !m->IsAlive() || InfoFor(m->shader().get()).family == Family::Unknown;
      if (item.fallback && m && m->IsAlive()) {
        const std::string name = m->shader() ? m->shader()->name() : std::string("(none)");
        LogOnce("shader " + name,
                fmt::format("no renderer shader named '{}' (material '{}'): drawn magenta", name, m->name()));
      }
      item.queue = m && m->IsAlive() ? m->renderQueue() : Shader::kGeometryQueue;
      item.sortingOrder = r->sortingOrder();
      item.vao = vao;
      item.firstIndex = ranges[i].first;
      item.indexCount = ranges[i].second;
      item.model = model;
      item.hasColors = hasColors;
      item.center = center;
      // The distance along the viewing direction, not the straight line to the eye: everything on
      // a plane across the view has the same depth.
      item.depth = glm::dot(center - eye, forward);
      item.layer = r->object().layer();
      item.order = nextOrder++;
      items.push_back(std::move(item));
    }
  };

  for (auto* r : renderers) {
    const int layer = r->object().layer();
    // The range is tested first because shifting by 32 or more is undefined. A mask of 5 (binary
    // 101) lets layers 0 and 2 through.
    if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(mask) >> layer) & 1u)) continue;
    if (auto* ir = dynamic_cast<InstancedMeshRenderer*>(r)) {
      const int count = ir->instanceCount();
      MeshGpu* gpu = count > 0 ? MeshFor(ir->mesh()) : nullptr;
      if (!gpu || gpu->subMeshes.empty()) continue;
      const Bounds world = r->bounds();
      if (!frustum.Sees(world)) continue;
      // After the culling test, so that instances out of view cost no upload.
      const GLuint vao = InstancesFor(*ir, *gpu);
      if (!vao) continue;
      const size_t first = items.size();
      // Sub-mesh 0 only, with the renderer's first material.
      addItems(r, vao, {gpu->subMeshes.front()}, r->transform().localToWorldMatrix().ToGlm(), true,
               world.center.ToGlm());
      // A count above 0 makes Submit issue one instanced draw. batchMesh stays null, so Batch
      // passes these over.
      for (size_t i = first; i < items.size(); ++i) items[i].instances = count;
      continue;
    }
    if (auto* mr = dynamic_cast<ModelRenderer*>(r)) {
      MeshGpu* gpu = MeshFor(mr->mesh());
      if (!gpu) continue;
      auto* skin = dynamic_cast<SkinnedModelRenderer*>(mr);
      const Bounds world = r->bounds();
      bool deform = false;
      if (skin && gpu->hasBlendOrSkin) {
        // The static buffers serve a skinned renderer with no bones and no shape weight.
        deform = !skin->bones().empty() && !mr->mesh()->boneWeights().empty();
        // Stops at the first weight that is not zero. With no bones and all weights at 0 the
        // renderer falls through to the static path below, where it can be culled and batched.
        for (int i = 0; !deform && i < mr->mesh()->blendShapeCount(); ++i) deform = skin->GetBlendShapeWeight(i) != 0.f;
      }
      if (deform) {
        // Deformed on the CPU once per frame; their bounds move with the bones, so
        // they are not culled.
        DynamicGpu& dyn = skinned[skin->GetInstanceID()];
        // Several cameras may see the same renderer; the first one pays for the deforming and the
        // others use its vertices again.
        if (dyn.frame != frame || !dyn.vao) {
          const auto vertices = detail::DeformedVertices(*mr->mesh(), *skin, dyn.worldSpace);
          UploadDynamic(dyn, vertices, nullptr);
          glBindVertexArray(dyn.vao);
          // Bound while dyn.vao is, so that the vertex array remembers it. The vertices keep the
          // mesh's order, which is why the mesh's own indices still fit.
          glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
          glBindVertexArray(0);
          dyn.frame = frame;
        }
        // Skinned vertices already include the pose and applying it again would move them twice.
        // Those with blend shapes alone are still in object space and need it.
        const glm::mat4 model = dyn.worldSpace ? glm::mat4(1) : r->transform().localToWorldMatrix().ToGlm();
        addItems(r, dyn.vao, gpu->subMeshes, model, gpu->hasColors, world.center.ToGlm());
        continue;
      }
      if (!frustum.Sees(world)) continue;
      const size_t first = items.size();
      addItems(r, gpu->vao, gpu->subMeshes, r->transform().localToWorldMatrix().ToGlm(), gpu->hasColors,
               world.center.ToGlm());
      // Only these static draws may be joined by Batch. A deformed one has its own vertices and
      // cannot share a mesh buffer.
      for (size_t i = first; i < items.size(); ++i) items[i].batchMesh = gpu;
      continue;
    }
    // Lines, trails and particles of this camera all go into one strip. Each renderer remembers
    // which stretch of the indices is its own, counted from here.
    const size_t first = strips.indices.size();
    if (auto* line = dynamic_cast<LineRenderer*>(r)) {
      detail::AppendRibbon(detail::LinePoints(*line), line->loop(), Vector3(eye), strips);
    } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
      detail::AppendRibbon(trails[trail->GetInstanceID()].Points(*trail, trail->transform().position(), time.time),
                           false, Vector3(eye), strips);
    } else if (auto* fx = dynamic_cast<ParticleRenderer*>(r)) {
      particles[fx->GetInstanceID()].AppendBillboards(*fx, right, up, strips);
    }
    const int count = static_cast<int>(strips.indices.size() - first);
    if (count > 0) effectRanges.push_back({r, first, count});
  }

  if (!effectRanges.empty()) {
    // Uploaded once, after the loop, when the strip has its final size. It is made anew for every
    // camera because the ribbons and quads turn towards the eye.
    UploadDynamic(effects, strips.vertices, &strips.indices);
    for (const auto& e : effectRanges) {
      DrawItem item;
      const auto& materials = e.renderer->baseMaterials();
      item.material = !materials.empty() && materials[0] ? materials[0] : nullptr;
      if (!item.material) {
        // Effects with no material draw their vertex colours, blended.
        ParticleShader::EnsureRegistered();
        auto shader = Shader::Find(ParticleShader::kName);
        // One material serves all effects that have none, and is made again only if the registered
        // shader is another object now.
        if (!effectMaterial || effectMaterial->shader() != shader) effectMaterial = std::make_shared<Material>(shader);
        item.material = effectMaterial;
      }
      const Material* m = item.material.get();
      item.fallback = !m->IsAlive() || InfoFor(m->shader().get()).family == Family::Unknown;
      // Effects draw in queue 3000 or later (2501 + 499), after the sky. A material with queue
      // 2000 is raised to 3000; one with 3100 stays there.
      item.queue = std::max(m->renderQueue(), kTransparentQueueFrom + 499);
      item.sortingOrder = e.renderer->sortingOrder();
      item.vao = effects.vao;
      item.firstIndex = e.first;
      item.indexCount = e.count;
      // The strip's vertices are in world space already.
      item.model = glm::mat4(1);
      item.hasColors = true;
      item.center = e.renderer->bounds().center.ToGlm();
      item.depth = glm::dot(item.center - eye, forward);
      item.layer = e.renderer->object().layer();
      item.order = nextOrder++;
      items.push_back(std::move(item));
    }
  }
}

void GlRenderer::Impl::Submit(const DrawItem& item, const glm::mat4& viewProj, const glm::vec3& eye) {
  // Materials do not change within a frame: each is resolved once.
  auto [cached, fresh] = looks.try_emplace(item.fallback ? nullptr : item.material.get());
  if (fresh) cached->second = Resolve(item.material.get(), item.fallback);
  const Look& look = cached->second;
  // Normals need the inverse transpose to stay at right angles to a surface under uneven scaling:
  // stretching x by 2 calls for 0.5 on a normal's x. For a batch the model is the identity, and so
  // is this.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  // What the draw and its outline (drawn by another variant) both place and clip by.
  auto placement = [&](const MeshProgram& p) {
    // The normal matrix and view-projection travel with the model matrix here because, in a linked
    // program, the outline's variant has vertex uniforms of its own.
    p.vertex.Set(p.model, item.model);
    p.vertex.Set(p.normalMatrix, normalMatrix);
    p.vertex.Set(p.viewProj, viewProj);
    p.vertex.Set(p.instanced, item.instances > 0 ? 1 : 0);
    p.fragment.Set(p.baseST, look.baseST);
    p.fragment.Set(p.alphaCutoff, look.alphaCutoff);
    p.fragment.Set(p.dither, look.dither);
  };
  // One extra map is enough to choose the variant that samples them; plain materials run the
  // shorter shader.
  const bool extraMaps = look.mrMap || look.occlusionMap || look.emissionMap || look.normalMap || look.shadeMap;
  const detail::MeshVariant variant = detail::VariantOf(look.shading, extraMaps);
  if (holding) {
    const std::shared_ptr<Texture>* maps[kUnitCount] = {&look.baseMap,     &look.mrMap,    &look.occlusionMap,
                                                        &look.emissionMap, &look.shadeMap, &look.normalMap};
    // The key is made of what the driver builds a shader for, so two materials that differ only in
    // colour share a state. Each texture is bound before its SamplingKey, which queries the bound
    // one.
    uint64_t state = Mix(Mix(static_cast<uint64_t>(variant), look.blend ? 1 : 0), static_cast<uint64_t>(targetFormat));
    for (int unit = 0; unit < kUnitCount; ++unit) {
      if (!((UnitsOf(variant) >> unit) & 1u)) continue;
      const GLuint name = TextureFor(*maps[unit]);
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
      glBindTexture(GL_TEXTURE_2D, name ? name : whiteTexture);
      state = Mix(state, SamplingKey(name ? name : whiteTexture));
    }
    // Leaves before the program or any draw state is touched. The item is simply absent from this
    // frame.
    if (!Admit(state)) return;
  }
  const MeshProgram& p = UseMesh(variant);
  placement(p);
  const StageUniforms& fragment = p.fragment;
  fragment.Set(p.baseColor, look.baseColor);
  fragment.Set(p.useVertexColor, item.hasColors && look.vertexColors ? 1 : 0);
  auto bind = [&](int unit, const std::shared_ptr<Texture>& t, GLint hasLoc) {
    const GLuint name = TextureFor(t);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    // White goes in where there is no texture, so no sampler keeps what an earlier draw had bound
    // there, and the flag tells the shader to leave the slot out.
    glBindTexture(GL_TEXTURE_2D, name ? name : whiteTexture);
    fragment.Set(hasLoc, name ? 1 : 0);
  };
  bind(kUnitBase, look.baseMap, p.hasBaseMap);
  bind(kUnitMr, look.mrMap, p.hasMrMap);
  bind(kUnitOcclusion, look.occlusionMap, p.hasOcclusionMap);
  bind(kUnitEmission, look.emissionMap, p.hasEmissionMap);
  bind(kUnitShade, look.shadeMap, p.hasShadeMap);
  bind(kUnitNormal, look.normalMap, p.hasNormalMap);
  fragment.Set(p.normalScale, look.normalScale);
  fragment.Set(p.metallic, look.metallic);
  fragment.Set(p.roughness, look.roughness);
  fragment.Set(p.occlusionStrength, look.occlusionStrength);
  const bool linear = look.shading == detail::kShadingLit;
  // Lit shading works in linear light, so its emission and light colours are converted here once
  // instead of at every pixel. The base colour is passed on unconverted.
  fragment.Set(p.emission, linear ? ToLinear(look.emission) : look.emission);
  fragment.Set(p.shadeColor, look.shadeColor);
  fragment.Set(p.shadeToony, look.shadeToony);
  fragment.Set(p.shadeShift, look.shadeShift);
  fragment.Set(p.rimColor, look.rimColor);
  fragment.Set(p.rimPower, look.rimPower);
  // With separable programs every variant shares one vertex program, so the width set by an
  // earlier outline would still be there and swell this draw.
  p.vertex.Set(p.outline, 0.f);
  // An instance's colour stands in for the vertex colour (a batch's copies have none).
  if (item.instances > 0 && !item.batched) fragment.Set(p.useVertexColor, 1);

  if (look.shading == detail::kShadingLit || look.shading == detail::kShadingToon) {
    // A handful of lights per draw: the brightest directional ones, then the point
    // and spot lights nearest this draw that reach it.
    glm::vec3 dirDir[detail::kMaxDirectionalLights], dirColor[detail::kMaxDirectionalLights];
    glm::vec4 pointPos[detail::kMaxPointLights], pointSpot[detail::kMaxPointLights];
    glm::vec3 pointColor[detail::kMaxPointLights];
    int dirs = 0;
    near.clear();
    // A layer outside 0 to 31 gets an empty bit and so no lights, instead of an undefined shift.
    const uint32_t layerBit = item.layer >= 0 && item.layer < 32 ? (1u << item.layer) : 0u;
    for (const auto& l : lights) {
      if (!(static_cast<uint32_t>(l.mask) & layerBit)) continue;
      if (l.directional) {
        if (dirs < detail::kMaxDirectionalLights) {
          dirDir[dirs] = l.direction;
          dirColor[dirs] = linear ? ToLinear(l.color) : l.color;
          ++dirs;
        }
        continue;
      }
      const float d = glm::length(l.position - item.center);
      // Distance measured in ranges: a light 5 away with range 10 scores 0.5 and goes before one 3
      // away with range 2, which scores 1.5. The score only orders the lights; the cap below
      // decides how many are taken. The lower bound on the range avoids dividing by zero.
      near.emplace_back(d / std::max(l.range, 1e-4f), &l);
    }
    std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
    int points = 0;
    for (const auto& [score, l] : near) {
      if (points == detail::kMaxPointLights) break;
      pointPos[points] = glm::vec4(l->position, l->range);
      pointColor[points] = linear ? ToLinear(l->color) : l->color;
      pointSpot[points] = glm::vec4(l->direction, l->spotCos);
      ++points;
    }
    // The counts are sent even when 0, or the lights of the previous draw with this program would
    // remain. The arrays are sent only when something was written to them.
    fragment.Set(p.dirCount, dirs);
    if (dirs) {
      fragment.Set3(p.dirDirection, dirDir, dirs);
      fragment.Set3(p.dirColor, dirColor, dirs);
    }
    fragment.Set(p.pointCount, points);
    if (points) {
      fragment.Set4(p.pointPosition, pointPos, points);
      fragment.Set3(p.pointColor, pointColor, points);
      fragment.Set4(p.pointSpot, pointSpot, points);
    }
  }
  (void)eye;

  if (look.blend) {
    glEnable(GL_BLEND);
    // Colour is mixed by the source's alpha, but alpha itself adds up: 0.5 over an empty target
    // leaves 0.5, where a source factor of alpha would leave 0.25. That keeps a render texture's
    // coverage right when it is drawn later.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the depth but do not write it, so that one does not hide
    // another drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  if (look.cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(look.cull == 1 ? GL_FRONT : GL_BACK);
  }
  // Engine triangles wind clockwise seen from the front; a mirroring pose turns that.
  const bool mirrored = item.batched ? item.mirrored : glm::determinant(glm::mat3(item.model)) < 0;
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(item.vao);
  if (item.batched) {
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    // All groups of a mesh share one vertex array, so the matrix attributes are pointed at this
    // group's stretch of the buffer just before it is drawn.
    PointInstanceMatrices(sizeof(glm::mat4), item.batchOffset);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  // GL takes a byte offset into the index buffer here, passed as a pointer: a first index of 6 is
  // byte 24.
  const auto* offset = reinterpret_cast<const void*>(item.firstIndex * sizeof(uint32_t));
  vertexStageBuilt = true;
  // Shared by the body and its outline, so both are counted in the statistics, and a batch's
  // outline covers all its copies too.
  auto draw = [&] {
    if (item.instances > 0) {
      glDrawElementsInstanced(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT, offset, item.instances);
      stats.triangles += (item.indexCount / 3) * item.instances;
    } else {
      glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT, offset);
      stats.triangles += item.indexCount / 3;
    }
    ++stats.drawCalls;
  };
  draw();
  if (look.outlineWidth > 0) {
    // The outline: the back faces pushed out along their normals, in one colour. The
    // base map is not read; white in its place makes every outline one state.
    glActiveTexture(GL_TEXTURE0 + kUnitBase);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    // The XOR keeps the outline's state apart from an ordinary draw by the plain variant. When it
    // is held back, the body has already been drawn and only the outline is absent this frame.
    if (holding && !Admit(Mix(Mix(detail::kVariantPlain, 0), static_cast<uint64_t>(targetFormat)) ^ 0x6f75746c696e65ull)) {
      return;
    }
    const MeshProgram& solid = UseMesh(detail::VariantOf(detail::kShadingSolid));
    // If the body was drawn by this same program its placement is still set. Otherwise the other
    // variant has to be told where the draw is and how it clips.
    if (&solid != &p) placement(solid);
    solid.fragment.Set(solid.baseColor, look.outlineColor);
    solid.fragment.Set(solid.hasBaseMap, 0);
    solid.fragment.Set(solid.useVertexColor, 0);
    solid.fragment.Set(solid.rimColor, glm::vec3(0));
    solid.vertex.Set(solid.outline, look.outlineWidth);
    glEnable(GL_CULL_FACE);
    // Overrides the material's own culling. The next Submit sets culling for itself, so nothing is
    // restored here.
    glCullFace(GL_FRONT);
    draw();
  }
}

GLuint GlRenderer::Impl::BatchVaoFor(MeshGpu& gpu) {
  // MeshFor keeps the buffer's name for as long as it keeps the mesh, so in practice this set-up
  // is done once per mesh.
  if (gpu.batchVao && gpu.batchVaoVbo == gpu.vbo) return gpu.batchVao;
  if (!gpu.batchVao) glGenVertexArrays(1, &gpu.batchVao);
  glBindVertexArray(gpu.batchVao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  PointVertexAttributes();
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
  // Offset 0 only fills the layout; Submit points these at the right group before drawing.
  PointInstanceMatrices(sizeof(glm::mat4), 0);
  // White for every copy leaves the mesh's own colours.
  glBindBuffer(GL_ARRAY_BUFFER, whiteVbo);
  PointInstanceColors();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  gpu.batchVaoVbo = gpu.vbo;
  return gpu.batchVao;
}

// Replaces draws that differ only in their pose by one instanced draw. The items must already be
// sorted: a group takes the place of its first member. It first puts each eligible item into a
// group, then rebuilds the list in order, and finally uploads all matrices together. Transparent,
// fallback, instanced and deformed draws pass through unchanged.
void GlRenderer::Impl::Batch(std::vector<DrawItem>& items) {
  batchMatrices.clear();
  // Lights are picked per draw, the nearest first: the copies of a group share their
  // lights only where every draw of that layer gets them all.
  std::array<int, 32> pointLights{};
  for (const auto& l : lights) {
    if (l.directional) continue;
    for (int layer = 0; layer < 32; ++layer) {
      if ((static_cast<uint32_t>(l.mask) >> layer) & 1u) ++pointLights[static_cast<size_t>(layer)];
    }
  }
  // All that one draw call can have a single value of. The mirrored flag is part of it because the
  // front face is one setting for the whole draw, so mirrored and plain copies of a mesh form two
  // groups.
  struct Key {
    const MeshGpu* mesh;
    size_t firstIndex;
    int indexCount;
    const Material* material;
    int layer, queue, sortingOrder;
    bool hasColors, mirrored;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = reinterpret_cast<uintptr_t>(k.mesh);
      for (uint64_t v : {static_cast<uint64_t>(k.firstIndex), static_cast<uint64_t>(k.indexCount),
                         static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k.material)), static_cast<uint64_t>(k.layer),
                         static_cast<uint64_t>(k.queue), static_cast<uint64_t>(k.sortingOrder),
                         static_cast<uint64_t>(k.hasColors * 2 + k.mirrored)}) {
        h = Mix(h, v);
      }
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<Key, std::vector<size_t>, KeyHash> groups;
  // Points at the keys inside the map. Growing an unordered_map rehashes it but leaves its
  // elements in place, so the pointers stay good.
  std::vector<const Key*> keyOf(items.size(), nullptr);
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (!item.batchMesh || item.fallback || item.instances > 0 || item.queue >= kTransparentQueueFrom) continue;
    // Where a layer has more point and spot lights than a draw can take, each draw picks its
    // nearest, and copies far apart would need different ones. Such draws stay single.
    if (item.layer < 0 || item.layer > 31 || pointLights[static_cast<size_t>(item.layer)] > detail::kMaxPointLights) {
      continue;
    }
    // The same cache Submit uses, so the look resolved here is not resolved again. Fallback items
    // were skipped above, which makes the material pointer the right key.
    auto [cached, fresh] = looks.try_emplace(item.material.get());
    if (fresh) cached->second = Resolve(item.material.get(), false);
    // A blended material can sit in an opaque queue by its surface type. Joining its draws would
    // change the order in which they are laid over each other.
    if (cached->second.blend) continue;
    const Key key{item.batchMesh,  item.firstIndex,   item.indexCount, item.material.get(),
                  item.layer,      item.queue,        item.sortingOrder, item.hasColors,
                  glm::determinant(glm::mat3(item.model)) < 0};
    auto it = groups.try_emplace(key).first;
    it->second.push_back(i);
    keyOf[i] = &it->first;
  }
  std::vector<DrawItem> out;
  out.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (!keyOf[i]) {
      out.push_back(std::move(items[i]));
      continue;
    }
    const auto& members = groups.at(*keyOf[i]);
    // A group of one gains nothing from instancing and keeps its own vertex array and model
    // matrix.
    if (members.size() < 2) {
      out.push_back(std::move(items[i]));
      continue;
    }
    if (members.front() != i) continue;  // drawn with its group's first, the nearest
    DrawItem batch = items[i];
    batch.batched = true;
    batch.mirrored = keyOf[i]->mirrored;
    batch.instances = static_cast<int>(members.size());
    // The group's place in bytes. With 3 matrices stored before it, it starts at 3 × 64 = 192.
    batch.batchOffset = batchMatrices.size() * sizeof(glm::mat4);
    for (size_t m : members) batchMatrices.push_back(items[m].model);
    // Each copy reads its own white, so the buffer must be at least as long as the longest group.
    EnsureWhite(members.size());
    // The real poses are in the matrix buffer now, so the model must not add one.
    batch.model = glm::mat4(1);
    batch.vao = BatchVaoFor(*batch.batchMesh);
    out.push_back(std::move(batch));
  }
  items = std::move(out);
  if (batchMatrices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
  const size_t bytes = batchMatrices.size() * sizeof(glm::mat4);
  // Storage grows at least twofold and is kept between cameras. The upload comes after the whole
  // list is built and before the first Submit. A later camera may overwrite it, as GL carries out
  // the draws already issued with the data they were issued with.
  if (bytes > batchVboBytes) {
    batchVboBytes = std::max(bytes, 2 * batchVboBytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVboBytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batchMatrices.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws the sky of the render settings as one triangle over the viewport. It puts its own program
// in use, so the caller must forget the bound mesh program afterwards, even when the draw was held
// back.
void GlRenderer::Impl::DrawSky(Camera& camera, const glm::mat4& cameraToWorld) {
  const Ids& id = PropertyIds();
  auto& rs = RenderSettings::Current();
  const Material* m = rs.skybox && rs.skybox->IsAlive() ? rs.skybox.get() : nullptr;
  const std::string name = m && m->shader() ? m->shader()->name() : "";
  // A six-sided or panoramic material has a mode of its own. Everything else, including no skybox
  // at all, uses the gradient, whose colours are chosen below.
  const int mode = name == SkyboxShaders::kSixSided    ? detail::kSkySixSided
                   : name == SkyboxShaders::kPanoramic ? detail::kSkyPanoramic
                                                       : detail::kSkyGradient;
  const SkyProgram& sky = skyPrograms[mode];
  // The gradient shown when there is no skybox material. The procedural one replaces all three
  // colours, and an unknown shader turns them magenta.
  glm::vec3 tint(1), skyColor(0.33f, 0.52f, 0.80f), horizon(0.80f, 0.85f, 0.90f), ground(0.36f, 0.34f, 0.32f);
  float exposure = 1, rotation = 0;
  glUseProgram(sky.program);
  if (m) {
    tint = Rgb(m->GetColor(id.tint));
    exposure = m->GetFloat(id.exposure);
    rotation = m->GetFloat(id.rotation);
    if (name == SkyboxShaders::kSixSided) {
      GLint has[6];
      for (int i = 0; i < 6; ++i) {
        const GLuint t = TextureFor(m->GetTexture(id.faces[i]));
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, t ? t : whiteTexture);
        has[i] = t ? 1 : 0;
      }
      glUniform1iv(sky.hasFace, 6, has);
    } else if (name == SkyboxShaders::kPanoramic) {
      const GLuint t = TextureFor(m->mainTexture());
      glActiveTexture(GL_TEXTURE6);
      glBindTexture(GL_TEXTURE_2D, t ? t : whiteTexture);
      glUniform1i(sky.hasPanorama, t ? 1 : 0);
    } else if (name == SkyboxShaders::kProcedural) {
      skyColor = Rgb(m->GetColor(id.skyTint));
      horizon = Rgb(m->GetColor(id.horizonColor));
      ground = Rgb(m->GetColor(id.groundColor));
    } else {
      LogOnce("sky " + name, fmt::format("no skybox shader named '{}': the sky is drawn magenta", name));
      skyColor = horizon = ground = glm::vec3(1, 0, 1);
      tint = glm::vec3(1);
      exposure = 1;
    }
  }
  // An orthographic camera has no field of view to spread the sky over, so it gets that of a 60
  // degree one.
  const float tanY =
      camera.orthographic() ? std::tan(glm::radians(30.f)) : std::tan(glm::radians(camera.fieldOfView() * 0.5f));
  // Normalised columns leave out any scale of the camera, which would bend the view rays, and a
  // 3x3 matrix leaves out its position: the sky does not move as the camera does.
  const glm::mat3 rot(glm::normalize(glm::vec3(cameraToWorld[0])), glm::normalize(glm::vec3(cameraToWorld[1])),
                      glm::normalize(glm::vec3(cameraToWorld[2])));
  glUniformMatrix3fv(sky.cameraToWorld, 1, GL_FALSE, glm::value_ptr(rot));
  // Half the view's width and height at distance 1. For 60 degrees and 16:9 these are about 1.026
  // and 0.577.
  glUniform2f(sky.tanHalf, tanY * camera.aspect(), tanY);
  glUniform3fv(sky.tint, 1, glm::value_ptr(tint));
  glUniform1f(sky.exposure, exposure);
  glUniform1f(sky.rotation, rotation);
  glUniform3fv(sky.skyColor, 1, glm::value_ptr(skyColor));
  glUniform3fv(sky.horizonColor, 1, glm::value_ptr(horizon));
  glUniform3fv(sky.groundColor, 1, glm::value_ptr(ground));
  if (holding) {
    // The starting number depends on the mode and is meant to keep sky states apart from those of
    // mesh draws.
    uint64_t state = Mix(0x736b79ull + static_cast<uint64_t>(mode), static_cast<uint64_t>(targetFormat));
    const int first = mode == detail::kSkyPanoramic ? 6 : 0;
    const int count = mode == detail::kSkySixSided ? 6 : mode == detail::kSkyPanoramic ? 1 : 0;
    for (int unit = first; unit < first + count; ++unit) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
      GLint bound = 0;
      // The textures were bound further up, white ones included, so the bindings are read back
      // instead of being resolved a second time.
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      state = Mix(state, SamplingKey(static_cast<GLuint>(bound)));
    }
    if (!Admit(state)) return;
  }
  // At the far plane, where nothing opaque was drawn.
  glEnable(GL_DEPTH_TEST);
  // Equal depth has to pass: the cleared depth buffer holds the far plane's value, which is where
  // the sky lies.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

// Draws one camera into a rectangle of a target, given in pixels. It sets each GL state it depends
// on and then puts back blending, depth writes and the scissor, because the next clear would be
// affected by them.
void GlRenderer::Impl::DrawCamera(Camera& camera, const Target& target, const glm::ivec4& vp, CameraClearFlags clear,
                                  bool overlay) {
  // An empty rectangle shows nothing, and the aspect further down divides by its height.
  if (vp.z <= 0 || vp.w <= 0) return;
  ++stats.cameras;
  targetFormat = target.format;
  // Only the screen is covered: a render texture may be shown above the cover.
  holding = covered && target.format == 0;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(vp.x, vp.y, vp.z, vp.w);
  // glClear ignores the viewport but obeys the scissor. Without it, a camera with half the screen
  // would wipe the other half as well.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.z, vp.w);
  // Clearing also obeys the write masks, so a mask left off would silently keep the old depth or
  // colour.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const glm::mat4 cameraToWorld = camera.cameraToWorldMatrix().ToGlm();
  // The sky is drawn after the opaque draws, behind them by the depth test, so that a
  // software rasteriser shades only the pixels it shows.
  bool skyPending = false;
  switch (clear) {
    case CameraClearFlags::Skybox:
      // Colour is not cleared, as the sky will cover whatever the opaque draws leave open.
      glClear(GL_DEPTH_BUFFER_BIT);
      skyPending = true;
      break;
    case CameraClearFlags::SolidColor: {
      const Color bg = camera.backgroundColor();
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  // An overlay draws into its base camera's viewport, so it takes that shape.
  const float vpAspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
  const float halfHeight = camera.orthographicSize();
  const glm::mat4 proj =
      !overlay ? camera.projectionMatrix().ToGlm()
      : camera.orthographic()
          ? Matrix4::Ortho(-halfHeight * vpAspect, halfHeight * vpAspect, -halfHeight, halfHeight,
                           camera.nearClipPlane(), camera.farClipPlane())
                .ToGlm()
          : Matrix4::Perspective(camera.fieldOfView(), vpAspect, camera.nearClipPlane(), camera.farClipPlane()).ToGlm();
  const glm::mat4 view = camera.worldToCameraMatrix().ToGlm();
  const glm::mat4 viewProj = proj * view;
  // The columns of the camera's matrix are its axes and position: the fourth is the eye, the third
  // the direction it looks in, as forward is +z in this left-handed frame.
  const glm::vec3 eye(cameraToWorld[3]);
  const glm::vec3 forward = glm::normalize(glm::vec3(cameraToWorld[2]));

  std::vector<DrawItem> items;
  CollectItems(camera, viewProj, eye, forward, items);
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    // Queues come first. Opaque items then run near to far, so the depth test spares hidden
    // pixels; transparent ones go by sorting order and then far to near, as blending needs what
    // lies behind to be there already. With depths 2 and 5, the opaque order is 2, 5 and the
    // transparent one 5, 2. Ties keep the order of collection.
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue < kTransparentQueueFrom) return a.depth < b.depth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.depth > b.depth;
  });
  // Only after the sort, as a group stands where its first member, the nearest, stood.
  Batch(items);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // An orthographic camera sees every point along its axis, not from its position.
  const glm::vec3 viewDir = camera.orthographic() ? -forward : glm::vec3(0);
  // Other code may have bound another program since the last camera, so the first UseMesh has to
  // bind for real.
  boundMesh = nullptr;
  for (const MeshProgram& mesh : meshPrograms) {
    // The camera's values go to every variant up front, and Submit need not repeat them. Linked
    // programs must be in use to be written to; separable ones are written by name, without a
    // bind.
    if (!separate) UseMesh(static_cast<detail::MeshVariant>(&mesh - meshPrograms.data()));
    const StageUniforms& f = mesh.fragment;
    f.Set(mesh.cameraPos, eye);
    f.Set(mesh.viewDir, viewDir);
    f.Set(mesh.ambientSky, ambientSky);
    f.Set(mesh.ambientEquator, ambientEquator);
    f.Set(mesh.ambientGround, ambientGround);
    f.Set(mesh.fogMode, fogMode);
    f.Set(mesh.fogColor, fogColor);
    f.Set(mesh.fogParams, fogParams);
    // Submit sends light counts for lit and toon draws only, so every variant starts the camera
    // with none.
    f.Set(mesh.dirCount, 0);
    f.Set(mesh.pointCount, 0);
  }
  for (const auto& item : items) {
    // The first transparent item brings the sky with it: the sky then fills only what the opaque
    // draws left open, and blended surfaces have it behind them. Without such an item it is drawn
    // after the loop.
    if (skyPending && item.queue >= kTransparentQueueFrom) {
      DrawSky(camera, cameraToWorld);
      skyPending = false;
      // DrawSky put its own program in use, so the next mesh has to bind again.
      boundMesh = nullptr;
    }
    Submit(item, viewProj, eye);
  }
  if (skyPending) DrawSky(camera, cameraToWorld);
  boundMesh = nullptr;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::Sweep() {
  // The copies of textures that went, at once: they may be large.
  textureCache->ReleaseGone();
  // Every so often: forget what belongs to meshes and renderers that are gone.
  if (frame % 60 != 0) return;
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.mesh.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      if (it->second.batchVao) glDeleteVertexArrays(1, &it->second.batchVao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, which is why the loop steps forward only in the other
      // branch.
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = skinned.begin(); it != skinned.end();) {
    // Kept if used in this frame or the one before: in frame 120, a stamp of 119 stays and one of
    // 118 goes. A renderer that comes back later is simply uploaded again.
    if (it->second.frame + 1 < frame) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = skinned.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = instanced.begin(); it != instanced.end();) {
    if (it->second.frame + 1 < frame) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.matrixVbo);
      glDeleteBuffers(1, &it->second.colorVbo);
      it = instanced.erase(it);
    } else {
      ++it;
    }
  }
  // Here the state itself is lost, not just a copy: a trail or particle effect hidden at this
  // moment starts over, empty, when it is shown again.
  std::erase_if(trails, [&](const auto& e) { return e.second.frame + 1 < frame; });
  std::erase_if(particles, [&](const auto& e) { return e.second.frame + 1 < frame; });
  for (auto it = surfaces.begin(); it != surfaces.end();) {
    // Held only by us: the render texture is gone or released.
    if (it->second.use_count() == 1) {
      // Done by hand while the context is current, and the entry is erased after that, so the
      // destructor has nothing left to delete.
      it->second->Orphan();
      it = surfaces.erase(it);
    } else {
      ++it;
    }
  }
}

// One whole frame. Per-frame caches are emptied first, the scene is read once, then the cameras
// draw, followed by depth of field and the overlay passes. Sweeping comes last, when no draw needs
// the cached names any more.
void GlRenderer::Impl::Frame() {
  ++frame;
  stats = {};
  // Cleared here as well as at the end: an exception can end a frame halfway, and RenderFrame goes
  // on with the next one.
  looks.clear();
  covered = SceneCover::Current().covered();
  newStateDrawn = false;
  if (!covered) waitingSince = 0;
  samplingKeys.clear();
  ctx.MakeCurrent();
  auto& display = Display::Current();
  // Before the scene is read, so that cameras work out their aspect from the window's present
  // size.
  if (display.width() != ctx.width() || display.height() != ctx.height()) display.SetSize(ctx.width(), ctx.height());
  BeginFrameState();

  const Target screen{ctx.framebuffer(), ctx.width(), ctx.height()};
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  // The whole target is cleared to black, so that parts no camera covers do not show an old frame.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.width, screen.height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> toTextures, toScreen;
  for (auto* c : Camera::allCameras()) {
    // Overlay cameras are reached through the stack of their base camera, not on their own.
    if (c->renderType() != CameraRenderType::Base) continue;
    (c->targetTexture() ? toTextures : toScreen).push_back(c);
  }
  auto byDepth = [](Camera* a, Camera* b) { return a->depth() < b->depth(); };
  std::stable_sort(toTextures.begin(), toTextures.end(), byDepth);
  std::stable_sort(toScreen.begin(), toScreen.end(), byDepth);

  auto drawStack = [&](Camera* base, const Target& target) {
    const Rect r = base->rect();
    const float x0 = std::clamp(r.xMin(), 0.f, 1.f), x1 = std::clamp(r.xMax(), 0.f, 1.f);
    const float y0 = std::clamp(r.yMin(), 0.f, 1.f), y1 = std::clamp(r.yMax(), 0.f, 1.f);
    const auto px = [](float v, int size) { return static_cast<int>(std::lround(v * static_cast<float>(size))); };
    // Both edges are rounded and the size is their difference, so neighbouring viewports meet
    // exactly. A width of 1001 split at 0.5 gives 0 to 501 and 501 to 1001, with no gap and no
    // overlap.
    const glm::ivec4 vp(px(x0, target.width), px(y0, target.height), px(x1, target.width) - px(x0, target.width),
                        px(y1, target.height) - px(y0, target.height));
    DrawCamera(*base, target, vp, base->clearFlags(), false);
    for (auto* overlay : base->cameraStack()) {
      // A camera listed in its own stack would be drawn twice; disabled ones and those that are
      // not overlays are left out too.
      if (overlay == base || !overlay->IsActiveAndEnabled() || overlay->renderType() != CameraRenderType::Overlay)
        continue;
      // Clears the depth only: the overlay lies over the base camera's picture and is not hidden
      // by its scene.
      DrawCamera(*overlay, target, vp, CameraClearFlags::Depth, true);
    }
  };
  // Before the screen's cameras, so that a screen material showing a render texture gets this
  // frame's picture. Among themselves they go by camera depth.
  for (auto* c : toTextures) {
    Surface* s = SurfaceFor(c->targetTexture());
    if (s) drawStack(c, Target{s->fbo, s->width(), s->height(), s->internal});
  }
  for (auto* c : toScreen) drawStack(c, screen);
  CheckErrors("drawing the cameras");
  if (const auto& dofSettings = DepthOfField::Current(); dofSettings.active && !toScreen.empty()) {
    // Depth is measured as the main camera sees it, else as the last screen camera drew.
    Camera* measuring = Camera::main();
    // A main camera that draws into a texture did not make the screen's depth, so it cannot be the
    // measure. The last screen camera is there for certain, as toScreen was tested above.
    if (!measuring || measuring->targetTexture()) measuring = toScreen.back();
    ApplyDepthOfField(dofSettings, *measuring, screen);
    CheckErrors("the depth of field");
  }

  // By index and not by iterator, because a pass that adds another may move the vector's storage
  // while it runs.
  for (size_t i = 0; i < passes.size(); ++i) {
    // A copy: a pass may add or remove passes.
    auto fn = passes[i].fn;
    // Each pass starts from the same plain state, whatever the one before left.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
    if (separate) glBindProgramPipeline(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    try {
      // A pass that throws is logged once per message, and the passes after it still run.
      fn(ctx);
    } catch (const std::exception& e) {
      LogOnce(std::string("pass ") + e.what(), fmt::format("an overlay pass failed: {}", e.what()));
    }
    CheckErrors("an overlay pass");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  // Priming counts as the frame's slow step, so it waits for a covered frame that built nothing
  // new and still has time left within the same budget Admit uses.
  if (covered && primer.pipeline && !vertexStageBuilt && !newStateDrawn &&
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastFrameEnd).count() <
          kNewStateBudgetMs) {
    PrimeVertexStage();
  }
  // Nothing the app lets go of is kept alive by this frame's look-ups.
  looks.clear();
  renderers.clear();
  Sweep();
  // Taken at the very end, so that the time measured from it in the next frame is the work done
  // between two frames' drawing.
  lastFrameEnd = std::chrono::steady_clock::now();
}

// Blurs the screen by depth, after all cameras have drawn and before the overlay passes, which
// therefore stay sharp. GL does not define reading an image while drawing into it, so colour and
// depth are copied first.
void GlRenderer::Impl::ApplyDepthOfField(const DepthOfField& settings, const Camera& camera, const Target& screen) {
  if (screen.width <= 0 || screen.height <= 0) return;
  // Compiled when the effect is first active. If that fails, the frame goes on without the blur
  // and the reason is logged once.
  if (!dof.program) {
    std::string error;
    dof.program = CompileProgram(detail::kSkyVertexShader, detail::kDepthOfFieldFragmentShader, &error);
    if (!dof.program) {
      LogOnce("dof program", fmt::format("depth of field: {}", error));
      return;
    }
    const GLuint p = dof.program;
    dof.color = Loc(p, "u_color");
    dof.depth = Loc(p, "u_depth");
    dof.texel = Loc(p, "u_texel");
    dof.clip = Loc(p, "u_clip");
    dof.lens = Loc(p, "u_lens");
    dof.limits = Loc(p, "u_limits");
  }
  if (dof.width != screen.width || dof.height != screen.height) {
    auto make = [](GLuint& name, GLint internal, GLenum format, GLenum type, GLint filter, int w, int h) {
      // The name is kept when the size changes and only its storage is made anew.
      if (!name) glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    make(dof.colorTexture, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, screen.width, screen.height);
    make(dof.depthTexture, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST, screen.width,
         screen.height);
    // Still applies to the depth texture, bound last by make. With comparison off, the shader
    // reads the depth itself and not the result of a test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    dof.width = screen.width;
    dof.height = screen.height;
  }
  // The pass reads copies of the screen and writes the screen itself.
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, dof.colorTexture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, screen.width, screen.height);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, dof.depthTexture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, screen.width, screen.height);

  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way from the engine's
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(dof.program);
  glUniform1i(dof.color, 0);
  glUniform1i(dof.depth, 1);
  glUniform2f(dof.texel, 1.f / static_cast<float>(screen.width), 1.f / static_cast<float>(screen.height));
  // The planes are needed to turn stored depth back into distance; the third value tells the
  // shader that the camera is orthographic, where depth runs evenly.
  glUniform3f(dof.clip, camera.nearClipPlane(), camera.farClipPlane(), camera.orthographic() ? 1.f : 0.f);
  // The focal length is scaled by 0.001, so 50 is passed as 0.05.
  glUniform4f(dof.lens, settings.focalLength() * 0.001f, settings.aperture, settings.focusDistance,
              static_cast<float>(screen.height));
  glUniform2f(dof.limits, DepthOfField::SensorHeight, DepthOfField::MaxRadiusPixels);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  // Unit 1 is still active here, so it is emptied first, then unit 0, which stays the active one
  // for the passes that follow.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// Impl is made through make_shared so that it can hand out weak pointers to itself. A failed Init
// is logged and not thrown: the object exists, isReady says false and RenderFrame does nothing.
GlRenderer::GlRenderer(GlContext& context) : impl_(std::make_shared<Impl>(context)) {
  std::string error;
  impl_->ready = impl_->Init(&error);
  if (!impl_->ready) Debug::LogError("OpenGL renderer: {}", error);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::RenderFrame() {
  if (!impl_->ready) return;
  const auto start = std::chrono::steady_clock::now();
  try {
    impl_->Frame();
  } catch (const std::exception& e) {
    impl_->LogOnce(std::string("frame ") + e.what(), fmt::format("a frame was dropped: {}", e.what()));
  }
  // Also set when the frame was dropped. This is the time spent issuing the commands; the GPU may
  // still be working on them afterwards.
  impl_->stats.submitMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Disposable GlRenderer::AddOverlayPass(std::function<void(GlContext&)> pass) {
  const uint64_t id = impl_->nextPass++;
  impl_->passes.push_back({id, std::move(pass)});
  // The handle holds the renderer weakly: it does not keep it alive, and disposing of it after the
  // renderer has gone does nothing.
  std::weak_ptr<Impl> weak = impl_;
  return Disposable::Create([weak, id] {
    if (auto impl = weak.lock()) std::erase_if(impl->passes, [id](const Impl::Pass& p) { return p.id == id; });
  });
}

// Reads the context's framebuffer as it stands, overlay passes included, so it is meant to be
// called after RenderFrame. It leaves that framebuffer bound.
std::shared_ptr<Texture2D> GlRenderer::CaptureFrame() {
  impl_->ctx.MakeCurrent();
  return impl_->ReadTarget(impl_->ctx.framebuffer(), impl_->ctx.width(), impl_->ctx.height());
}

bool GlRenderer::isReady() const { return impl_->ready; }

void GlRenderer::SetTextureSizeLimit(int pixels) { impl_->textureCache->SetSizeLimit(pixels); }
const std::shared_ptr<GlTextureCache>& GlRenderer::textureCache() const { return impl_->textureCache; }
std::function<unsigned(const std::shared_ptr<RenderTexture>&)> GlRenderer::RenderTextureLookup() const {
  // Weak for the same reason as the pass handles. The answer is 0 when the renderer is gone, and
  // also for a render texture that has no surface here.
  return [weak = std::weak_ptr<Impl>(impl_)](const std::shared_ptr<RenderTexture>& target) -> unsigned {
    auto impl = weak.lock();
    return impl ? impl->TextureFor(target) : 0u;
  };
}
const GlRenderer::FrameStats& GlRenderer::lastFrame() const { return impl_->stats; }
GlContext& GlRenderer::context() const { return impl_->ctx; }

}  // namespace engine::gl
