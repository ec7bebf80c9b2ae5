/*
 * Holds the GLSL of the mesh, sky, depth-of-field and primer stages, and turns the ones that need
 * it into text a driver will compile. The mesh sources and the sky's fragment source use macros
 * they never define: HV_AT, HV_SHADING and HV_SKY_MODE. The functions at the end copy such a
 * source and insert the definitions just below its #version line, so pass those sources through
 * them. The primer, sky vertex and depth-of-field sources compile as they stand. Stages meet
 * through their varyings, so a change to an output here has to be repeated in the fragment stages
 * that read it.
 */
#include "engine/Render/GL/GlShaderSources.h"

namespace engine::gl::detail {

// The instance matrix fills attribute locations 4 to 7, one per column, which is why the instance
// colour sits at 8. An instanced draw ignores u_normalMatrix and derives its own from the combined
// matrix, so normals stay right under uneven scale. The outline is added after the model matrix,
// so it is in world units: 0.02 pushes a vertex out by 0.02 however the object is scaled. A zero
// normal is left unmoved, since normalize would divide by zero. v_normal goes out unnormalised;
// the fragment stage normalises it. The HV_AT numbers must equal those of the fragment source.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// Instanced draws: each instance's matrix (relative to u_model) and colour.
layout(location = 4) in mat4 a_instanceModel;
layout(location = 8) in vec4 a_instanceColor;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform float u_outline;
uniform bool u_instanced;
// A separable stage declares what it writes and each output's place (HV_AT, see
// MeshVertexShaderOf): the fragment programs meet it by location, not by name.
#ifdef HV_SEPARATE
out gl_PerVertex { vec4 gl_Position; };
#endif
HV_AT(0) out vec3 v_world;
HV_AT(1) out vec3 v_normal;
HV_AT(2) out vec2 v_uv;
HV_AT(3) out vec4 v_color;
void main() {
  mat4 model = u_model;
  mat3 normalMatrix = u_normalMatrix;
  v_color = a_color;
  if (u_instanced) {
    model = u_model * a_instanceModel;
    normalMatrix = transpose(inverse(mat3(model)));
    v_color = a_instanceColor * a_color;  // the mesh's own colours (white without) tint each instance
  }
  vec3 n = normalMatrix * a_normal;
  vec4 world = model * vec4(a_position, 1.0);
  if (u_outline > 0.0 && dot(n, n) > 0.0) world.xyz += normalize(n) * u_outline;
  v_world = world.xyz;
  v_normal = n;
  v_uv = a_uv;
  gl_Position = u_viewProj * world;
}
)";

// Both discards come before any lighting. With u_dither (1, 3), a point 2 away has fade 0.5 and
// loses the 8 of 16 Bayer cells whose value is 8 or more. The light loops trust u_dirCount and
// u_pointCount, which must not exceed the array size of 4. A cosine cannot go below -1, so a spot
// w of -1.5 or less means no cone. Toon shading ramps over 1 - u_shadeToony: 0.9 gives -0.05 to
// 0.05 around u_shadeShift. Fog comes last and f is the surface's share: linear from 10 to 30,
// distance 15 keeps 0.75.
const char* const kMeshFragmentShader = R"(#version 330 core
HV_AT(0) in vec3 v_world;
HV_AT(1) in vec3 v_normal;
HV_AT(2) in vec2 v_uv;
HV_AT(3) in vec4 v_color;
out vec4 o_color;

// Each shading is its own program (MeshFragmentShaderOf defines HV_SHADING): a
// software rasteriser runs every branch of a uniform switch for every pixel, so one
// program for all cost the unlit draws as much as the lit and toon ones together.
const int u_shading = HV_SHADING;
uniform vec4 u_baseColor;
uniform sampler2D u_baseMap;
uniform bool u_hasBaseMap;
uniform vec4 u_baseST;
uniform bool u_useVertexColor;

// Without HV_EXTRA_MAPS a variant reads the base map alone: its other maps' look-ups,
// which the rasteriser would run for every pixel whether a map is bound or not, go.
#ifdef HV_EXTRA_MAPS
uniform bool u_hasMrMap;
uniform bool u_hasOcclusionMap;
uniform bool u_hasEmissionMap;
uniform bool u_hasNormalMap;
uniform bool u_hasShadeMap;
#else
const bool u_hasMrMap = false;
const bool u_hasOcclusionMap = false;
const bool u_hasEmissionMap = false;
const bool u_hasNormalMap = false;
const bool u_hasShadeMap = false;
#endif

