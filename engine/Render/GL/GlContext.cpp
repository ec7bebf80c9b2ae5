/*
 * Makes an OpenGL context on EGL's surfaceless platform, or wraps one that is already current, and
 * compiles shader programs. Creation is a chain of steps that stops at the first failure with a
 * reason in *error; the half-built Impl is then undone by its destructor, which goes by the fields
 * set so far. Offscreen contexts share one EGL display, counted under a mutex and terminated by
 * the last to go. An adopted context owns nothing here, so its destruction makes no GL or EGL
 * call. The compile functions return 0 with the log on failure.
 */
#include "engine/Render/GL/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::gl {

struct GlContext::Impl {
  bool offscreen = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint fbo = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  int maxTexture = 0;
  std::string renderer;

  // Names are generated once and kept, so a later call from Resize gives the same renderbuffers
  // new storage and framebuffer() stays the same number. Old contents are lost. The framebuffer is
  // left bound, which the completeness check in CreateOffscreen relies on.
  void AllocateTargets() {
    if (!color) glGenRenderbuffers(1, &color);
    if (!depth) glGenRenderbuffers(1, &depth);
    if (!fbo) glGenFramebuffers(1, &fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  }

  void QueryInfo() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and a std::string must not be built from null.
    renderer = name ? name : "";
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    maxTexture = max;
  }

  ~Impl() {
    // An adopted context belongs to its window, so nothing is released for it.
    if (!offscreen) return;
    if (context != EGL_NO_CONTEXT) {
      // GL deletes names in whichever context is current, so this one has to be current first. It
      // is unbound again before eglDestroyContext, since EGL puts off destroying a context that is
      // still current. Afterwards the thread has no current EGL context, even if another one was
      // current before.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
      if (fbo) glDeleteFramebuffers(1, &fbo);
      if (color) glDeleteRenderbuffers(1, &color);
      if (depth) glDeleteRenderbuffers(1, &depth);
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    // Set only once InitializeDisplay has succeeded, so a creation that failed earlier does not
    // lower a count it never raised.
    if (initialized) ReleaseDisplay(display);
  }

  // EGL has one display per platform in a process, shared by every context on it.
  // The last context to go terminates it, so that the driver's threads are joined
  // before the process exits rather than racing its exit handlers.
  bool initialized = false;
  static std::mutex& DisplayMutex() {
    static std::mutex m;
    return m;
  }
  static int& DisplayUsers() {
    static int users = 0;
    return users;
  }
  // eglInitialize may be repeated on one display, but a single eglTerminate ends it for all users,
  // hence the count kept here. The lock spans both the call and the increment, so another thread's
  // last release cannot terminate the display between them.
  static bool InitializeDisplay(EGLDisplay d) {
    std::lock_guard lock(DisplayMutex());
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return false;
    ++DisplayUsers();
    PinDrivers();
    return true;
  }
  // Terminating the display would unload the driver, and with it the names of what
  // it keeps until exit; pinned, it stays loaded and its allocations stay readable.
  static void PinDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          // RTLD_NOLOAD finds only a library that is already loaded, and RTLD_NODELETE marks it to
          // stay for the life of the process. The mark does not depend on the returned handle, so
          // that is dropped.
          if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
            dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
  }
  static void ReleaseDisplay(EGLDisplay d) {
    std::lock_guard lock(DisplayMutex());
    // With two contexts alive, the first release takes the count from 2 to 1 and returns; the
    // second reaches 0 and terminates.
    if (--DisplayUsers() > 0) return;
    eglTerminate(d);
    eglReleaseThread();
  }
};

namespace {

// Returns false so that a bool function can return it directly; the pointer-returning ones call it
// and then return null. A null error discards the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string EglErrorText(const char* what) {
  // eglGetError reports the thread's latest EGL call and resets the code as it is read, so this
  // must run before any other EGL call follows the failed one.
  return std::string(what) + " failed (EGL error 0x" + [] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(eglGetError()));
    return std::string(buf);
  }() + ")";
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    // Matches whole space-separated names only: "EGL_EXT_platform" is not found in
    // "EGL_EXT_platform_base", because '_' follows it. Testing p == list first keeps p[-1] from
    // reading before the string.
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

