#pragma once
// The folder-picker frame shared by the backup and restore screens: a drive
// list, a folder list, the typed backup folder (`fpText1`) or the source
// folder (`Label6`), and on the scenario screens the stored scenarios
// (`List1`) with the chosen name centred above them (`Label1`).
//
// Each screen is one row of picker_members() plus its action: what the
// action button does. picker_module() makes the screen's module from the two.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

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

const std::vector<PickerMember>& picker_members();
// The row of a window; nullptr when it is no member.
const PickerMember* picker_member(std::string_view window);

class FolderPicker;
using PickerAction = std::function<void(FolderPicker&)>;

class FolderPicker {
public:
    FolderPicker(const PickerMember& member, PickerAction action);

    forms::Form& form() { return *form_; }
    const PickerMember& member() const { return member_; }

    // Shows the screen, loading it when it is not shown already.
    void show();
    void close() { form_->unload(); }

    // The text of fpText1 (backup screens) or Label6 (restore screens).
    std::string folder_text() const;
    // The chosen scenario: the last index whose name equals the selected
    // row's text (without regard to case for the backup), 0 when none does.
    int chosen_scenario() const;

    forms::DriveListBox& drive_list();
    forms::DirListBox& folder_list();

private:
    void load();
    void drive_changed();
    void folder_changed();

    const PickerMember& member_;
    PickerAction action_;
    std::unique_ptr<forms::Form> form_;
};

// The screen of a member, made on first use and kept for the program's run;
// nullptr while it has not been made.
FolderPicker* picker_screen(std::string_view window);
// Drops every picker screen (tests, before the main window goes).
void destroy_picker_screens();

// The module of a member: `open` shows the screen whose button runs `action`.
ScreenModule picker_module(std::string_view window, PickerAction action);

// ---- Folder names ------------------------------------------------------------
// A folder as the user types or picks it: a full path as it is, "x:" and what
// follows under that drive's folder, anything else under the program folder
// (backslashes taken as separators). One trailing separator is dropped.
std::string picker_path(const std::string& typed);

// "" when `path` may take a backup; otherwise why not. A backup may not go
// into the program folder, nor into any scenario's folder or below it: it
// would overwrite that scenario's files. Paths are compared as they resolve
// on disk, so a relative name, ".." or a link cannot slip past.
std::string backup_folder_refusal(const std::string& path);

// True when the two paths name one folder as they resolve on disk (case,
// links and ".." steps resolved).
bool same_folder_on_disk(const std::string& a, const std::string& b);

// What entering a restore screen's source folder gives: 0 when it can be
// entered, path/file access (75) when it is there but cannot be entered (a
// file, no search permission), path not found (76) when it is not there.
int folder_entry_error(const std::string& path);

// The folder of a scenario as the backup and restore screens take it: its
// name passes program_subfolder and the folder exists. Otherwise shows the
// reason and returns nullopt.
std::optional<std::string> checked_scenario_folder(int index);

// Creating the backup folder: Backup and BackupGraphs ask their own questions.
struct BackupFolderTexts {
    std::string created;   // asked when the folder was made
    std::string existing;  // asked when it was there already
    bool with_error_text;  // the other failures add the error's own text
};
struct BackupFolder {
    std::string path;  // full path, no trailing separator
    bool made;         // this action made it (and removes it if it stops)
};
// Makes the folder typed in fpText1 and asks the user; nullopt when the user
// cancelled (a folder just made is removed again) or it could not be made
// (the message is shown).
std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts);

// ---- The scenario backup set ---------------------------------------------------
// The 185 names a scenario backup holds, in the order they are copied.
std::span<const char* const> backup_set();
// The first `count` names with the older report name ALMPT12.RPT in place of
// ALMPT12B.RPT (position 40): the lists of the older restores.
std::vector<std::string> older_restore_set(size_t count);

// The pointer back to normal however an action ends.
class HourglassPointer {
public:
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

}  // namespace tessaly::alm