uniform float u_metallic;
uniform float u_roughness;
uniform sampler2D u_mrMap;
uniform sampler2D u_occlusionMap;
uniform float u_occlusionStrength;
uniform vec3 u_emission;
uniform sampler2D u_emissionMap;
uniform sampler2D u_normalMap;
uniform float u_normalScale;

uniform vec4 u_shadeColor;
uniform sampler2D u_shadeMap;
uniform float u_shadeToony;
uniform float u_shadeShift;

uniform vec3 u_rimColor;
uniform float u_rimPower;

uniform float u_alphaCutoff;
uniform vec2 u_dither;

uniform vec3 u_cameraPos;
uniform vec3 u_viewDir;  // towards an orthographic camera; zero for a perspective one
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
// The lit shading's light and emission colours come in linear light, the toon's as they are.
uniform int u_dirCount;
uniform vec3 u_dirDirection[4];
uniform vec3 u_dirColor[4];
uniform int u_pointCount;
uniform vec4 u_pointPosition[4];
uniform vec3 u_pointColor[4];
uniform vec4 u_pointSpot[4];

uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;

const float PI = 3.14159265;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToGamma(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

vec3 Ambient(vec3 n) {
  float up = n.y;
  return up >= 0.0 ? mix(u_ambientEquator, u_ambientSky, up) : mix(u_ambientEquator, u_ambientGround, -up);
}

// The light arriving from light i: direction to it and its share at this point.
void PointLight(int i, out vec3 l, out float atten) {
  vec3 d = u_pointPosition[i].xyz - v_world;
  float dist = length(d);
  l = dist > 0.0 ? d / dist : vec3(0.0, 1.0, 0.0);
  float range = max(u_pointPosition[i].w, 1e-4);
  float r = clamp(1.0 - pow(dist / range, 4.0), 0.0, 1.0);
  atten = r * r / (1.0 + dist * dist);
  if (u_pointSpot[i].w > -1.5) {
    float cosAngle = dot(-l, u_pointSpot[i].xyz);
    atten *= smoothstep(u_pointSpot[i].w, mix(u_pointSpot[i].w, 1.0, 0.2), cosAngle);
  }
}

float DistributionGGX(float nh, float a) {
  float a2 = a * a;
  float d = nh * nh * (a2 - 1.0) + 1.0;
  return a2 / max(PI * d * d, 1e-6);
}

float GeometrySmith(float nv, float nl, float roughness) {
  float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
  return (nv / (nv * (1.0 - k) + k)) * (nl / (nl * (1.0 - k) + k));
}

vec3 Brdf(vec3 n, vec3 v, vec3 l, vec3 albedo, float metallic, float roughness) {
  float nl = max(dot(n, l), 0.0);
  if (nl <= 0.0) return vec3(0.0);
  vec3 h = normalize(v + l);
  float nv = max(dot(n, v), 1e-4);
  float nh = max(dot(n, h), 0.0);
  vec3 f0 = mix(vec3(0.04), albedo, metallic);
  float edge = 1.0 - max(dot(h, v), 0.0), edge2 = edge * edge;
  vec3 f = f0 + (1.0 - f0) * (edge2 * edge2 * edge);
  float a = max(roughness * roughness, 0.002);
  vec3 specular = DistributionGGX(nh, a) * GeometrySmith(nv, nl, roughness) * f / max(4.0 * nv * nl, 1e-4);
  vec3 kd = (1.0 - f) * (1.0 - metallic);
  // Scaled by pi so that a light of intensity 1 lights a white surface facing it fully.
  return (kd * albedo / PI + specular) * nl * PI;
}

// The normal map's tilt in the frame of the uv gradients on the surface: +X of the
// map towards growing u, +Y towards growing v. Made from screen-space derivatives, so
// no tangents are needed; the determinant's sign keeps it right in either handedness.
vec3 MappedNormal(vec3 n, vec2 uv) {
  vec3 dp1 = dFdx(v_world), dp2 = dFdy(v_world);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 c1 = cross(dp2, n), c2 = cross(n, dp1);
  float det = dot(dp1, c1);
  if (abs(det) < 1e-12) return n;
  vec3 t = (c1 * duv1.x + c2 * duv2.x) * sign(det);
  vec3 b = (c1 * duv1.y + c2 * duv2.y) * sign(det);
  float len = max(max(length(t), length(b)), 1e-12);
  vec3 m = texture(u_normalMap, uv).xyz * 2.0 - 1.0;
  m.xy *= u_normalScale;
  vec3 mapped = mat3(t / len, b / len, n) * m;
  return dot(mapped, mapped) > 0.0 ? normalize(mapped) : n;
}

// The rim light's share: (1 - max(0, N.V))^u_rimPower; a power of 0 (or less) lights
// evenly, and the edge term never reaches pow(0, p), which GLSL leaves undefined.
float Rim(vec3 n, vec3 v) {
  float edge = 1.0 - max(dot(n, v), 0.0);
  return u_rimPower > 0.0 ? pow(max(edge, 1e-6), u_rimPower) : 1.0;
}

float Bayer4(vec2 p) {
  int x = int(mod(p.x, 4.0));
  int y = int(mod(p.y, 4.0));
  int i = x + y * 4;
  const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  return (m[i] + 0.5) / 16.0;
}

void main() {
  vec2 uv = v_uv * u_baseST.xy + u_baseST.zw;
  vec4 base = u_baseColor;
  if (u_hasBaseMap) base *= texture(u_baseMap, uv);
  if (u_useVertexColor) base *= v_color;
  if (u_alphaCutoff > 0.0 && base.a < u_alphaCutoff) discard;
  float dist = length(v_world - u_cameraPos);
  if (u_dither.y > 0.0) {
    // Screen-door fade of what comes too near the camera.
    float fade = clamp((dist - u_dither.x) / max(u_dither.y - u_dither.x, 1e-4), 0.0, 1.0);
    if (fade < Bayer4(gl_FragCoord.xy)) discard;
  }

  vec3 color;
  if (u_shading == 0 || u_shading == 3) {
    color = base.rgb;
  } else {
    vec3 n = dot(v_normal, v_normal) > 0.0 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
    vec3 v = normalize(u_cameraPos - v_world);
    if (!gl_FrontFacing) n = -n;
    if (u_shading == 1) {
      if (u_hasNormalMap) n = MappedNormal(n, uv);
      vec3 albedo = ToLinear(base.rgb);
      float metallic = u_metallic;
      float roughness = u_roughness;
      if (u_hasMrMap) {
        vec4 mr = texture(u_mrMap, uv);
        roughness *= mr.g;
        metallic *= mr.b;
      }
      roughness = clamp(roughness, 0.04, 1.0);
      metallic = clamp(metallic, 0.0, 1.0);
      vec3 lo = vec3(0.0);
      for (int i = 0; i < u_dirCount; ++i) lo += Brdf(n, v, u_dirDirection[i], albedo, metallic, roughness) * u_dirColor[i];
      for (int i = 0; i < u_pointCount; ++i) {
        vec3 l;
        float atten;
        PointLight(i, l, atten);
        // The colour's linear value times the share's: one power a pixel, not three.
        lo += Brdf(n, v, l, albedo, metallic, roughness) * u_pointColor[i] * pow(atten, 2.2);
      }
      float occlusion = 1.0;
      if (u_hasOcclusionMap) occlusion = mix(1.0, texture(u_occlusionMap, uv).r, u_occlusionStrength);
      vec3 ambient = ToLinear(Ambient(n)) * (albedo * (1.0 - metallic) + mix(vec3(0.04), albedo, metallic) * 0.25);
      vec3 emission = u_emission;
      if (u_hasEmissionMap) emission *= ToLinear(texture(u_emissionMap, uv).rgb);
      color = ToGamma(lo + ambient * occlusion + emission);
    } else {
      vec3 lit = base.rgb;
      vec3 shade = u_shadeColor.rgb;
      if (u_hasShadeMap) shade *= texture(u_shadeMap, uv).rgb;
      else if (u_hasBaseMap) shade *= texture(u_baseMap, uv).rgb;
      float width = max(1.0 - u_shadeToony, 1e-3);
      vec3 mainDir = u_dirCount > 0 ? u_dirDirection[0] : vec3(0.0, 1.0, 0.0);
      vec3 mainColor = u_dirCount > 0 ? u_dirColor[0] : Ambient(n);
      float t = smoothstep(-0.5 * width, 0.5 * width, dot(n, mainDir) - u_shadeShift);
      color = mix(shade, lit, t) * mainColor;
      for (int i = 1; i < u_dirCount; ++i)
        color += lit * u_dirColor[i] * smoothstep(-0.5 * width, 0.5 * width, dot(n, u_dirDirection[i]) - u_shadeShift);
      for (int i = 0; i < u_pointCount; ++i) {
        vec3 l;
        float atten;
        PointLight(i, l, atten);
        color += lit * u_pointColor[i] * atten * smoothstep(-0.5 * width, 0.5 * width, dot(n, l) - u_shadeShift);
      }
      vec3 emission = u_emission;
      if (u_hasEmissionMap) emission *= texture(u_emissionMap, uv).rgb;
      color += emission;
    }
  }
  if (any(greaterThan(u_rimColor, vec3(0.0)))) {
    // The surface's own normal, not the normal map's: the rim follows the silhouette.
    vec3 n = dot(v_normal, v_normal) > 0.0 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
    if (!gl_FrontFacing) n = -n;
    vec3 v = dot(u_viewDir, u_viewDir) > 0.0 ? u_viewDir : normalize(u_cameraPos - v_world);
    color += u_rimColor * Rim(n, v);
  }

  if (u_fogMode != 0) {
    float f = 1.0;
    if (u_fogMode == 1) f = (u_fogParams.z - dist) / max(u_fogParams.z - u_fogParams.y, 1e-4);
    else if (u_fogMode == 2) f = exp(-u_fogParams.x * dist);
    else f = exp(-(u_fogParams.x * dist) * (u_fogParams.x * dist));
    color = mix(u_fogColor, color, clamp(f, 0.0, 1.0));
  }
  o_color = vec4(color, base.a);
}
)";

