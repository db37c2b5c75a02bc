/*
 * Runs a window for picking a scenario and a folder, and decides which folders a backup may write
 * to or a restore may read from. The constructor builds the controls and binds their events, and
 * load() fills them. The folder list's handlers write the picked path into the text box or label
 * that folder_text() reads back for the caller's action. The refusal functions compare paths as
 * they resolve on disk and return an empty string for an accepted folder. The last backup folder
 * and the removable-drive flag are kept here for the whole run.
 */
#include "common/folder_picker.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::common {

namespace {

forms::Font picker_heading_font() {
    forms::Font f;
    f.bold = true;
    f.underline = true;
    return f;
}

// The frame's columns and buttons take this much room: a member whose own
// width is less is shown wide enough for them, not with its buttons over
// the folder list.
constexpr int picker_columns_width = 5200 + 4400 + 300 + 1700;

// The constant is 11600, so a scenario member 9000 wide is shown at 11600: its buttons start at
// 9900, 300 past the folder column's end at 9600.
int picker_width(const PickerMember& member) {
    return member.scenarios ? std::max(member.width, picker_columns_width) : member.width;
}

// Callers pass member_.backup, so a restore needs the exact spelling.
bool equal_names(const std::string& a, const std::string& b, bool blind_to_case) {
    return blind_to_case ? rt::same_name(a, b) : a == b;
}

}  // namespace

FolderPicker::FolderPicker(const PickerMember& member, PickerAction action, PickerContext context)
    : member_(member), action_(std::move(action)), context_(std::move(context)),
      form_(std::make_unique<forms::Form>(member.window, forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption(member.caption);
    f.set_link_topic(context_.help_key);
    f.set_max_button(false);

    // The scenario column on the left, the folder column beside it, the
    // buttons at the right edge.
    const int folder_left = member.scenarios ? 5200 : 240;
    const int folder_width = 4400;
    const int buttons_left = picker_width(member) - 1700;
    if (member.scenarios) {
        auto& heading = f.add<forms::Label>("Label2");
        heading.set_caption(member.scenario_heading);
        heading.set_font(picker_heading_font());
        heading.move(240, 120, 4700, 300);
        auto& chosen = f.add<forms::Label>("Label1");
        // The caption is a scenario name, in which "&" is plain text and not a mnemonic.
        chosen.set_use_mnemonic(false);
        chosen.set_border(true);
        chosen.move(240, 480, 4700, 330);
        auto& stored = f.add<forms::Label>("Label4");
        stored.set_caption("Stored Scenarios");
        stored.set_font(picker_heading_font());
        stored.move(240, 960, 4700, 300);
        auto& list = f.add<forms::ListBox>("List1");
        // The list ends 840 above the member's height: for a height of 6000 it is 3900 high and
        // ends at 5160.
        list.move(240, 1260, 4700, member.height - 2100);
        // The handlers capture this, so the picker must stay at its address for as long as the
        // form can raise events.
        list.on_click = [this] {
            form_->get<forms::Label>("Label1").set_caption(centred(form_->get<forms::ListBox>("List1").text()));
        };
    }
    auto& folder_heading = f.add<forms::Label>("Label3");
    folder_heading.set_caption(member.folder_heading);
    folder_heading.set_font(picker_heading_font());
    folder_heading.move(folder_left, 120, folder_width, 300);
    // A backup may go to a folder that does not exist yet, so its path can be typed; a restore
    // only shows the path picked in the lists.
    if (member.backup) {
        auto& typed = f.add<forms::EditText>("fpText1");
        typed.move(folder_left, 480, folder_width, 330);
        // With the whole path selected on focus, typing replaces it.
        typed.on_got_focus = [this] {
            auto& t = form_->get<forms::EditText>("fpText1");
            t.set_sel_start(0);
            t.set_sel_length(static_cast<int>(t.text().size()));
        };
    } else {
        auto& source = f.add<forms::Label>("Label6");
        source.set_use_mnemonic(false);
        source.set_border(true);
        source.move(folder_left, 480, folder_width, 330);
    }
    auto& dir = f.add<forms::DirListBox>("Dir1");
    // The list ends at height - 1740, which leaves 120 above the drive heading at height - 1620.
    dir.move(folder_left, 960, folder_width, member.height - 2700);
    auto& drive_heading = f.add<forms::Label>("Label5");
    drive_heading.set_caption(member.drive_heading);
    drive_heading.set_font(picker_heading_font());
    drive_heading.move(folder_left, member.height - 1620, folder_width, 300);
    auto& drive = f.add<forms::DriveListBox>("Drive1");
    drive.move(folder_left, member.height - 1260, folder_width, 315);

    auto& act = f.add<forms::CommandButton>("Command1");
    act.set_caption(member.action_caption);
    act.move(buttons_left, 480, 1300, 400);
    auto& close = f.add<forms::CommandButton>("Command2");
    close.set_caption(member.close_caption);
    close.set_cancel(true);
    close.move(buttons_left, 1080, 1300, 400);

    act.on_click = [this] {
        if (action_) action_(*this);
    };
    close.on_click = [this] { form_->unload(); };
    dir.on_change = [this] { folder_changed(); };
    dir.on_click = [this] { folder_highlighted(); };
    drive.on_change = [this] { drive_changed(); };
    f.on_load = [this] { load(); };
}

// A form that is already loaded is filled again here, so that its lists follow changes to the
// scenarios and drives; otherwise the on_load handler calls load().
void FolderPicker::show() {
    if (form_->loaded()) load();
    form_->show();
}

std::string FolderPicker::centred(const std::string& name) const {
    return context_.centred_scenario_name ? context_.centred_scenario_name(name) : name;
}

std::string FolderPicker::message_title() const { return context_.app_title ? context_.app_title() : std::string(); }

void FolderPicker::tell(const std::string& text) const {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, message_title());
}

