/*
 * Runs the financial data grid: it builds the grid's description from the row table, adds the
 * transfer buttons and the instruction text, and lays them out to suit the window. Figures leave
 * the grid as a KeyFinancialData through values() and return through show_values() or, for
 * computed rows, compute_key_financial_totals(). The arithmetic, the file format and the
 * discrepancy questions are left to the functions that work on that structure. Saving and
 * transfers therefore follow one pattern: copy the grid, work on the copy, then write a file or
 * put the result back. The functions at the end give the rest of the program access to the open
 * screen.
 */
#include "keygui/entry/key_financial.h"

#include <array>
#include <vector>

#include "common/closing_prompt.h"
#include "common/data_files.h"
#include "common/messages.h"
#include "common/window_registry.h"
#include "keygui/core/key_dates.h"
#include "keygui/entry/key_print_data.h"
#include "keygui/entry/transfer_to_key.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

namespace kf_ {

using K = KeyRowKind;
constexpr double title_height = 29;
constexpr double total_height = 15;

// The label texts live as long as the program: the rows point into them.
const std::vector<std::string>& labels() {
    // Filled once, in table order, and not changed afterwards. That keeps the c_str() pointers
    // held by the rows valid, and lets row_of() find a label at grid_row - 1.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const KeyFinancialRow& r : key_financial_row_table()) out.push_back(key_financial_label(r));
        return out;
    }();
    return texts;
}

// Translates one table row into the grid's own row description. For input rows only the sign of
// `least` matters: a negative one gives the lower bound "-9999999", as for Cash, and zero gives
// "0", as for Loans.
KeyRow row_of(const KeyFinancialRow& r) {
    const char* label = labels()[static_cast<size_t>(r.grid_row - 1)].c_str();
    switch (r.kind) {
        case KeyFinancialRowKind::Title: return KeyRow{K::Title, label, grid::kWhite, 0, "0", "0", grid::HAlign::Left, title_height, false};
        case KeyFinancialRowKind::Input:
            return KeyRow{K::Input, label, grid::kWhite, 0, r.least < 0 ? "-9999999" : "0", "9999999"};
        case KeyFinancialRowKind::Computed: return KeyRow{K::Computed, label};
        case KeyFinancialRowKind::Total: {
            KeyRow total{K::Computed, label};
            total.height = total_height;
            return total;
        }
    }
    // Reached only by a kind outside the enumeration, since every case above returns.
    return KeyRow{};
}

// The Reminder of a transfer whose dates differ.
void remind(const char* message) {
    dialogs::msgbox(message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, transfer_reminder_title);
}

// Closing the question with any answer other than Yes counts as a refusal.
bool ask_yes(const char* question) {
    return dialogs::msgbox(question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) == dialogs::Answer::Yes;
}

KeyDate date_of(const char* date_file) { return read_key_date_file(date_file, 1).front(); }

// A button with its unscaled width, so that a layout can be written as a list from left to right.
struct ButtonPlace {
    forms::CommandButton* button;
    double width;
};

}  // namespace kf_

// Built on the first call and shared by later ones, so a change to the row table is picked up here
// without further edits.
const KeyGridSpec& key_financial_spec() {
    static const KeyGridSpec spec = [] {
        KeyGridSpec s;
        s.window = KeyWindow::Key_financial;
        s.caption = key_financial_caption;
        s.data_file = keyfinc_file_name;
        s.date_file = "krdates.dat";
        s.closing_question = "      Key Ratio Financial Data?";
        s.file_values_within_bounds = false;
        KeyRow header{KeyRowKind::Headers, "A. BALANCE SHEET DATA", grid::kWhite, 0, "0", "0", grid::HAlign::Center, 0, false};
        // Goes in first so that it takes grid row 0 and the table's rows land on their own
        // grid_row numbers, from 1 up. The methods that read and write cells rely on this match.
        s.rows.push_back(header);
        for (const KeyFinancialRow& r : key_financial_row_table()) s.rows.push_back(kf_::row_of(r));
        s.label_width = 30;
        s.quarter_width = 8;
        s.first_row = kf_row::cash;
        s.first_col = 1;
        s.click_sweep_from = 1;
        s.buttons = KeyGridButtonNames{"Command2", "Command3", "Command4", "Command1"};
        return s;
    }();
    return spec;
}