// It declares no inputs, so it can follow a vertex stage whatever that one writes, and it uses no
// HV_ macro, so it needs no prelude. "require" makes compilation fail where the extension is
// unsupported. A draw with it still outputs transparent black, and depth as usual, unless the
// caller's state masks those writes.
const char* const kPrimerFragmentShader = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : require
out vec4 o_color;
void main() { o_color = vec4(0.0); }
)";

// Makes one oversized triangle from gl_VertexID alone: vertices 0, 1 and 2 land at (-1, -1), (3,
// -1) and (-1, 3), which covers the whole screen with no diagonal seam. The draw must therefore be
// three vertices starting at 0, and needs no vertex buffer. With z equal to w the depth is 1, the
// far plane, so over a depth buffer cleared to 1 a depth test has to accept equal values. Inside
// the screen v_ndc runs from -1 to 1, which is what the sky and depth-of-field fragment stages
// expect.
const char* const kSkyVertexShader = R"(#version 330 core
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is built with +Z forward, turned to world space, then rotated about Y. At
// u_rotation 90 a ray along +Z becomes -X and so reads face 2. For a face, dividing by the largest
// component brings the other two into -1..1, and Face maps that to 0..1. In the panorama +Z is the
// centre column, +X lies at u 0.75, straight up is v 1, and the seam is at -Z. The gradient's
// square root keeps the horizon band narrow: y 0.25 is already halfway to the sky colour. An
// absent image gives mid grey, still tinted and exposed.
const char* const kSkyFragmentShader = R"(#version 330 core
in vec2 v_ndc;
out vec4 o_color;
uniform mat3 u_cameraToWorld;
uniform vec2 u_tanHalf;
const int u_mode = HV_SKY_MODE;  // one program a mode (SkyFragmentShaderOf)
uniform vec3 u_tint;
uniform float u_exposure;
uniform float u_rotation;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform sampler2D u_faces[6];
uniform bool u_hasFace[6];
uniform sampler2D u_panorama;
uniform bool u_hasPanorama;

