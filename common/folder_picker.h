#pragma once
// The folder-picker frame shared by the backup and restore screens of both
// programs: a drive list, a folder list, the typed backup folder (`fpText1`)
// or the source folder (`Label6`), and on the scenario screens the stored
// scenarios (`List1`) with the chosen name centred above them (`Label1`).
//
// Each screen is a PickerMember row plus its action: what the action button
// does. The program gives the frame the title of its messages and the
// window's help key (PickerContext).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace tessaly::common {

// How the members of the frame differ.
struct PickerMember {
    const char* window;
    const char* caption;
    const char* action_caption;  // Command1
    const char* close_caption;   // Command2
    // Backup screens type a folder into fpText1; restore screens show theirs
    // in Label6.
    bool backup;
    // List1 and Label1 with their headings.
    bool scenarios;
    int top, width, height;  // twips
    const char* scenario_heading;  // over Label1 (scenario screens)
    const char* folder_heading;    // over fpText1 or Label6
    const char* drive_heading;     // over Drive1
};

// What the program gives each screen of the frame.
struct PickerContext {
    // Title of every message box.
    std::function<std::string()> app_title;
    // The window's link topic, from which the program's help finds its
    // help context.
    std::string help_key;
    // The scenario name as Label1 shows it (scenario screens; unset: as it is).
    std::function<std::string(const std::string&)> centred_scenario_name;
};

class FolderPicker;
using PickerAction = std::function<void(FolderPicker&)>;

class FolderPicker {
public:
    FolderPicker(const PickerMember& member, PickerAction action, PickerContext context);
    virtual ~FolderPicker() = default;
    FolderPicker(const FolderPicker&) = delete;
    FolderPicker& operator=(const FolderPicker&) = delete;

    forms::Form& form() { return *form_; }
    const PickerMember& member() const { return member_; }
    const PickerContext& context() const { return context_; }

    // Shows the screen, loading it when it is not shown already.
    void show();
    void close() { form_->unload(); }

    // The text of fpText1 (backup screens) or Label6 (restore screens): the
    // folder the user sees chosen. A single click on a folder of the folder
    // list makes it the one shown, as a click selects it on the desktop; a
    // double click opens it, and the opened folder is shown.
    std::string folder_text() const;
    // The chosen scenario: the last index whose name equals the selected
    // row's text (without regard to case for the backup), 0 when none does.
    int chosen_scenario() const;

    forms::DriveListBox& drive_list();
    forms::DirListBox& folder_list();

    // The program's title of message boxes, and a box under it with the
    // exclamation icon.
    std::string message_title() const;
    void tell(const std::string& text) const;

private:
    void load();
    void drive_changed();
    void folder_changed();
    void folder_highlighted();
    std::string centred(const std::string& name) const;

    const PickerMember& member_;
    PickerAction action_;
    PickerContext context_;
    std::unique_ptr<forms::Form> form_;
};

// ---- Folder names ------------------------------------------------------------
// A folder as the user types or picks it: a full path as it is, "x:" and what
// follows under that drive's folder, anything else under the program folder
// (backslashes taken as separators). One trailing separator is dropped.
std::string picker_path(const std::string& typed);

// What entering a restore screen's source folder gives: 0 when it can be
// entered, path/file access (75) when it is there but cannot be entered (a
// file, no search permission), path not found (76) when it is not there.
int folder_entry_error(const std::string& path);

// True when the two paths name one folder as they resolve on disk (each step
// looked up without regard to case, then links and ".." steps resolved), so
// a relative name, ".." or a link cannot slip past a refusal.
bool same_folder_on_disk(const std::string& a, const std::string& b);
// True when `path` is `folder` or lies in it, as they resolve on disk.
bool in_folder_on_disk(const std::string& path, const std::string& folder);

// "" when `path` (a full path) may take a backup; otherwise why not, naming
// the folder. A backup may not go into the program folder, into any of the
// program folder's own folders (is_program_own_entry in data_files.h:
// keydata, the graphs folders, reports, download, webdown, help, ...) or
// below one, nor into any scenario's folder (of the scenario list in
// data_files.h) or below it: it would overwrite the files kept there. Paths
// are compared as they resolve on disk. Every backup screen of both
// programs asks this.
std::string backup_target_refusal(const std::string& path);

// "" when `source` (a full path) may be the source of a restore into
// `target` (a full path; empty: not asked); otherwise why not, naming the
// folder. A folder that cannot hold a backup is refused: the program folder
// itself (it holds the working copies of the last run), one of the program
// folder's own folders or a folder below one, and the target itself. Every
// restore screen of both programs asks this before it reads anything.
std::string restore_source_refusal(const std::string& source, const std::string& target);

// The index of the scenario of the list whose folder `path` is, as they
// resolve on disk; -1 when it is no scenario's folder.
int scenario_of_folder(const std::string& path);

// Creating the backup folder: each backup screen asks its own questions.
struct BackupFolderTexts {
    std::string created;   // asked when the folder was made
    std::string existing;  // asked when it was there already
    bool with_error_text;  // the other failures add the error's own text
};
struct BackupFolder {
    std::string path;  // full path, no trailing separator
    bool made;         // this action made it (and removes it if it stops)
};
// Makes the typed folder and asks the user, in boxes under `message_title`;
// nullopt when the user cancelled (a folder just made is removed again) or it
// could not be made (the message is shown).
// The folder the last backup of this run (of either screen kind) was
// written to in full; "" before the first. The restore screens open on it.
const std::string& last_backup_folder();
void note_backup_written(const std::string& folder);

std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts,
                                               const std::string& message_title);

// ---- Copying -----------------------------------------------------------------
// (One unit for each copy: backup_unit.h.)

// The pointer back to normal however an action ends.
class HourglassPointer {
public:
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

// ---- The floppy drive ----------------------------------------------------------
// The floppy drive "a:" of the running program: the folder where this
// platform mounts removable media for the user (/media/<user>, or
// /run/media/<user> where that is the one there). Not ready while the folder
// is absent; each folder-picker screen looks again when it opens.
void add_removable_drive();
void refresh_removable_drive();

}  // namespace tessaly::common
