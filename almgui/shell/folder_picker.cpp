/*
 * Builds the backup and restore windows from one table of rows and holds the folder checks and the
 * file list their actions use. picker_module ties a row to an action; opening the module makes a
 * FolderPicker once, keeps it in a static map and shows it. The picker fills its lists at each
 * show and passes itself to the action on a button click, which can then ask it for the folder
 * text and the chosen scenario. The free functions below turn that text into a full path, refuse
 * targets that would overwrite a scenario, and create the folder after asking the user.
 */
#include "almgui/shell/folder_picker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>

#include <unistd.h>

#include "almgui/shell/backup_screens.h"
#include "almgui/core/program_state.h"
#include "almgui/shell/scenario_store.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace fs = std::filesystem;

namespace tessaly::alm {

// clang-format off
const std::vector<PickerMember>& picker_members() {
    static const char* const restore_heading = "Scenario to Receive Restored  Data";
    static const char* const restore_folder = "Select Directory to be Restored from";
    static const char* const restore_drive = "Select Drive to Restore from";
    // Pickers and modules hold references and pointers to these rows, so the vector must live for
    // the whole run and never change once built. After the four captions come the backup and
    // scenarios flags, then top, width and height.
    static const std::vector<PickerMember> rows = {
        {"Backup", "Backup Scenario", "&Backup", "&Cancel", true, true, 830, 12500, 5500,
         "Select Scenario to be Backed Up", "Enter Name of Backup Directory", "Select Backup Drive"},
        {"Re_store", "Restore Scenario", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVER91T20", "Restore VER9.1T20 Scenario", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer8", "Restore Ver 8", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer7x", "Restore Ver 7x  Scenario", "&Restore", "&Cancel", false, true, 1000, 12800, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer62", "Restore Scenario from Ver 6.x", "&Restore", "&Cancel", false, true, 1000, 8500, 5000,
         "Scenario to Recieve Restored  Data", restore_folder, restore_drive},
        {"BackupGraphs", "Backup Graphs", "&Backup", "&Close", true, false, 830, 8000, 6500,
         "", "Enter Name of Backup Directory", "Select Backup Drive"},
        {"RestoreGraphs", "Restore Graphs", "&Restore", "&Cancel", false, false, 830, 8000, 6000,
         "", "Select Directory to Restore from:", "Select Drive to Restore from"},
    };
    return rows;
}
// clang-format on

const PickerMember* picker_member(std::string_view window) {
    // The name must match exactly, case included.
    for (const PickerMember& m : picker_members())
        if (window == m.window) return &m;
    return nullptr;
}

namespace {

forms::Font heading_font() {
    forms::Font f;
    f.bold = true;
    f.underline = true;
    return f;
}

// Backup screens pass true and restore screens false, so "Base" and "BASE" are one scenario to a
// backup and two to a restore.
bool equal_names(const std::string& a, const std::string& b, bool blind_to_case) {
    return blind_to_case ? rt::same_name(a, b) : a == b;
}

}  // namespace

// Builds the controls the row asks for and wires their events. The handlers capture this, so a
// picker must stay at one address for as long as its form lives; the map of screens ensures that
// by holding each through a unique_ptr. Which controls exist depends on the two flags, and code
// that fetches fpText1, Label6, List1 or Label1 has to test the same flags first.
FolderPicker::FolderPicker(const PickerMember& member, PickerAction action)
    : member_(member), action_(std::move(action)),
      form_(std::make_unique<forms::Form>(member.window, forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_caption(member.caption);
    f.set_link_topic(help_key_of(member.window) ? help_key_of(member.window) : "");
    f.set_max_button(false);

    // The scenario column on the left, the folder column beside it, the
    // buttons at the right edge.
    const int folder_left = member.scenarios ? 5200 : 240;
    const int folder_width = 4400;
    const int buttons_left = member.width - 1700;
    if (member.scenarios) {
        auto& heading = f.add<forms::Label>("Label2");
        heading.set_caption(member.scenario_heading);
        heading.set_font(heading_font());
        heading.move(240, 120, 4700, 300);
        auto& chosen = f.add<forms::Label>("Label1");
        // Without this an & in a scenario name would be taken as an access key marker and not
        // shown.
        chosen.set_use_mnemonic(false);
        chosen.set_border(true);
        chosen.move(240, 480, 4700, 330);
        auto& stored = f.add<forms::Label>("Label4");
        stored.set_caption("Stored Scenarios");
        stored.set_font(heading_font());
        stored.move(240, 960, 4700, 300);
        auto& list = f.add<forms::ListBox>("List1");
        list.move(240, 1260, 4700, member.height - 2100);
        // Label1 is for display only. chosen_scenario reads the list itself, so the centring done
        // here cannot disturb the name comparison.
        list.on_click = [this] {
            form_->get<forms::Label>("Label1").set_caption(
                centred_scenario_name(form_->get<forms::ListBox>("List1").text()));
        };
    }
    auto& folder_heading = f.add<forms::Label>("Label3");
    folder_heading.set_caption(member.folder_heading);
    folder_heading.set_font(heading_font());
    folder_heading.move(folder_left, 120, folder_width, 300);
    if (member.backup) {
        auto& typed = f.add<forms::EditText>("fpText1");
        typed.move(folder_left, 480, folder_width, 330);
        // Selects the whole text on entry, so that typing replaces the folder shown instead of
        // adding to it.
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
    // The heights follow from the row's height. With 5500, as on Backup, the folder list runs from
    // 960 to 3760, the drive heading starts at 3880 and the drive list at 4240.
    dir.move(folder_left, 960, folder_width, member.height - 2700);
    auto& drive_heading = f.add<forms::Label>("Label5");
    drive_heading.set_caption(member.drive_heading);
    drive_heading.set_font(heading_font());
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

    // Calling an empty std::function would throw, so a picker made without an action has a button
    // that does nothing.
    act.on_click = [this] {
        if (action_) action_(*this);
    };
    close.on_click = [this] { form_->unload(); };
    dir.on_change = [this] { folder_changed(); };
    drive.on_change = [this] { drive_changed(); };
    f.on_load = [this] { load(); };
}

// A form that is already loaded gets no new load event, so load is called by hand to pick up
// scenarios and folders changed since. Otherwise the on_load handler does the same work.
void FolderPicker::show() {
    if (form_->loaded()) load();
    form_->show();
}

forms::DriveListBox& FolderPicker::drive_list() { return form_->get<forms::DriveListBox>("Drive1"); }
forms::DirListBox& FolderPicker::folder_list() { return form_->get<forms::DirListBox>("Dir1"); }

// Places the window and refills its lists from the program-wide scenario state. It runs at each
// show, so nothing the user picked earlier survives a reopening.
void FolderPicker::load() {
    forms::Form& f = *form_;
    f.move((forms::screen().width() - member_.width) / 2, member_.top, member_.width, member_.height);
    refresh_removable_drive();
    try {
        forms::open_folder_lists(folder_list(), drive_list(), common::program_folder);
    } catch (const rt::RuntimeError&) {
        // The lists stay where they start; the user picks a folder.
    }
    // Label6 is set directly, so it agrees with the folder list whether or not opening the lists
    // raised a change event. On backup screens fpText1 is filled by folder_changed.
    if (!member_.backup) f.get<forms::Label>("Label6").set_caption(folder_list().path());
    // The graph screens have no List1 or Label1, so the rest must not run for them.
    if (!member_.scenarios) return;
    auto& list = f.get<forms::ListBox>("List1");
    list.clear();
    // Empty slots are left out, so a row number is not a scenario index: with the names A, empty,
    // B the list shows B in row 1 while its index is 2. This is why chosen_scenario searches by
    // name.
    for (int i = 0; i <= last_scenario_index; ++i)
        if (!scenario_names[static_cast<size_t>(i)].empty()) list.add_item(scenario_names[static_cast<size_t>(i)]);
    const std::string& current = scenario_names[static_cast<size_t>(current_scenario)];
    for (int row = 0; row < list.list_count(); ++row)
        if (equal_names(list.list(row), current, member_.backup)) {
            list.set_list_index(row);
            break;
        }
    // Shows the current scenario even when no row matched it.
    f.get<forms::Label>("Label1").set_caption(centred_scenario_name(current));
    list.set_focus();
}

void FolderPicker::drive_changed() {
    try {
        // Only the first two characters, the letter and its colon, go to the folder list; whatever
        // the drive list shows after them is cut off.
        folder_list().set_path(drive_list().drive().substr(0, 2));
    } catch (const rt::RuntimeError&) {
        dialogs::msgbox("Drive not ready", dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    }
}

// A move in the folder list replaces whatever the user had typed in fpText1.
void FolderPicker::folder_changed() {
    if (member_.backup) form_->get<forms::EditText>("fpText1").set_text(folder_list().path());
    else form_->get<forms::Label>("Label6").set_caption(folder_list().path());
}

// Returns the text as it stands. It may be relative or carry a drive letter, so it has to go
// through picker_path before it is used on disk.
std::string FolderPicker::folder_text() const {
    if (member_.backup) return form_->get<forms::EditText>("fpText1").text();
    return form_->get<forms::Label>("Label6").caption();
}

int FolderPicker::chosen_scenario() const {
    const std::string chosen = form_->get<forms::ListBox>("List1").text();
    int found = 0;
    // The loop does not stop at a match, so of two scenarios with equal names at 1 and 4 the
    // result is 4, whichever row was selected.
    for (int i = 0; i <= last_scenario_index; ++i)
        if (equal_names(scenario_names[static_cast<size_t>(i)], chosen, member_.backup)) found = i;
    return found;
}

namespace {

// The transparent std::less<> lets picker_screen look up a string_view without building a string.
std::map<std::string, std::unique_ptr<FolderPicker>, std::less<>>& screens() {
    static std::map<std::string, std::unique_ptr<FolderPicker>, std::less<>> held;
    return held;
}

}  // namespace

FolderPicker* picker_screen(std::string_view window) {
    auto it = screens().find(window);
    return it == screens().end() ? nullptr : it->second.get();
}

// Destroys the forms too, so pointers from picker_screen are dead afterwards. The modules stay
// usable: their next open makes a new picker.
void destroy_picker_screens() { screens().clear(); }

ScreenModule picker_module(std::string_view window, PickerAction action) {
    const PickerMember* member = picker_member(window);
    // A window name that is not in the table is a programming error and shows when the module is
    // made, not when the user opens it.
    if (!member) throw std::logic_error("no folder-picker screen " + std::string(window));
    ScreenModule m;
    m.window = member->window;
    // The action is moved into the module and copied into each picker made from it, so it is still
    // there when the screens were destroyed and one is opened again.
    m.open = [member, action = std::move(action)] {
        // The lookup leaves an empty slot for a new window. If making the picker throws, the slot
        // stays null, picker_screen returns nullptr and the next open tries again.
        auto& held = screens()[member->window];
        if (!held) held = std::make_unique<FolderPicker>(*member, action);
        held->show();
    };
    return m;
}

// ---- Folder names ------------------------------------------------------------

std::string picker_path(const std::string& typed) {
    std::string path = typed;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        std::string root;
        for (const auto& d : forms::drives())
            if (std::tolower(static_cast<unsigned char>(d.letter)) == std::tolower(static_cast<unsigned char>(path[0])))
                root = d.root;
        // Leading separators are dropped so that the rest is relative to the drive's root: D:/save
        // and D:save name the same folder.
        std::string rest = path.substr(2);
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        // An unknown drive names no folder of this machine.
        path = root.empty() ? std::string() : rt::join(root, rest);
    } else if (path.empty() || path.front() != '/') {
        path = rt::join(common::program_folder, path);
    }
    // The size test keeps a bare / from becoming an empty path, which means no folder to the
    // callers.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

namespace {

// The path as the file layer would reach it: each step looked up without
// regard to case, then links and ".." resolved.
fs::path on_disk(const std::string& path) {
    std::string located = "/";
    for (const auto& step : fs::path(path).lexically_normal()) {
        const std::string s = step.string();
        if (s.empty() || s == "/" || s == ".") continue;
        located = s == ".." ? fs::path(located).parent_path().string() : rt::resolve(located, s);
    }
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists and keeps the rest as written, so
    // a backup folder not yet made can be compared too. If it fails, the located path is only
    // normalised as text.
    fs::path p = fs::weakly_canonical(fs::path(located), ec);
    return ec ? fs::path(located).lexically_normal() : p;
}

// Compares whole steps, not characters: /p/scen10 is not inside /p/scen1, though the text begins
// alike. Equal paths count as inside; a parent such as /p does not, because it runs out of steps
// first.
bool inside_or_same(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

std::string backup_folder_refusal(const std::string& path) {
    // Must come first: on_disk would turn an empty path into the root folder.
    if (path.empty()) return "The backup directory names no folder of this computer.";
    const fs::path target = on_disk(path);
    // Only the program folder itself is refused here. A new folder beneath it is allowed unless it
    // falls within a scenario's folder, which the loop checks.
    if (target == on_disk(common::program_folder))
        return "The backup directory " + path + " is the program's own directory. Choose another directory.";
    for (int i = 0; i <= last_scenario_index; ++i) {
        const std::string& name = scenario_folders[static_cast<size_t>(i)];
        // A slot with no folder name, or one that subfolder_refusal rejects, gives no folder to
        // compare with; checked_scenario_folder turns a rejected name down as well.
        if (name.empty() || !common::subfolder_refusal(name).empty()) continue;
        if (inside_or_same(target, on_disk(common::program_subfolder(name))))
            return "The backup directory " + path + " lies in the folder of scenario '" +
                   scenario_names[static_cast<size_t>(i)] + "'. Choose another directory.";
    }
    return {};
}

bool same_folder_on_disk(const std::string& a, const std::string& b) { return on_disk(a) == on_disk(b); }

int folder_entry_error(const std::string& path) {
    // An empty path, which picker_path gives for an unknown drive, counts as not found. Existence
    // is tested before the kind of entry, so a plain file gives 75 and not 76.
    if (path.empty() || !rt::exists_entry(path)) return rt::err::path_not_found;
    if (!rt::exists_dir(path) || ::access(path.c_str(), X_OK) != 0) return rt::err::path_file_access;
    return 0;
}

std::optional<std::string> checked_scenario_folder(int index) {
    // The index is not checked here and must lie in 0..last_scenario_index.
    const std::string& name = scenario_folders[static_cast<size_t>(index)];
    const std::string refusal = common::subfolder_refusal(name);
    // The name is checked before a path is built from it, so a refused name never reaches the
    // disk.
    if (!refusal.empty()) {
        dialogs::msgbox(refusal, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    const std::string folder = common::program_subfolder(name);
    if (!rt::exists_dir(folder)) {
        dialogs::msgbox("The folder " + folder + " of scenario '" + scenario_names[static_cast<size_t>(index)] +
                            "' does not exist. Nothing was copied.",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    return folder;
}

// Tries to create the folder first and learns from the error whether it was there. The path is
// used for the work, while the messages show the text as the user typed it.
std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts) {
    const std::string path = picker_path(typed);
    try {
        // An unknown drive is thrown as path not found, so it ends in the same message as a folder
        // whose parent is missing.
        if (path.empty()) throw rt::RuntimeError(rt::err::path_not_found, typed);
        rt::make_dir(path);
    } catch (const rt::RuntimeError& e) {
        // The same error number can have other causes, so the folder must also be seen on disk
        // before the user is asked about using it. Without one, the general message below is
        // shown.
        if (e.number() == rt::err::path_file_access && rt::exists_dir(path)) {
            if (dialogs::msgbox(texts.existing, dialogs::Buttons::OKCancel, dialogs::Icon::None, app_title) !=
                dialogs::Answer::OK)
                return std::nullopt;
            // Marked as not made here, so that a caller that stops halfway does not remove a
            // folder the user already had.
            return BackupFolder{path, false};
        }
        if (e.number() == rt::err::path_not_found) {
            dialogs::msgbox("Illegal directory name " + typed, dialogs::Buttons::OK, dialogs::Icon::Exclamation,
                            app_title);
            return std::nullopt;
        }
        dialogs::msgbox("Error in creating directory " + typed + (texts.with_error_text ? "\n" + e.description() : ""),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    // The question comes after the creation, so a cancel has to take the new folder away again.
    if (dialogs::msgbox(texts.created, dialogs::Buttons::OKCancel, dialogs::Icon::None, app_title) !=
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

// ---- The scenario backup set ---------------------------------------------------

namespace {

// clang-format off
constexpr std::array<const char*, 185> set_names = {
    "ALLOC.DAT", "ALMDATES.DAT", "ALMPOLCY.DAT", "ARMCAP.DAT", "BORROW.DAT", "CERTS.DAT", "CERTWITH.DAT",
    "FEEEXP.DAT", "FINANCE.DAT", "FMVINC.DAT", "FRATE.DAT", "FRBONDS.DAT", "FRMBS.DAT", "PREPAY.DAT",
    "RATESHOK.DAT", "RISK.DAT", "SEASON.DAT", "SHOCK.DAT", "VRATE.DAT", "VRBONDS.DAT", "VRMBS.DAT",
    "BORRTIT.DAT", "VALUE.DAT", "DECAY.DAT", "FINANCEX.TTL", "ALMASSUM.RPT", "ALMAVGMR.RPT", "ALMCASH.RPT",
    "ALMCASHS.RPT", "ALMEXEC.RPT", "ALMFMV.RPT", "ALMGAP.RPT", "ALMGAPS.RPT", "ALMINKR.RPT", "ALMINMO.RPT",
    "ALMINSCA.RPT", "ALMMULTI.RPT", "ALMPT10.RPT", "ALMPT11.RPT", "ALMPT12B.RPT", "ALMPT1A.RPT",
    "ALMPT1B.RPT", "ALMPT1C.RPT", "ALMPT1D.RPT", "ALMPT2.RPT", "ALMPT3.RPT", "ALMPT4.RPT", "ALMPT5.RPT",
    "ALMPT6.RPT", "ALMPT7.RPT", "ALMPT8.RPT", "ALMPT9.RPT", "ALMSHOCK.RPT", "BORRCASH.RPT", "BORRCSHS.RPT",
    "BORRM.RPT", "BORRMS.RPT", "CERTM.RPT", "CERTMS.RPT", "CONVEX.RPT", "FINNOPCT.RPT", "FINPCT.RPT",
    "FINSHORT.RPT", "FRINVM.RPT", "FRINVMS.RPT", "HEADER.RPT", "INVCASH.RPT", "INVCASHS.RPT", "MULTI3.RPT",
    "MULTIP.RPT", "NMDVALUE.RPT", "VRINVM.RPT", "VRINVMS.RPT", "INCOME.GRF", "NICHG.GRF", "NIICHG.GRF",
    "BORROW.SS2", "FRBONDS.SS2", "FRMBS.SS2", "VRBONDS.SS2", "VRMBS.SS2", "STEPUP.SS2", "NMDDATE.DAT",
    "TAXRATES.DAT", "VALUATON.DAT", "ADJUST.DAT", "RISKWGT.DAT", "FRMBLS.DAT", "FRMBLS.SS2", "VRMBLS.DAT",
    "VRMBLS.SS2", "MBLLINES.DAT", "YLDCURVE.DAT", "YLDCURVE.RPT", "ALMPT1E.RPT", "ALMPT1F.RPT",
    "FEEEXPTP.DAT", "FEEEXP2.DAT", "VERSION.DAT", "ALMEXECA.XGRF", "ALMEXECB.XGRF", "ALMEXECC.XGRF",
    "ALMEXECD.XGRF", "ALMEXECE.XGRF", "ALMEXECF.XGRF", "ALMEXECG.XGRF", "ALMASSUM.XGRF", "NMDVALUE.XGRF",
    "FINPCT.XGRF", "FRINVM.XGRF", "FRINVMS.XGRF", "VRINVM.XGRF", "VRINVMS.XGRF", "CERTM.XGRF",
    "CERTMS.XGRF", "BORRM.XGRF", "BORRMS.XGRF", "MULTI.XGRF", "MULTIR.XGRF", "ALMINKRX.XGRF",
    "ALMAVGMR.XGRF", "ALMINSCA.XGRF", "ALMFMV.XGRF", "ALMSHOCK.XGRF", "ALMINMO.XGRF", "ALMCASH.XGRF",
    "ALMCASHS.XGRF", "ALMGAP.XGRF", "ALMGAPS.XGRF", "INC.BUD", "INCS.BUD", "MBLSFLG.BUD", "MBLSRNF.BUD",
    "MBLSRNFS.BUD", "MBSRNF.BUD", "MBSRNFS.BUD", "MKT.BUD", "MKTS.BUD", "VRFLOOR.BUD", "INVINT.RPT",
    "INVINTS.RPT", "HISTKEY.RPT", "IFRMBLS.DAT", "IFRMBLS.SS2", "IVRMBLS.DAT", "IVRMBLS.SS2",
    "FINNOTES.DAT", "FMVINVLN.DAT", "STRESS.DAT", "almpt13c.rpt", "stress.rpt", "strnotes.dat",
    "MULTI3Z.RPT", "MULTIPZ.RPT", "ALMMULTZ.RPT", "vrlifecap.ss2", "almpt1g.RPT", "almpt1h.RPT",
    "finnw.RPT", "ALMINMOZ.RPT", "ALMTERMS.RPT", "convswch.dat", "ALMP12A1.RPT", "ALMP12A2.RPT",
    "offer.dat", "frmbsyld.dat", "index.dat", "contents.rpt", "InvestFile.dat", "Part1AInvest.dat",
    "Part1BInvest.dat", "Part1CInvest.dat", "Part1DInvest.dat", "InvestImportStatus.dat",
    "Part1A_update_status.dat", "Part1B_update_status.dat", "Part1C_update_status.dat",
    "Part1D_update_status.dat", "Part1G_update_status.dat", "Part1H_update_status.dat", "Part1GMBLs.dat",
    "Part1HMBLs.dat", "pct30day.dat", "pt1gttl.dat", "pt1httl.dat",
};
// clang-format on

}  // namespace

// The array's length is written out as 185: a name added without raising it does not compile, and
// a name removed without lowering it leaves a null pointer at the end. The order matters too,
// since older_restore_set takes names from the front; a name inserted early would shift those
// lists.
std::span<const char* const> backup_set() { return set_names; }

std::vector<std::string> older_restore_set(size_t count) {
    // A count above the size of the set is cut to it, so 500 gives all 185 names.
    std::vector<std::string> names(set_names.begin(), set_names.begin() + static_cast<long>(std::min(count, set_names.size())));
    // Index 39 is position 40. A shorter list ends before that name, and the size test keeps the
    // write within the vector: 39 names end with ALMPT11.RPT and need no change.
    if (names.size() >= 40) names[39] = "ALMPT12.RPT";
    return names;
}

HourglassPointer::HourglassPointer() { forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass); }
// Sets the default pointer, not the one shown before. With two of these nested, the end of the
// inner one already takes the hourglass away.
HourglassPointer::~HourglassPointer() { forms::screen().set_mouse_pointer(forms::MousePointer::Default); }

}  // namespace tessaly::alm
