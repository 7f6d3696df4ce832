#pragma once
// Runs a program as a child process with extra environment variables, collecting its exit
// status and output; a child that outlives its time limit is killed.
#include <map>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;  // exit status, or -1 when it did not exit normally (killed, timed out)
    std::string out;
    std::string err;
};

class ProgramRun {
public:
    static ProgramResult run(const std::string& program, const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& env = {}, double timeoutSeconds = 120.0);
    // The game program of this build with the arguments.
    static ProgramResult game(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

    // Starts a child in the background (output discarded); returns its process id or -1.
    static int start(const std::string& program, const std::vector<std::string>& args);
    // Stops a child started with start().
    static void stop(int pid);
    // The first match of the program name on PATH, or empty.
    static std::string findOnPath(const std::string& name);
};
