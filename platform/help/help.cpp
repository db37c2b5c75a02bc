/*
 * Passes requests for a help topic to the service in force and works out which page on disk
 * answers them. show_help() goes through service(), which falls back to a recorder that only notes
 * the calls while no service is set. The page search stands apart from that: find_topic() makes a
 * folder name with topic_folder_of() and tries it in the folders it is given, such as those from
 * default_help_folders(). The service is held by a bare pointer, so it must be unset before it is
 * destroyed.
 */
#include "platform/help/help.h"

#include "platform/runtime/state_reset.h"

namespace tessaly::help {

namespace {
// The initializer does the registering as the program starts; the lambda runs only when it is
// called later.
const bool calls_reset_registered = rt::register_state_reset("help calls", [] { stand_in().clear(); });
}  // namespace

bool RecordingHelp::show(const std::string& help_file, int context) {
    calls_.push_back({help_file, context});
    return true;
}

namespace {
Service* g_service = nullptr;
}

// Built on first use, so it can be called at any time, even while other files' statics are still
// being set up.
RecordingHelp& stand_in() {
    static RecordingHelp recorder;
    return recorder;
}

Service& service() { return g_service ? *g_service : stand_in(); }
void set_service(Service* s) { g_service = s; }

bool show_help(const std::string& help_file, int context) { return service().show(help_file, context); }

std::string topic_folder_of(const std::string& help_file) {
    std::string name = help_file;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // A dot in first place does not start an extension, so ".chm" stays whole.
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Comes after the extension is cut, because that can itself leave such a name: "..." becomes
    // "..".
    if (name == "." || name == "..") name.clear();
    return name;
}

// Without a usable stem only the general index page is looked for. The error code keeps a missing
// or unreadable folder from throwing; it just counts as having no page.
std::filesystem::path find_topic(const std::vector<std::filesystem::path>& help_folders,
                                 const std::string& help_file, int context) {
    const std::string stem = topic_folder_of(help_file);
    std::vector<std::filesystem::path> names;
    if (!stem.empty()) {
        names.push_back(std::filesystem::path(stem) / (std::to_string(context) + ".html"));
        names.push_back(std::filesystem::path(stem) / "index.html");
    }
    names.push_back("index.html");
    // The most specific page anywhere beats a general one in an earlier folder.
    std::error_code ec;
    for (const std::filesystem::path& name : names)
        for (const std::filesystem::path& folder : help_folders)
            if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
    return {};
}

std::vector<std::filesystem::path> default_help_folders(const std::filesystem::path& program_folder) {
    std::vector<std::filesystem::path> folders;
    if (!program_folder.empty()) folders.push_back(program_folder / "help");
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path dir = exe.parent_path();
        // An executable in /opt/app/bin gives /opt/app/bin/help, /opt/app/help and /opt/help. The
        // count is what ends the climb at the root, whose parent is itself.
        for (int up = 0; up < 3 && !dir.empty(); ++up) {
            folders.push_back(dir / "help");
            dir = dir.parent_path();
        }
    }
#ifdef TESSALY_HELP_DIR
    folders.push_back(TESSALY_HELP_DIR);
#endif
    return folders;
}

}  // namespace tessaly::help