KeyFinancialScreen::KeyFinancialScreen() : KeyGrid(key_financial_spec()) {
    command5_ = &add_button("Command5", "Transfer &Balances");
    command6_ = &add_button("Command6", "Transfer &Income");
    command7_ = &add_button("Command7", "Transfer &Loan/Sal");
    command5_->on_click = [this] { transfer_balances(); };
    command6_->on_click = [this] { transfer_income(); };
    command7_->on_click = [this] { transfer_loansal(); };
    text1_ = &form().add<forms::TextBox>("Text1");
    text1_->set_multi_line(true);
    text1_->set_max_length(500);
    text1_->set_text(key_financial_instructions);
    form().set_link_topic(key_window_info(KeyWindow::Key_financial).topic);
    // A resize that arrives before the screen is open does nothing, because lay_out() returns at
    // once.
    form().on_resize = [this] { lay_out(); };
    // The transfer screen writes into this one: it closes with it.
    auto frame_unload = form().on_unload;
    // The frame's handler is copied before this assignment replaces it, and is called first. If it
    // cancels the unload, the transfer screen stays open as well.
    form().on_unload = [frame_unload](bool& cancel) {
        frame_unload(cancel);
        if (!cancel)
            if (TransferToKeyScreen* t = TransferToKeyHeld::built()) t->form().unload();
    };
}

void KeyFinancialScreen::open() {
    KeyGrid::open();
    if (is_open()) lay_out();
}

forms::CommandButton& KeyFinancialScreen::transfer_button(KeyFinancialButton b) {
    switch (b) {
        case KeyFinancialButton::TransferBalances: return *command5_;
        case KeyFinancialButton::TransferIncome: return *command6_;
        case KeyFinancialButton::TransferLoanSal: break;
    }
    return *command7_;
}

void KeyFinancialScreen::loaded() {
    // The header row's label cell was blanked with the quarter headers.
    grid().set_text(0, 0, "A. BALANCE SHEET DATA");
}

// Copies the rows listed by keyfinc_rows(), computed ones included; title rows hold no figures and
// are passed over. Mind the argument order: amount() and set_amount() take the column first,
// value() takes the row first.
KeyFinancialData KeyFinancialScreen::values() const {
    KeyFinancialData d;
    for (int row : keyfinc_rows())
        for (int c = 1; c <= key_financial_columns; ++c) d.value(row, c) = amount(c, row);
    return d;
}

// Puts up the computed rows as they stand in `d`; no totals are worked out here.
void KeyFinancialScreen::show_values(const KeyFinancialData& d) {
    for (int row : keyfinc_rows())
        for (int c = 1; c <= key_financial_columns; ++c) set_amount(c, row, d.value(row, c));
}

void KeyFinancialScreen::compute_key_financial_totals() {
    KeyFinancialData d = values();
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // takes no argument, and hides the free function that does the arithmetic on the copy.
    key::compute_key_financial_totals(d);
    // Only the five computed rows go back to the grid, so the input cells are not rewritten.
    for (int row : {kf_row::net_loans, kf_row::total_assets, kf_row::total_liabilities, kf_row::gross_income,
                    kf_row::net_income})
        for (int c = 1; c <= key_financial_columns; ++c) set_amount(c, row, d.value(row, c));
}

// Refreshes the totals on the grid first, so the user sees the same figures that a discrepancy
// question quotes. On success `status` is left as it came in and only a refusal sets it to -1, so
// callers must start it at 0.
void KeyFinancialScreen::save_keyfinc(const std::string& file_name, Integer& status) {
    compute_key_financial_totals();
    KeyFinancialData d = values();
    grid().set_focus();
    save_key_financial_data(d, [this](int column) { return grid().text(column, 0); }, file_name, status);
}

void KeyFinancialScreen::write_keyfinc_print_file(const std::string& file_name) {
    write_key_financial_print_file(values(), file_name);
}

// Returns whether the screen may close. A false result from save_reporting keeps it open, and a
// status of 0 lets it close. A save the user refused leads to a second question, whose answer
// decides.
bool KeyFinancialScreen::write_for_closing() {
    Integer status = 0;
    if (!common::save_reporting(key_financial_caption, [&] { save_keyfinc(keyfinc_file_name, status); }, app_title))
        return false;
    if (status == 0) return true;
    // Refused at a discrepancy: close without saving, or stay.
    return dialogs::msgbox(close_without_saving_question, dialogs::Buttons::YesNo, dialogs::Icon::Question, app_title) ==
           dialogs::Answer::Yes;
}

