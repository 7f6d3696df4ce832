#include "eng/WindowRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "eng/Audio.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FramePacer.h"
#include "eng/Letterbox.h"
#include "eng/Log.h"
#include "eng/MessageBox.h"
#include "eng/Notice.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"
#include "eng/Touch.h"
#include "sdl/MixerAudioBackend.h"
#include "sdl/ModalMessageBox.h"

namespace eng {

namespace {
// After a stall (a breakpoint, a dragged window) the game resumes as if one slow frame passed.
constexpr double MAX_FRAME_SECONDS = 0.1;
// Smaller than this the picture could no longer be read or tapped.
constexpr int MIN_WINDOW_WIDTH = 320, MIN_WINDOW_HEIGHT = 180;
enum MouseKind { MOUSE_DOWN, MOUSE_MOVE, MOUSE_UP };
// How far the game's clock may fall behind the wall clock (slow frames, time in the
// background) before it is set to the wall clock again.
constexpr double MAX_CLOCK_DRIFT_SECONDS = 1.0;

double wallClockNow() {
    using namespace std::chrono;
    const double now = duration<double>(system_clock::now().time_since_epoch()).count();
    // To the microsecond, as the record writes it, so a replay sets the very same time.
    return std::round(now * 1e6) / 1e6;
}

// The name the OpenGL driver gives its renderer, from a hidden window of its own; empty when
// this machine has no OpenGL at all.
std::string openGlRendererName() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned GL_RENDERER_NAME = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* text = getString ? getString(GL_RENDERER_NAME) : nullptr;
        if (text) name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// A graphics device the kernel shows (a DRM node or NVIDIA's own); without one, OpenGL can only
// be a software rasteriser, and loading it just to ask would cost the process its memory.
bool hasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// Mesa's rasterisers that run on the processor.
bool isSoftwareRasteriser(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// Software or not, and the reason for the log.
bool choosesSoftware(WindowRuntime::RendererChoice choice, std::string& why) {
    if (choice == WindowRuntime::RendererChoice::Software) {
        why = "asked for with --renderer software";
        return true;
    }
    if (choice == WindowRuntime::RendererChoice::Gpu) {
        why = "asked for with --renderer gpu";
        return false;
    }
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    if (driver && std::strcmp(driver, "software") == 0) {
        why = "SDL_RENDER_DRIVER=software";
        return true;
    }
    if (!hasGraphicsDevice()) {
        why = "no graphics device (/dev/dri, /dev/nvidia0): OpenGL here would run on the processor";
        return true;
    }
    const std::string gl = openGlRendererName();
    if (gl.empty()) {
        why = "no OpenGL on this machine";
        return true;
    }
    why = "OpenGL renderer '" + gl + "'";
    if (isSoftwareRasteriser(gl)) {
        why += " is a software rasteriser";
        return true;
    }
    why += " is a GPU";
    return false;
}
}  // namespace

bool WindowRuntime::parseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == "software") out = RendererChoice::Software;
    else if (text == "gpu") out = RendererChoice::Gpu;
    else return false;
    return true;
}

struct WindowRuntime::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    ModalMessageBox modal;
    // The launch size stays the game's screen; the window shows it letterboxed at any size.
    Letterbox letterbox;
    bool mouseDown = false;
    bool hadFocus = false;  // focus loss counts only once the window had focus
    bool closed = false;
    bool followWallClock = false;
    // The window's size as last asked for or recorded, so that only the player's own
    // resizes are recorded as such.
    int width = 0, height = 0;
    bool software = false;
};