const float PI = 3.14159265;

vec3 Face(int i, vec2 uv) {
  uv = clamp(uv * 0.5 + 0.5, 0.0, 1.0);
  // Sampler arrays take constant indices only.
  if (i == 0) return u_hasFace[0] ? texture(u_faces[0], uv).rgb : vec3(0.5);
  if (i == 1) return u_hasFace[1] ? texture(u_faces[1], uv).rgb : vec3(0.5);
  if (i == 2) return u_hasFace[2] ? texture(u_faces[2], uv).rgb : vec3(0.5);
  if (i == 3) return u_hasFace[3] ? texture(u_faces[3], uv).rgb : vec3(0.5);
  if (i == 4) return u_hasFace[4] ? texture(u_faces[4], uv).rgb : vec3(0.5);
  return u_hasFace[5] ? texture(u_faces[5], uv).rgb : vec3(0.5);
}

void main() {
  vec3 d = normalize(u_cameraToWorld * vec3(v_ndc * u_tanHalf, 1.0));
  float c = cos(radians(u_rotation)), s = sin(radians(u_rotation));
  d = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
  vec3 color;
  if (u_mode == 1) {
    vec3 a = abs(d);
    // Faces: 0 front (+Z), 1 back (-Z), 2 left (-X), 3 right (+X), 4 up (+Y), 5 down (-Y).
    if (a.z >= a.x && a.z >= a.y) {
      color = d.z > 0.0 ? Face(0, vec2(d.x, d.y) / a.z) : Face(1, vec2(-d.x, d.y) / a.z);
    } else if (a.x >= a.y) {
      color = d.x > 0.0 ? Face(3, vec2(-d.z, d.y) / a.x) : Face(2, vec2(d.z, d.y) / a.x);
    } else {
      color = d.y > 0.0 ? Face(4, vec2(d.x, -d.z) / a.y) : Face(5, vec2(d.x, d.z) / a.y);
    }
  } else if (u_mode == 2) {
    vec2 uv = vec2(0.5 + atan(d.x, d.z) / (2.0 * PI), 0.5 + asin(clamp(d.y, -1.0, 1.0)) / PI);
    color = u_hasPanorama ? texture(u_panorama, uv).rgb : vec3(0.5);
  } else {
    float y = d.y;
    color = y >= 0.0 ? mix(u_horizonColor, u_skyColor, pow(y, 0.5)) : mix(u_horizonColor, u_groundColor, pow(-y, 0.5));
  }
  o_color = vec4(color * u_tint * u_exposure, 1.0);
}
)";