bool ValidSize(int width, int height, std::string* error) {
  if (width > 0 && height > 0 && width <= 16384 && height <= 16384) return true;
  return Fail(error, "invalid framebuffer size " + std::to_string(width) + "x" + std::to_string(height));
}

bool HasCurrentContext() {
  if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) return true;
  // GLX without X11 headers: only asked when a GLX library is loaded already.
  for (const char* lib : {"libGLX.so.0", "libGL.so.1"}) {
    // RTLD_NOLOAD yields null unless the library is loaded already, so asking never brings GLX
    // into the process. The dlclose below gives back only the reference taken here.
    void* handle = dlopen(lib, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) continue;
    using GetCurrent = void* (*)();
    auto fn = reinterpret_cast<GetCurrent>(dlsym(handle, "glXGetCurrentContext"));
    const bool current = fn && fn() != nullptr;
    dlclose(handle);
    if (current) return true;
  }
  return false;
}

}  // namespace

GlContext::GlContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlContext::~GlContext() = default;

std::unique_ptr<GlContext> GlContext::CreateOffscreen(int width, int height, std::string* error) {
  if (!ValidSize(width, height, error)) return nullptr;
  // Unset, empty and "0" leave creation enabled; any other value, even "false", makes it fail.
  if (const char* force = std::getenv("HV_GL_FORCE_FAIL"); force && *force && std::strcmp(force, "0") != 0) {
    Fail(error, "OpenGL disabled by HV_GL_FORCE_FAIL");
    return nullptr;
  }
  // Client extensions tell whether the surfaceless platform is there at all; without
  // EGL (no libEGL) epoxy's query returns null rather than crashing.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless") || !HasExtension(clientExt, "EGL_EXT_platform_base")) {
    Fail(error, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Set before anything is acquired: the destructor cleans up only when this is true, so each
  // early return below releases what was obtained up to that point.
  impl->offscreen = true;
  impl->width = width;
  impl->height = height;
  impl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (impl->display == EGL_NO_DISPLAY) {
    Fail(error, EglErrorText("eglGetPlatformDisplayEXT"));
    return nullptr;
  }
  if (!Impl::InitializeDisplay(impl->display)) {
    Fail(error, EglErrorText("eglInitialize"));
    return nullptr;
  }
  impl->initialized = true;
  // Every eglMakeCurrent here passes EGL_NO_SURFACE, which a display accepts only with this
  // extension.
  if (!HasExtension(eglQueryString(impl->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    Fail(error, "EGL display has no surfaceless contexts (EGL_KHR_surfaceless_context)");
    return nullptr;
  }
  // The bound API is per-thread state and starts as OpenGL ES; without this call eglCreateContext
  // would not make a desktop OpenGL context.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Fail(error, EglErrorText("eglBindAPI(OpenGL)"));
    return nullptr;
  }
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Surfaceless contexts need no config; take one when there is, else none.
  if (!eglChooseConfig(impl->display, configAttribs, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
  const EGLint contextAttribs[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, contextAttribs);
  if (impl->context == EGL_NO_CONTEXT) {
    Fail(error, EglErrorText("eglCreateContext(OpenGL 3.3 core)"));
    return nullptr;
  }
  if (!eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context)) {
    Fail(error, EglErrorText("eglMakeCurrent"));
    return nullptr;
  }
  impl->QueryInfo();
  impl->AllocateTargets();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Fail(error, "offscreen framebuffer incomplete");
    return nullptr;
  }
  // The initial viewport comes from the window surface, and there is none, so it is set to the
  // framebuffer's size. The new context stays current on the calling thread.
  glViewport(0, 0, width, height);
  return std::unique_ptr<GlContext>(new GlContext(std::move(impl)));
}

std::unique_ptr<GlContext> GlContext::AdoptCurrent(int width, int height, std::string* error) {
  if (!ValidSize(width, height, error)) return nullptr;
  // With no context current, epoxy cannot resolve GL at all: look for one through both
  // window-system paths (a window may be on EGL or on GLX) before any GL call.
  if (!HasCurrentContext()) {
    Fail(error, "no OpenGL context is current on this thread");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->offscreen = false;
  impl->width = width;
  impl->height = height;
  // Only the size and driver details are recorded; fbo stays 0, which names the window's default
  // framebuffer.
  impl->QueryInfo();
  return std::unique_ptr<GlContext>(new GlContext(std::move(impl)));
}

void GlContext::MakeCurrent() {
  // An adopted context is not made current here: the caller must have it current already, and only
  // the framebuffer is bound.
  if (impl_->offscreen) eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
}

unsigned GlContext::framebuffer() const { return impl_->fbo; }
int GlContext::width() const { return impl_->width; }
int GlContext::height() const { return impl_->height; }
bool GlContext::offscreen() const { return impl_->offscreen; }

void GlContext::Resize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == impl_->width && height == impl_->height)) return;
  impl_->width = width;
  impl_->height = height;
  if (impl_->offscreen) {
    // AllocateTargets works on the current context, so this one comes first. It stays current
    // afterwards, and the viewport keeps its old size for the caller to change.
    MakeCurrent();
    impl_->AllocateTargets();
  }
}