WindowRuntime::WindowRuntime() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<WindowRuntime> WindowRuntime::create(int width, int height, std::string& error, RendererChoice choice) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WindowRuntime> rt(new WindowRuntime());
    Impl& impl = *rt->impl_;
    std::string why;
    impl.software = choosesSoftware(choice, why);
    // The window's own framebuffer, not a texture that OpenGL would show: read when the
    // software renderer first asks for the window's surface.
    if (impl.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl.window = SDL_CreateWindow("Zombie Defence", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl.window) SDL_SetWindowMinimumSize(impl.window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    if (impl.window) SDL_GetWindowSize(impl.window, &impl.width, &impl.height);
    if (impl.window) impl.sdl = SDL_CreateRenderer(impl.window, -1, impl.software ? SDL_RENDERER_SOFTWARE : 0);
    if (!impl.sdl) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    const char* name = SDL_GetRendererInfo(impl.sdl, &info) == 0 ? info.name : "unknown";
    log("Window: %s (SDL renderer '%s'): %s",
        impl.software ? "drawn in software straight into the window's own framebuffer" : "drawn by the accelerated renderer",
        name, why.c_str());
    impl.renderer = std::make_unique<Renderer>(std::make_unique<SdlRenderBackend>(impl.sdl));
    if (std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::create()) Audio::getInstance().setBackend(std::move(mixer));
    else Audio::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    ModalMessageBox* modal = &impl.modal;
    MessageBox::getInstance().setPresenter([modal](const std::string& title, const std::string& text) { modal->push(title, text); });
    // The platform side's stand-in notices ("Ad: ...") are no part of the game a player sees:
    // on the desktop they go to the log and --platform-log only, never over a button.
    Notice::getInstance().setPresenter(nullptr);
    return rt;
}

// Order matters here: the presenters point into Impl and go first, the Renderer goes before the
// SDL renderer its backend was built on, and that goes before its window.
WindowRuntime::~WindowRuntime() {
    MessageBox::getInstance().setPresenter(nullptr);
    Notice::getInstance().setPresenter(nullptr);
    // The mixer goes with the window; what is left of the run is silent.
    Audio::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    impl_->renderer.reset();
    if (impl_->sdl) SDL_DestroyRenderer(impl_->sdl);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    // The video subsystem stays up until the process ends: shutting it down unloads the X
    // libraries, and the leak checker could no longer tell their allocations from ours.
}

bool WindowRuntime::drawsInSoftware() const { return impl_->software; }

void WindowRuntime::run() {
    runDueCommands();
    FramePacer pacer;
    double last = pacer.now();
    while (!isFinished() && !impl_->closed) {
        pacer.wait(Director::getInstance().getAnimationInterval());
        const double start = pacer.now();
        pollEvents();
        if (impl_->closed) break;
        const double real = start - last;
        last = start;
        // Every frame is one fixed step of the game, scripted or not, so that what a player
        // does in the window is a script that replays the same anywhere (see --record).
        frame(FIXED_STEP, std::min(real, MAX_FRAME_SECONDS));
    }
}

// Recomputes the letterbox from the current output size and hands the renderer its mapping and
// clip. Before the director has a view nothing changes, and the earlier letterbox stays in force.
void WindowRuntime::fitPicture() {
    Director& director = Director::getInstance();
    if (!director.hasOpenGLView()) return;
    const View& view = *director.getOpenGLView();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->sdl, &w, &h);
    impl_->letterbox = Letterbox(view.getFrameSize(), Size(static_cast<float>(w), static_cast<float>(h)));
    impl_->renderer->setDesignToPixels(impl_->letterbox.designToSurface(view));
    impl_->renderer->setSurfaceClip(impl_->letterbox.clip());
}

void WindowRuntime::frame(double dt, double /*realSeconds*/) {
    Director& director = Director::getInstance();
    fitPicture();
    bool animating = director.isAnimating();
    director.mainLoop(static_cast<float>(dt), impl_->renderer.get());
    if (!animating) director.drawScene(*impl_->renderer);
    impl_->modal.draw(*impl_->renderer);
    countFrame(dt, true);
    catchUpWithWallClock();
    runDueCommands();
    impl_->renderer->present();
}

void WindowRuntime::followWallClock(bool follow) { impl_->followWallClock = follow; }