// Distance undoes the projection: depth 0 gives near and 1 gives far. Radius turns distance into
// blur in pixels: a 0.05 m lens at f/2 focused at 5 m, with a 0.024 m sensor and 1080 rows, gives
// about 5.7 at 10 m, before the cap in u_limits.y. Holding the focus distance just above the focal
// length keeps s - f positive. The square root of t spreads the 47 taps evenly by area, the last
// one at the full radius. The centre pixel counts with weight 1, so the final division never meets
// zero. A radius up to 0.5 leaves the pixel as it was.
const char* const kDepthOfFieldFragmentShader = R"(#version 330 core
in vec2 v_ndc;
out vec4 o_color;
uniform sampler2D u_color;
uniform sampler2D u_depth;
uniform vec2 u_texel;
uniform vec3 u_clip;    // near, far, 1 for orthographic
uniform vec4 u_lens;    // focal length (m), f-number, focus distance, screen height (px)
uniform vec2 u_limits;  // sensor height (m), widest radius (px)

float Distance(vec2 uv) {
  float z = texture(u_depth, uv).r;
  float n = u_clip.x, f = u_clip.y;
  if (u_clip.z > 0.5) return n + z * (f - n);
  float ndc = z * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - ndc * (f - n));
}

// Kept equal to DepthOfField::BlurRadius.
float Radius(float d) {
  float f = u_lens.x;
  float s = max(u_lens.z, f * 1.001);
  d = max(d, 1e-4);
  float coc = (f / u_lens.y) * f * abs(s - d) / (d * (s - f));
  return min(coc / u_limits.x * u_lens.w, u_limits.y);
}

