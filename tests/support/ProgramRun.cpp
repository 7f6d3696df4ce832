/*
 * Starts child processes with fork and execve and collects what they leave behind. A waited run
 * merges the environment, sends the child's output to two temporary files, polls until the child
 * ends or its time is up, then reads and removes the files. A background child is known only by
 * its process id, which the caller hands back to have it ended and reaped.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Going through a map lets an override replace the inherited value instead of adding a second
// entry. Entries split at the first '=', so A=b=c keeps the value b=c.
std::vector<std::string> environment(const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : overrides) all[k] = v;
    std::vector<std::string> out;
    for (const auto& [k, v] : all) out.push_back(k + "=" + v);
    return out;
}

// The pointers lead into the given strings, which must stay alive and unchanged until execve; the
// closing null is how execve finds the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tempFile(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("zd-run-") + tag + "-XXXXXX")).string();
    // mkstemp fills in the X's in place and creates the file, so the pattern is then the real
    // name. The descriptor is closed because the child opens the file by path.
    int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
}

int spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::string& outPath, const std::string& errPath) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    // The argument and environment arrays are built before fork: in a child forked from a threaded
    // process, allocating could hang on a heap lock held by another thread.
    std::vector<std::string> envCopy = env;
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(envCopy);
    pid_t pid = fork();
    // The parent leaves here with the child's id, or -1 when fork failed; the lines below run in
    // the child.
    if (pid != 0) return pid;
    int out = open(outPath.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0600);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    execve(program.c_str(), argp.data(), envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and 127 is the shell's status for a command not found.
    _exit(127);
}

}  // namespace

ProgramResult ProgramRun::run(const std::string& program, const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& env, double timeoutSeconds) {
    ProgramResult result;
    std::string outPath = tempFile("out"), errPath = tempFile("err");
    int pid = spawn(program, args, environment(env), outPath, errPath);
    if (pid < 0) return result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int wstatus = 0;
    // waitpid gives 0 while the child runs. As output goes to files, not pipes, a talkative child
    // cannot block on a full pipe during this loop.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child; its status is then a signal, not an exit, so result.status
            // stays -1.
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

ProgramResult ProgramRun::game(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    return run(ZD_PROGRAM, args, env);
}

int ProgramRun::start(const std::string& program, const std::vector<std::string>& args) {
    return spawn(program, args, environment({}), "/dev/null", "/dev/null");
}

void ProgramRun::stop(int pid) {
    // kill reads 0 and negative ids as groups of processes, so the -1 of a failed start must not
    // get that far.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int wstatus = 0;
    // Up to 100 polls of 20 ms give the child about two seconds to act on SIGTERM.
    for (int i = 0; i < 100 && waitpid(pid, &wstatus, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once the loop has reaped the child, this call returns -1 rather than 0, and no SIGKILL goes
    // to an id that is no longer ours.
    if (waitpid(pid, &wstatus, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
    }
}

std::string ProgramRun::findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}
