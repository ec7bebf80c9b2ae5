/*
 * Draws the interface of a frame with OpenGL: one shader program, one vertex and one index buffer,
 * and a draw call for each command that has indices and a texture. A pass comes from one of the
 * Create overloads, which need a usable context, as do drawing and destruction. Draw turns the
 * current canvases into a mesh and hands it to DrawMesh, which uploads what changed, then walks
 * the commands in order, setting stencil, depth and scissor state for each. TextureFor picks the
 * texture of a command and may upload a glyph page on the way. The buffers, page textures and last
 * uploaded data live in Gl and carry over from frame to frame.
 */
#include "engine/UI/GL/UiPass.h"

#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Render/GL/GlTextureCache.h"
#include "engine/Render/Texture2D.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UIEvents.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// Maps pixels to clip space: in a 1920 wide viewport x = 960 becomes 0 and x = 1920 becomes 1.
// Window depth 0 to 1 becomes -1 to 1 in the same way, and w stays 1, so no perspective division
// alters either.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDepth;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, aDepth * 2.0 - 1.0, 1.0);
}
)";

// Stencil writes drop what is transparent, so a mask clips to its sprite's shape.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uShapeOnly;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uShapeOnly == 1 && c.a < 0.002) discard;
  fragColor = c;
}
)";

}  // namespace

// Owns the GL names of the pass. Zero means not created, so a pass whose program failed to compile
// can still be destroyed.
struct UiPass::Gl {
  GLuint program = 0;
  GLint viewport = -1;
  GLint shapeOnly = -1;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLuint white = 0;
  GLuint sampler = 0;
  std::vector<GLuint> pages;
  // Runs parallel to pages: the version of each glyph page that its texture holds.
  std::vector<uint64_t> pageVersions;
  // The buffers' storage, grown by doubling and kept; and what they hold, so that a
  // frame whose interface did not change uploads nothing.
  size_t vboBytes = 0;
  size_t iboBytes = 0;
  // CPU copies of what the buffers hold, which Upload compares with the new data.
  std::vector<UiVertex> uploadedVertices;
  std::vector<uint32_t> uploadedIndices;

  // Deleting GL names acts on the current context, so the one they were made in, or one sharing
  // with it, must be current.
  ~Gl() {
    if (sampler) glDeleteSamplers(1, &sampler);
    if (!pages.empty()) glDeleteTextures(static_cast<GLsizei>(pages.size()), pages.data());
    if (white) glDeleteTextures(1, &white);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
  }
};

UiPass::UiPass() : gl_(std::make_unique<Gl>()) {}

// Defined here, where Gl is a complete type, as the unique_ptr needs to delete it.
UiPass::~UiPass() = default;

// The cache made here belongs to this pass alone, so DrawMesh has to sweep it; ownsTextures_
// records that.
std::unique_ptr<UiPass> UiPass::Create(gl::GlContext& context, std::string* error) {
  context.MakeCurrent();
  auto pass = Create(std::make_shared<gl::GlTextureCache>(context), error);
  if (pass) pass->ownsTextures_ = true;
  return pass;
}

// Shares the renderer's texture cache and takes its render texture lookup. A pass without that
// lookup skips commands that draw from a render texture.
std::unique_ptr<UiPass> UiPass::Create(gl::GlRenderer& renderer, std::string* error) {
  renderer.context().MakeCurrent();
  auto pass = Create(renderer.textureCache(), error);
  if (pass) pass->renderTextures_ = renderer.RenderTextureLookup();
  return pass;
}