void main() {
  vec2 uv = v_ndc * 0.5 + 0.5;
  float r = Radius(Distance(uv));
  vec3 sum = texture(u_color, uv).rgb;
  float weight = 1.0;
  if (r > 0.5) {
    // A golden-angle spiral over the disc; a tap lends its colour only as far as its
    // own blur reaches, so a sharp subject does not smear into a blurred background.
    for (int i = 1; i < 48; ++i) {
      float t = float(i) / 47.0;
      float a = float(i) * 2.39996;
      vec2 offset = vec2(cos(a), sin(a)) * sqrt(t) * r;
      vec2 tap = uv + offset * u_texel;
      float reach = Radius(Distance(tap));
      float w = clamp(reach - length(offset) + 1.0, 0.0, 1.0);
      sum += texture(u_color, tap).rgb * w;
      weight += w;
    }
  }
  o_color = vec4(sum / weight, 1.0);
}
)";

namespace {

// The lines that go right after the #version line, which must stay first.
std::string StagePrelude(bool separate) {
  // GLSL wants #extension ahead of any ordinary code, so it leads the prelude. In a separable
  // stage "HV_AT(1) out vec3 v_normal;" becomes "layout(location = 1) out vec3 v_normal;". Version
  // 330 alone does not allow a location on a varying between stages, so in the other case HV_AT
  // expands to nothing and the linker matches by name. Each piece ends in a newline, so that a
  // #define appended after it starts on its own line.
  return separate ? "#extension GL_ARB_separate_shader_objects : require\n#define HV_SEPARATE\n"
                    "#define HV_AT(n) layout(location = n)\n"
                  : "#define HV_AT(n)\n";
}

}  // namespace

// Give this the same `separate` as the fragment stage it will be used with; otherwise one side has
// fixed locations and the other does not. There is no variant to choose, because the vertex text
// is the same for each shading.
std::string MeshVertexShaderOf(bool separate) {
  std::string source = kMeshVertexShader;
  // The raw string opens directly with "#version 330 core", 17 characters, so the newline is at
  // index 17 and the prelude goes in at 18. A source that began with a blank line would get the
  // prelude above #version and fail to compile.
  source.insert(source.find('\n') + 1, StagePrelude(separate));
  return source;
}

// Splits the variant into two independent choices, the shading and whether the extra maps are
// read, and writes each as a #define. A value that is neither lit nor toon, kMeshVariantCount
// included, ends up as the plain unlit shader.
std::string MeshFragmentShaderOf(MeshVariant variant, bool separate) {
  std::string source = kMeshFragmentShader;
  const std::size_t line = source.find('\n') + 1;
  const bool lit = variant == kVariantLit || variant == kVariantLitMapped;
  const bool toon = variant == kVariantToon || variant == kVariantToonMapped;
  // A toon variant that is not mapped still has a textured shade: with u_hasShadeMap fixed to
  // false, the shader multiplies the shade colour by the base map when there is one.
  const bool mapped = variant == kVariantLitMapped || variant == kVariantToonMapped;
  // kShadingSolid is not produced here. The shader takes the same branch for 0 and 3, so solid
  // draws run the unlit text.
  const int shading = lit ? kShadingLit : toon ? kShadingToon : kShadingUnlit;
  // For kVariantToonMapped and a program linked whole, the inserted lines are an empty HV_AT(n),
  // HV_SHADING 2 and HV_EXTRA_MAPS. Without HV_EXTRA_MAPS the u_has flags of the extra maps are
  // constants, not uniforms, so looking up their location gives -1, which glUniform calls silently
  // ignore.
  source.insert(line, StagePrelude(separate) + "#define HV_SHADING " + std::to_string(shading) + "\n" +
                         (mapped ? "#define HV_EXTRA_MAPS\n" : ""));
  return source;
}

// Takes no `separate` flag: the sky's varying has no HV_AT, so this stage meets its vertex stage
// by the name v_ndc in a program linked whole.
std::string SkyFragmentShaderOf(SkyMode mode) {
  std::string source = kSkyFragmentShader;
  // The number is written as text, so kSkySixSided yields "#define HV_SKY_MODE 1". The shader
  // compares it with a literal 1 and 2 and draws the gradient for anything else, so renumbering
  // SkyMode means changing those literals too.
  source.insert(source.find('\n') + 1, "#define HV_SKY_MODE " + std::to_string(static_cast<int>(mode)) + "\n");
  return source;
}

}  // namespace engine::gl::detail
