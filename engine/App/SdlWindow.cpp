/*
 * Opens an SDL window with an OpenGL 3.3 core context and feeds SDL's events into the engine's
 * input and application state. Open() builds the window and Install() ties it to the current frame
 * loop, where a handler in the Input phase calls PumpEvents(). Each pump empties SDL's queue into
 * input_ and Application, then applies the cursor state that Input asks for. Uninstall() undoes
 * the tie, and the destructor frees only the context and the window. Drawing code uses
 * MakeCurrent() and Swap() on the same window.
 */
#include "engine/App/SdlWindow.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Input/Input.h"

#include <cstring>
#include <cstdlib>
#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by distance: SDLK_c is SDLK_a + 2, so it becomes Key::A
// + 2. This holds only while Key keeps each of these runs consecutive and in the same order. Both
// Enter keys give Return, and a key without a counterpart gives None.
Key KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_LGUI: return Key::LeftCommand;
    case SDLK_RGUI: return Key::RightCommand;
    default: return Key::None;
  }
}

// Extra buttons, such as the side buttons of a mouse, give nullopt, and PumpEvents() drops them.
std::optional<MouseButton> ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// Returns null on failure, with the reason in *error when the caller passed one. The checks that
// need no SDL come first.
std::shared_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, std::string* error) {
  auto fail = [error](std::string what) {
    if (error) *error = std::move(what);
    return nullptr;
  };
  if (settings.width < 1 || settings.height < 1) return fail("a window needs a size of at least 1 by 1");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A driver named in SDL_VIDEODRIVER skips the display checks, so an offscreen run works without
  // a display. An empty value counts as not set.
  if (!asked || !*asked) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland) return fail("no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // Only the display that is named: probing the other prints its own complaints.
    if (!hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // SDL counts the initialisations of a subsystem, so the SDL_QuitSubSystem calls on the failure
  // paths below give back this one only, not that of another open window.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display for a window: ") + SDL_GetError());
  // Without a display SDL falls back to a driver that draws nowhere; that is no window,
  // unless SDL_VIDEODRIVER asked for it by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                 std::strcmp(driver, "evdev") == 0) &&
      !(asked && std::strcmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display for a window (DISPLAY and WAYLAND_DISPLAY name none that opens)");
  }
  // SDL unloads the GL driver with its last GL window; loaded once more here it stays
  // for the process, like the video subsystem (see the destructor).
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!glLoaded) return fail(std::string("no OpenGL library for a window: ") + SDL_GetError());
  std::shared_ptr<SdlWindow> w(new SdlWindow());
  w->title_ = settings.title;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the UI's masks
  auto* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The message is copied before SDL is shut down, since later SDL calls may change what
    // SDL_GetError() returns.
    std::string what = std::string("the window cannot be made: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::move(what));
  }
  // Stored at once, so that the destructor destroys the window when creating the context fails and
  // w goes out of scope.
  w->window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return fail(std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError());
  w->context_ = context;
  // The swap interval below applies to the current context, so this must come first.
  SDL_GL_MakeCurrent(window, context);
  // The frame loop paces the frames; a blocking swap would pace them twice.
  SDL_GL_SetSwapInterval(0);
  // SDL sends the text and composition events handled in PumpEvents() only while text input is on.
  SDL_StartTextInput();
  // Sets the sizes now, so that they are valid before the first resize event.
  w->UpdateSize();
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was made for. Either may be null when Open() gave up
  // early.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // SDL's video stays initialised until the process ends: quitting it unloads the
  // X and input-method libraries it loaded, with the memory they keep for the
  // process, and a later window would only start them again.
}

void SdlWindow::ApplyAppWindowStyle() {
  // A plain title bar: the app's name, resizable, no full-screen state.
  auto* window = static_cast<SDL_Window*>(window_);
  SDL_SetWindowTitle(window, title_.c_str());
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_SetWindowFullscreen(window, 0);
}

// May be called again: the previous installation is taken down first. The window must be owned by
// a shared_ptr, as shared_from_this() requires.
void SdlWindow::Install() {
  Uninstall();
  loop_ = &FrameLoop::Current();
  // Input's own Input-phase handler must exist before the pump first runs, or the
  // first frame's events would wait a frame.
  Input::State();
  DesktopWindow::Current().Install(shared_from_this());
  // The handler holds a weak pointer, so the loop does not keep the window alive, and it does
  // nothing once the window is gone.
  pump_ = loop_->AddHandler(Phase::Input, [weak = weak_from_this()] {
    if (auto w = weak.lock()) w->PumpEvents();
  }, -20000);
}

