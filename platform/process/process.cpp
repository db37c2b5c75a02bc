#include "platform/process/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tessaly::process {

namespace {

// The child is reaped by a small waiting thread, so a finished program never
// lingers as a zombie while the workbench runs on. It has the pid alone (see
// README.md, "Threads").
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

// The types of the documents the programs open, by the name's ending.
const char* document_type(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string ending = path.substr(dot);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == ".xls") return "application/vnd.ms-excel";
    return nullptr;
}

std::vector<std::filesystem::path> xdg_folders(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string list = value && *value ? value : fallback;
    std::vector<std::filesystem::path> out;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t colon = std::min(list.find(':', at), list.size());
        if (colon > at) out.emplace_back(list.substr(at, colon - at));
        at = colon + 1;
    }
    return out;
}

// A desktop entry in the XDG application folders, or an association of the
// user's, names a program for the type.
bool has_registered_program(const std::string& type) {
    namespace fs = std::filesystem;
    std::vector<fs::path> data;
    const char* home = std::getenv("HOME");
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home) data.emplace_back(data_home);
    else if (home && *home) data.push_back(fs::path(home) / ".local/share");
    for (const fs::path& p : xdg_folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) data.push_back(p);
    auto names_type = [&](const fs::path& file, const std::string& key) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(key, 0) != 0) continue;
            // Built by appending: GCC 12 sees a false overlap (-Wrestrict) in
            // a chain of operator+ on a temporary.
            std::string values = ";";
            values.append(line, key.size(), std::string::npos);
            values += ';';
            if (values.find(";" + type + ";") != std::string::npos) return true;
        }
        return false;
    };
    std::vector<fs::path> lists;
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    if (config_home && *config_home) lists.push_back(fs::path(config_home) / "mimeapps.list");
    else if (home && *home) lists.push_back(fs::path(home) / ".config/mimeapps.list");
    for (const fs::path& d : data) {
        lists.push_back(d / "applications/mimeapps.list");
        lists.push_back(d / "applications/defaults.list");
    }
    for (const fs::path& l : lists)
        if (names_type(l, type + "=")) return true;
    std::error_code ec;
    for (const fs::path& d : data) {
        if (names_type(d / "applications/mimeinfo.cache", type + "=")) return true;
        for (fs::recursive_directory_iterator it(d / "applications", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".desktop" && names_type(it->path(), "MimeType=")) return true;
    }
    return false;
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
    // xdg-open reports no program for a type only to a terminal nobody
    // reads, so the type's program is looked for first.
    if (const char* type = document_type(path); type && !has_registered_program(type))
        return failure(std::string("No program on this computer opens documents of the type ") + type + ".");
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
