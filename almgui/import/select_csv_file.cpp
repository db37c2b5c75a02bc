/*
 * Shows the modal choice of a CSV file and checks the name that comes back. A change in the drive
 * list moves the folder list, and a change in the folder list refills the file list and the
 * labels. The Select button joins the open folder and the highlighted name into the selected path,
 * while Cancel empties it; both then unload the form. The path stays in the dialog object until
 * choose_csv_file hands it on, and an empty one means that nothing was chosen. The name check is a
 * separate step that the choice itself does not run.
 */
#include "almgui/import/select_csv_file.h"

#include "almgui/import/import_formats.h"
#include "almgui/core/command_hooks.h"
#include "almgui/import/import_run.h"
#include "almgui/core/program_state.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/help/help.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm::import {

namespace {

forms::Font screen_font(bool underline) {
    forms::Font f;
    f.bold = true;
    f.underline = underline;
    return f;
}

}  // namespace

SelectCSVFile::SelectCSVFile(rt::Integer format_code, const std::string& start_folder)
    : forms::Form("SelectCSVFile", forms::FormKind::Dialog),
      Label2(add<forms::Label>("Label2")),
      Drive1(add<forms::DriveListBox>("Drive1")),
      Label3(add<forms::Label>("Label3")),
      Label6(add<forms::Label>("Label6")),
      Dir1(add<forms::DirListBox>("Dir1")),
      Label5(add<forms::Label>("Label5")),
      Label1(add<forms::Label>("Label1")),
      File1(add<forms::FileListBox>("File1")),
      Command1(add<forms::CommandButton>("Command1")),
      Command2(add<forms::CommandButton>("Command2")),
      Command3(add<forms::CommandButton>("Command3")),
      format_code_(format_code),
      start_folder_(start_folder) {
    set_caption("Select  CSV File");
    set_back_color(forms::kWhite);
    set_max_button(false);

    Label2.set_caption("Select Drive where CSV File is stored:");
    Label3.set_caption("Select Directory where CSV File is stored:");
    Label5.set_caption("Select CSV File:");
    Label1.set_caption("Select CSV File");
    for (forms::Label* l : {&Label2, &Label3, &Label5}) l->set_font(screen_font(true));
    for (forms::Label* l : {&Label6, &Label1}) {
        l->set_font(screen_font(false));
        // Folder and file names may hold an "&".
        l->set_use_mnemonic(false);
    }
    for (forms::Label* l : {&Label2, &Label3, &Label5, &Label6, &Label1}) l->set_back_color(forms::kWhite);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Drive1, &Dir1, &File1, &Command1, &Command2,
                                                                    &Command3})
        c->set_font(screen_font(false));

    Label2.move(240, 120, 7400, 255);
    Drive1.move(240, 420, 7400, 315);
    Label3.move(240, 900, 7400, 255);
    Label6.move(240, 1180, 7400, 255);
    Dir1.move(240, 1460, 7400, 1800);
    Label5.move(240, 3420, 7400, 255);
    Label1.move(240, 3700, 7400, 255);
    File1.move(240, 3980, 7400, 1560);
    Command1.move(240, 5700, 1815, 400);
    Command2.move(3032, 5700, 1815, 400);
    Command3.move(5825, 5700, 1815, 400);

    File1.set_pattern("*.CSV");
    Command1.set_caption("&Select");
    Command1.set_default(true);
    Command2.set_caption("&Cancel");
    Command2.set_cancel(true);
    Command3.set_caption("&Help");

    // The handlers capture this form and work on its member controls, so they must not be called
    // once the form object is gone.
    on_load = [this] { form_load(); };
    Drive1.on_change = [this] { drive_changed(); };
    Dir1.on_change = [this] { folder_changed(); };
    File1.on_click = [this] { Label1.set_caption(File1.file_name()); };
    Command1.on_click = [this] {
        // Nothing highlighted leaves a path ending in "/", which the name
        // check refuses.
        selected_path_ = Dir1.path();
        // A folder that already ends in "/" gets no second one: "C:/" and "RATES.CSV" give
        // "C:/RATES.CSV", and "C:/DATA" gives "C:/DATA/RATES.CSV".
        if (selected_path_.empty() || selected_path_.back() != '/') selected_path_ += '/';
        selected_path_ += File1.file_name();
        unload();
    };
    Command2.on_click = [this] {
        selected_path_.clear();
        unload();
    };
    Command3.on_click = [this] { help::show_help(help_file_name, import_help_topic(format_code_)); };
}

void SelectCSVFile::form_load() {
    // Emptied at loading, so closing the window without Select or Cancel also counts as no choice.
    selected_path_.clear();
    set_width(8000);
    set_height(6700);
    set_top(1000);
    // Centring reads the form's width, so the width has to be set before this.
    set_left((forms::screen().width() - width()) / 2);
    try {
        forms::open_folder_lists(Dir1, Drive1, start_folder_);
    } catch (const rt::RuntimeError&) {
        // The lists stay where they start; the user picks a folder.
    }
    // Called directly so that the folder label and the file list match the folder list even when
    // the start folder could not be opened. It blanks Label1, which is why the caption below has
    // to come after it.
    folder_changed();
    // Until a file is clicked the label says what to do.
    Label1.set_caption("Select CSV File");
}

void SelectCSVFile::drive_changed() {
    try {
        // Only the first two characters make the path: "C:" out of a text such as "C: [DATA]".
        Dir1.set_path(Drive1.drive().substr(0, 2));
    } catch (const rt::RuntimeError&) {
        dialogs::msgbox("Drive not ready", dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    }
}

// Keeps the folder label, the file list and the clicked name in step with the folder list. Select
// takes the folder from Dir1 but the name from File1, so the two must speak of the same folder.
void SelectCSVFile::folder_changed() {
    Label6.set_caption(Dir1.path());
    try {
        File1.set_path(Dir1.path());
    } catch (const rt::RuntimeError&) {
        // An unreadable folder shows no files; names left from the previous folder would otherwise
        // be joined to the new path.
        File1.clear();
    }
    Label1.set_caption("");
}

ScreenModule select_csv_file_module() {
    ScreenModule m;
    m.window = "SelectCSVFile";
    m.install = install_import_commands;
    return m;
}

std::string choose_csv_file(rt::Integer format_code) {
    SelectCSVFile dialog(format_code, common::program_folder);
    dialog.show_modal();
    dialog.unload();
    // The path is a member of the dialog object, so it outlasts the unloading, and it is returned
    // as a copy before the dialog goes out of scope.
    return dialog.selected_path();
}

// Works on a copy, so the message names the path as it was chosen. "RATES.CSV.LNK" loses its last
// four characters, leaves "RATES.CSV" and passes; "RATES.TXT.LNK" is refused. Just one ".lnk" is
// taken off.
bool is_csv_name(const std::string& path) {
    std::string examined = path;
    auto last_four = [](const std::string& text) {
        // A text of four characters or fewer has no ending here, so a bare ".csv" is refused, and
        // cutting off ".lnk" below leaves at least one character.
        return text.size() > 4 ? rt::lcase(text.substr(text.size() - 4)) : std::string();
    };
    std::string ending = last_four(examined);
    if (ending == ".lnk") {
        examined.resize(examined.size() - 4);
        ending = last_four(examined);
    }
    if (ending == ".csv" && examined.size() > 4) return true;
    dialogs::msgbox("The file name " + path + " must end in .csv.", dialogs::Buttons::OK, dialogs::Icon::None,
                    app_title);
    return false;
}

}  // namespace tessaly::alm::import
