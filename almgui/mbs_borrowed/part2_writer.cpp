#include "almgui/mbs_borrowed/part2_writer.h"

#include <algorithm>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/mbs_borrowed/borrowed_funds.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace c = part2_col;

namespace {

bool not_applicable(const grid::Sheet& g, int col, int row) {
    return g.cell_type(col, row) == grid::CellType::StaticText;
}

// The line the record names; blank rows never reach a file.
Integer statement_line(const grid::Sheet& g, int row) {
    return alm::statement_line(g, row, c::line, part2_line_list, part2_first_line);
}

// ---- The record ---------------------------------------------------------------

HoldingsRecord record_of_row(BorrowedFunds& screen, int row) {
    const grid::Sheet& g = screen.grid();
    const HoldingsLayout& layout = borrow_layout();
    HoldingsRecord rec;
    rec.items.resize(layout.size());
    auto text = [&](const char* name, std::string t) { rec.items[holdings_field(layout, name)].text = std::move(t); };
    auto number = [&](const char* name, double v) { rec.items[holdings_field(layout, name)].number = v; };
    auto date = [&](const char* prefix, int col) {
        Long month = 0, day = 0, year = 0;
        split_mm_dd_yy(g.text(col, row), month, day, year);
        const std::string p = prefix;
        number((p + "_month").c_str(), month);
        number((p + "_day").c_str(), day);
        number((p + "_year").c_str(), year);
    };
    auto term = [&](const char* years, const char* months, int col) {
        Long y = 0, m = 0;
        split_yy_mm(g.text(col, row), y, m);
        number(years, y);
        number(months, m);
    };
    text("id", g.text(c::id, row));
    text("issuer", g.text(c::issuer, row));
    number("line", statement_line(g, row));
    text("balance", g.value(c::balance, row));
    date("maturity", c::maturity);
    text("cost", g.value(c::cost, row));
    number("interest_paid", list_index(g.text(c::interest_paid, row), interest_paid_list));
    text("rsf", g.value(c::rsf, row));
    number("loan_type", screen.type_of_row(row));
    // Both lists give the same positions; the one the column shows at its
    // width is the one its texts come from.
    number("amort_frequency", list_index(g.text(c::amort_frequency, row), screen.amort_list_shown()));
    date("conversion", c::conversion);
    text("strike", not_applicable(g, c::strike, row) ? std::string("0.0") : g.value(c::strike, row));
    number("repricing", list_index(g.text(c::repricing, row), part2_repricing_list));
    term("balloon_amort_years", "balloon_amort_months", c::balloon_amort_term);
    term("balloon_years", "balloon_months", c::balloon_term);
    number("prepay", rt::val(g.text(c::prepay, row)));
    return rec;
}

// ---- Row checks --------------------------------------------------------------------

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(BorrowedFunds& screen, int row, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& text) {
        forms::beep();
        g.set_back_color(col, row, grid::kRed);
        show_reminder(text);
        g.set_focus();
        return false;
    };
    const int type = screen.type_of_row(row);
    if (type >= loan_type::libor && type <= loan_type::callable) {
        const std::string conversion = g.text(c::conversion, row);
        if (!is_valid_mm_dd_yy(conversion)) return fail(c::conversion, "The First Conversion Date is not a valid date");
        if (date_key(conversion) > maturity_key)
            return fail(c::conversion, "The First Conversion Date must be on or before the Maturity Date.");
    } else if (type == loan_type::balloon) {
        Long amort_years = 0, amort_months = 0, years = 0, months = 0;
        split_yy_mm(g.text(c::balloon_amort_term, row), amort_years, amort_months);
        split_yy_mm(g.text(c::balloon_term, row), years, months);
        if (amort_years * 12 + amort_months < years * 12 + months)
            return fail(c::balloon_term,
                        "The Balloon Amortization Term must be greater than or equal to the Balloon Term.");
    }
    return true;
}

BorrowedFunds& screen() { return *part2_screen(); }

const HoldingsWriter& writer() {
    static const HoldingsWriter w{
        .part = "Part 2",
        .part_line = "In PART 2 -  BORROWED FUNDS",
        .screen = [] { return static_cast<GridScreen*>(part2_screen()); },
        .first_line = part2_first_line,
        .last_line = part2_last_line,
        .write_row =
            [](rt::TextWriter& out, int row, Copy) {
                write_holdings_record(out, borrow_layout(), record_of_row(screen(), row));
            },
        .row_passes = [](int row, const Maturity& m, RowReminders&) { return row_passes(screen(), row, m.key); },
        .lists_needing_an_item = {},
        // A borrowing's balance and cost; it has no book value to set
        // against the balance.
        .par_col = c::balance,
        .book_col = 0,
        .yield_col = c::cost,
        .rsf_col = c::rsf,
        .line_yield = nullptr,
    };
    return w;
}

}  // namespace

void save_pt_2(const std::string& file_name, Integer& status) { save_holdings(writer(), file_name, status); }

void save_pt_2_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(writer(), file_name, status);
}

}  // namespace tessaly::alm
