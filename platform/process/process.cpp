#include "platform/process/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace tessaly::process {

namespace {

// The child is reaped by a small waiting thread, so a finished program never
// lingers as a zombie while the workbench runs on.
void reap_later(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

Started failure(const std::string& text) {
    Started s;
    s.message = text;
    return s;
}

}  // namespace

Started SpawnLauncher::start(const StartRequest& request) {
    if (request.program.empty()) return failure("No program was named to start.");
    std::vector<std::string> words;
    words.push_back(request.program);
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // Its own session: the program keeps running when we end, and a terminal
    // signal meant for us does not reach it. No input from our terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!request.working_folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.working_folder.c_str());

    pid_t pid = 0;
    bool bare = request.program.find('/') == std::string::npos;
    int rc = bare ? ::posix_spawnp(&pid, request.program.c_str(), &actions, &attr, argv.data(), environ)
                  : ::posix_spawn(&pid, request.program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return failure("The program " + request.program + " could not be started: " + std::strerror(rc) + ".");
    reap_later(pid);
    Started s;
    s.ok = true;
    s.pid = pid;
    return s;
}

Started SpawnLauncher::open_document(const std::string& path) {
    if (path.empty()) return failure("No document was named to open.");
    // An absolute path can never be read as an option of the opener.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    StartRequest r;
    r.program = "xdg-open";
    r.arguments.push_back(ec ? path : full.string());
    return start(r);
}

Started RecordingLauncher::start(const StartRequest& request) {
    calls_.push_back({false, request});
    if (!failure_.empty()) return failure(failure_);
    Started s;
    s.ok = true;
    s.pid = static_cast<int>(calls_.size());
    return s;
}

Started RecordingLauncher::open_document(const std::string& path) {
    StartRequest r;
    r.program = "xdg-open";
    r.arguments.push_back(path);
    calls_.push_back({true, r});
    if (!failure_.empty()) return failure(failure_);
    Started s;
    s.ok = true;
    s.pid = static_cast<int>(calls_.size());
    return s;
}

namespace {
Launcher* g_launcher = nullptr;
}

Launcher& launcher() {
    if (g_launcher) return *g_launcher;
    static SpawnLauncher standard;
    return standard;
}

void set_launcher(Launcher* l) { g_launcher = l; }

Started start_detached(const StartRequest& request) { return launcher().start(request); }
Started open_document(const std::string& path) { return launcher().open_document(path); }

}  // namespace tessaly::process