forms::DriveListBox& FolderPicker::drive_list() { return form_->get<forms::DriveListBox>("Drive1"); }
forms::DirListBox& FolderPicker::folder_list() { return form_->get<forms::DirListBox>("Dir1"); }

void FolderPicker::load() {
    forms::Form& f = *form_;
    const int width = picker_width(member_);
    f.move((forms::screen().width() - width) / 2, member_.top, width, member_.height);
    // This comes before the lists are opened, so that they see whether the removable drive is
    // ready now.
    refresh_removable_drive();
    // A restore starts where the last backup of this run was written, when
    // that folder is still there: the backup just made is the one offered.
    const std::string& last = last_backup_folder();
    const bool offer_last = !member_.backup && !last.empty() && rt::exists_dir(last);
    try {
        forms::open_folder_lists(folder_list(), drive_list(), offer_last ? last : program_folder);
    } catch (const rt::RuntimeError&) {
        // The lists stay where they start; the user picks a folder.
    }
    // Written directly, so the label shows the starting folder even when opening the lists failed.
    if (!member_.backup) f.get<forms::Label>("Label6").set_caption(folder_list().path());
    if (!member_.scenarios) {
        // The folder list taking the focus first would have its first row
        // chosen by the focus alone, a folder the user never clicked.
        if (member_.backup) f.get<forms::EditText>("fpText1").set_focus();
        else drive_list().set_focus();
        return;
    }
    auto& list = f.get<forms::ListBox>("List1");
    list.clear();
    // Entries without a name get no row, so a row number is not a scenario index: names "A", ""
    // and "B" give rows 0 and 1, while "B" is entry 2. chosen_scenario() therefore searches by
    // name.
    for (int i = 0; i <= last_scenario_index; ++i)
        if (!scenario_names[static_cast<size_t>(i)].empty()) list.add_item(scenario_names[static_cast<size_t>(i)]);
    const std::string& current = scenario_names[static_cast<size_t>(current_scenario)];
    for (int row = 0; row < list.list_count(); ++row)
        if (equal_names(list.list(row), current, member_.backup)) {
            list.set_list_index(row);
            break;
        }
    // Set from the current name itself, so the label is filled even when no row matched.
    f.get<forms::Label>("Label1").set_caption(centred(current));
    list.set_focus();
}

void FolderPicker::drive_changed() {
    try {
        // Only the letter and colon are passed on; an entry such as "c: [label]" is cut to "c:".
        folder_list().set_path(drive_list().drive().substr(0, 2));
    } catch (const rt::RuntimeError&) {
        tell("Drive not ready");
    }
}

void FolderPicker::folder_changed() {
    if (member_.backup) form_->get<forms::EditText>("fpText1").set_text(folder_list().path());
    else form_->get<forms::Label>("Label6").set_caption(folder_list().path());
}