std::string GlContext::rendererName() const { return impl_->renderer; }
int GlContext::maxTextureSize() const { return impl_->maxTexture; }

void GlContext::Finish() { glFinish(); }

std::vector<uint8_t> GlContext::ReadPixels(int x, int y, int w, int h) const {
  if (w <= 0 || h <= 0) return {};
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(h));
  // Rows must be packed tightly to fit the buffer. If an alignment of 8 had been left set, a width
  // of 3 would put rows 16 bytes apart instead of 12 and write past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first; callers want files' order.
  std::vector<uint8_t> row(rowBytes);
  // Swaps rows from the outside in: with h = 4, rows 0 and 3, then 1 and 2. An odd height leaves
  // the middle row in place.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels.data() + static_cast<size_t>(top) * rowBytes;
    uint8_t* b = pixels.data() + static_cast<size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
  return pixels;
}

namespace {

// A shader's or a program's info log, through the getters of its kind.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
  GLint logLength = 0;
  getIv(id, GL_INFO_LOG_LENGTH, &logLength);
  // The reported length includes the terminating zero and is 0 when there is no log; at least one
  // zero byte is kept, so strlen below then gives an empty text.
  std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
  getLog(id, logLength, nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  return log;
}

GLuint CompileStage(GLenum stage, std::string_view source, std::string* error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  // The length is passed explicitly because a string_view need not end in a zero.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  const std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  Fail(error, std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
  return 0;
}

// The program's link status; on failure its log in *error and the program deleted.
GLuint Linked(GLuint program, std::string* error) {
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  // The log goes away with the program, so it is read before the delete.
  const std::string log = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
  glDeleteProgram(program);
  Fail(error, "link: " + log);
  return 0;
}

}  // namespace

bool HasSeparateShaderObjects() {
  // The extension itself: the shaders are GLSL 3.30, which takes its layouts only so.
  return epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
}

unsigned CompileSeparable(unsigned stage, std::string_view source, std::string* error) {
  GLuint shader = CompileStage(stage, source, error);
  if (!shader) return 0;
  GLuint program = glCreateProgram();
  // Takes effect only at the next link, so it has to come before glLinkProgram.
  glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
  glAttachShader(program, shader);
  glLinkProgram(program);
  glDetachShader(program, shader);
  glDeleteShader(shader);
  return Linked(program, error);
}

unsigned CompileProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string* error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them and frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return Linked(program, error);
}

}  // namespace engine::gl
