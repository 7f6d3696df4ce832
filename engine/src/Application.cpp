/*
 * Keeps a static pointer to the application constructed last and turns the result of its launch
 * callback into an exit code.
 */
#include "eng/Application.h"

namespace eng {

Application* Application::instance_ = nullptr;

Application::Application() { instance_ = this; }

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() { return instance_; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace eng
