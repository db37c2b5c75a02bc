/*
 * Shows and edits how the certificate amounts of the statement spread over 60 monthly and eight
 * longer maturity rows, one column for each statement line from 98 on. The grid cells are the
 * working store: loading fills them from certs.dat, and the totals and the saved bytes are read
 * back from them. Edits and the bulk buttons end in pt_2_total, which also colours totals too
 * large for the statement. A save refuses such totals, then writes the distribution and the
 * updated finance.dat as one unit, while the print copy writes the distribution alone. The module
 * row at the end connects this to the program.
 */
#include "almgui/statement/member_certs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/messages.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/scenario_files.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const certs_move_up_question = "Are you sure you want to move the data up one month?";
const char* const certs_move_up_notice = "Only the data from months 1 thru 60 will be moved";
const char* const certs_zero_out_question = "Are you sure you want to zero-out all of the data in this screen?";
const char* const certs_total_too_large_message =
    "A total of Part 3 is larger than the financial statement can hold (2,147,483,647 thousand).\n"
    "Correct the amounts of the total shown in red; Part 3 was not saved.";

namespace {

constexpr Screen kCertsId = Screen::Member_certs;
constexpr const char* kCertsFile = "certs.dat";
constexpr int kFirstLine = 98;  // column 1; column c is line 97 + c
// Rows 1 to 60 are single months and the longer periods follow from row 61; moving the data up
// stops at this border.
constexpr int kMonths = 60;
constexpr std::int64_t kMaxAmount = 999999999;
namespace keys = forms::keys;

using grid::Cell;
using grid::HAlign;
using grid::Sheet;

const char* const year_titles[] = {"   Year 6",   "   Year 7 ",  "   Year 8 ", "   Year 9 ",
                                   "   Year 10",  "   Year 11 ", "   Year 12 ", "   > 12 Yrs"};

// What the statement can hold in one line.
bool fits_statement(std::int64_t v) {
    // Totals are added in 64 bits and tested here before they are narrowed to Long. Three cells at
    // the entry limit already make 2,999,999,997, which is more than 2,147,483,647.
    return v >= std::numeric_limits<Long>::min() && v <= std::numeric_limits<Long>::max();
}

using Buckets = std::array<std::array<std::int64_t, certs_line_count + 1>, certs_bucket_count + 1>;

}  // namespace

// The first mark found in characters 2 to 12 splits the title into two heading lines: a backslash
// is dropped, a # stays as a slash. "Regular#IRA" becomes "Regular/" over "IRA". Without a mark
// the cut comes after six characters, so "Certificates" becomes "Certif" over "icates". The fixed
// width of 16 lets the loop index the title whatever its length was.
std::string certs_heading_of_short_title(const std::string& short_title) {
    const std::string t = rt::fixed_width(short_title, 16);
    for (std::size_t j = 1; j < 12; ++j) {  // characters 2 to 12
        if (t[j] == '\\') return rt::trim(t.substr(0, j)) + "\n" + rt::trim(t.substr(j + 1));
        if (t[j] == '#') return rt::trim(t.substr(0, j) + "/") + "\n" + rt::trim(t.substr(j + 1));
    }
    return rt::trim(t.substr(0, 6)) + "\n" + rt::trim(t.substr(6));
}

// The pointers are filled by build() and refer to controls created through the form, so nothing
// here deletes them.
struct MemberCertsScreen::Impl {
    MemberCertsScreen* self = nullptr;
    forms::Form* form = nullptr;
    Sheet* grid = nullptr;
    forms::CommandButton* move_up = nullptr;
    forms::CommandButton* zero_out = nullptr;
    forms::CommandButton* save = nullptr;
    forms::CommandButton* close = nullptr;

    void build();
    Buckets read_file() const;

    // These helpers take the row first, while the grid's own calls and the event handlers take the
    // column first. Both are plain ints, so a swapped pair compiles without complaint.
    void set_cell_to_amount(int row, int col, std::int64_t amount);
    void set_cell_to_total(int row, int col, std::int64_t amount);
    std::int64_t amount(int row, int col) const;
    void pt_2_total();
    // The first total shown red for being beyond the statement (column, row).
    std::optional<std::pair<int, int>> total_out_of_range() const;

