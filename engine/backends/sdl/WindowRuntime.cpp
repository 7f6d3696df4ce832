#include "eng/WindowRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/MessageBox.h"
#include "eng/Notice.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"
#include "eng/Touch.h"
#include "sdl/MixerAudioBackend.h"
#include "sdl/ModalMessageBox.h"
#include "sdl/NoticeBanner.h"

namespace eng {

namespace {
// After a stall (a breakpoint, a dragged window) the game resumes as if one slow frame passed.
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr int MOUSE_TOUCH_ID = 0;
enum MouseKind { MOUSE_DOWN, MOUSE_MOVE, MOUSE_UP };
}  // namespace

struct WindowRuntime::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    ModalMessageBox modal;
    NoticeBanner banner;
    bool mouseDown = false;
    bool hadFocus = false;  // focus loss counts only once the window had focus
    bool closed = false;
};

WindowRuntime::WindowRuntime() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<WindowRuntime> WindowRuntime::create(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WindowRuntime> rt(new WindowRuntime());
    Impl& impl = *rt->impl_;
    impl.window = SDL_CreateWindow("Zombie Defence", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN);
    if (impl.window) impl.sdl = SDL_CreateRenderer(impl.window, -1, 0);
    if (!impl.sdl) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl.renderer = std::make_unique<Renderer>(std::make_unique<SdlRenderBackend>(impl.sdl));
    if (std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::create()) Audio::getInstance().setBackend(std::move(mixer));
    else Audio::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    ModalMessageBox* modal = &impl.modal;
    NoticeBanner* banner = &impl.banner;
    MessageBox::getInstance().setPresenter([modal](const std::string& title, const std::string& text) { modal->push(title, text); });
    Notice::getInstance().setPresenter([banner](const std::string& text) { banner->push(text); });
    return rt;
}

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

void WindowRuntime::run() {
    runDueCommands();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!isFinished() && !impl_->closed) {
        Uint64 start = SDL_GetPerformanceCounter();
        pollEvents();
        if (impl_->closed) break;
        double real = static_cast<double>(start - last) / frequency;
        last = start;
        frame(hasScript() ? FIXED_STEP : std::min(real, MAX_FRAME_SECONDS), real);
        double interval = Director::getInstance().getAnimationInterval();
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // To the microsecond: whole milliseconds would run the frames short or long by up to one.
        if (spent < interval) std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent));
    }
}

void WindowRuntime::frame(double dt, double realSeconds) {
    Director& director = Director::getInstance();
    if (director.hasOpenGLView()) impl_->renderer->setDesignToPixels(Renderer::designToPixelsFor(*director.getOpenGLView()));
    bool animating = director.isAnimating();
    director.mainLoop(static_cast<float>(dt), impl_->renderer.get());
    if (!animating) director.drawScene(*impl_->renderer);
    impl_->banner.update(realSeconds);
    impl_->banner.draw(*impl_->renderer);
    impl_->modal.draw(*impl_->renderer);
    countFrame(dt, hasScript());
    runDueCommands();
    impl_->renderer->present();
}

void WindowRuntime::drawFrame() {
    Director& director = Director::getInstance();
    if (director.hasOpenGLView()) impl_->renderer->setDesignToPixels(Renderer::designToPixelsFor(*director.getOpenGLView()));
    director.drawScene(*impl_->renderer);
    impl_->banner.draw(*impl_->renderer);
    impl_->modal.draw(*impl_->renderer);
}

bool WindowRuntime::screenshot(const std::string& path) {
    // Drawn again so that a screenshot before the first frame shows the picture too.
    drawFrame();
    return impl_->renderer->saveScreenshot(path);
}

void WindowRuntime::handleMouse(int kind, int x, int y) {
    Vec2 world = impl_->renderer->getDesignToPixels().inverse().apply(Vec2(static_cast<float>(x), static_cast<float>(y)));
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    if (kind == MOUSE_DOWN) {
        if (impl_->modal.isOpen()) {
            impl_->modal.click(world);
            return;
        }
        impl_->mouseDown = true;
        touches.touchBegan(MOUSE_TOUCH_ID, world);
        return;
    }
    if (!impl_->mouseDown) return;
    if (kind == MOUSE_MOVE) {
        touches.touchMoved(MOUSE_TOUCH_ID, world);
    } else {
        impl_->mouseDown = false;
        touches.touchEnded(MOUSE_TOUCH_ID, world);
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
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE)) {
                    // An open message box takes the back key; the game does not hear it.
                    if (impl_->modal.isOpen()) impl_->modal.close();
                    else back();
                }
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
                    case SDL_WINDOWEVENT_RESTORED: foreground(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

}  // namespace eng
