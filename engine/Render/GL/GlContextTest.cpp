/*
 * Exercises contexts on whatever driver the machine has: clearing and reading back, resizing,
 * shader errors, failed creation and adoption. Tests that need a context get it through a macro
 * that skips them where none can be made. The creation-failure test needs no driver, since both of
 * its failures are decided before the first EGL call.
 */
#include "engine/Render/GL/GlContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine::gl;

namespace {

std::unique_ptr<GlContext> MakeOrSkip(int w, int h, std::string* error) {
  return GlContext::CreateOffscreen(w, h, error);
}

// Declares glError and ctx in the surrounding scope. GTEST_SKIP returns from the function, so this
// belongs directly in a test body and ends the whole test even from an inner block.
#define HV_GL_CONTEXT_OR_SKIP(ctx, w, h) \
  std::string glError;                   \
  auto ctx = MakeOrSkip(w, h, &glError); \
  if (!ctx) GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << glError

}  // namespace

TEST(GlContext, ClearsAndReadsBackTopRowFirst) {
  HV_GL_CONTEXT_OR_SKIP(ctx, 8, 4);
  EXPECT_FALSE(ctx->rendererName().empty());
  EXPECT_GE(ctx->maxTextureSize(), 1024);
  ctx->MakeCurrent();
  glViewport(0, 0, ctx->width(), ctx->height());
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL's origin is the bottom left: paint the bottom row blue.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 8, 1);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  auto px = ctx->ReadPixels(0, 0, 8, 4);
  ASSERT_EQ(px.size(), 8u * 4u * 4u);
  auto at = [&](int x, int row) {
    // Four bytes per pixel, eight pixels per row: at(3, 3) starts at byte (3 * 8 + 3) * 4 = 108 of
    // 128.
    return std::vector<int>(px.begin() + (row * 8 + x) * 4, px.begin() + (row * 8 + x) * 4 + 4);
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(at(7, 2), (std::vector<int>{255, 0, 0, 255}));
  // GL's row 0 comes back as the last row, 3, so the blue strip shows that the rows were flipped.
  EXPECT_EQ(at(3, 3), (std::vector<int>{0, 0, 255, 255}));
}

TEST(GlContext, ResizeKeepsTheFramebufferUsable) {
  HV_GL_CONTEXT_OR_SKIP(ctx, 4, 4);
  ctx->Resize(64, 32);
  EXPECT_EQ(ctx->width(), 64);
  EXPECT_EQ(ctx->height(), 32);
  ctx->MakeCurrent();
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, 64, 32);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The far corner lies outside the old 4x4 storage, so green here shows that the attachments
  // really grew.
  auto px = ctx->ReadPixels(63, 31, 1, 1);
  EXPECT_EQ(std::vector<int>(px.begin(), px.end()), (std::vector<int>{0, 255, 0, 255}));
}

TEST(GlContext, CompileProgramReportsTheLog) {
  HV_GL_CONTEXT_OR_SKIP(ctx, 4, 4);
  const char* vs = "#version 330 core\nlayout(location=0) in vec3 p; void main(){ gl_Position = vec4(p,1.0); }";
  const char* fs = "#version 330 core\nout vec4 c; void main(){ c = vec4(1.0); }";
  std::string error;
  unsigned program = CompileProgram(vs, fs, &error);
  EXPECT_NE(program, 0u) << error;
  glDeleteProgram(program);

  // The vertex shader is the one that compiled above, so the error has to come from the fragment
  // stage and carry its log.
  EXPECT_EQ(CompileProgram(vs, "#version 330 core\nvoid main(){ undefined_thing = 1; }", &error), 0u);
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;
  EXPECT_NE(error.find("undefined_thing"), std::string::npos) << error;
}

TEST(GlContext, CreationFailureIsAnErrorNotACrash) {
  std::string error;
  EXPECT_EQ(GlContext::CreateOffscreen(0, 10, &error), nullptr);
  EXPECT_NE(error.find("size"), std::string::npos) << error;

  setenv("HV_GL_FORCE_FAIL", "1", 1);
  error.clear();
  auto ctx = GlContext::CreateOffscreen(16, 16, &error);
  // Unset before the checks, so that later tests in this process can create contexts again.
  unsetenv("HV_GL_FORCE_FAIL");
  EXPECT_EQ(ctx, nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(GlContext, AdoptCurrentNeedsACurrentContext) {
  std::string error;
  {
    HV_GL_CONTEXT_OR_SKIP(ctx, 4, 4);
    ctx->MakeCurrent();
    // Wraps the very context that ctx owns. It is destroyed before ctx and leaves the context
    // alone, so ctx can still release it.
    auto adopted = GlContext::AdoptCurrent(4, 4, &error);
    ASSERT_NE(adopted, nullptr) << error;
    EXPECT_EQ(adopted->framebuffer(), 0u);
    EXPECT_EQ(adopted->rendererName(), ctx->rendererName());
  }
  // The offscreen context released itself on destruction: nothing is current now.
  EXPECT_EQ(GlContext::AdoptCurrent(4, 4, &error), nullptr);
  EXPECT_FALSE(error.empty());
}
