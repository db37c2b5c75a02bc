/*
 * Brings older key-data files to the current layout by matching their name and line count against
 * a table of rewrites. upgrade_key_data turns away newer data, puts the rewritten files into a
 * StepFiles and then commits them together with the version number. check_key_data_version wraps
 * this with recovery beforehand and warnings to the user, while key_data_as_upgraded applies the
 * same table to bytes in memory.
 */
#include "keygui/core/key_data_upgrade.h"

#include <optional>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

namespace {

using KeyDataLines = std::vector<std::string>;

// One piece of a rewritten file: the old lines first..last (1-based), or,
// with `inserted`, that one new line.
struct KeyDataPiece {
    size_t first = 0, last = 0;
    const char* inserted = nullptr;
};

// A file of `lines` lines is rewritten as its pieces, in order.
struct KeyDataRewrite {
    const char* name;
    size_t lines;
    std::vector<KeyDataPiece> pieces;
};

const char* const kdu_title_44a = "44aNet Rev Growth-Oper Exp Growth,            ,";
const char* const kdu_title_44b = "44bPre-Provision Income ($000s)  ,            ,";
const char* const kdu_title_44c = "44cPre-Provision ROA             ,            ,";

KeyDataPiece kdu_line(const char* text) { return {0, 0, text}; }

const std::vector<KeyDataRewrite>& key_data_rewrites() {
    // Both older lengths of a file end at the same one: keypeer.dat with 57 lines gives 47 + 2 +
    // 10 = 59 and with 58 gives 48 + 1 + 10 = 59; keyratio.ttl gives 45 + 3 + 11 = 59 or 47 + 1 +
    // 11 = 59. No row takes 59 lines, nor 7 for histalm.dat, so a file already rewritten is left
    // alone by the next run. A new row must keep this.
    static const std::vector<KeyDataRewrite> rewrites{
        {"keypeer.dat", 57, {{1, 47}, kdu_line("N/A"), kdu_line("N/A"), {48, 57}}},
        {"keypeer.dat", 58, {{1, 48}, kdu_line("N/A"), {49, 58}}},
        // Line 46 gives way to the three 44 titles.
        {"keyratio.ttl", 57, {{1, 45}, kdu_line(kdu_title_44a), kdu_line(kdu_title_44b), kdu_line(kdu_title_44c), {47, 57}}},
        {"keyratio.ttl", 58, {{1, 47}, kdu_line(kdu_title_44c), {48, 58}}},
        {"histalm.dat", 6, {{1, 6}, kdu_line("0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0")}},
    };
    return rewrites;
}

KeyDataLines key_data_lines(const common::StepFiles& files, const std::string& name) {
    return files.read(name, [](rt::TextReader& in) {
        KeyDataLines lines;
        while (!in.eof()) lines.push_back(in.line_input());
        return lines;
    });
}

// Rewrites the file when a row of the table takes its line count; every
// kept line as read, every line ended by CR LF.
std::optional<std::string> kdu_rewritten(const std::string& name, const KeyDataLines& lines) {
    for (const KeyDataRewrite& r : key_data_rewrites()) {
        if (!rt::same_name(name, r.name) || lines.size() != r.lines) continue;
        std::string out;
        for (const KeyDataPiece& p : r.pieces) {
            if (p.inserted) {
                out += std::string(p.inserted) + "\r\n";
                continue;
            }
            // Both ends are included and count from 1. The index stays in range because
            // lines.size() equals r.lines here, so no piece may reach past its row's line count.
            for (size_t i = p.first; i <= p.last; ++i) out += lines[i - 1] + "\r\n";
        }
        return out;
    }
    return std::nullopt;
}

bool rewrite_key_data_file(common::StepFiles& files, const std::string& name) {
    if (!files.has(name)) return false;
    std::optional<std::string> out = kdu_rewritten(name, key_data_lines(files, name));
    if (!out) return false;
    files.put(name, std::move(*out));
    return true;
}

// The version as the upgrade judges it: a missing or empty version.dat is
// that of data older than any layout; one too large for the number is newer.
Integer key_data_version_in(const std::string& folder) {
    try {
        return common::read_data_version(folder);
    } catch (const rt::RuntimeError& e) {
        // One above the current version is enough for the comparison in upgrade_key_data to answer
        // Newer.
        if (e.number() == rt::err::overflow) return static_cast<Integer>(key_data_version + 1);
        if (e.number() == rt::err::file_not_found || e.number() == rt::err::input_past_end) return 0;
        throw common::upgrade_file_error("version.dat", e);
    }
}

// Compares the exact bytes, not the number: a version.dat with the right number but no CR LF does
// not count as current.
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
        for (const char* name : {"keypeer.dat", "keyratio.ttl", "histalm.dat"})
            rewritten += rewrite_key_data_file(files, name) ? 1 : 0;
    });
    return rewritten;
}

void write_key_data_version(common::StepFiles& files) { files.commit(key_data_version); }

KeyDataUpgrade upgrade_key_data() {
    const std::string folder = common::key_data_path();
    // Must come before the rewrites: they go by line count alone and could match a file of newer
    // data.
    if (key_data_version_in(folder) > key_data_version) return KeyDataUpgrade::Newer;
    common::StepFiles files(folder);
    const int rewritten = upgrade_key_data_910(files);
    // Both conditions are needed. A restored older file can lie beside a current version.dat, and
    // files that need no rewrite can lie beside an old one; either case still goes on to the
    // commit.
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
        // Runs before the upgrade, which judges the folder by the version and line counts it finds
        // there.
        common::recover_interrupted_step(folder);
        upgrade_key_data();
        // The result of upgrade_key_data is not looked at, so this second reading is what turns
        // newer data into a warning.
        if (key_data_version_in(folder) != key_data_version) warn(incompatible_key_data_message);
    } catch (const common::UpgradeError& e) {
        warn(std::string("The key data could not be brought up to date (") + e.what() +
             "). No key-data file was changed.");
    }
}

// Shares kdu_rewritten with the real upgrade, so a restore checks a file in the form the upgrade
// would give it: a 57-line keypeer.dat comes back with 59 lines. Bytes that match no row come back
// untouched, with their own line ends.
std::string key_data_as_upgraded(const std::string& name, const std::string& bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(bytes, name);
    KeyDataLines lines;
    while (!in.eof()) lines.push_back(in.line_input());
    std::optional<std::string> out = kdu_rewritten(name, lines);
    return out ? std::move(*out) : bytes;
}

}  // namespace tessaly::key