    void highlight(int row) { highlight_grid_row(*grid, row); }
    void clear_highlight() { clear_row_highlight(*grid); }
    void go_to(int row, int col);
    void set_changed() { self->set_changed(); }

    void on_change(int col, int row);
    void on_click(int col, int row);
    void on_leave_cell(int new_col, int new_row, bool& cancel);
    void on_key_down(int& key, int shift);
    void move_data_up();
    void zero_out_data();
    bool save_reported();

    bool write(const std::string& file_name, bool update_statement);
};

void MemberCertsScreen::Impl::build() {
    form = &self->form();
    forms::Form& f = *form;
    grid = &self->add_sheet("grid1");
    grid->set_tab_index(0);
    self->refocus_on(*grid);
    grid->set_scroll_bars(grid::ScrollBars::Vertical);
    grid->on_change = [this](int c, int r) { on_change(c, r); };
    grid->on_click = [this](int c, int r) { on_click(c, r); };
    grid->on_leave_cell = [this](int, int, int nc, int nr, bool& cancel) { on_leave_cell(nc, nr, cancel); };
    grid->on_key_down = [this](int& key, int shift) { on_key_down(key, shift); };
    // Typing marks the screen as changed at once, before the entry is finished and on_change runs.
    // Return is left out because on its own it only moves down a row.
    grid->on_key_press = [this](int& key) {
        if (key != keys::Return) set_changed();
    };
    move_up = &f.add<forms::CommandButton>("Command4");
    move_up->set_caption("Move Data Up 1 Mo");
    move_up->on_click = [this] { move_data_up(); };
    zero_out = &f.add<forms::CommandButton>("Command3");
    zero_out->set_caption("&Zero Out Data Fields");
    zero_out->on_click = [this] { zero_out_data(); };
    save = &self->add_save_button("Command2");
    close = &self->add_close_button("Command1");
    int tab = 1;
    for (forms::Control* c : std::initializer_list<forms::Control*>{move_up, zero_out, save, close})
        c->set_tab_index(tab++);
}

Buckets MemberCertsScreen::Impl::read_file() const {
    Buckets b{};
    // A scenario without a distribution yet starts from zeros.
    if (!common::data_file_exists(kCertsFile)) return b;
    auto in = common::open_data_file_in(kCertsFile);
    const CertsAmounts amounts = read_certs_file(in);
    for (std::size_t row = 1; row <= certs_bucket_count; ++row)
        for (std::size_t col = 1; col <= certs_line_count; ++col) b[row][col] = amounts[row][col];
    return b;
}

// ---- Cells and totals -------------------------------------------------------------

void MemberCertsScreen::Impl::set_cell_to_amount(int row, int col, std::int64_t value) {
    // The Float type set here is what amount() and on_change() go by to tell an input cell from a
    // total, so it has to stay in step with them.
    grid->update(col, row, [&](Cell& c) {
        c.make_float(0, "0", "999999999");
        c.lock = false;
        c.h_align = HAlign::Right;
        c.back_color = grid::kWhite;
        c.set_value(std::to_string(value));
    });
}

void MemberCertsScreen::Impl::set_cell_to_total(int row, int col, std::int64_t value) {
    // The colour is the verdict the save asks for again: red is refused.
    grid->update(col, row, [&](Cell& c) {
        c.make_static();
        c.lock = true;
        c.h_align = HAlign::Right;
        c.back_color = fits_statement(value) ? grid::kLightGrey : grid::kRed;
        c.set_text(std::to_string(value));
    });
}

