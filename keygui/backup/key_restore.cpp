#include "keygui/backup/key_restore.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/backup_unit.h"
#include "common/data_files.h"
#include "common/work_lock.h"
#include "keygui/core/key_data_upgrade.h"
#include "keygui/files/key_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::key {

bool key_input_screen_open() {
    // The windows with a changed flag are the input screens and the date
    // dialogs: each writes its file of keydata on Save.
    for (const KeyWindowInfo& info : key_window_table)
        if (info.has_changed_flag && part_open[info.id]) return true;
    return false;
}

namespace {

constexpr const char* restore_nothing_changed = "\nNothing was restored: the key data are as they were.";

std::string restore_bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A restore stopped before anything was put in place; what() is the message.
class KeyRestoreFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a restore writes, staged as one unit: nothing is in place before
// commit(), and a commit that fails leaves every file as it was. Each file
// taken from the backup is looked at before it is opened (no link followed,
// no special file opened, nothing larger than its layout read) and read
// with its own reader from the files table, as the upgrade will leave it;
// the first that is refused stops the restore, naming it.
class KeyRestoreStage {
public:
    explicit KeyRestoreStage(std::string source) : source_(std::move(source)) {}

    // The backup's file of that name (matched without regard to case),
    // checked; nullopt when the backup holds no such entry.
    std::optional<std::string> read(const std::string& name) {
        rt::EntryType type = rt::EntryType::Missing;
        const std::string path = rt::resolve(source_, name, type);
        if (type == rt::EntryType::Missing) return std::nullopt;
        const KeyFile* row = key_file(name);
        if (!row) throw std::logic_error("a restore takes " + name + ", which the files table lacks");
        try {
            return common::read_backup_entry(path, row->max_bytes);
        } catch (const common::BackupEntryRefused& e) {
            throw KeyRestoreFailed(e.what() + std::string(restore_nothing_changed));
        }
    }
    bool has(const std::string& name) const {
        return rt::entry_type(rt::resolve(source_, name)) != rt::EntryType::Missing;
    }
    // Refuses `bytes` as the keydata file `name` when its reader does not
    // read them as the version upgrade will leave them.
    void check(const std::string& name, const std::string& bytes) const {
        const KeyFile* row = key_file(name);
        if (!row) throw std::logic_error("a restore takes " + name + ", which the files table lacks");
        try {
            KeyFileReader in = KeyFileReader::of_bytes(key_data_as_upgraded(row->name, bytes), row->name);
            row->read(in);
        } catch (const rt::RuntimeError& e) {
            throw KeyRestoreFailed("The backup's file " + restore_bare_name(rt::resolve(source_, name)) +
                                   " does not read as its layout says:\n" + e.what() + restore_nothing_changed);
        }
    }

    // The backup's file into `folder` under its name as found; a file the
    // folder has under another case is replaced, not doubled. False when
    // the backup holds none.
    bool copy(const std::string& name, const std::string& folder) {
        const std::optional<std::string> bytes = read(name);
        if (!bytes) return false;
        check(name, *bytes);
        const std::string target = rt::resolve(folder, restore_bare_name(rt::resolve(source_, name)));
        guarded(target, [&] { unit_.add(target, *bytes); });
        ++copied_;
        return true;
    }
    // A file written by `write` as the whole new content of `path`.
    void write(const std::string& path, const std::function<void(rt::TextWriter&)>& write_lines) {
        guarded(path, [&] { write_lines(unit_.add(rt::TextWriter(path))); });
    }
    // A file that goes with the unit.
    void remove(const std::string& path) { unit_.remove(path); }
    int copied() const { return copied_; }

    void commit() {
        try {
            unit_.commit();
        } catch (const rt::RuntimeError& e) {
            throw KeyRestoreFailed(stopped_at(e.detail().empty() ? common::key_data_path() : e.detail(), e));
        }
    }

private:
    static std::string stopped_at(const std::string& path, const rt::RuntimeError& e) {
        return "The restore stopped at " + restore_bare_name(path) + ": " + e.description() + "." +
               restore_nothing_changed;
    }
    static void guarded(const std::string& path, const std::function<void()>& step) {
        try {
            step();
        } catch (const rt::RuntimeError& e) {
            throw KeyRestoreFailed(stopped_at(path, e));
        }
    }

