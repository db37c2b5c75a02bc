/*
 * Runs the find dialogs of the bond, MBS, borrowed-funds and loan grids from one class and a table
 * with a row per host screen. open_find_dialog builds a host's dialog on first use and keeps it
 * for later openings. OK compares the entry with column 1 of the host's grid; a hit marks and
 * activates that row, then unloads the form. The host is looked up by name at each click rather
 * than held, since its screen may close while the dialog is up.
 */
#include "almgui/holdings/find_dialog.h"

#include <cctype>
#include <map>

#include "almgui/core/program_state.h"
#include "almgui/holdings/grid_screen.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

// The ID dialogs: "Find ID or CUSIP Number:" and a 12-character entry.
FindDialogConfig id_dialog(std::string dialog, std::string host) {
    // The base the other two builders start from; fields not named here keep the defaults of
    // FindDialogConfig. The label ends at 240 + 3200 = 3440, just short of the entry at 3480, so a
    // longer prompt needs both moved.
    return {.dialog = std::move(dialog),
            .host = std::move(host),
            .caption = "Find ID or CUSIP",
            .prompt = "Find ID or CUSIP Number:",
            .entry_length = 12,
            .width = 6500,
            .miss_prefix = "ID ",
            // Wide enough for the prompt at the program's font, up to the entry.
            .label = {240, 800, 3200, 400},
            .entry = {3480, 800, 2000, 405}};
}

// The borrowed-funds dialog asks only for the ID.
FindDialogConfig borrowed_funds_dialog() {
    FindDialogConfig config = id_dialog("FindBorrowedFunds", "Borrowed_Funds");
    config.prompt = "Find ID";
    return config;
}

// The loan dialogs take a 24-character loan type or ID, and a miss names a
// loan rather than an ID.
FindDialogConfig loan_dialog(std::string dialog, std::string host, std::string caption, std::string prompt,
                             int width) {
    // Takes over the label and entry positions of id_dialog, so a miss on A17 reads "Loan A17 was
    // not found" in the same layout.
    FindDialogConfig config = id_dialog(std::move(dialog), std::move(host));
    config.caption = std::move(caption);
    config.prompt = std::move(prompt);
    config.entry_length = 24;
    config.width = width;
    config.miss_prefix = "Loan ";
    return config;
}

std::string trim_blanks(const std::string& s) {
    // Strips spaces only, at both ends; tabs and inner spaces stay. In "  12 34 " the first
    // non-blank is at 2 and the last at 6, so 6 - 2 + 1 = 5 characters remain: "12 34".
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool same_text_any_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char above 127 can have,
        // hence the cast.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::map<std::string, std::unique_ptr<FindDialog>>& dialogs_by_host() {
    static std::map<std::string, std::unique_ptr<FindDialog>> held;
    return held;
}

// The constant exists for its initializer, which registers the reset before any dialog is opened.
// The reset destroys the held dialogs, so pointers from find_dialog_of do not outlive it.
const bool dialogs_reset_registered = rt::register_state_reset("find dialogs", [] { dialogs_by_host().clear(); });

}  // namespace

const std::vector<FindDialogConfig>& find_dialog_table() {
    static const std::vector<FindDialogConfig> table = {
        id_dialog("FindFixedRateBond", "Fixed_Rate_Bonds"),
        id_dialog("FindVarRateBonds", "Variable_Rate_Bonds"),
        id_dialog("FindFixedRateMbs", "Fixed_Rate_MBS"),
        id_dialog("FindVarRateMbs", "Variable_Rate_MBS"),
        borrowed_funds_dialog(),
        loan_dialog("FindFixedRateMBLs", "Fixed_Rate_MBLs", "Find Loan Type", "Enter Loan Type:", 6500),
        loan_dialog("FindVarRateMBLs", "Variable_Rate_MBLs", "Find Loan Type", "Enter Loan Type:", 6500),
        loan_dialog("FindIndFixedRateMBLs", "Ind_Fixed_Rate_MBLs", "Find a Loan", "Enter Loan ID Number:", 7500),
        loan_dialog("FindIndVarRateMBLs", "Ind_Variable_Rate_MBLs", "Find a Loan", "Enter a Loan ID Number:", 7500),
    };
    return table;
}

// The host name must match exactly, case included. The pointer stays valid for the whole run
// because the table is a static that is never changed.
const FindDialogConfig* find_dialog_config(const std::string& host) {
    for (const FindDialogConfig& c : find_dialog_table())
        if (c.host == host) return &c;
    return nullptr;
}

// ---- The dialog ------------------------------------------------------------------

FindDialog::FindDialog(const FindDialogConfig& config)
    : config_(config), form_(std::make_unique<forms::Form>(config.dialog, forms::FormKind::MdiChild)) {
    build();
}