void SdlWindow::Uninstall() {
  // loop_ is set only while installed, so a second call does nothing.
  if (!loop_) return;
  loop_->RemoveHandler(pump_);
  // Clears the desktop's window only if it is still this one. A window installed later keeps its
  // place.
  if (auto* desktop = loop_->FindService<DesktopWindow>(); desktop && desktop->Window() == this) desktop->Install(nullptr);
  loop_ = nullptr;
}

// Window units, in which SDL reports the mouse, and drawable pixels can differ on high-density
// screens: 1280 by 720 units may be 2560 by 1440 pixels. Input gets both so that it can convert.
// The pixel sizes are held at 1 or more, even when SDL reports 0.
void SdlWindow::UpdateSize() {
  auto* window = static_cast<SDL_Window*>(window_);
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  drawableWidth_ = std::max(dw, 1);
  drawableHeight_ = std::max(dh, 1);
  input_.Resized({static_cast<float>(w), static_cast<float>(h)},
                 {static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)});
}

bool SdlWindow::ScreenOrigin(int* x, int* y) const {
  SDL_GetWindowPosition(static_cast<SDL_Window*>(window_), x, y);
  return true;
}

// Handles everything queued, in order, so a press and its release can both arrive within one
// frame.
void SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: {
        auto& app = Application::Instance();
        // A further quit event, from a second click on the close button for instance, is neither
        // logged nor acted on again.
        if (!app.QuitRequested()) {
          Debug::Log("window closed, quitting");
          app.Quit();
        }
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // One resize can send both events. UpdateSize() asks SDL for the sizes instead of
          // reading the event, so running it twice gives the same result.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Application::Instance().SetFocused(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.ReleaseAll();  // keys let go while away would stay held
            Application::Instance().SetFocused(false);
            break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION:
        // In relative mode the pointer stays put and only the movement has meaning, so the deltas
        // are passed on instead of a position.
        if (SDL_GetRelativeMouseMode()) {
          input_.MouseMovedRelative({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
        } else {
          input_.MouseMoved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a real touch screen's copy
        if (auto b = ButtonOf(e.button.button)) {
          // The position goes first, so that the click lands where it was made even if no motion
          // event came before it.
          if (!SDL_GetRelativeMouseMode()) input_.MouseMoved({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          input_.MouseButton(*b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      // SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's
      // window units.
      case SDL_FINGERDOWN: input_.FingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
      case SDL_FINGERMOTION: input_.FingerMoved(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
      case SDL_FINGERUP: input_.FingerUp(e.tfinger.fingerId); break;
      case SDL_MOUSEWHEEL: {
        float x = e.wheel.preciseX, y = e.wheel.preciseY;
        // With flipped scrolling SDL reports the reversed amounts, so a y of -1 is turned back
        // into 1.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
          x = -x;
          y = -y;
        }
        input_.Wheel({x, y});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Repeats of a held key are left out, so a key changes once on press and once on release.
        // Repeated characters still come in through the text events.
        if (e.key.repeat == 0) input_.KeyChanged(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT: input_.Text(e.text.text); break;
      case SDL_TEXTEDITING: input_.Composition(e.edit.text); break;
      default: break;
    }
  }
  // Runs after the events, once per pump, so a cursor change requested later in the frame takes
  // effect at the next pump.
  ApplyCursor();
}

// SDL is called only when the wanted state differs from the one last applied. Locked turns on
// relative mode and the grab, another mode besides None the grab alone, and None switches both
// off.
void SdlWindow::ApplyCursor() {
  const auto lock = static_cast<int>(Input::cursorLockState());
  if (lock != appliedLock_) {
    auto* window = static_cast<SDL_Window*>(window_);
    SDL_SetRelativeMouseMode(lock == static_cast<int>(CursorLockMode::Locked) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window, lock != static_cast<int>(CursorLockMode::None) ? SDL_TRUE : SDL_FALSE);
    appliedLock_ = lock;
  }
  const int visible = Input::cursorVisible() ? 1 : 0;
  if (visible != appliedVisible_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    appliedVisible_ = visible;
  }
}

void SdlWindow::MakeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

// Does not wait for the display's refresh by request, since Open() set the swap interval to 0.
void SdlWindow::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