// A highlighted row proposes its folder without opening it. With the list at /home/u, the row
// "docs" gives /home/u/docs and ".." gives /home. With no row chosen the shown path stays as it
// was.
void FolderPicker::folder_highlighted() {
    forms::DirListBox& dir = folder_list();
    const int row = dir.list_index();
    if (row < 0 || dir.path().empty()) return;
    const std::string item = dir.list(row);
    const std::filesystem::path here(dir.path());
    const std::string chosen = item == ".." ? here.parent_path().string() : (here / item).string();
    if (member_.backup) form_->get<forms::EditText>("fpText1").set_text(chosen);
    else form_->get<forms::Label>("Label6").set_caption(chosen);
}

// For a backup this is the text as typed, not yet a full path; make_backup_folder() passes such
// text through picker_path().
std::string FolderPicker::folder_text() const {
    if (member_.backup) return form_->get<forms::EditText>("fpText1").text();
    return form_->get<forms::Label>("Label6").caption();
}

// A later entry with the same name wins, and 0 is returned when no name matches.
int FolderPicker::chosen_scenario() const {
    const std::string chosen = form_->get<forms::ListBox>("List1").text();
    int found = 0;
    for (int i = 0; i <= last_scenario_index; ++i)
        if (equal_names(scenario_names[static_cast<size_t>(i)], chosen, member_.backup)) found = i;
    return found;
}

// ---- Folder names ------------------------------------------------------------

std::string picker_path(const std::string& typed) {
    // Turns typed text into a full path. With drive C rooted at /mnt/c, "C:\data\" becomes
    // "C:/data/", then "/mnt/c/data/", and leaves as "/mnt/c/data". An unknown drive gives the
    // empty string, which callers must treat as no folder.
    std::string path = typed;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        std::string root;
        for (const auto& d : forms::drives())
            if (std::tolower(static_cast<unsigned char>(d.letter)) == std::tolower(static_cast<unsigned char>(path[0])))
                root = d.root;
        // Leading slashes come off so that the rest joins below the drive's root instead of
        // reading as an absolute path.
        std::string rest = path.substr(2);
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        // An unknown drive names no folder of this machine.
        path = root.empty() ? std::string() : rt::join(root, rest);
    } else if (path.empty() || path.front() != '/') {
        // Empty text also takes this branch and is joined to the program folder like a relative
        // name.
        path = rt::join(program_folder, path);
    }
    // The size test keeps the root "/" from becoming an empty path.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

namespace {

// The path as the file layer would reach it: each step looked up without
// regard to case, then links and ".." resolved.
std::filesystem::path picker_on_disk(const std::string& path) {
    namespace fs = std::filesystem;
    // The walk starts at the root, so the argument has to be a full path; a relative one would be
    // looked up from "/".
    std::string located = "/";
    for (const auto& step : fs::path(path).lexically_normal()) {
        const std::string s = step.string();
        if (s.empty() || s == "/" || s == ".") continue;
        // Normalizing has already folded the inner ".." steps, so one met here leads a relative
        // path, and the parent of "/" is "/" again.
        located = s == ".." ? fs::path(located).parent_path().string() : rt::resolve(located, s);
    }
    std::error_code ec;
    // The weak form accepts a path whose last steps do not exist, as with a backup folder still to
    // be made. On an error the located path is used with its links unresolved.
    fs::path p = fs::weakly_canonical(fs::path(located), ec);
    return ec ? fs::path(located).lexically_normal() : p;
}

}  // namespace

bool same_folder_on_disk(const std::string& a, const std::string& b) {
    return picker_on_disk(a) == picker_on_disk(b);
}

// Compares whole steps, not characters: /a/bc does not lie in /a/b, while /a/b/c does. The folder
// itself counts as lying in itself.
bool in_folder_on_disk(const std::string& path, const std::string& folder) {
    const std::filesystem::path p_full = picker_on_disk(path);
    const std::filesystem::path f_full = picker_on_disk(folder);
    auto p = p_full.begin();
    for (auto f = f_full.begin(); f != f_full.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        // A path that runs out of steps first lies above the folder, not in it.
        if (p == p_full.end() || *p != *f) return false;
    }
    return true;
}

