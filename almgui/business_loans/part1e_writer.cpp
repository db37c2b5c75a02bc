#include "almgui/business_loans/part1e_writer.h"

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/holdings/row_rules.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace c = part1e_col;
namespace m = part1e_method;

namespace {

std::string longest_term(const char* term) {
    return std::string("The ") + term + " must be <= " + rt::format(Long(60), "00") + " years.";
}

// A term of the row at most 60 years of at most 11 months; true when it passes.
bool term_passes(GridScreen& screen, int col, int row, const Term& term, const char* name) {
    return !refused_by(screen, col, row,
                       check_term(term, {.over_60_years = longest_term(name),
                                         .zero = {},
                                         .months = "The number of months must be < 12.",
                                         .judge_in_months = true}));
}

// The checks of a row in their order; true when it passes.
bool row_passes(GridScreen& screen, int row, bool& /*matured*/) {
    const grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& message) { return refuse_cell(screen, col, row, message); };
    const int method = list_index(g.text(c::method, row), part1e_method_list);
    const Term original = term_of_text(g.text(c::original_term, row));
    const Term balloon = term_of_text(g.text(c::balloon_term, row));
    const Term io = term_of_text(g.text(c::io_term, row));
    if (method < m::per_100 && !term_passes(screen, c::original_term, row, original, "Original Term")) return false;
    if (method == m::balloon || method == m::io_balloon) {
        if (!term_passes(screen, c::balloon_term, row, balloon, "Balloon Term")) return false;
        if (balloon.in_months() >= original.in_months())
            return fail(c::balloon_term, "The Balloon Term must be < the Original Term.");
    }
    if (method == m::interest_only || method == m::io_balloon) {
        if (!term_passes(screen, c::io_term, row, io, "Interest Only Term")) return false;
        if (io.in_months() >= original.in_months())
            return fail(c::io_term, "The Interest Only Term must be < the Original Term.");
        if (method == m::io_balloon && io.in_months() >= balloon.in_months())
            return fail(c::io_term, "The Interest Only Term must be < the Balloon Term.");
    }
    const MonthYear offered = month_year_of_text(g.text(c::first_offered, row));
    if (offered.key() > statement_date_key)
        return fail(c::first_offered, "The Origination Date must be on or before the Financial Statement Date.");
    return !refused_by(screen, c::first_offered, row,
                       check_month(offered.month, "The Origination Date month must be between 1 and 12."));
}

const LoanWriter& writer() {
    static const LoanWriter w{
        .part = "Part 1E",
        .part_line = "In PART 1E -  PARAMETERS FOR FIXED-RATE MEMBER BUSINESS LOANS",
        .screen = [] { return static_cast<GridScreen*>(part1e_screen()); },
        .layout = &frmbls_layout(),
        .lines = {22, 23, 24, 25},
        .row_passes = row_passes,
        .complete_record = nullptr,
        .add_to_sums =
            [](LineSums& sums, const HoldingsRecord& record) {
                // A row without a line (stored as 21) adds to none.
                const FrmblsRecord r = frmbls_record(record);
                sums.add(r.line, r.balance, r.average_yield, r.rsf);
            },
    };
    return w;
}

}  // namespace

void save_pt_1e(const std::string& file_name, Integer& status) { save_loans(writer(), file_name, status); }

void save_pt_1e_for_print(const std::string& file_name, Integer& status) {
    save_loans_for_print(writer(), file_name, status);
}

void rebuild_totals_pt_1e() { rebuild_loan_lines(writer(), "frmbls.dat"); }

}  // namespace tessaly::alm
