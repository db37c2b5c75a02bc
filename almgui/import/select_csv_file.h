#pragma once
// "Select  CSV File": the modal file choice of an import run, with its drive,
// folder and file lists and a Help button that opens the topic of the import
// format chosen in the menu; and the name check the run puts the choice to.
#include <string>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

class SelectCSVFile : public forms::Form {
public:
    // `format_code` picks the Help topic; `start_folder` is the folder the
    // folder list opens at (the program folder).
    SelectCSVFile(rt::Integer format_code, const std::string& start_folder);

    // The chosen path (folder, "/", the highlighted name), or empty when the
    // choice was cancelled or the window closed.
    const std::string& selected_path() const { return selected_path_; }

    forms::Label& Label2;  // "Select Drive where CSV File is stored:"
    forms::DriveListBox& Drive1;
    forms::Label& Label3;  // "Select Directory where CSV File is stored:"
    forms::Label& Label6;  // the folder the folder list has open
    forms::DirListBox& Dir1;
    forms::Label& Label5;  // "Select CSV File:"
    forms::Label& Label1;  // the file last clicked
    forms::FileListBox& File1;
    forms::CommandButton& Command1;  // "&Select"
    forms::CommandButton& Command2;  // "&Cancel"
    forms::CommandButton& Command3;  // "&Help"

private:
    void form_load();
    void drive_changed();
    void folder_changed();

    rt::Integer format_code_;
    std::string start_folder_;
    std::string selected_path_;
};

// The import's module: no menu shows the choice itself; the Import menu's
// items run the import that shows it.
ScreenModule select_csv_file_module();

// Shows the choice modally; the chosen path, or empty.
std::string choose_csv_file(rt::Integer format_code);

// The path ends in ".csv" (any case), also behind a ".lnk"; otherwise says
// "The file name <path> must end in .csv." and refuses.
bool is_csv_name(const std::string& path);

}  // namespace tessaly::alm::import