    std::string source_;
    int copied_ = 0;
    rt::SaveUnit unit_;
};

// Stages and commits under the hourglass. A failure is told and leaves the
// screen open with nothing restored; once in place, the key data are
// brought up to the current version as at start-up (restored files of an
// older version converted, a warning when that fails) and the screen closes.
void run_key_restore(FolderPicker& screen, const std::string& source,
                     const std::function<void(KeyRestoreStage&)>& stage_files) {
    try {
        common::HourglassPointer hourglass;
        KeyRestoreStage stage(source);
        stage_files(stage);
        stage.commit();
    } catch (const KeyRestoreFailed& e) {
        screen.tell(e.what());
        return;
    }
    check_key_data_version();
    screen.close();
}

// The source folder once it may be entered and can be a backup; nullopt
// after the message.
std::optional<std::string> key_restore_source(FolderPicker& screen) {
    const std::string source = common::picker_path(screen.folder_text());
    // The program folder (a run's working copies of the key data), the
    // program's own folders and keydata itself are never a backup.
    if (const std::string refusal = common::restore_source_refusal(source, common::key_data_path()); !refusal.empty()) {
        screen.tell(refusal);
        return std::nullopt;
    }
    if (const std::string own = key_program_folder_of(source); !own.empty()) {
        screen.tell("The directory " + source + " is the program's own folder " + own +
                    " or lies in it, not a backup. Choose the directory of a backup.\nNothing was restored.");
        return std::nullopt;
    }
    if (common::folder_entry_error(source) == rt::err::path_file_access) {
        screen.tell(no_key_backup_message);
        return std::nullopt;
    }
    return source;
}

// The restore may start: no input screen open, the work lock taken.
std::optional<rt::FileLock> key_restore_may_start(FolderPicker& screen) {
    if (key_input_screen_open()) {
        screen.tell(close_input_screens_message);
        return std::nullopt;
    }
    return common::take_work_lock(app_title);
}

void refuse_as_no_backup() {
    dialogs::msgbox(not_a_key_backup_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
}

}  // namespace

void restore_key(FolderPicker& screen) {
    const auto work = key_restore_may_start(screen);
    if (!work) return;
    const std::optional<std::string> source = key_restore_source(screen);
    if (!source) return;
    // A link or a special file of that name counts as there: it is refused
    // by name when the restore looks at it, never followed or opened.
    if (rt::entry_type(rt::resolve(*source, "histalm.dat")) == rt::EntryType::Missing) {
        refuse_as_no_backup();
        return;
    }
    run_key_restore(screen, *source, [](KeyRestoreStage& stage) {
        const std::string keydata = common::key_data_path();
        // The report notes belong to the data they were written for: the
        // backup's, or none.
        if (!stage.has("notes.dat")) stage.remove(rt::resolve(keydata, "notes.dat"));
        for (const std::string& name : key_backup_file_names()) stage.copy(name, keydata);
    });
}

KeyScreenModule restore_key_module() { return key_picker_module(KeyWindow::Re_store_key, restore_key); }

// ---- The older version's backup -------------------------------------------------

const std::vector<std::string>& v6x_copied_files() {
    static const std::vector<std::string> names{"KEYFINC.DAT", "KEYGRWTH.DAT", "KEYPEER.DAT", "KRDATES.DAT",
                                                "KRPAGE1.RPT", "KRPAGE2.RPT",  "KRSUMRY.RPT", "YTDINC.DAT",
                                                "YTDDATE.DAT", "YTDINC.RPT",   "KRRATIO.GRF", "KRINPUT.GRF"};
    return names;
}

namespace {

// Each line of the 57-line layout: the source line it takes (1-based), or 0
// for "N/A". Source lines 24, 29, 35, 36, 38, 41 and 52 are dropped.
// clang-format off
constexpr std::array<int, v6x_upgraded_peer_lines> v6x_peer_sources = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    26, 0, 27, 25, 28, 30, 0, 31, 32, 0, 33, 34, 37, 39, 40, 43, 42,
    0, 0, 0, 0, 0, 0, 0,
    44, 45, 46, 47, 48, 49, 50, 51, 0, 53,
};
// clang-format on

constexpr const char* v6x_zero_line = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

int v6x_line_count(const std::string& bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(bytes);
    int lines = 0;
    while (!in.eof()) {
        in.line_input();
        ++lines;
    }
    return lines;
}

}  // namespace

