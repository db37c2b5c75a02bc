#include "almgui/bonds/part1a_writer.h"

#include <algorithm>

#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/bonds/frbonds_file.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/bonds/stepup.h"
#include "almgui/core/messages.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace c = part1a_col;

namespace {

constexpr int kFirstLine = 48, kLastLine = 54, kColumns = 17;
constexpr const char* kPartLine = "In PART 1A -  PARAMETERS FOR FIXED-RATE BONDS & CDs";

Integer statement_line(const grid::Sheet& g, int row) {
    const Integer item = list_index_by_prefix(g.text(c::line, row), part1a_line_list);
    return item == 0 ? Integer(0) : static_cast<Integer>(item + kFirstLine - 1);
}

bool is_number_col(int col) {
    return col == c::par || col == c::book || col == c::coupon || col == c::yield || col == c::rsf ||
           (bank_edition && col == c::risk_weight);
}

// What stops a save or a print copy: a red cell, and two cells that would
// otherwise reach the file as no value - an emptied number (a missing field
// shifts every later value of the record) and a blank statement line (no
// line to total it on).
bool blocks_save(const grid::Sheet& g, int col, int row) {
    if (g.back_color(col, row) == grid::kRed) return true;
    if (col == c::line) return statement_line(g, row) == 0;
    if (is_number_col(col)) return g.value(col, row).empty();
    return false;
}

// The red-cell refusal; true when the grid may be written.
bool red_cells_pass(grid::Sheet& g, int rows, const char* closing) {
    const auto red = first_red_cell(rows, kColumns, [&](int col, int row) { return blocks_save(g, col, row); });
    if (!red) return true;
    g.set_back_color(red->first, red->second, grid::kRed);
    refuse_red_cells(kPartLine, closing);
    return false;
}

Single cell_single(const grid::Sheet& g, int col, int row) { return rt::csng(g.number(col, row)); }

bool has_step_lines(const grid::Sheet& g, int row) {
    return g.text(c::callable, row) == "Y" && list_index(g.text(c::call_type, row), call_type_list) >= 6;
}

void put_date(rt::TextWriter& out, const std::string& text) {
    Long month = 0, day = 0, year = 0;
    split_mm_dd_yy(text, month, day, year);
    out.print(month).print(" ").print(day).print(" ").print(year).print(" ");
}

// One record line and, for a step bond, its schedule. The print copy takes
// the flag cell whole, the data file its first character.
void write_row(rt::TextWriter& out, const grid::Sheet& g, int row, bool whole_flag) {
    std::string flag = g.text(c::record_flag, row);
    if (!whole_flag) flag = flag.empty() ? std::string(" ") : flag.substr(0, 1);
    out.print(flag).print(" ");
    out.print(rt::fixed_width(g.text(c::id, row), 12)).print(" ");
    out.print(rt::fixed_width(g.text(c::issuer, row), 25)).print(" ");
    out.print(statement_line(g, row)).print(" ");
    out.print(g.value(c::par, row)).print(" ");
    out.print(g.value(c::book, row)).print(" ");
    put_date(out, g.text(c::maturity, row));
    out.print(g.value(c::coupon, row)).print(" ");
    out.print(g.value(c::yield, row)).print(" ");
    out.print(list_index(g.text(c::interest_paid, row), interest_paid_list)).print(" ");
    out.print(g.value(c::rsf, row)).print(" ");
    out.print(static_cast<Integer>(2 - list_index(g.text(c::callable, row), yes_no_list))).print(" ");
    out.print(list_index(g.text(c::call_type, row), call_type_list)).print(" ");
    put_date(out, g.text(c::first_call, row));
    out.print(bank_edition ? cell_single(g, c::risk_weight, row) : Single(0)).print(" ");
    out.end_line();
    if (!has_step_lines(g, row)) return;
    const StepSchedule& s = schedule_of_row(row);
    out.print(s.count).end_line();
    for (int k = 1; k <= std::min<int>(s.count, stepup_max_steps); ++k) {
        const auto i = static_cast<size_t>(k);
        out.print(s.month[i]).print(s.day[i]).print(s.year[i]).print(s.coupon[i]).print(s.yield[i]).end_line();
    }
}

void write_file(rt::TextWriter& out, const grid::Sheet& g, int rows, bool print_copy) {
    write_holdings_head(out, false, rows);
    for (int r = 1; r <= rows; ++r) write_row(out, g, r, print_copy);
}

// ---- Row checks --------------------------------------------------------------------

// The Part 1A screen in front with the marked cell active.
void bring_forward(FixedRateBonds& screen, int col, int row) {
    screen.form().show();
    screen.grid().set_active_cell(col, row);
    screen.grid().set_focus();
}

void button_red(grid::Sheet& g, int row) {
    g.update(c::step_table, row, [](grid::Cell& cell) {
        if (cell.type() == grid::CellType::Button) cell.set_button_color(grid::kRed);
    });
}

void mark_step_cell(int col, int step) {
    if (!stepup_open) return;
    if (Stepup* w = stepup_window(); w && step >= 1 && step <= w->grid().max_rows())
        w->grid().set_back_color(col, step, grid::kRed);
}

// The step-schedule rules of a step bond (types 6-12); true when they pass.
bool schedule_passes(FixedRateBonds& screen, int row, int type, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    const StepSchedule& s = schedule_of_row(row);
    const int count = std::min<int>(s.count, stepup_max_steps);
    auto fail_forward = [&](int col, const char* text) {
        button_red(g, row);
        bring_forward(screen, col, row);
        forms::beep();
        show_reminder(text);
        return false;
    };
    if (count <= 0) return fail_forward(c::step_table, "No stepup values have been defined for this stepup bond.");
    const Single coupon = cell_single(g, c::coupon, row);
    const bool down = type == 12;
    if (down ? coupon < s.coupon[1] : coupon > s.coupon[1]) {
        g.set_back_color(c::coupon, row, grid::kRed);
        return fail_forward(c::coupon, down ? "The initial bond coupon must be greater than or equal to the first "
                                              "step-up coupon."
                                            : "The initial bond coupon must be less than or equal to the first "
                                              "step-up coupon.");
    }
    for (int k = 1; k < count; ++k) {
        const auto i = static_cast<size_t>(k);
        if (step_date_key(s, k) >= step_date_key(s, k + 1)) {
            forms::beep();
            button_red(g, row);
            mark_step_cell(1, k + 1);
            show_reminder("Stepup dates must be in ascending order.");
            return false;
        }
        if (down ? s.coupon[i] < s.coupon[i + 1] : s.coupon[i] > s.coupon[i + 1]) {
            button_red(g, row);
            mark_step_cell(2, k + 1);
            forms::beep();
            show_reminder(down ? "Stepup Coupons must be in descending order."
                        : "Stepup Coupons must be in non-descending order.");
            return false;
        }
        if (step_date_key(s, k) > maturity_key || step_date_key(s, k + 1) > maturity_key)
            return fail_forward(c::step_table, "All step-up dates must be on or before Maturity Date.");
    }
    if (count == 1 && step_date_key(s, 1) > maturity_key)
        return fail_forward(c::step_table, "All step-up dates must be on or before Maturity Date.");
    return true;
}

// The checks of one row in their order; true when the row passes.
bool row_passes(FixedRateBonds& screen, int row) {
    grid::Sheet& g = screen.grid();
    auto fail_forward = [&](int col, const std::string& text) { return refuse_cell(screen, col, row, text); };
    if (!maturity_is_date(screen, c::maturity, row)) return false;
    const std::optional<Maturity> maturity = maturity_in_range(screen, c::maturity, row);
    if (!maturity) return false;
    const Long maturity_key = maturity->key;
    if (g.text(c::callable, row) != "Y") return true;
    const int type = list_index(g.text(c::call_type, row), call_type_list);
    if (type < 6) {
        if (type >= 1 && date_key(g.text(c::first_call, row)) > maturity_key)
            return fail_forward(c::first_call, "First Call Date must be on or before Maturity Date.");
        return true;
    }
    return schedule_passes(screen, row, type, maturity_key);
}

int rows_of(FixedRateBonds& screen) { return std::min(screen.row_count(), screen.grid().max_rows()); }

// The open Part 1A screen when its grid may be written; nullptr (status -1)
// when there is none or a red cell refuses it.
FixedRateBonds* grid_to_write(const char* red_cell_closing, Integer& status) {
    FixedRateBonds* screen = part1a_screen();
    if (!screen || !screen->is_open() || !red_cells_pass(screen->grid(), rows_of(*screen), red_cell_closing)) {
        status = -1;
        return nullptr;
    }
    return screen;
}

}  // namespace