// Returns 0 for a folder that can be entered, 76 for a missing one, and 75 for a file or a folder
// without search permission, which is what X_OK asks of a directory.
int folder_entry_error(const std::string& path) {
    if (path.empty() || !rt::exists_entry(path)) return rt::err::path_not_found;
    if (!rt::exists_dir(path) || ::access(path.c_str(), X_OK) != 0) return rt::err::path_file_access;
    return 0;
}

namespace {

// The program folder's own entry that `path` is or lies in, as they resolve
// on disk ("" when none): the step below the program folder is asked of
// is_program_own_entry.
std::string own_entry_of(const std::filesystem::path& path_full) {
    // The argument must already come from picker_on_disk(), because the steps are compared
    // exactly. With the program folder at /prog, /prog/keydata/old leaves the step "keydata" to be
    // looked up.
    const std::filesystem::path home = picker_on_disk(program_folder);
    auto p = path_full.begin();
    for (auto h = home.begin(); h != home.end(); ++h, ++p) {
        if (h->empty()) continue;
        if (p == path_full.end() || *p != *h) return {};
    }
    // The path is the program folder itself or one above it, so there is no step to ask about;
    // both callers test for the program folder beforehand.
    if (p == path_full.end()) return {};
    const std::string step = p->string();
    return is_program_own_entry(step) ? step : std::string();
}

// "is the program's own folder 'keydata'" or "lies in ...".
std::string own_folder_phrase(const std::filesystem::path& path_full, const std::string& entry) {
    // The parent is checked too, because /prog/keydata/keydata ends in the entry's name but lies
    // inside it.
    const bool itself = path_full.filename() == entry && path_full.parent_path() == picker_on_disk(program_folder);
    return (itself ? "is the program's own folder '" : "lies in the program's own folder '") + entry + "'";
}

}  // namespace

// Returns the first reason that applies. An empty path is what picker_path() gives for an unknown
// drive.
std::string backup_target_refusal(const std::string& path) {
    if (path.empty()) return "The backup directory names no folder of this computer.";
    if (same_folder_on_disk(path, program_folder))
        return "The backup directory " + path + " is the program's own directory. Choose another directory.";
    const std::filesystem::path full = picker_on_disk(path);
    if (const std::string entry = own_entry_of(full); !entry.empty())
        return "The backup directory " + path + " " + own_folder_phrase(full, entry) + ". Choose another directory.";
    for (int i = 0; i <= last_scenario_index; ++i) {
        const std::string& name = scenario_folders[static_cast<size_t>(i)];
        // Names that program_subfolder() would throw on are skipped, so one bad scenario entry
        // does not stop the check of the others.
        if (name.empty() || !subfolder_refusal(name).empty()) continue;
        if (in_folder_on_disk(path, program_subfolder(name)))
            return "The backup directory " + path + " lies in the folder of scenario '" +
                   scenario_names[static_cast<size_t>(i)] + "'. Choose another directory.";
    }
    return {};
}

// Another scenario's folder is accepted as a source here, though a backup may not write into one;
// only the restore's own target is refused. An empty target skips that last test.
std::string restore_source_refusal(const std::string& source, const std::string& target) {
    const std::string nothing = "\nNothing was restored.";
    if (source.empty()) return "The source directory names no folder of this computer." + nothing;
    if (same_folder_on_disk(source, program_folder))
        return "The directory " + source +
               " is the program folder itself: it holds the working copies of the last run, not a backup.\nChoose "
               "the directory of a backup." +
               nothing;
    const std::filesystem::path full = picker_on_disk(source);
    if (const std::string entry = own_entry_of(full); !entry.empty())
        return "The directory " + source + " " + own_folder_phrase(full, entry) +
               ", not a backup. Choose the directory of a backup." + nothing;
    if (!target.empty() && same_folder_on_disk(source, target))
        return "The directory " + source + " is the folder the restore would write into. Choose the directory of a backup." +
               nothing;
    return {};
}

// Only the scenario's folder itself matches, not a folder inside it. The first match is returned,
// and -1 when there is none.
int scenario_of_folder(const std::string& path) {
    for (int i = 0; i <= last_scenario_index; ++i) {
        const std::string& name = scenario_folders[static_cast<size_t>(i)];
        if (name.empty() || !subfolder_refusal(name).empty()) continue;
        if (same_folder_on_disk(path, program_subfolder(name))) return i;
    }
    return -1;
}