void WindowRuntime::catchUpWithWallClock() {
    if (!impl_->followWallClock) return;
    const double wall = wallClockNow();
    if (std::abs(Clock::getInstance().now() - wall) > MAX_CLOCK_DRIFT_SECONDS) setClock(wall);
}

void WindowRuntime::drawFrame() {
    Director& director = Director::getInstance();
    fitPicture();
    director.drawScene(*impl_->renderer);
    impl_->modal.draw(*impl_->renderer);
}

bool WindowRuntime::screenshot(const std::string& path) {
    // Drawn again so that a screenshot before the first frame shows the picture too.
    drawFrame();
    return impl_->renderer->saveScreenshot(path);
}

void WindowRuntime::resizeWindow(int width, int height) {
    SDL_SetWindowFullscreen(impl_->window, 0);
    impl_->width = std::max(width, MIN_WINDOW_WIDTH);
    impl_->height = std::max(height, MIN_WINDOW_HEIGHT);
    SDL_SetWindowSize(impl_->window, impl_->width, impl_->height);
    fitPicture();
}

void WindowRuntime::windowSizeChanged(int width, int height) {
    fitPicture();
    // Full screen's own size is no resize of the player's; it is recorded as full screen.
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full || (width == impl_->width && height == impl_->height)) return;
    impl_->width = width;
    impl_->height = height;
    recordResize(width, height);
}

void WindowRuntime::toggleFullScreen() {
    // The desktop flag includes the bit of plain full screen, so testing for any shared bit
    // recognises both modes.
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("Window: cannot change full screen: %s", SDL_GetError());
    }
    fitPicture();
}

// Window coordinates to the renderer's pixels (more of them on a high-density screen).
Vec2 WindowRuntime::toSurfacePixels(int x, int y) const {
    // With a window 1280 wide and an output of 2560 pixels, sx is 2 and x = 100 becomes 200. A
    // window side of zero falls back to a factor of 1 instead of dividing by zero.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GetRendererOutputSize(impl_->sdl, &pw, &ph);
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

void WindowRuntime::handleMouse(int kind, int x, int y) {
    Director& director = Director::getInstance();
    if (!director.hasOpenGLView()) return;
    const View& view = *director.getOpenGLView();
    const Vec2 pixel = toSurfacePixels(x, y);
    // A press on a bar is no touch; a finger already down may slide out and still lift.
    const Vec2 world = impl_->letterbox.surfaceToDesignAnywhere(view, pixel);
    // The runtime's own touches take points of the visible area and record them.
    const Vec2 visible = world - director.getVisibleOrigin();
    if (kind == MOUSE_DOWN) {
        if (!impl_->letterbox.surfaceToDesign(view, pixel)) return;
        if (impl_->modal.isOpen()) {
            impl_->modal.click(world);
            return;
        }
        impl_->mouseDown = true;
        touchDown(visible);
        return;
    }
    if (!impl_->mouseDown) return;
    if (kind == MOUSE_MOVE) {
        touchMove(visible);
    } else {
        impl_->mouseDown = false;
        touchUp(visible);
    }
}

void WindowRuntime::handleKey(const SDL_Keysym& key) {
    const bool altEnter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
    if (key.sym == SDLK_F11 || altEnter) {
        recordFullScreen();
        toggleFullScreen();
        return;
    }
    if (key.sym == SDLK_ESCAPE || key.sym == SDLK_BACKSPACE) {
        // An open message box takes the back key; the game does not hear it.
        if (impl_->modal.isOpen()) impl_->modal.close();
        else back();
    }
}

void WindowRuntime::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: impl_->closed = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) handleMouse(MOUSE_DOWN, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION: handleMouse(MOUSE_MOVE, e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) handleMouse(MOUSE_UP, e.button.x, e.button.y);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0) handleKey(e.key.keysym);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        impl_->hadFocus = true;
                        foreground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (impl_->hadFocus) background();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: background(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: windowSizeChanged(e.window.data1, e.window.data2); break;
                    case SDL_WINDOWEVENT_RESTORED: foreground(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

}  // namespace eng
