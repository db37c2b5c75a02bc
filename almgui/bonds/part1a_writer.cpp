/*
 * Saves the bond grid to the data file or a print copy, and rebuilds the statement line sums from
 * the saved file without the grid. Both saves pass one shared description to the general holdings
 * writer, which calls back for the row checks, the step lines and the yield of each row. The
 * rebuild reads the records itself and refills the shared schedules and row count. Both ways take
 * a step bond's yield from part1a_line_yield, so they agree on the sums.
 */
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

constexpr int kFirstLine = 48, kLastLine = 54;

Single cell_single(const grid::Sheet& g, int col, int row) { return rt::csng(g.number(col, row)); }

// The record's has_step_lines test, made on cell texts: "Y" in the grid is 1 in the file. The two
// must agree for a saved file to be readable.
bool has_step_lines(const grid::Sheet& g, int row) {
    return g.text(c::callable, row) == "Y" && list_index(g.text(c::call_type, row), bond_tables().call_type_list) >= 6;
}

// ---- Row checks --------------------------------------------------------------------

void button_red(grid::Sheet& g, int row) { set_button_red(g, c::step_table, row); }

// Does nothing when the step-up table is closed or the step lies outside its grid, so the rules
// can call it without asking first.
void mark_step_cell(int col, int step) {
    if (!stepup_open) return;
    if (Stepup* w = stepup_window(); w && step >= 1 && step <= w->grid().max_rows())
        w->grid().set_back_color(col, step, grid::kRed);
}

// The step-schedule rules of a step bond (types 6-12); true when they pass.
bool schedule_passes(FixedRateBonds& screen, int row, int type, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    const StepSchedule& s = schedule_of_row(row);
    // Schedules are indexed from 1, and the cap keeps every index used below within the table.
    const int count = std::min<int>(s.count, stepup_max_steps);
    auto fail_forward = [&](int col, const char* text) {
        button_red(g, row);
        bring_forward(screen, col, row);
        forms::beep();
        show_reminder(text);
        return false;
    };
    // Must come before the coupon test, which reads step 1.
    if (count <= 0) return fail_forward(c::step_table, "No stepup values have been defined for this stepup bond.");
    const Single coupon = cell_single(g, c::coupon, row);
    const bool down = type == 12;
    // Type 12 steps down, the other step types up. A bond coupon of 5 with a first step of 4.5
    // fails for type 7 and passes for type 12; equal coupons pass for both.
    if (down ? coupon < s.coupon[1] : coupon > s.coupon[1]) {
        g.set_back_color(c::coupon, row, grid::kRed);
        return fail_forward(c::coupon, down ? "The initial bond coupon must be greater than or equal to the first "
                                              "step-up coupon."
                                            : "The initial bond coupon must be less than or equal to the first "
                                              "step-up coupon.");
    }
    // Compares neighbours: three steps give the pairs 1-2 and 2-3, and the later step of a failing
    // pair is marked. Equal dates fail, equal coupons pass.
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
    // A single step forms no pair, so the loop above never tested its date.
    if (count == 1 && step_date_key(s, 1) > maturity_key)
        return fail_forward(c::step_table, "All step-up dates must be on or before Maturity Date.");
    return true;
}

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(FixedRateBonds& screen, int row, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    if (g.text(c::callable, row) != "Y") return true;
    const int type = list_index(g.text(c::call_type, row), bond_tables().call_type_list);
    if (type < 6) {
        // Type 0 has no call date to judge and passes; a call on the maturity date itself is
        // allowed.
        if (type >= 1 && date_key(g.text(c::first_call, row)) > maturity_key)
            return refuse_cell(screen, c::first_call, row, "First Call Date must be on or before Maturity Date.");
        return true;
    }
    return schedule_passes(screen, row, type, maturity_key);
}

// Needs a built screen, so both saves may run only while one exists.
FixedRateBonds& screen() { return *part1a_screen(); }

const HoldingsWriter& writer() {
    // Built once and kept. The callbacks ask for the screen on each call instead of holding a
    // reference, so they still work after the screen is closed and built again.
    static const HoldingsWriter w{
        .part = "Part 1A",
        .part_line = "In PART 1A -  PARAMETERS FOR FIXED-RATE BONDS & CDs",
        .window = "Fixed_Rate_Bonds",
        .first_line = kFirstLine,
        .last_line = kLastLine,
        .print_layout = &frbonds_print_layout(),
        // A step bond's schedule; the print copy takes the flag cell whole,
        // the data file its first character.
        .lines_after_record =
            [](rt::TextWriter& out, int row) {
                if (has_step_lines(screen().grid(), row)) write_schedule_lines(out, schedule_of_row(row));
            },
        .row_passes = [](int row, const Maturity& m, RowReminders&) { return row_passes(screen(), row, m.key); },
        .lists_needing_an_item = {"line"},
        // A step bond's from its steps.
        .line_yield =
            [](int row) {
                const grid::Sheet& g = screen().grid();
                const Single yield = cell_single(g, c::yield, row);
                return has_step_lines(g, row) ? part1a_line_yield(yield, schedule_of_row(row)) : yield;
            },
    };
    return w;
}

}  // namespace

// Each step dated before the statement date replaces the yield, so with ascending dates the latest
// such step wins. With an own yield of 5, a past step at 5.5 and a future one at 6, the result is
// 5.5. A step dated on the statement date does not count yet, and without past steps the own yield
// stays.
Single part1a_line_yield(Single own_yield, const StepSchedule& steps) {
    Single yield = own_yield;
    const int count = std::min<int>(steps.count, stepup_max_steps);
    for (int k = 1; k <= count; ++k)
        if (step_date_key(steps, k) < statement_date_key) yield = steps.yield[static_cast<size_t>(k)];
    return yield;
}

void save_pt_1a(const std::string& file_name, Integer& status) { save_holdings(writer(), file_name, status); }

void save_pt_1a_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(writer(), file_name, status);
}

void rebuild_totals_pt_1a() {
    Part1aFile file;
    {
        rt::TextReader in = common::open_data_file_in("frbonds.dat");
        file = read_frbonds(in);
    }
    // A file without records leaves the schedules, the row count and the statement sums as they
    // were.
    if (file.validity != 0) return;
    // The step yields are judged against this scenario's statement date.
    read_alm_dates();
    LineSums sums(kFirstLine, kLastLine);
    const int count = std::min<int>(file.row_count, static_cast<int>(file.records.size()));
    for (int i = 1; i <= count; ++i) {
        const Part1aRecord& rec = file.records[static_cast<size_t>(i - 1)];
        // Bonds without steps get an empty schedule, so that one left from an earlier holding in
        // the same row does not linger.
        schedule_of_row(i) = rec.has_step_lines() ? rec.steps : StepSchedule{};
        const Single yield = rec.has_step_lines() ? part1a_line_yield(rec.yield, rec.steps) : rec.yield;
        // A record on a line outside 48-54 (a file this program did not
        // write) adds to no line.
        sums.add(rec.line, rec.par, yield, rec.rsf);
    }
    bond_tables().part1a_row_count = static_cast<Integer>(count);
    save_with_statement_lines("", {}, sums);
}

// Makes the same reads as the rebuild, including the dates only when records follow, but keeps no
// records and writes no sums. A file that cannot be read therefore throws here too.
void read_sources_pt_1a() {
    rt::TextReader in = common::open_data_file_in("frbonds.dat");
    if (read_frbonds(in).validity == 0) read_alm_dates();
}

}  // namespace tessaly::alm