namespace {

std::string& last_backup() {
    // A function-local static is built on first use, so it is ready even for a call made during
    // static initialization.
    static std::string folder;
    return folder;
}

// The constant exists for its initializer, which registers the reset.
const bool last_backup_reset_registered = rt::register_state_reset("last backup folder", [] { last_backup().clear(); });

}  // namespace

const std::string& last_backup_folder() { return last_backup(); }

// A later restore window starts in this folder if it still exists. It is held in memory only, so a
// new run starts without one.
void note_backup_written(const std::string& folder) { last_backup() = folder; }

// Makes the folder first and asks afterwards, so the kind of failure tells an existing folder from
// a bad name. The result is empty when the user cancels or the folder cannot be made; the flag in
// BackupFolder is true only for a folder made here.
std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts,
                                               const std::string& message_title) {
    const std::string path = picker_path(typed);
    try {
        // Thrown so that an unknown drive ends in the same "Illegal directory name" message as a
        // path that is not found.
        if (path.empty()) throw rt::RuntimeError(rt::err::path_not_found, typed);
        rt::make_dir(path);
    } catch (const rt::RuntimeError& e) {
        // Error 75 alone does not prove that the folder exists, so the disk is asked as well;
        // otherwise the general error message below is shown.
        if (e.number() == rt::err::path_file_access && rt::exists_dir(path)) {
            if (dialogs::msgbox(texts.existing, dialogs::Buttons::OKCancel, dialogs::Icon::None, message_title) !=
                dialogs::Answer::OK)
                return std::nullopt;
            return BackupFolder{path, false};
        }
        if (e.number() == rt::err::path_not_found) {
            dialogs::msgbox("Illegal directory name " + typed, dialogs::Buttons::OK, dialogs::Icon::Exclamation,
                            message_title);
            return std::nullopt;
        }
        dialogs::msgbox("Error in creating directory " + typed + (texts.with_error_text ? "\n" + e.description() : ""),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, message_title);
        return std::nullopt;
    }
    // The folder already exists while this question is open, so a refusal has to remove it again.
    if (dialogs::msgbox(texts.created, dialogs::Buttons::OKCancel, dialogs::Icon::None, message_title) !=
        dialogs::Answer::OK) {
        try {
            rt::remove_dir(path);
        } catch (const rt::RuntimeError&) {
            // Something else put a file there meanwhile: it stays.
        }
        return std::nullopt;
    }
    return BackupFolder{path, true};
}

// ---- Copying -----------------------------------------------------------------

HourglassPointer::HourglassPointer() { forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass); }
// Sets the default pointer, not the earlier one, so when two of these objects are nested the inner
// one ends the hourglass for both.
HourglassPointer::~HourglassPointer() { forms::screen().set_mouse_pointer(forms::MousePointer::Default); }

// ---- The floppy drive ----------------------------------------------------------

namespace {

bool& removable_installed() {
    static bool installed = false;
    return installed;
}

// /run/media is chosen only when it exists and /media lacks the user's folder. With neither
// present the answer is still /media/user, a folder that may appear later.
std::string removable_media_folder() {
    std::string user;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) user = pw->pw_name;
    if (user.empty()) return "/media";
    const std::string run_media = "/run/media/" + user;
    if (!rt::exists_dir("/media/" + user) && rt::exists_dir(run_media)) return run_media;
    return "/media/" + user;
}

}  // namespace

void add_removable_drive() {
    std::vector<forms::DriveInfo> table = forms::drives();
    // An existing drive A, in either case, is left alone, and the flag stays unset so that
    // refresh_removable_drive() does not touch it.
    for (const auto& d : table)
        if (std::tolower(static_cast<unsigned char>(d.letter)) == 'a') return;
    const std::string folder = removable_media_folder();
    table.push_back(forms::DriveInfo{'a', folder, rt::exists_dir(folder), ""});
    forms::set_drives(std::move(table));
    removable_installed() = true;
}

// Only the ready mark is renewed; the root stays the folder chosen when the drive was added. The
// table is a copy, so it has to be set again to take effect.
void refresh_removable_drive() {
    if (!removable_installed()) return;
    std::vector<forms::DriveInfo> table = forms::drives();
    for (auto& d : table)
        if (d.letter == 'a') d.ready = rt::exists_dir(d.root);
    forms::set_drives(std::move(table));
}

}  // namespace tessaly::common