// Gives the window its size and sets the four frame buttons in a row, 100 apart: Move starts at 0,
// Zero-Out at 2700, Save at 5210 and Close at 6510. The transfer buttons are placed by lay_out(),
// which moves these four again.
void KeyFinancialScreen::place_controls() {
    const int screen_w = forms::screen().width();
    const int screen_h = forms::screen().height();
    form().move(0, 0, screen_w - 100, screen_h - 1380);
    grid().move(0, 0, form().width() - 120, grid().height());
    int left = 0;
    for (auto [b, w] : {kf_::ButtonPlace{&button(KeyGridButton::Move), 2600},
                        kf_::ButtonPlace{&button(KeyGridButton::ZeroOut), 2410},
                        kf_::ButtonPlace{&button(KeyGridButton::Save), 1200},
                        kf_::ButtonPlace{&button(KeyGridButton::Close), 1200}}) {
        b->move(left, button(KeyGridButton::Close).top(), static_cast<int>(w), b->height());
        left += static_cast<int>(w) + 100;
    }
}

// Works upwards from the bottom of the screen: first the instruction box, then the button row
// above it, then the grid in the space left. On a screen 13500 wide and 10000 high the box is
// 13000 by 1000 with its top at 6500, the buttons sit at 5900 and the grid is 5700 high.
void KeyFinancialScreen::lay_out() {
    if (!part_open[KeyWindow::Key_financial]) return;
    const int screen_w = forms::screen().width();
    const int screen_h = forms::screen().height();
    const int text_width = screen_w - 500;
    // Width times height is held near 13000000, so a narrower box grows taller to hold the same
    // text. The test avoids dividing by zero or getting a negative height on a screen no wider
    // than 500.
    const int text_height = text_width > 0 ? rt::clng(13000000.0 / text_width) : 0;
    text1_->move(100, screen_h - text_height - 2500, text_width, text_height);
    const int top = text1_->top() - 600;
    const int window_w = form().width();
    grid().move(grid().left(), grid().top(), window_w - 100, top - 200);

    forms::CommandButton& close = button(KeyGridButton::Close);
    forms::CommandButton& move = button(KeyGridButton::Move);
    forms::CommandButton& zero = button(KeyGridButton::ZeroOut);
    forms::CommandButton& save = button(KeyGridButton::Save);
    const double save_width = save.width();
    std::vector<kf_::ButtonPlace> order;
    double scale = 1;
    int gap = 100;
    int left = 100;
    if (window_w >= 7400) {
        close.set_caption("&Close");
        move.set_caption("&Move Data 1 Qtr to Right");
        zero.set_caption("&Zero-Out Data Fields");
        command5_->set_caption("Transfer &Balances");
        command6_->set_caption("Transfer &Income");
        command7_->set_caption("Transfer &Ln Charge-offs/Salaries");
        order = {{&move, 2600}, {command5_, 2000}, {command6_, 2000}, {command7_, 3000},
                 {&zero, 2410}, {&save, save_width}, {&close, 1200}};
    } else {
        // Compares the window with nearly the full screen width. A window of 6000 on a screen of
        // 15120 gives 0.4, so the gap becomes 40 and the Move button 1040 wide.
        scale = static_cast<double>(window_w) / (screen_w - 120);
        gap = rt::clng(100 * scale);
        left = 0;
        close.set_caption("&OK");
        move.set_caption("&M Rt");
        zero.set_caption("&Zero");
        command5_->set_caption("&XBal");
        command6_->set_caption("&XInc");
        command7_->set_caption("&XLoan");
        order = {{&move, 2600}, {&zero, 2410}, {command5_, 2000}, {command6_, 2000},
                 {command7_, 3000}, {&save, save_width}, {&close, 1200}};
    }
    for (auto [b, w] : order) {
        // Save keeps the width it already has in both layouts. That width is read from the button
        // itself, so scaling it would shrink it again at each further resize; the other widths
        // start from fixed numbers.
        const int width = b == &save ? static_cast<int>(save_width) : rt::clng(w * scale);
        b->move(left, top, width, 400);
        left += width + gap;
    }
}

