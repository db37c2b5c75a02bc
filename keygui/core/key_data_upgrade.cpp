#include "keygui/core/key_data_upgrade.h"

#include <string>
#include <vector>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

namespace {

using KeyDataLines = std::vector<std::string>;

KeyDataLines key_data_lines(const common::StepFiles& files, const std::string& name) {
    return files.read(name, [](rt::TextReader& in) {
        KeyDataLines lines;
        while (!in.eof()) lines.push_back(in.line_input());
        return lines;
    });
}

// Lines first..last (1-based) of `lines`, then `inserted`, as the rewrite
// puts them together.
void key_data_copy(std::string& out, const KeyDataLines& lines, size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) out += lines[i - 1] + "\r\n";
}

void key_data_insert(std::string& out, const char* line) { out += std::string(line) + "\r\n"; }

// The three rewrites, each a line count and where its new lines go.
bool rewrite_keypeer(common::StepFiles& files) {
    const char* name = "keypeer.dat";
    if (!files.has(name)) return false;
    const KeyDataLines lines = key_data_lines(files, name);
    std::string out;
    if (lines.size() == 57) {
        key_data_copy(out, lines, 1, 47);
        key_data_insert(out, "N/A");
        key_data_insert(out, "N/A");
        key_data_copy(out, lines, 48, 57);
    } else if (lines.size() == 58) {
        key_data_copy(out, lines, 1, 48);
        key_data_insert(out, "N/A");
        key_data_copy(out, lines, 49, 58);
    } else {
        return false;
    }
    files.put(name, std::move(out));
    return true;
}

bool rewrite_keyratio_titles(common::StepFiles& files) {
    const char* name = "keyratio.ttl";
    if (!files.has(name)) return false;
    const KeyDataLines lines = key_data_lines(files, name);
    const char* title_44a = "44aNet Rev Growth-Oper Exp Growth,            ,";
    const char* title_44b = "44bPre-Provision Income ($000s)  ,            ,";
    const char* title_44c = "44cPre-Provision ROA             ,            ,";
    std::string out;
    if (lines.size() == 57) {
        // Line 46 gives way to the three 44 titles.
        key_data_copy(out, lines, 1, 45);
        key_data_insert(out, title_44a);
        key_data_insert(out, title_44b);
        key_data_insert(out, title_44c);
        key_data_copy(out, lines, 47, 57);
    } else if (lines.size() == 58) {
        key_data_copy(out, lines, 1, 47);
        key_data_insert(out, title_44c);
        key_data_copy(out, lines, 48, 58);
    } else {
        return false;
    }
    files.put(name, std::move(out));
    return true;
}

bool rewrite_histalm(common::StepFiles& files) {
    const char* name = "histalm.dat";
    if (!files.has(name)) return false;
    const KeyDataLines lines = key_data_lines(files, name);
    if (lines.size() != 6) return false;
    std::string out;
    key_data_copy(out, lines, 1, 6);
    key_data_insert(out, "0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0");
    files.put(name, std::move(out));
    return true;
}

// The version as the upgrade judges it: a missing or empty version.dat is
// that of data older than any layout; one too large for the number is newer.
Integer key_data_version_in(const std::string& folder) {
    try {
        return common::read_data_version(folder);
    } catch (const rt::RuntimeError& e) {
        if (e.number() == rt::err::overflow) return static_cast<Integer>(key_data_version + 1);
        if (e.number() == rt::err::file_not_found || e.number() == rt::err::input_past_end) return 0;
        throw common::upgrade_file_error("version.dat", e);
    }
}

bool key_version_file_current(const std::string& folder) {
    const std::string path = rt::resolve(folder, "version.dat");
    if (!rt::exists_file(path)) return false;
    return common::on_file("version.dat", [&] { return rt::read_whole_file(path); }) ==
           std::to_string(key_data_version) + "\r\n";
}

}  // namespace

int upgrade_key_data_910(common::StepFiles& files) {
    int rewritten = 0;
    files.run_body([&] {
        rewritten += rewrite_keypeer(files) ? 1 : 0;
        rewritten += rewrite_keyratio_titles(files) ? 1 : 0;
        rewritten += rewrite_histalm(files) ? 1 : 0;
    });
    return rewritten;
}

void write_key_data_version(common::StepFiles& files) { files.commit(key_data_version); }

KeyDataUpgrade upgrade_key_data() {
    const std::string folder = common::key_data_path();
    if (key_data_version_in(folder) > key_data_version) return KeyDataUpgrade::Newer;
    common::StepFiles files(folder);
    const int rewritten = upgrade_key_data_910(files);
    if (rewritten == 0 && key_version_file_current(folder)) return KeyDataUpgrade::Current;
    write_key_data_version(files);
    return KeyDataUpgrade::Upgraded;
}

void check_key_data_version() {
    const std::string folder = common::key_data_path();
    const auto warn = [](const std::string& text) {
        dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    };
    if (!rt::exists_dir(folder)) {
        warn("The key data folder " + folder + " is missing.");
        return;
    }
    try {
        common::recover_interrupted_step(folder);
        upgrade_key_data();
        if (key_data_version_in(folder) != key_data_version) warn(incompatible_key_data_message);
    } catch (const common::UpgradeError& e) {
        warn(std::string("The key data could not be brought up to date (") + e.what() +
             "). No key-data file was changed.");
    }
}

}  // namespace tessaly::key
