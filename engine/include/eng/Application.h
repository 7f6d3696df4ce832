#pragma once
// The game's application object: the engine calls it when launching has finished, when the
// app goes to the background and when it comes back.
namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the launch: called once by the backend after the view exists.
    int run();

private:
    static Application* instance_;
};

}  // namespace eng
