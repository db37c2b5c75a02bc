/*
 * Copies files between the program's folders and a folder the user picks: a scenario's backup set
 * goes out, and chart workbooks go out and back. The actions check folders first, gather full
 * paths, hand them to copy_into, and let finish close the screen or list the files that failed. An
 * action that stops earlier returns with the screen still open. The last part keeps a row for
 * drive "a:" in the forms drive table, the table the floppy checks look in.
 */
#include "almgui/shell/backup_screens.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <optional>

#include "almgui/shell/folder_picker.h"
#include "almgui/core/program_state.h"
#include "almgui/shell/analysis_run.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const no_backup_made_message = "No backup was made: the changes of an open screen could not be saved.";

std::string missed_files_message(const std::vector<std::string>& names) {
    std::string text = "The copy is incomplete. These files could not be copied:";
    for (const std::string& n : names) text += "\n" + n;
    return text;
}

namespace {

void tell_backup(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

// The name of a path's last step.
std::string last_step(const std::string& path) {
    // Everything after the last slash: "/media/disk/a.xls" gives "a.xls", and a name without a
    // slash comes back whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies each file into `target` under its name as found; the names that
// could not be copied.
std::vector<std::string> copy_into(const std::string& target, const std::vector<std::string>& files) {
    // A failed copy does not end the loop: the remaining files are still tried, and the failed
    // names come back in the order of `files`. No files at all gives an empty result, which finish
    // takes as success.
    std::vector<std::string> missed;
    for (const std::string& file : files) {
        try {
            rt::copy_file(file, rt::join(target, last_step(file)));
        } catch (const rt::RuntimeError&) {
            missed.push_back(last_step(file));
        }
    }
    return missed;
}

// Ends a copy: closes the screen, or names what was missed and stays.
void finish(FolderPicker& screen, const std::vector<std::string>& missed) {
    if (!missed.empty()) {
        tell_backup(missed_files_message(missed));
        return;
    }
    screen.close();
}

std::string graphs_folder() { return rt::resolve(common::program_folder, "almgraphs"); }

// Gives the source of a chart backup and the target of a restore. The folder is not created here.
// An empty result means the user has already been told, so the caller just returns.
std::optional<std::string> checked_graphs_folder() {
    const std::string folder = graphs_folder();
    if (rt::exists_dir(folder)) return folder;
    tell_backup("The chart folder " + folder + " does not exist. Nothing was copied.");
    return std::nullopt;
}

// Returns full paths, because copy_into opens each file as given and takes the target name from
// its last step.
std::vector<std::string> workbooks_in(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : rt::list(folder, "*.xls")) files.push_back(rt::join(folder, name));
    return files;
}

}  // namespace

// The order matters: the scenario's folder and the typed path are checked before a folder is made,
// so a refusal leaves nothing behind. The save of the open screens comes after the folder, which
// is why a failed save has to take the folder away again.
void backup_scenario(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string& name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = checked_scenario_folder(index);
    if (!source) return;
    const std::string typed = screen.folder_text();
    if (const std::string refusal = backup_folder_refusal(picker_path(typed)); !refusal.empty()) {
        tell_backup(refusal);
        return;
    }
    const std::optional<BackupFolder> folder =
        make_backup_folder(typed, {"Create new directory  " + typed + " to backup scenario '" + name + "'",
                                   "Using existing directory " + typed + " to backup scenario '" + name + ".", true});
    if (!folder) return;
    // Saving first puts the edits of the open screens into the files about to be copied. A backup
    // of another scenario leaves those screens alone.
    if (index == current_scenario) {
        Integer status = 0;
        save_all_changed(status);
        if (status == -1) {
            forms::screen().set_mouse_pointer(forms::MousePointer::Default);
            tell_backup(no_backup_made_message);
            // Only a folder made by this call is removed; one that was there before stays, even if
            // it is empty.
            if (folder->made) {
                try {
                    rt::remove_dir(folder->path);
                } catch (const rt::RuntimeError&) {
                    // Not empty any more: what is there stays.
                }
            }
            return;
        }
    }
    std::vector<std::string> missed;
    {
        // The block ends the hourglass before finish can show its message box.
        HourglassPointer hourglass;
        std::vector<std::string> files;
        // A file of the set that the scenario does not have is passed over and is not counted as
        // missed. The message at the end therefore names only files that exist but could not be
        // copied.
        for (const char* wanted : backup_set()) {
            const std::string found = rt::resolve(*source, wanted);
            if (rt::exists_file(found)) files.push_back(found);
        }
        missed = copy_into(folder->path, files);
    }
    finish(screen, missed);
}

namespace {

// The root of the drive whose text the drive list shows ("a:" ...).
std::string drive_root(const std::string& drive_text) {
    // Only the first letter counts, in either case, so "A:" finds the row 'a'. A drive that is not
    // ready and a drive that is not in the table both give an empty root.
    for (const auto& d : forms::drives())
        if (!drive_text.empty() &&
            std::tolower(static_cast<unsigned char>(d.letter)) == std::tolower(static_cast<unsigned char>(drive_text[0])))
            return d.ready ? d.root : std::string();
    return {};
}

// A floppy disk must have room and take a write before anything is made.
bool floppy_ready(const std::string& drive) {
    const std::string root = drive_root(drive);
    // An empty root is turned into -1, so an absent drive and a failed space query (a negative
    // result) share one message.
    const Long free = root.empty() ? -1 : common::free_disk_space(root);
    if (free < 0) {
        dialogs::msgbox("Could not access Drive " + drive, dialogs::Buttons::OK, dialogs::Icon::None, "Drive Error");
        return false;
    }
    if (free < 200000) {
        dialogs::msgbox("Not enough space on Drive " + drive, dialogs::Buttons::OK, dialogs::Icon::None,
                        "Drive Error");
        return false;
    }
    // Free space says nothing about write protection, so a line is really written. close() stands
    // inside the try so that an error it raises also counts as a refusal.
    const std::string test_file = rt::join(root, "Test");
    try {
        rt::TextWriter out(test_file);
        out.write_line("Testing");
        out.close();
    } catch (const rt::RuntimeError&) {
        dialogs::msgbox("Remove the write-protection or use another disk.");
        return false;
    }
    try {
        rt::remove_file(test_file);
    } catch (const rt::RuntimeError&) {
        // The test file stays; the disk took the write.
    }
    return true;
}

}  // namespace

// The drive text is put in capitals once, so "a:" and "A:" take the same path and the drive
// messages show the capital.
void backup_graphs(FolderPicker& screen) {
    std::string drive = screen.drive_list().drive();
    for (char& c : drive) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The floppy test comes before the folder is made. Other drives skip it, and an empty drive
    // text simply does not match.
    if (drive.compare(0, 2, "A:") == 0 && !floppy_ready(drive)) return;
    const std::optional<std::string> source = checked_graphs_folder();
    if (!source) return;
    const std::string typed = screen.folder_text();
    const std::optional<BackupFolder> folder =
        make_backup_folder(typed, {"Creating new directory  " + typed + " to backup graphs.",
                                   "Using existing directory " + typed + " to backup graphs.", false});
    if (!folder) return;
    std::vector<std::string> missed;
    {
        HourglassPointer hourglass;
        missed = copy_into(folder->path, workbooks_in(*source));
    }
    finish(screen, missed);
}

void restore_graphs(FolderPicker& screen) {
    const std::string source = screen.folder_text();
    const std::string path = picker_path(source);
    // Entering the folder tells a folder that cannot be used (75) from one
    // that is not there (76).
    int entry_error = 0;
    // Nothing at the path gives 76. A plain file, or a folder without search permission (X_OK),
    // gives 75.
    if (!rt::exists_entry(path)) entry_error = rt::err::path_not_found;
    else if (!rt::exists_dir(path) || ::access(path.c_str(), X_OK) != 0) entry_error = rt::err::path_file_access;
    if (entry_error == rt::err::path_file_access) {
        tell_backup("No back up exists for Titles.");
        return;
    }
    // The drive is taken from the folder list's path, not from the typed text. The pointer is null
    // when no drive belongs to that path, hence the test before its letter is read.
    const forms::DriveInfo* drive = forms::drive_of(screen.folder_list().path());
    const bool floppy = drive && (std::tolower(static_cast<unsigned char>(drive->letter)) == 'a' ||
                                  std::tolower(static_cast<unsigned char>(drive->letter)) == 'b');
    if (entry_error == rt::err::path_not_found && floppy) {
        tell_backup("Drive not ready.  Put a disk in the floppy drive.");
        return;
    }
    const std::optional<std::string> target = checked_graphs_folder();
    if (!target) return;
    std::vector<std::string> missed;
    {
        HourglassPointer hourglass;
        if (entry_error == 0) missed = copy_into(*target, workbooks_in(path));
    }
    finish(screen, missed);
}

ScreenModule backup_module() { return picker_module("Backup", backup_scenario); }
ScreenModule backup_graphs_module() { return picker_module("BackupGraphs", backup_graphs); }
ScreenModule restore_graphs_module() { return picker_module("RestoreGraphs", restore_graphs); }

namespace {

// True once add_removable_drive has put in its own row. refresh_removable_drive relies on it to
// leave alone a table that had an "a:" from elsewhere.
bool& removable_installed() {
    static bool installed = false;
    return installed;
}

std::string removable_media_folder() {
    // The name comes from the account of the process's user id, not from the environment. Without
    // a name the plain /media is used.
    std::string user;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) user = pw->pw_name;
    if (user.empty()) return "/media";
    const std::string run_media = "/run/media/" + user;
    // /media/<user> wins when both folders exist, and is also the answer when neither does; the
    // drive then starts as not ready.
    if (!rt::exists_dir("/media/" + user) && rt::exists_dir(run_media)) return run_media;
    return "/media/" + user;
}

}  // namespace

void add_removable_drive() {
    std::vector<forms::DriveInfo> table = forms::drives();
    // An "a:" already in the table is kept, so a second call adds no second row.
    for (const auto& d : table)
        if (std::tolower(static_cast<unsigned char>(d.letter)) == 'a') return;
    const std::string folder = removable_media_folder();
    table.push_back(forms::DriveInfo{'a', folder, rt::exists_dir(folder), ""});
    forms::set_drives(std::move(table));
    removable_installed() = true;
}

void refresh_removable_drive() {
    if (!removable_installed()) return;
    std::vector<forms::DriveInfo> table = forms::drives();
    // Only the ready mark is renewed; the root stays the one chosen when the row was added. The
    // changed copy takes effect only through set_drives.
    for (auto& d : table)
        if (d.letter == 'a') d.ready = rt::exists_dir(d.root);
    forms::set_drives(std::move(table));
}

}  // namespace tessaly::alm