// ---- Transfers ------------------------------------------------------------------

void KeyFinancialScreen::transfer_balances() {
    // The screen counts as changed at once, whether or not a transfer follows.
    set_changed();
    common::show_window(key_window_info(KeyWindow::TransferToKey).name, app_title);
}

// Compares the first date of the given file with that of krdates.dat. On a mismatch the user sees
// the message and the caller stops before any figures are read.
bool KeyFinancialScreen::dates_match(const char* date_file, const char* message) {
    if (kf_::date_of(date_file) == kf_::date_of("krdates.dat")) return true;
    kf_::remind(message);
    return false;
}

// Reads into a copy of the grid's figures and shows it only after the whole file has been
// accepted. An error thrown on the way leaves the grid and its changed mark alone.
void KeyFinancialScreen::take_rows(const char* data_file, void (*take)(KeyFinancialData&, KeyFileReader&)) {
    KeyFinancialData d = values();
    KeyFileReader in = KeyFileReader::open_data_file(data_file);
    take(d, in);
    // The whole file, not only the rows taken: a file damaged past them is
    // no file to take figures from.
    in.expect_end();
    show_values(d);
    set_changed();
}

// Checks the dates first, then asks before overwriting, and reads the data file last. The question
// is skipped when the target rows hold nothing but zeros. A date mismatch or a refusal returns
// normally from the lambda, so the failure message appears only for errors caught by rt::attempt.
void KeyFinancialScreen::transfer_twelve_months(const TwelveMonthTransfer& t) {
    const rt::Result<void> done = rt::attempt([&] {
        if (!dates_match(t.date_file, t.reminder)) return;
        if (rows_hold_data(values(), t.first_row, t.last_row) && !kf_::ask_yes(t.question)) return;
        take_rows(t.data_file, t.take);
    });
    if (!done) common::tell(std::string(t.failure) + "\n" + done.error().message, app_title);
}

void KeyFinancialScreen::transfer_income() {
    // The values are matched to the members of TwelveMonthTransfer by position, so their order
    // must follow the struct.
    transfer_twelve_months({"ytddate.dat", income_dates_message, income_first_row, income_last_row,
                            income_overwrite_question, "ytdinc.dat", take_ytd_income,
                            "The income data could not be transferred:"});
}

void KeyFinancialScreen::transfer_loansal() {
    transfer_twelve_months({"lnsldate.dat", loansal_dates_message, loansal_first_row, loansal_last_row,
                            loansal_overwrite_question, "loansal.dat", take_loansal,
                            "The loan data could not be transferred:"});
}

// ---- What the program takes of the screen --------------------------------------------

std::optional<KeyFinancialData> key_financial_with_totals() {
    KeyFinancialScreen* s = KeyFinancialHolder::open_screen();
    if (!s) return std::nullopt;
    s->compute_key_financial_totals();
    return s->values();
}

std::optional<KeyFinancialData> key_financial_values() {
    KeyFinancialScreen* s = KeyFinancialHolder::open_screen();
    if (!s) return std::nullopt;
    return s->values();
}

void set_key_financial_values(const KeyFinancialData& data) {
    if (KeyFinancialScreen* s = KeyFinancialHolder::open_screen()) s->show_values(data);
}

// Starts from the holder's standard module and replaces two entries: the run's writer and Print
// Data.
KeyScreenModule key_financial_module() {
    KeyScreenModule m = KeyFinancialHolder::module();
    m.run_writer = [](const std::string& file_name, Integer& status) { KeyFinancialHolder::save_to(file_name, status); };
    // The print copy has its own writer: the grid as shown, no check.
    m.print_data = [] {
        static const common::InputReportRow row{"Key_financial", nullptr, {"krdates.dat"},
                                                keyfinc_print_file_name, {}, "kr1rpt", "Gorlap"};
        // The print writer asks nothing and so leaves the status untouched. If the screen is not
        // open, it writes no file.
        run_key_print_row(row, [](const std::string& file_name, Integer&) {
            if (KeyFinancialScreen* s = KeyFinancialHolder::open_screen()) s->write_keyfinc_print_file(file_name);
        });
    };
    return m;
}

}  // namespace tessaly::key
