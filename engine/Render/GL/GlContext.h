#pragma once
// GlContext: the OpenGL context the renderer draws with, and the framebuffer it draws into.
//
// Offscreen (headless runs, tests, capture): an EGL context on the surfaceless platform
// (desktop OpenGL core profile 3.3+), drawing into a framebuffer object of its own.
// Adopted (a desktop window): the context that is current on this thread, framebuffer 0.
//
// No GL or EGL header is reachable from here; the GL names are plain unsigned ints.
//
//   std::string error;
//   auto ctx = engine::gl::GlContext::CreateOffscreen(1280, 720, &error);
//   if (!ctx) engine::Debug::LogWarning("no GL: {}", error);
//
// Not thread-safe: one thread owns a context and makes it current.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

class GlContext {
 public:
  // Offscreen context on EGL (core profile 3.3+), drawing into its own framebuffer object
  // of the given size. Null with *error set when it cannot be made (no EGL, no driver) —
  // never a crash. Setting HV_GL_FORCE_FAIL=1 in the environment makes it fail, so the
  // failure path can be tested on a machine that has a driver.
  static std::unique_ptr<GlContext> CreateOffscreen(int width, int height, std::string* error);
  // Wraps the context that is current on this thread (a desktop window's); its default
  // framebuffer is 0.
  static std::unique_ptr<GlContext> AdoptCurrent(int width, int height, std::string* error);
  virtual ~GlContext();

  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  unsigned framebuffer() const;  // the GL name to draw the frame into
  int width() const;
  int height() const;
  // Offscreen: reallocates the framebuffer's attachments. Adopted: records the size only.
  void Resize(int width, int height);
  std::string rendererName() const;  // GL_RENDERER text, for the one log line
  int maxTextureSize() const;
  // Waits until the drawing issued so far is done, as a window's swap does: a software
  // driver otherwise piles frames up unrasterised and pays them all at the next read.
  void Finish();
  // Reads the current framebuffer's pixels as RGBA8, top row first.
  std::vector<uint8_t> ReadPixels(int x, int y, int w, int h) const;

  bool offscreen() const;

  struct Impl;

 private:
  explicit GlContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Compiles and links a program; 0 with *error on failure (the log text in the error).
// Needs a current context.
unsigned CompileProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string* error);

// Whether the current context takes separable programs of one stage each, put together
// in program pipelines (GL_ARB_separate_shader_objects).
bool HasSeparateShaderObjects();
// Compiles one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER) into a separable program;
// 0 with *error on failure, as CompileProgram.
unsigned CompileSeparable(unsigned stage, std::string_view source, std::string* error);

}  // namespace engine::gl
