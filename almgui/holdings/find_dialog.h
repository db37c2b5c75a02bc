#pragma once
// The find dialog of the holdings grids: one small child window per host
// screen that makes the first row whose column 1 holds a typed text (blanks
// around it and letter case aside, whole texts only) the host's current
// row. The dialogs differ only by their host, texts, entry length and
// geometry: one row of find_dialog_table() each, so a new grid screen gets
// its dialog by adding its row.
//
// The host's Find button opens it (the grid frame looks the host's row up);
// a second press brings the open dialog forward with its text. The dialog
// changes no cell value, only the yellow of the current row, the active cell
// and the focus. It goes when its host screen closes; should the host be gone
// all the same, OK closes it without searching.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace tessaly::alm {

// Left, top, width, height in twips.
struct FindBox {
    int left = 0, top = 0, width = 0, height = 0;
};

struct FindDialogConfig {
    std::string dialog;   // form name, "FindFixedRateBond"
    std::string host;     // the host screen's window, "Fixed_Rate_Bonds"
    std::string caption;  // "Find ID or CUSIP"
    std::string prompt;   // Label1
    int entry_length = 12;
    int width = 6500;  // the window's, at load
    std::string miss_prefix;  // "ID ": the not-found message starts with it
    FindBox label, entry;
    int ok_left = 1200, cancel_left = 4000, buttons_top = 1800;
};

// Every configuration, one per host screen.
const std::vector<FindDialogConfig>& find_dialog_table();
// The row of a host window; nullptr when the host has no find dialog.
const FindDialogConfig* find_dialog_config(const std::string& host);

class FindDialog {
public:
    explicit FindDialog(const FindDialogConfig& config);
    ~FindDialog();
    FindDialog(const FindDialog&) = delete;
    FindDialog& operator=(const FindDialog&) = delete;

    const FindDialogConfig& config() const { return config_; }
    forms::Form& form() { return *form_; }
    forms::Label& Label1() { return *label_; }
    forms::EditText& fpText1() { return *entry_; }
    forms::CommandButton& ok() { return *ok_; }          // Command1
    forms::CommandButton& cancel() { return *cancel_; }  // Command2

    // What OK does: the search from row 1.
    void find();

private:
    void build();
    void load();
    void close_to_host();

    const FindDialogConfig& config_;
    std::unique_ptr<forms::Form> form_;
    forms::Label* label_ = nullptr;
    forms::EditText* entry_ = nullptr;
    forms::CommandButton* ok_ = nullptr;
    forms::CommandButton* cancel_ = nullptr;
};

// Shows the host's dialog (the one already open comes forward); nothing for
// a host without a row.
void open_find_dialog(const std::string& host);
// The host's dialog while it is loaded, else nullptr.
FindDialog* find_dialog_of(const std::string& host);
// The host screen is going: its dialog goes with it.
void close_find_dialog(const std::string& host);

}  // namespace tessaly::alm