// Expects the context to be current already, as both public overloads see to. Returns null when
// the program does not compile.
std::unique_ptr<UiPass> UiPass::Create(std::shared_ptr<gl::GlTextureCache> textures, std::string* error) {
  std::unique_ptr<UiPass> pass(new UiPass());
  pass->textures_ = std::move(textures);
  Gl& g = *pass->gl_;
  g.program = gl::CompileProgram(kVertexShader, kFragmentShader, error);
  if (!g.program) return nullptr;
  g.viewport = glGetUniformLocation(g.program, "uViewport");
  g.shapeOnly = glGetUniformLocation(g.program, "uShapeOnly");
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // The vertex array records this binding, so DrawMesh gets the index buffer back by binding the
  // vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, z)));
  glBindVertexArray(0);
  glGenTextures(1, &g.white);
  glBindTexture(GL_TEXTURE_2D, g.white);
  const uint8_t white[4] = {255, 255, 255, 255};
  // One white texel leaves the vertex colour unchanged when multiplied, so untextured graphics use
  // the same shader.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The texture objects are shared with the world, which samples them by each
  // texture's settings; the UI samples every one bilinear and clamped.
  glGenSamplers(1, &g.sampler);
  glSamplerParameteri(g.sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(g.sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(g.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(g.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return pass;
}

void UiPass::Draw(gl::GlContext& context) {
  const auto& canvases = UIEvents::Current().canvases();
  for (const Canvas* canvas : canvases) {
    // Once per canvas name: a run's log tells which interfaces reached the screen.
    if (canvas->IsActiveAndEnabled() && drawnCanvases_.insert(canvas->object().name()).second) {
      Debug::Log("OpenGL UI: drawing canvas \"{}\"", canvas->object().name());
    }
  }
  builder_.Build(canvases, mesh_);
  glBindFramebuffer(GL_FRAMEBUFFER, context.framebuffer());
  DrawMesh(mesh_, context.width(), context.height());
}

// Returns 0 only for a command that cannot be drawn yet, which DrawMesh skips. It may change the
// texture binding, so the caller binds the result afterwards.
unsigned UiPass::TextureFor(const UiDrawCommand& cmd) {
  Gl& g = *gl_;
  if (cmd.glyphPage >= 0) {
    const auto& pages = glyphs_.pages();
    while (g.pages.size() < pages.size()) {
      GLuint name = 0;
      glGenTextures(1, &name);
      g.pages.push_back(name);
      g.pageVersions.push_back(0);
    }
    const auto i = static_cast<size_t>(cmd.glyphPage);
    const GlyphAtlas::Page& page = pages[i];
    if (g.pageVersions[i] != page.version) {
      // A page is uploaded whole: glyphs arrive in bursts (a new text), not per frame.
      glBindTexture(GL_TEXTURE_2D, g.pages[i]);
      // Rows are tightly packed single bytes. Under the default alignment of 4, a page 510 wide
      // would be read as 512 bytes a row and come out slanted.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
      // The single channel is coverage: it is read as alpha with white colour, so the vertex
      // colour tints the glyph.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      g.pageVersions[i] = page.version;
      ++stats_.textureUploads;
    }
    return g.pages[i];
  }
  if (cmd.renderTexture) return renderTextures_ ? renderTextures_(cmd.renderTexture) : 0u;
  if (!cmd.texture) return g.white;
  // The cache may be shared, so only the rise in its counter during this call is added to the
  // statistics.
  const int64_t before = textures_->uploads();
  const GLuint name = textures_->NameFor(cmd.texture);
  stats_.textureUploads += static_cast<int>(textures_->uploads() - before);
  return name ? name : g.white;
}

// Sends data to the buffer bound at target unless it equals the last upload byte for byte.
// Capacity grows to the larger of the need and twice the old size: from 1000 bytes, a need of 1200
// gives 2000 and a need of 5000 gives 5000.
template <class T>
void UiPass::Upload(unsigned target, const std::vector<T>& data, std::vector<T>& uploaded, size_t& capacity) {
  const size_t bytes = data.size() * sizeof(T);
  if (data.size() == uploaded.size() && (bytes == 0 || std::memcmp(data.data(), uploaded.data(), bytes) == 0)) return;
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    ++stats_.bufferAllocations;
  }
  // Orphaned at the same size, which the driver hands back without a wait on the
  // previous frame's draws and without a new allocation.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
  stats_.bufferUploadBytes += bytes;
  uploaded.assign(data.begin(), data.end());
}

// Draws into whichever framebuffer is bound. Statistics are reset and the viewport set even for a
// mesh without commands.
void UiPass::DrawMesh(const UiMesh& mesh, int width, int height) {
  Gl& g = *gl_;
  // A renderer's cache is swept by the renderer.
  if (ownsTextures_) textures_->ReleaseGone();
  stats_ = Stats{};
  stats_.vertices = mesh.vertices.size();
  glViewport(0, 0, width, height);
  if (mesh.commands.empty()) return;
  glUseProgram(g.program);
  glUniform2f(g.viewport, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(glGetUniformLocation(g.program, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  // A bound sampler object overrides the texture's own filter and wrap settings.
  glBindSampler(0, g.sampler);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  Upload(GL_ARRAY_BUFFER, mesh.vertices, g.uploadedVertices, g.vboBytes);
  // Must follow the binding of the vertex array, which decides the index buffer that is written.
  Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.indices, g.uploadedIndices, g.iboBytes);

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Scissoring also limits glClear, so it is turned off before the stencil is cleared.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where the
  // colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  bool stencilOn = false;
  if (mesh.usesStencil) {
    glEnable(GL_STENCIL_TEST);
    stencilOn = true;
    // glClear obeys the stencil mask, so all bits are opened first.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  for (const UiDrawCommand& cmd : mesh.commands) {
    if (cmd.indexCount == 0) continue;
    const GLuint texture = TextureFor(cmd);
    // A render texture no camera has drawn into yet shows nothing.
    if (texture == 0) continue;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Outside every mask the stencil holds 0 wherever a draw at depth 0 lands (each mask
    // takes back what it wrote when its subtree ends): those draw without the test,
    // which a software rasteriser runs for every pixel.
    const bool stencilTest = mesh.usesStencil && (cmd.stencil != UiStencil::Test || cmd.stencilRef != 0);
    if (stencilTest != stencilOn) {
      if (stencilTest) {
        glEnable(GL_STENCIL_TEST);
      } else {
        glDisable(GL_STENCIL_TEST);
      }
      stencilOn = stencilTest;
    }
    if (stencilTest) {
      switch (cmd.stencil) {
        case UiStencil::Test:
          glStencilFunc(GL_EQUAL, cmd.stencilRef, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          break;
        // Raises the count only where the enclosing masks already let drawing through. With
        // stencilRef 0 the shape goes from 0 to 1; a mask nested in it, with stencilRef 1, goes
        // from 1 to 2 inside both shapes.
        case UiStencil::Push:
          glStencilFunc(GL_EQUAL, cmd.stencilRef, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
          break;
        // Looks for the raised value and lowers it: with stencilRef 0, 1 goes back to 0. Depth
        // writes are off, so a depth-tested shape passes at the same pixels as in its Push.
        case UiStencil::Pop:
          glStencilFunc(GL_EQUAL, cmd.stencilRef + 1, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
          break;
      }
    }
    if (cmd.depthTest) {
      // In the scene: hidden where the scene is nearer, and a little ahead of the
      // surface it hangs on, which never writes depth of its own.
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.f, -2.f);
    } else {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (cmd.clipped) {
      // Edges are rounded, not sizes, so neighbouring viewports meet without gap or overlap: at
      // width 1001 a split at 0.5 falls on 501, giving widths of 501 and 500.
      const auto x0 = static_cast<GLint>(std::lround(cmd.clip.xMin() * static_cast<float>(width)));
      const auto y0 = static_cast<GLint>(std::lround(cmd.clip.yMin() * static_cast<float>(height)));
      const auto x1 = static_cast<GLint>(std::lround(cmd.clip.xMax() * static_cast<float>(width)));
      const auto y1 = static_cast<GLint>(std::lround(cmd.clip.yMax() * static_cast<float>(height)));
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const bool write = cmd.colorWrite;
    glColorMask(write, write, write, write);
    // Push and Pop discard nearly transparent pixels, which would otherwise mark the stencil too.
    glUniform1i(g.shapeOnly, cmd.stencil == UiStencil::Test ? 0 : 1);
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  // The color and depth masks also govern glClear, so they are opened again for whatever draws
  // next.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Left bound, the sampler would keep overriding the settings of textures that later draws put on
  // unit 0.
  glBindSampler(0, 0);
  glUseProgram(0);
}

}  // namespace engine