Single part1a_line_yield(Single own_yield, const StepSchedule& steps) {
    Single yield = own_yield;
    const int count = std::min<int>(steps.count, stepup_max_steps);
    for (int k = 1; k <= count; ++k)
        if (step_date_key(steps, k) < statement_date_key) yield = steps.yield[static_cast<size_t>(k)];
    return yield;
}

void save_pt_1a(const std::string& file_name, Integer& status) {
    FixedRateBonds* screen = grid_to_write("all red cells must be defined before an analysis can be run.", status);
    if (!screen) return;
    grid::Sheet& g = screen->grid();
    const int rows = rows_of(*screen);
    RowReminder warnings = par_book_reminder(c::id, c::maturity);
    for (int r = 1; r <= rows; ++r) {
        if (!row_passes(*screen, r)) {
            status = -1;
            return;
        }
        if (!par_book_close(cell_single(g, c::par, r), cell_single(g, c::book, r))) warnings.add(g, r);
    }
    warnings.show();

    LineSums sums(kFirstLine, kLastLine);
    for (int r = 1; r <= rows; ++r) {
        Single yield = cell_single(g, c::yield, r);
        if (has_step_lines(g, r)) yield = part1a_line_yield(yield, schedule_of_row(r));
        sums.add(statement_line(g, r), cell_single(g, c::par, r), yield, cell_single(g, c::rsf, r));
    }
    try {
        if (!save_with_statement_lines(
                file_name, [&](rt::TextWriter& out) { write_file(out, g, rows, false); }, sums))
            status = -1;
    } catch (const rt::RuntimeError& e) {
        tell("Part 1A was not saved; " + file_name + ", finance.dat and fmvinc.dat are as they were.\n" + e.what());
        status = -1;
    }
}

