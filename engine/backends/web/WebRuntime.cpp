#include "eng/WebRuntime.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <set>

#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Letterbox.h"
#include "eng/Log.h"
#include "eng/MessageBox.h"
#include "eng/Notice.h"
#include "eng/Renderer.h"
#include "eng/Touch.h"
#include "sdl/ModalMessageBox.h"
#include "web/OpenAlAudioBackend.h"
#include "web/WebGLRenderBackend.h"

namespace eng {

namespace {
// After a stall (a tab in the background, a slow phone) the game resumes as if one slow
// frame passed, as in the desktop window.
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr int MOUSE_TOUCH_ID = 0;
const char* const CANVAS = "#canvas";
enum FingerKind { FINGER_DOWN, FINGER_MOVE, FINGER_UP, FINGER_CANCEL };
}  // namespace

struct WebRuntime::Impl {
    // The canvas's pixels: the game's picture (fixed at launch) is letterboxed into them.
    int width = 0, height = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<Renderer> renderer;
    WebGLRenderBackend* backend = nullptr;  // owned by the renderer
    OpenAlAudioBackend* audio = nullptr;    // owned by Audio; null when the page has no sound
    Letterbox letterbox;
    ModalMessageBox modal;
    std::set<int> fingers;  // ids of fingers down that the game follows
    int stepsPerFrame = 1;
    double slowDownAt = -1.0;  // none
    double lastFrame = -1.0;
    bool finished = false;
    bool hidden = false, covered = false;
};

namespace {

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* rt = static_cast<WebRuntime*>(self);
    int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? FINGER_DOWN
               : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? FINGER_MOVE
               : type == EMSCRIPTEN_EVENT_TOUCHEND  ? FINGER_UP
                                                    : FINGER_CANCEL;
    // The event can also list touches that stayed as they were; only the changed ones are passed
    // on.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // Ids above the mouse's; the browser's ids are small numbers that are reused.
        if (t.isChanged) rt->finger(kind, static_cast<int>(t.identifier) + 1, t.targetX, t.targetY);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    // Presses and releases of the other buttons are left to the browser. Moves pass whatever the
    // button field says, since finger() drops them unless a press is being followed.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // The mouse leaving the canvas falls through to a cancel, so a press does not stay held when
    // its release happens elsewhere.
    int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? FINGER_DOWN
               : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? FINGER_MOVE
               : type == EMSCRIPTEN_EVENT_MOUSEUP   ? FINGER_UP
                                                    : FINGER_CANCEL;
    static_cast<WebRuntime*>(self)->finger(kind, MOUSE_TOUCH_ID, e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    // A key held down counts once.
    if (e->repeat) return EM_FALSE;
    std::string key = e->key;
    // Returning false leaves all other keys to the browser; returning true below stops the
    // browser's own action for the key.
    if (key != "Escape" && key != "Backspace") return EM_FALSE;
    static_cast<WebRuntime*>(self)->backKey();
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebRuntime*>(self)->pageHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebRuntime::WebRuntime(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->width = width;
    impl_->height = height;
}

std::unique_ptr<WebRuntime> WebRuntime::create(int width, int height, std::string& error) {
    std::unique_ptr<WebRuntime> rt(new WebRuntime(width, height));
    Impl& impl = *rt->impl_;
    emscripten_set_canvas_element_size(CANVAS, width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the page behind never shows through
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    impl.gl = emscripten_webgl_create_context(CANVAS, &attributes);
    if (impl.gl <= 0 || emscripten_webgl_make_context_current(impl.gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "this browser gives the page no WebGL";
        return nullptr;
    }
    auto backend = std::make_unique<WebGLRenderBackend>(width, height);
    impl.backend = backend.get();
    impl.renderer = std::make_unique<Renderer>(std::move(backend));
    if (!impl.renderer->backend().isReady()) {
        error = "WebGL cannot draw the game";
        return nullptr;
    }
    if (std::unique_ptr<OpenAlAudioBackend> al = OpenAlAudioBackend::create()) {
        impl.audio = al.get();
        Audio::getInstance().setBackend(std::move(al));
    } else Audio::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    ModalMessageBox* modal = &impl.modal;
    MessageBox::getInstance().setPresenter([modal](const std::string& title, const std::string& text) {
        modal->push(title, text);
        EM_ASM({ if (Module.zdMessageShown) Module.zdMessageShown(UTF8ToString($0), UTF8ToString($1)); }, title.c_str(),
               text.c_str());
    });
    // The platform side's stand-in notices ("Ad: ...") are no part of the game a player sees:
    // as on the desktop they are never drawn over a button; the page writes them to the
    // browser's console and keeps them with its record of the run.
    Notice::getInstance().setPresenter([](const std::string& text) {
        EM_ASM({ if (Module.zdNotice) Module.zdNotice(UTF8ToString($0)); }, text.c_str());
    });

    void* self = rt.get();
    emscripten_set_touchstart_callback(CANVAS, self, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(CANVAS, self, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(CANVAS, self, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(CANVAS, self, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(CANVAS, self, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(CANVAS, self, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(CANVAS, self, EM_TRUE, onMouse);
    emscripten_set_mouseleave_callback(CANVAS, self, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, onVisibility);
    return rt;
}

WebRuntime::~WebRuntime() {
    // The loop stops first, since a frame would use the members taken down below.
    emscripten_cancel_main_loop();
    MessageBox::getInstance().setPresenter(nullptr);
    Notice::getInstance().setPresenter(nullptr);
    Audio::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    // The backend's destructor deletes GL objects, so the renderer has to go before the context.
    impl_->renderer.reset();
    if (impl_->gl > 0) emscripten_webgl_destroy_context(impl_->gl);
}

void WebRuntime::setStepsPerFrame(int steps) { impl_->stepsPerFrame = std::max(1, steps); }

// The time is run time in seconds, and a negative value means no slow-down. Only scripted runs
// look at it.
void WebRuntime::slowDownAt(double seconds) { impl_->slowDownAt = seconds; }

void WebRuntime::start() {
    runDueCommands();
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(frameCallback, this, 0, 0);
}

void WebRuntime::frameCallback(void* self) { static_cast<WebRuntime*>(self)->animationFrame(); }

void WebRuntime::animationFrame() {
    if (impl_->finished) return;
    double now = emscripten_get_now() / 1000.0;
    double real = impl_->lastFrame < 0.0 ? FIXED_STEP : now - impl_->lastFrame;
    impl_->lastFrame = now;
    if (hasScript()) {
        for (int i = 0; i < impl_->stepsPerFrame && !isFinished(); ++i) {
            // Half a frame's slack: run times are sums of fixed frames.
            bool reached = impl_->slowDownAt >= 0.0 && runTime() + 1.5 * FIXED_STEP >= impl_->slowDownAt;
            if (reached) {
                impl_->slowDownAt = -1.0;
                impl_->stepsPerFrame = 1;
            }
            step(FIXED_STEP, reached || i + 1 == impl_->stepsPerFrame);
            if (reached) break;
        }
    } else {
        step(std::min(real, MAX_FRAME_SECONDS), true);
    }
    // The page counts frames, the time they took (the first one ends its loading) and the
    // WebGL draw calls of the picture shown.
    EM_ASM({ if (Module.zdFrame) Module.zdFrame($0, $1, $2); }, emscripten_get_now() - now * 1000.0, runTime(),
           impl_->renderer->stats().drawCalls);
    if (isFinished()) finish();
}

void WebRuntime::resizeSurface(int width, int height) {
    // Setting a canvas's size clears it even when the size is the same, so an unchanged size is
    // turned away here.
    if (width <= 0 || height <= 0 || (width == impl_->width && height == impl_->height)) return;
    impl_->width = width;
    impl_->height = height;
    emscripten_set_canvas_element_size(CANVAS, width, height);
    impl_->backend->resize(width, height);
    // Refitted at once, so a touch that arrives before the next step already goes through the new
    // letterbox.
    fitPicture();
}

void WebRuntime::fitPicture() {
    Director& director = Director::getInstance();
    // Without a view there is no design size to fit, and the letterbox stays as it was.
    if (!director.hasOpenGLView()) return;
    const View& view = *director.getOpenGLView();
    impl_->letterbox = Letterbox(view.getFrameSize(), Size(static_cast<float>(impl_->width), static_cast<float>(impl_->height)));
    impl_->renderer->setDesignToPixels(impl_->letterbox.designToSurface(view));
    impl_->renderer->setSurfaceClip(impl_->letterbox.clip());
}

void WebRuntime::step(double dt, bool draw) {
    Director& director = Director::getInstance();
    fitPicture();
    bool animating = director.isAnimating();
    director.mainLoop(static_cast<float>(dt), draw ? impl_->renderer.get() : nullptr);
    if (draw && !animating) director.drawScene(*impl_->renderer);
    if (draw) drawOverlays();
    countFrame(dt, hasScript());
    runDueCommands();
    if (draw) impl_->renderer->present();
}

void WebRuntime::drawOverlays() { impl_->modal.draw(*impl_->renderer); }

bool WebRuntime::screenshot(const std::string& path) {
    Director& director = Director::getInstance();
    fitPicture();
    director.drawScene(*impl_->renderer);
    drawOverlays();
    return impl_->renderer->saveScreenshot(path);
}

void WebRuntime::backKey() {
    // An open message box uses up the key; back() is called only when none is open.
    if (impl_->modal.isOpen()) impl_->modal.close();
    else back();
}

void WebRuntime::pageHidden(bool hidden) {
    impl_->hidden = hidden;
    followSight();
}

void WebRuntime::pageCovered(bool covered) {
    impl_->covered = covered;
    followSight();
}

void WebRuntime::followSight() {
    if (impl_->finished) return;
    if (impl_->hidden || impl_->covered) background();
    else foreground();
}

void WebRuntime::handOver() {
    if (impl_->finished) return;
    background();
    impl_->finished = true;
    emscripten_cancel_main_loop();
}

void WebRuntime::lateFilesArrived() {
    if (impl_->audio) impl_->audio->retryMissing();
}

void WebRuntime::finger(int kind, int id, double cssX, double cssY) {
    Director& director = Director::getInstance();
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
    // A canvas with no size on the page would make the scaling below divide by zero.
    if (cssW <= 0.0 || cssH <= 0.0 || !director.hasOpenGLView()) return;
    const View& view = *director.getOpenGLView();
    // With 1600 canvas pixels shown across 800 CSS pixels, cssX = 100 is pixel 200.
    Vec2 pixel(static_cast<float>(cssX * impl_->width / cssW), static_cast<float>(cssY * impl_->height / cssH));
    // A finger on a bar is no touch; one already down may slide out and still lift.
    Vec2 world = impl_->letterbox.surfaceToDesignAnywhere(view, pixel);
    TouchDispatcher& touches = director.getTouchDispatcher();
    bool following = impl_->fingers.count(id) != 0;
    switch (kind) {
        case FINGER_DOWN:
            if (!impl_->letterbox.surfaceToDesign(view, pixel)) return;
            // An open message box takes the touch; the game does not feel it.
            if (impl_->modal.isOpen()) {
                impl_->modal.click(world);
                return;
            }
            // A second press of an id already down is dropped, so the game gets one touchBegan()
            // for each end or cancel.
            if (following) return;
            impl_->fingers.insert(id);
            touches.touchBegan(id, world);
            break;
        case FINGER_MOVE:
            if (following) touches.touchMoved(id, world);
            break;
        case FINGER_UP:
            // The press may have landed on a bar or on the message box; the game never heard of it
            // and must not hear of its end.
            if (!following) return;
            impl_->fingers.erase(id);
            touches.touchEnded(id, world);
            break;
        default:
            if (!following) return;
            impl_->fingers.erase(id);
            touches.touchCancelled(id, world);
            break;
    }
}

void WebRuntime::finish() {
    impl_->finished = true;
    emscripten_cancel_main_loop();
    if (onFinished_) onFinished_();
    // The page hears that the run is over once the profile is in the browser's storage.
    EM_ASM({ if (Module.zdStoreProfile) Module.zdStoreProfile(true); });
}

}  // namespace eng
