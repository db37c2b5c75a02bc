#include "common/graph_backup.h"

#include <cctype>
#include <optional>
#include <vector>

#include "common/backup_unit.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

// clang-format off
const PickerMember& backup_graphs_member() {
    static const PickerMember row{"BackupGraphs", "Backup Graphs", "&Backup", "&Close", true, false, 830, 8000, 6500,
                                  "", "Enter Name of Backup Directory", "Select Backup Drive"};
    return row;
}

const PickerMember& restore_graphs_member() {
    static const PickerMember row{"RestoreGraphs", "Restore Graphs", "&Restore", "&Cancel", false, false, 830, 8000,
                                  6000, "", "Select Directory to Restore from:", "Select Drive to Restore from"};
    return row;
}
// clang-format on

namespace {

// A chart workbook of the shipped kind is a few hundred kilobytes.
constexpr std::int64_t workbook_bound = 64 * 1024 * 1024;

std::optional<std::string> checked_graphs_folder(const FolderPicker& screen, const std::string& graphs_folder) {
    const std::string folder = rt::resolve(program_folder, graphs_folder);
    if (rt::exists_dir(folder)) return folder;
    screen.tell("The chart folder " + folder + " does not exist. Nothing was copied.");
    return std::nullopt;
}

std::vector<std::string> workbooks_in(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : rt::list(folder, "*.xls")) files.push_back(rt::join(folder, name));
    return files;
}

// The root of the drive whose text the drive list shows ("a:" ...).
std::string drive_root(const std::string& drive_text) {
    for (const auto& d : forms::drives())
        if (!drive_text.empty() &&
            std::tolower(static_cast<unsigned char>(d.letter)) == std::tolower(static_cast<unsigned char>(drive_text[0])))
            return d.ready ? d.root : std::string();
    return {};
}

// A floppy disk must have room and take a write before anything is made.
bool floppy_ready(const std::string& drive) {
    const std::string root = drive_root(drive);
    const rt::Long free = root.empty() ? -1 : free_disk_space(root);
    if (free < 0) {
        dialogs::msgbox("Could not access Drive " + drive, dialogs::Buttons::OK, dialogs::Icon::None, "Drive Error");
        return false;
    }
    if (free < 200000) {
        dialogs::msgbox("Not enough space on Drive " + drive, dialogs::Buttons::OK, dialogs::Icon::None,
                        "Drive Error");
        return false;
    }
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

void backup_graphs(FolderPicker& screen, const std::string& graphs_folder) {
    std::string drive = screen.drive_list().drive();
    for (char& c : drive) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (drive.compare(0, 2, "A:") == 0 && !floppy_ready(drive)) return;
    const std::optional<std::string> source = checked_graphs_folder(screen, graphs_folder);
    if (!source) return;
    const std::string typed = screen.folder_text();
    if (const std::string refusal = backup_target_refusal(picker_path(typed)); !refusal.empty()) {
        screen.tell(refusal);
        return;
    }
    const std::optional<BackupFolder> folder =
        make_backup_folder(typed, {"Creating new directory  " + typed + " to backup graphs.",
                                   "Using existing directory " + typed + " to backup graphs.", false},
                           screen.message_title());
    if (!folder) return;
    UnitCopy copy;
    {
        HourglassPointer hourglass;
        // The older backup's workbooks go with the unit: the folder holds
        // this backup, not a mix of two.
        copy = copy_files_as_unit(folder->path, workbooks_in(*source),
                                  {[](const std::string& name) { return rt::matches_pattern(name, "*.xls"); }, 0});
    }
    finish_unit_copy(screen, folder->path, copy);
}

void restore_graphs(FolderPicker& screen, const std::string& graphs_folder) {
    const std::string source = screen.folder_text();
    const std::string path = picker_path(source);
    // Entering the folder tells a folder that cannot be used (75) from one
    // that is not there (76).
    const int entry_error = folder_entry_error(path);
    if (entry_error == rt::err::path_file_access) {
        screen.tell("No back up exists for Titles.");
        return;
    }
    const forms::DriveInfo* drive = forms::drive_of(screen.folder_list().path());
    const bool floppy = drive && (std::tolower(static_cast<unsigned char>(drive->letter)) == 'a' ||
                                  std::tolower(static_cast<unsigned char>(drive->letter)) == 'b');
    if (entry_error == rt::err::path_not_found && floppy) {
        screen.tell("Drive not ready.  Put a disk in the floppy drive.");
        return;
    }
    const std::optional<std::string> target = checked_graphs_folder(screen, graphs_folder);
    if (!target) return;
    // A folder that is not there (off the floppy drive) holds nothing to take.
    if (entry_error != 0) {
        screen.tell("The directory " + path + " does not exist. Nothing was restored.");
        return;
    }
    if (const std::string refusal = restore_source_refusal(path, *target); !refusal.empty()) {
        screen.tell(refusal);
        return;
    }
    // Each workbook is looked at before any is taken: one that is not the
    // backup's own plain file keeps the graphs folder as it was.
    const std::vector<std::string> workbooks = workbooks_in(path);
    for (const std::string& workbook : workbooks)
        if (const std::string refusal = backup_entry_refusal(workbook, workbook_bound); !refusal.empty()) {
            screen.tell(refusal + "\nNothing was restored: " + *target + " is as it was.");
            return;
        }
    if (workbooks.empty()) {
        screen.tell("The directory " + path + " holds no chart workbooks (*.xls). Nothing was restored.");
        return;
    }
    UnitCopy copy;
    {
        HourglassPointer hourglass;
        copy = copy_files_as_unit(*target, workbooks, {{}, workbook_bound});
    }
    finish_unit_copy(screen, *target, copy);
}

}  // namespace tessaly::common