namespace {

std::vector<std::string> v6x_peer_output(rt::TextReader& in) {
    std::array<std::string, v6x_peer_lines> source;
    for (std::string& line : source) line = in.line_input();
    std::vector<std::string> out;
    for (const int from : v6x_peer_sources) out.push_back(from == 0 ? "N/A" : source[static_cast<size_t>(from - 1)]);
    return out;
}

}  // namespace

void Restore_Peer_Data(rt::TextReader& in, rt::TextWriter& out) {
    for (const std::string& line : v6x_peer_output(in)) out.write_line(line);
}

void Zero_HISTALM_Data(rt::TextWriter& out) {
    for (int i = 0; i < 6; ++i) out.write_line(v6x_zero_line);
}

void Zero_LOANSAL_Data(rt::TextWriter& out) {
    for (int i = 0; i < 6; ++i) out.write_line(v6x_zero_line);
}

void restore_key_v6x(FolderPicker& screen) {
    const auto work = key_restore_may_start(screen);
    if (!work) return;
    const std::optional<std::string> source = key_restore_source(screen);
    if (!source) return;
    // Only a folder whose peer file has the older layout's 53 lines is
    // taken: the conversion would write its lines from nothing otherwise.
    std::optional<std::string> peer;
    try {
        peer = KeyRestoreStage(*source).read("keypeer.dat");
    } catch (const KeyRestoreFailed& e) {
        screen.tell(e.what());
        return;
    }
    if (!peer || v6x_line_count(*peer) != v6x_peer_lines) {
        refuse_as_no_backup();
        return;
    }
    const std::string keydata = common::key_data_path();
    if (dialogs::msgbox("The key-ratio data in " + keydata + " will be replaced by the Ver 7.x backup in " + *source +
                            ".\nDo you want to restore it?",
                        dialogs::Buttons::OKCancel, dialogs::Icon::None, app_title) != dialogs::Answer::OK)
        return;
    run_key_restore(screen, *source, [&](KeyRestoreStage& stage) {
        // The converted peer file takes the place of the copy.
        for (const std::string& name : v6x_copied_files())
            if (!rt::same_name(name, "keypeer.dat")) stage.copy(name, keydata);
        {
            // What the conversion and then the upgrade make of it must read
            // as the current peer file.
            rt::TextReader in = rt::TextReader::from_bytes(*peer);
            std::string converted;
            for (const std::string& line : v6x_peer_output(in)) converted += line + "\r\n";
            stage.check("keypeer.dat", converted);
        }
        stage.write(rt::resolve(keydata, "keypeer.dat"), [&](rt::TextWriter& out) {
            rt::TextReader in = rt::TextReader::from_bytes(*peer);
            Restore_Peer_Data(in, out);
        });
        stage.write(rt::resolve(keydata, "histalm.dat"), Zero_HISTALM_Data);
        stage.write(rt::resolve(keydata, "loansal.dat"), Zero_LOANSAL_Data);
        stage.write(rt::resolve(common::program_folder, "keyback.ctl"),
                    [](rt::TextWriter& out) { out.write_line("1"); });
    });
}

KeyScreenModule restore_key_v6x_module() {
    return key_picker_module(KeyWindow::Re_store_key_v6x, restore_key_v6x);
}

}  // namespace tessaly::key