// Input cells hold numbers and are rounded to the nearest whole; totals hold text and are parsed.
// A cell outside the grid counts as 0, and so does text that does not begin with a number, because
// from_chars then leaves v as it was.
std::int64_t MemberCertsScreen::Impl::amount(int row, int col) const {
    if (!grid->valid(col, row)) return 0;
    const Cell& c = grid->cell(col, row);
    if (c.type() == grid::CellType::Float) return std::llround(c.number());
    // A total is a whole number the screen wrote itself.
    std::int64_t v = 0;
    const std::string t = c.text();
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

void MemberCertsScreen::Impl::pt_2_total() {
    // The row totals must come first: the second loop also runs over the total column and adds
    // them up to the grand total. If two rows total 300 and 200 and the others 0, the corner cell
    // gets 500. In the other order it would be built from the totals before the change.
    for (int row = 1; row <= certs_bucket_count; ++row) {
        std::int64_t sum = 0;
        for (int col = 1; col <= certs_line_count; ++col) sum += amount(row, col);
        set_cell_to_total(row, certs_total_col, sum);
    }
    for (int col = 1; col <= certs_total_col; ++col) {
        std::int64_t sum = 0;
        for (int row = 1; row <= certs_bucket_count; ++row) sum += amount(row, col);
        set_cell_to_total(certs_total_row, col, sum);
    }
}

// Judges by colour alone, so it is right only after pt_2_total has run on the current cells. The
// scan goes row by row, so a month's total that is too large is named before a column total in the
// bottom row.
std::optional<std::pair<int, int>> MemberCertsScreen::Impl::total_out_of_range() const {
    for (int row = 1; row <= certs_total_row; ++row)
        for (int col = 1; col <= certs_total_col; ++col) {
            const bool total = row == certs_total_row || col == certs_total_col;
            if (total && grid->back_color(col, row) == grid::kRed) return std::make_pair(col, row);
        }
    return std::nullopt;
}

// ---- Moving about -------------------------------------------------------------------

void MemberCertsScreen::Impl::go_to(int row, int col) {
    // Clamping keeps headings and totals from becoming the current cell: a click on row 0 lands in
    // month 1, one on the total column in the last input column.
    row = std::clamp(row, 1, certs_bucket_count);
    col = std::clamp(col, 1, certs_line_count);
    highlight(row);
    grid->set_active_cell(col, row);
}

void MemberCertsScreen::Impl::on_change(int col, int row) {
    // An emptied amount is a zero: every bucket is written, none skipped.
    if (grid->cell_type(col, row) == grid::CellType::Float && grid->cell(col, row).is_empty())
        grid->set_value(col, row, "0");
    // A changed amount is an edit however it came (a paste has no key press).
    set_changed();
    pt_2_total();
}

void MemberCertsScreen::Impl::on_click(int col, int row) {
    clear_highlight();
    go_to(row, col);
}

void MemberCertsScreen::Impl::on_leave_cell(int new_col, int new_row, bool& cancel) {
    if (new_col < 0) return;  // leaving the grid
    clear_highlight();
    const int row = std::clamp(new_row, 1, certs_bucket_count);
    const int col = std::clamp(new_col, 1, certs_line_count);
    if (row != new_row || col != new_col) {
        // A total or a heading is never the current cell: the nearest input
        // cell is.
        cancel = true;
        // Cancelling stops the grid's own move, so the cell has to be set here. A step from the
        // last bucket down to the total row ends in the last bucket again.
        go_to(row, col);
        return;
    }
    highlight(row);
}

void MemberCertsScreen::Impl::on_key_down(int& key, int shift) {
    // Tab from the last line of a month goes on to the first of the next, as
    // Right does: the row's total between them is never the current cell,
    // and the grid's own step into it came back to where it started.
    const bool back = (shift & forms::kShiftMask) != 0;
    if (key == keys::Tab && !back && grid->active_col() == certs_line_count &&
        grid->active_row() < certs_bucket_count) {
        // A key set to 0 counts as handled here, so that the grid does not move a second time.
        key = 0;
        // Ends the open entry with the text typed so far, so that moving on by Tab keeps it.
        if (grid->edit_mode()) grid->user_end_edit(grid->edit_text());
        if (grid->edit_mode()) return;  // an entry the cell refuses keeps its editor
        clear_highlight();
        go_to(grid->active_row() + 1, 1);
        return;
    }
    if (grid->edit_mode() || common::is_grid_plain_key(key)) return;
    clear_highlight();
    int row = grid->active_row(), col = grid->active_col();
    switch (key) {
        case keys::Right:
            if (col < certs_line_count) {
                ++col;
            } else {
                // Right wraps from the last line to the first line of the next bucket. In the last
                // bucket the row cannot grow, so the move goes back to the start of the same row.
                col = 1;
                row = std::min(row + 1, certs_bucket_count);
            }
            key = 0;
            break;
        case keys::Down:
        case keys::Return:
            row = std::min(row + 1, certs_bucket_count);
            key = 0;
            break;
        case keys::Home:
            row = 1;
            col = 1;
            key = 0;
            break;
        case keys::End:
            row = certs_bucket_count;
            col = 1;
            key = 0;
            break;
        default: break;  // Left, Up, line feed: the grid moves as usual
    }
    // For keys left to the grid, row and col are still those of the current cell. This puts back
    // the highlight cleared above, and the grid then makes its own move, which passes through
    // on_leave_cell.
    go_to(row, col);
}

// ---- Buttons --------------------------------------------------------------------------

void MemberCertsScreen::Impl::move_data_up() {
    if (dialogs::msgbox(certs_move_up_question, dialogs::Buttons::OKCancel, dialogs::Icon::Exclamation, app_title) !=
        dialogs::Answer::OK)
        return;
    dialogs::msgbox(certs_move_up_notice, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
    // Going from the top down, each month is overwritten only after the row above has taken its
    // amounts: 10, 20, 30 becomes 20, 30 and so on, and the first month is lost. Month 60 is then
    // set to 0, since it would otherwise repeat month 59. The rows from 61 on keep their amounts.
    for (int row = 1; row < kMonths; ++row)
        for (int col = 1; col <= certs_line_count; ++col) set_cell_to_amount(row, col, amount(row + 1, col));
    for (int col = 1; col <= certs_line_count; ++col) set_cell_to_amount(kMonths, col, 0);
    pt_2_total();
    // Writing the cells turned them white again, so the current row has to be highlighted anew.
    highlight(grid->active_row());
    set_changed();
}

void MemberCertsScreen::Impl::zero_out_data() {
    if (dialogs::msgbox(certs_zero_out_question, dialogs::Buttons::OKCancel, dialogs::Icon::Exclamation,
                        app_title) != dialogs::Answer::OK)
        return;
    // Clears the longer periods as well as the months, but only in the grid; certs.dat keeps its
    // amounts until a save.
    for (int row = 1; row <= certs_bucket_count; ++row)
        for (int col = 1; col <= certs_line_count; ++col) set_cell_to_amount(row, col, 0);
    pt_2_total();
    highlight(grid->active_row());
    set_changed();
}

bool MemberCertsScreen::Impl::save_reported() {
    // A save can fail in two ways: save_reporting returns false, or write() refuses a total and
    // returns false without an exception. Both must reach the caller as false, or a refused save
    // would pass for a finished one.
    bool written = false;
    if (!save_reporting("Part 3 certificate distribution", [&] { written = write(kCertsFile, true); })) return false;
    return written;
}

// ---- Writing --------------------------------------------------------------------------

bool MemberCertsScreen::Impl::write(const std::string& file_name, bool update_statement) {
    // Refreshes the totals and their colours, on which the check below depends. A refusal comes
    // before any file is opened, and it applies to the print copy too.
    pt_2_total();
    if (const auto red = total_out_of_range()) {
        dialogs::msgbox(refusal_text(certs_total_too_large_message, grid_cell_name(*grid, red->first, red->second, 0)),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return false;
    }
    // One text line for each bucket, every amount followed by a blank. The totals are not written,
    // because loading computes them again.
    std::string bytes;
    for (int row = 1; row <= certs_bucket_count; ++row) {
        for (int col = 1; col <= certs_line_count; ++col) bytes += std::to_string(amount(row, col)) + " ";
        bytes += "\r\n";
    }
    if (!update_statement) {
        // The print copy: the statement keeps what was last saved.
        auto out = common::open_data_file_out(file_name);
        out.write_bytes(bytes);
        out.close();
        return true;
    }
    const std::array<Long, 120> saved = finance_amount;
    // The reader fills the shared finance_amount, so its result is copied out and the former
    // values are put back. Until the commit has succeeded, the program's statement therefore stays
    // as it was.
    read_finance_statement();
    std::array<Long, 120> amounts = finance_amount;
    finance_amount = saved;
    for (int col = 1; col <= certs_total_col; ++col)
        amounts[static_cast<std::size_t>(kFirstLine + col - 1)] = static_cast<Long>(amount(certs_total_row, col));
    const std::optional<std::array<Long, 120>> statement = finance_with_totals(amounts);
    if (!statement) return false;
    // The distribution first: should a rename after it fail, it is what the
    // certificate lines are checked against before a run.
    rt::SaveUnit unit;
    unit.add(common::open_data_file_out(file_name)).write_bytes(bytes);
    write_finance_statement(unit.add(common::open_data_file_out("finance.dat")), *statement);
    unit.commit();
    // Memory follows the files: an exception from the commit skips this line.
    finance_amount = *statement;
    return true;
}

// ---- Public face ----------------------------------------------------------------------

MemberCertsScreen::MemberCertsScreen()
    : GridBase("Member_certs", kCertsId, "PART 3:   MEMBER CERTIFICATE MATURITY DISTRIBUTION",
               {{}, "Part 3 cannot be opened:\n"}),
      impl_(std::make_unique<Impl>()) {
    // build() reaches the form and the buttons through self, so self must be set before it.
    impl_->self = this;
    impl_->build();
}
MemberCertsScreen::~MemberCertsScreen() = default;

void MemberCertsScreen::load_screen() {
    // The order counts. Step B sizes the grid and makes its cells plain static text, so it has to
    // precede the headings, titles and amounts that would otherwise be reset. The first cell is
    // made active once the amounts stand.
    A_Locate_Controls();
    B_set_cell_properties();
    C_set_headers();
    D_set_row_titles();
    E_set_data_fields();
    impl_->grid->set_active_cell(1, 1);
    impl_->highlight(1);
}

std::string MemberCertsScreen::closing_question() const {
    const std::string part = bank_edition ? "Part 3 - CERTIFICATE MATURITY DISTRIBUTION"
                                          : "Part 3 - MEMBER CERTIFICATE MATURITY DISTRIBUTION";
    return "Do you wish to save the changes in\n" + part + "\nbefore closing the screen?";
}

bool MemberCertsScreen::write_for_save() { return impl_->save_reported(); }

grid::Sheet& MemberCertsScreen::grid() { return *impl_->grid; }

forms::Control& MemberCertsScreen::button(CertsButton which) {
    switch (which) {
        case CertsButton::MoveUp: return *impl_->move_up;
        case CertsButton::ZeroOut: return *impl_->zero_out;
        case CertsButton::Save: return *impl_->save;
        case CertsButton::Close: break;
    }
    return *impl_->close;
}

void MemberCertsScreen::A_Locate_Controls() {
    forms::Form& f = *impl_->form;
    const int screen_width = forms::screen().width();
    const int width = screen_width < 12000 ? screen_width - 1000 : 11000;
    const int height = forms::screen().height() - 1700;
    f.move((screen_width - width) / 2, 0, width, height);
    const int grid_width = width - 1000;
    impl_->grid->move((width - grid_width) / 2, 500, grid_width, height - 2000);
    struct Placed {
        forms::Control* control;
        int width;
    };
    const Placed row[] = {{impl_->move_up, 1800}, {impl_->zero_out, 2200}, {impl_->save, 1200},
                          {impl_->close, 1200}};
    // The buttons start at the grid's left edge with gaps of 1000. On a form 11000 wide the grid
    // spans 500 to 10500 and the buttons start at 500, 3300, 6500 and 8700, the last ending at
    // 9900.
    int left = impl_->grid->left();
    for (const Placed& p : row) {
        p.control->move(left, height - 1200, p.width, 400);
        left += p.width + 1000;
    }
}

void MemberCertsScreen::B_set_cell_properties() {
    Sheet& g = *impl_->grid;
    g.set_max_cols(certs_total_col);
    g.set_max_rows(certs_total_row);
    g.set_col_width(-1, 10);
    g.update(grid::Block{-1, -1, -1, -1}, [](Cell& c) {
        c.make_static();
        c.lock = false;
        c.h_align = HAlign::Center;
    });
}

void MemberCertsScreen::C_set_headers() {
    Sheet& g = *impl_->grid;
    if (bank_edition) impl_->form->set_caption("PART 3:  CERTIFICATE MATURITY DISTRIBUTION");
    read_finance_titles();
    g.set_row_height(0, 36);
    g.update(0, 0, [](Cell& c) {
        c.set_text(" \nMaturity\nDate");
        c.word_wrap = true;
    });
    for (int col = 1; col <= certs_total_col; ++col) {
        const int line = kFirstLine + col - 1;
        g.update(col, 0, [&](Cell& c) {
            c.set_text(std::to_string(line) + ".\n" +
                       certs_heading_of_short_title(finance_short_title[static_cast<std::size_t>(line)]));
            c.word_wrap = true;
        });
    }
}

void MemberCertsScreen::D_set_row_titles() {
    Sheet& g = *impl_->grid;
    read_alm_dates();
    long month = statement_month, year = statement_year_2digit;
    for (int row = 1; row <= kMonths; ++row) {
        // The month advances before the row is written, so row 1 is the month after the statement
        // date. A statement of month 11 of year 24 gives month 12 of 24 in row 1 and month 1 of 25
        // in row 2; year 99 is followed by 00.
        if (++month > 12) {
            month = 1;
            year = (year + 1) % 100;
        }
        char title[32];
        std::snprintf(title, sizeof title, "%02d   %s-%02ld", row, month_abbrev[static_cast<std::size_t>(month)].c_str(),
                      ((year % 100) + 100) % 100);
        g.update(0, row, [&](Cell& c) {
            c.set_text(title);
            c.h_align = HAlign::Left;
        });
    }
    for (int k = 0; k < 8; ++k) g.set_text(0, kMonths + 1 + k, year_titles[k]);
    g.set_text(0, certs_total_row, "Total");
}

void MemberCertsScreen::E_set_data_fields() {
    // The file is read whole before the first cell is set.
    const Buckets b = impl_->read_file();
    for (int row = 1; row <= certs_bucket_count; ++row)
        for (int col = 1; col <= certs_line_count; ++col)
            impl_->set_cell_to_amount(row, col, b[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
    pt_2_total();
}

void MemberCertsScreen::pt_2_total() { impl_->pt_2_total(); }
void MemberCertsScreen::set_cell_to_total(int row, int col, std::int64_t amount) {
    impl_->set_cell_to_total(row, col, amount);
}
std::int64_t MemberCertsScreen::amount(int row, int col) const { return impl_->amount(row, col); }
bool MemberCertsScreen::write(const std::string& file_name, bool update_statement) {
    return impl_->write(file_name, update_statement);
}

// ---- The module -------------------------------------------------------------------------

namespace {
constexpr const char* kCertsWindow = "Member_certs";
std::unique_ptr<GridBase> make_certs() { return std::make_unique<MemberCertsScreen>(); }
// The screen object can exist while its window is closed; both that case and a screen not yet
// created give nullptr here.
MemberCertsScreen* open_certs() {
    MemberCertsScreen* screen = member_certs_screen();
    return screen && screen->is_open() ? screen : nullptr;
}
}  // namespace

MemberCertsScreen* member_certs_screen() { return dynamic_cast<MemberCertsScreen*>(program_grid_of(kCertsWindow)); }

void open_member_certs() { open_program_grid(kCertsWindow, make_certs); }

void destroy_member_certs() { destroy_program_grid(kCertsWindow); }

// With no open screen there is nothing to save, and that counts as success. False means the write
// was refused; errors of the files themselves arrive as exceptions.
bool save_pt_3(const std::string& file_name) {
    MemberCertsScreen* screen = open_certs();
    return !screen || screen->write(file_name, true);
}

ScreenModule member_certs_module() {
    ScreenModule m = grid_base_module(kCertsWindow, make_certs);
    // The status is touched only on a refusal, so a caller has to set it to its good value
    // beforehand.
    m.writer = [](const std::string& file_name, Integer& status) {
        if (!save_pt_3(file_name)) status = -1;
    };
    // The input report needs only the copy: printing never rewrites the
    // scenario's statement.
    m.print_writer = [](const std::string& file_name, Integer& status) {
        MemberCertsScreen* screen = open_certs();
        if (screen && !screen->write(file_name, false)) status = -1;
    };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The variable exists only so that the registration runs while the program's static objects are
// initialized.
const bool member_certs_reset_registered = rt::register_state_reset("member certs", [] { destroy_member_certs(); });
}  // namespace

}  // namespace tessaly::alm