FindDialog::~FindDialog() {
    if (form_->loaded()) form_->unload();
}

void FindDialog::build() {
    forms::Form& f = *form_;
    f.set_caption(config_.caption);
    f.set_back_color(forms::kWhite);
    f.set_max_button(false);
    label_ = &f.add<forms::Label>("Label1");
    label_->set_caption(config_.prompt);
    label_->set_back_color(f.back_color());
    label_->move(config_.label.left, config_.label.top, config_.label.width, config_.label.height);
    entry_ = &f.add<forms::EditText>("fpText1");
    entry_->set_max_length(config_.entry_length);
    entry_->move(config_.entry.left, config_.entry.top, config_.entry.width, config_.entry.height);
    entry_->set_tab_index(0);
    forms::Font bold;
    bold.bold = true;
    ok_ = &f.add<forms::CommandButton>("Command1");
    ok_->set_caption("&OK");
    ok_->set_font(bold);
    ok_->move(config_.ok_left, config_.buttons_top, 800, 400);
    ok_->set_tab_index(1);
    ok_->set_default(true);
    // The handlers capture this, so the dialog must stay at one address; the map holds it through
    // a unique_ptr for that reason.
    ok_->on_click = [this] { find(); };
    cancel_ = &f.add<forms::CommandButton>("Command2");
    cancel_->set_caption("&Cancel");
    cancel_->set_font(bold);
    cancel_->move(config_.cancel_left, config_.buttons_top, 1200, 400);
    cancel_->set_tab_index(2);
    cancel_->set_cancel(true);
    cancel_->on_click = [this] { close_to_host(); };
    f.on_load = [this] { load(); };
}

void FindDialog::load() {
    // Centred across the screen: at a width of 15000, a 6500 dialog starts at (15000 - 6500) / 2 =
    // 4250. The entry is blanked too, so the last search does not come back with a new load.
    form_->move((forms::screen().width() - config_.width) / 2, 1000, config_.width, 3000);
    entry_->set_text("");
}

void FindDialog::close_to_host() {
    if (GridScreen* host = grid_screen_of(config_.host); host && host->is_open()) host->grid().set_focus();
    form_->unload();
}

void FindDialog::find() {
    GridScreen* host = grid_screen_of(config_.host);
    // The grid it would search has gone with its screen.
    if (!host || !host->is_open()) {
        form_->unload();
        return;
    }
    grid::Sheet& g = host->grid();
    const std::string wanted = trim_blanks(entry_->text());
    const int rows = g.max_rows(), cols = g.max_cols();
    // Rows count from 1, so 0 stands for no match. The loop ends at the first hit: with the same
    // ID in rows 3 and 7, row 3 is taken.
    int hit = 0;
    for (int r = 1; r <= rows && hit == 0; ++r)
        if (same_text_any_case(trim_blanks(g.text(1, r)), wanted)) hit = r;
    if (hit == 0) {
        dialogs::msgbox(config_.miss_prefix + wanted + " was not found", dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, app_title);
        // The dialog stays loaded after a miss, with the entry as typed, so it can be corrected
        // and tried again.
        return;
    }
    // Only white and yellow cells change: red, grey and magenta keep the
    // state they show.
    g.update(grid::Block{1, 1, cols, rows}, [](grid::Cell& c) {
        // Takes back the highlight of an earlier find, over the whole grid. This has to run before
        // the new row is coloured, or it would wipe that highlight as well.
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
    g.set_active_cell(1, hit);
    // Blocks run from left column and top row to right column and bottom row: a hit in row 5 of a
    // 12-column grid gives {1, 5, 12, 5}.
    g.update(grid::Block{1, hit, cols, hit}, [](grid::Cell& c) {
        if (c.back_color == grid::kWhite) c.back_color = grid::kYellow;
    });
    g.set_focus();
    form_->unload();
}

// ---- One per host ------------------------------------------------------------------

void open_find_dialog(const std::string& host) {
    const FindDialogConfig* config = find_dialog_config(host);
    if (!config) return;
    // Reached only for a host in the table, so an unknown name adds no empty entry to the map.
    std::unique_ptr<FindDialog>& held = dialogs_by_host()[host];
    if (!held) held = std::make_unique<FindDialog>(*config);
    held->form().show();
    if (held->form().loaded()) held->fpText1().set_focus();
}

FindDialog* find_dialog_of(const std::string& host) {
    // Gives null for a host whose dialog was never built and for one that is built but unloaded,
    // so callers see a dialog only while it is up.
    const auto it = dialogs_by_host().find(host);
    return it != dialogs_by_host().end() && it->second && it->second->form().loaded() ? it->second.get() : nullptr;
}

void close_find_dialog(const std::string& host) {
    if (FindDialog* d = find_dialog_of(host)) d->form().unload();
}

}  // namespace tessaly::alm