void save_pt_1a_for_print(const std::string& file_name, Integer& status) {
    FixedRateBonds* screen = grid_to_write("all red cells must be defined before printing.", status);
    if (!screen) return;
    grid::Sheet& g = screen->grid();
    const int rows = rows_of(*screen);
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_file(out, g, rows, true);
    out.close();
}

void rebuild_totals_pt_1a() {
    Part1aFile file;
    {
        rt::TextReader in = common::open_data_file_in("frbonds.dat");
        file = read_frbonds(in);
    }
    if (file.validity != 0) return;
    // The step yields are judged against this scenario's statement date.
    read_alm_dates();
    LineSums sums(kFirstLine, kLastLine);
    const int count = std::min<int>(file.row_count, static_cast<int>(file.records.size()));
    for (int i = 1; i <= count; ++i) {
        const Part1aRecord& rec = file.records[static_cast<size_t>(i - 1)];
        schedule_of_row(i) = rec.has_step_lines() ? rec.steps : StepSchedule{};
        const Single yield = rec.has_step_lines() ? part1a_line_yield(rec.yield, rec.steps) : rec.yield;
        // A record on a line outside 48-54 (a file this program did not
        // write) adds to no line.
        sums.add(rec.line, rec.par, yield, rec.rsf);
    }
    part1a_row_count = static_cast<Integer>(count);
    save_with_statement_lines("", {}, sums);
}

}  // namespace tessaly::alm
