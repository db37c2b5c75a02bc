/*
 * Merges loans staged by an import into an open grid of individual loans. A LoanImport value tells
 * the merge which columns to fill, with 0 for a column the screen lacks, and carries optional
 * callbacks for what only one Part takes. The staged loans are read and paired with rows by a
 * normalised ID; paired rows are updated in place and the others are appended. Rows that were
 * there before but got no staged loan are then painted, after which the import is finished. The
 * hidden mark column tells touched rows (1) from the rest (0).
 */
#include "almgui/business_loans/loan_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/holdings/investment_import.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/encoding.h"

namespace tessaly::alm {

namespace {

using import::StagedLoan;
using import::YearsMonths;

// Only the spaces at both ends go, and case is levelled, so " ab 1 " and "AB 1" give the same key.
// An ID that is empty or all spaces gives an empty key, which fill_new_row takes as a missing ID.
std::string match_key(std::string id) {
    const size_t first = id.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    id = id.substr(first, id.find_last_not_of(' ') - first + 1);
    return rt::ucase(id);
}


// An empty class list means the column applies whatever the method is.
bool applies(const GridColumn& gc, int method) {
    return gc.classes.empty() || std::find(gc.classes.begin(), gc.classes.end(), method) != gc.classes.end();
}

// Two staged numbers into a "99-99" cell, white as a cell just made; red
// where `refused` says, empty and red when the mask cannot show them.
void put_staged_pair(GridScreen& s, int col, int row, Long first, Long second, bool refused) {
    // The mask has two digits for each half, so 0 to 99 can be shown. A value such as 100 is not
    // cut down but reported as missing.
    if (first < 0 || second < 0 || first > 99 || second > 99) {
        s.put_missing(col, row);
        return;
    }
    s.put_pair(col, row, first, second);
    s.grid().set_back_color(col, row, refused ? grid::kRed : grid::kWhite);
}

// Months run from 0 to 11. A staged 05-12 is still shown, but in red, so that the user can see and
// correct it.
void put_staged_term(GridScreen& s, int col, int row, const YearsMonths& term) {
    put_staged_pair(s, col, row, term.years, term.months, term.months > 11);
}

void put_staged_date(GridScreen& s, int col, int row, Integer month, Integer year) {
    put_staged_pair(s, col, row, month, year, month < 1 || month > 12);
}

// Original terms have a tighter limit than the other terms: 59 years goes on to the usual month
// check, while 60 years or more leaves the cell missing.
void put_original_term(GridScreen& s, int col, int row, const YearsMonths& term) {
    if (term.years >= 60) {
        s.put_missing(col, row);
        return;
    }
    put_staged_term(s, col, row, term);
}

// The staged columns of a matched (`is_new` false) or a new row. The method
// the row is shaped by is the staged one, or the row's own when the import
// names none.
void put_staged(GridScreen& s, const LoanImport& how, int r, const StagedLoan& loan, bool is_new) {
    grid::Sheet& g = s.grid();
    // A matched row's balance, method and rate keep their colours; a new
    // row's are white once filled.
    auto fill_number = [&](int col, Single value) {
        s.put_number(col, r, value);
        if (is_new) g.set_back_color(col, r, grid::kWhite);
    };
    if (loan.balance < 0)
        s.put_missing(how.balance, r);
    else
        fill_number(how.balance, loan.balance);

    // The row's own method is read before put_item changes the cell. A staged position beyond the
    // list is held to its last entry, so 9 in a list of six becomes 6, "$ per 100".
    const int methods = static_cast<int>(s.column(how.method).items->size());
    int method = s.class_of_row(r);
    if (loan.method > 0) {
        method = std::min<int>(loan.method, methods);
        // The colour is saved first and put back on a matched row, so that filling in the item
        // does not alter it.
        const int kept_color = g.back_color(how.method, r);
        s.put_item(how.method, r, method);
        if (!is_new) g.set_back_color(how.method, r, kept_color);
    } else if (is_new) {
        s.put_missing(how.method, r);
    }

    const bool own_method = loan.method <= 0;
    // Column 0 means the screen has no such column, as with the fixed term in Part 1G, and the
    // test must come before s.column is asked for it. Where the method does not use the column,
    // the cell is set to not applicable whatever it held.
    auto shaped = [&](int col, auto put) {
        if (col == 0) return;
        if (!applies(s.column(col), method))
            s.put_not_applicable(col, r);
        else
            put();
    };
    // For values the import does not carry. The cell is kept only on a matched row whose staged
    // loan names no method, and only if it is not dark grey. Otherwise it gets its starting value,
    // even when the staged method equals the row's own.
    auto kept_or = [&](int col, auto put) {
        if (g.back_color(col, r) == grid::kDarkGrey || is_new || !own_method) put();
    };
    shaped(how.per_100, [&] { kept_or(how.per_100, [&] { s.put_missing(how.per_100, r); }); });
    put_staged_date(s, how.originated, r, loan.origination_month, loan.origination_year);
    shaped(how.original_term, [&] { put_original_term(s, how.original_term, r, loan.original_term); });
    shaped(how.fixed_term, [&] {
        kept_or(how.fixed_term, [&] {
            // A fixed term that has to be filled in starts at 00-01, in white.
            s.put_pair(how.fixed_term, r, 0, 1);
            g.set_back_color(how.fixed_term, r, grid::kWhite);
        });
    });
    shaped(how.io_term, [&] { put_staged_term(s, how.io_term, r, loan.interest_only_term); });
    shaped(how.balloon_term, [&] { put_staged_term(s, how.balloon_term, r, loan.balloon_term); });
    fill_number(how.rate, loan.rate);
    // Set for matched and new rows alike, after merge has put 0 in the rows that were there
    // before.
    s.put_number(how.mark, r, 1);
}

// A new loan's interval; false when it was not positive and is now a red 00-00.
bool put_new_interval(GridScreen& s, const LoanImport& how, int r, const YearsMonths& interval) {
    // One negative half is enough to refuse the interval, while a zero half is fine if the other
    // is positive: 00-06 passes, 00-00 and 01 with -1 do not. The false result leads merge to show
    // its reminder after the layout.
    if (interval.years < 0 || interval.months < 0 || (interval.years == 0 && interval.months == 0)) {
        s.put_pair(how.interval, r, 0, 0);
        s.grid().set_back_color(how.interval, r, grid::kRed);
        return false;
    }
    put_staged_term(s, how.interval, r, interval);
    return true;
}

void fill_new_row(GridScreen& s, const LoanImport& how, int r, const StagedLoan& loan) {
    grid::Sheet& g = s.grid();
    // The stored ID has a fixed length: longer ones are cut and shorter ones filled with spaces.
    // The padding does not disturb later matching, since match_key trims it off.
    std::string id = loan.id.substr(0, import::staged_loan_id_length);
    id.resize(import::staged_loan_id_length, ' ');
    s.put_text(how.id, r, id);
    g.set_back_color(how.id, r, match_key(id).empty() ? grid::kRed : grid::kWhite);
    put_staged(s, how, r, loan, true);
    if (how.fill_more) how.fill_more(r, loan);
}

void merge(GridScreen& screen, const LoanImport& how) {
    const auto staged = import::read_mbl_staging(how.staging);
    if (!staged) {
        dialogs::msgbox(staged.error().message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    const std::vector<StagedLoan>& loans = staged.value();
    // The IDs are gathered in the order of the loans, because the result is read by the same
    // index: target[i] belongs to loans[i].
    std::vector<std::string> ids;
    for (const StagedLoan& l : loans) ids.push_back(l.id);
    const auto found = import_targets(screen, how.id, ids, individual_loan_rows, match_key);
    if (!found) return;
    const ImportTargets& targets = *found;
    grid::Sheet& g = screen.grid();
    // Taken before rows are appended. The loops over old rows and the search for rows not imported
    // must not run into the new ones.
    const int rows = screen.row_count();

    for (int r = 1; r <= rows; ++r) screen.put_number(how.mark, r, 0);
    bool bad_interval = false;
    for (size_t i = 0; i < loans.size(); ++i) {
        const StagedLoan& loan = loans[i];
        const int r = targets.target[i];
        // A positive target is the row to update; otherwise the loan goes to a new row at the end.
        // Matched rows keep their repricing interval, which is set only on the new-row path.
        if (r > 0) {
            put_staged(screen, how, r, loan, false);
            if (how.merge_more) how.merge_more(r, loan);
            continue;
        }
        screen.append_row();
        const int added = screen.row_count();
        fill_new_row(screen, how, added, loan);
        if (how.interval && !put_new_interval(screen, how, added, loan.repricing_interval)) bad_interval = true;
    }

    // The painting runs once, either before or after the layout. If marks_before_layout is false,
    // the && skips the call here and the one after B_Locate_Controls does the work.
    bool any_missing = how.marks_before_layout && paint_rows_not_imported(g, targets.matched, rows);
    screen.B_Locate_Controls();
    if (!how.marks_before_layout) any_missing = paint_rows_not_imported(g, targets.matched, rows);
    if (any_missing) tell_rows_not_imported();
    if (bad_interval) {
        forms::beep();
        show_reminder(
            "At least one MBL's repricing interval is 0 or negative.\n"
            "Incorrect repricing intevals are set to 0 and marked in red.");
    }
    finish_import(screen, how.part);
}

}  // namespace

void merge_imported_loans(GridScreen& screen, const LoanImport& how) {
    // The pointer is changed out here because merge can return early when the staging cannot be
    // read or no targets are given; both ways come back to the line that restores it.
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    merge(screen, how);
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

namespace {

// The columns a description names, found by their keys in the screen's
// descriptor (0 where it has none); the mark is the hidden sort-key column.
LoanImport loan_import_of(const GridScreen& screen, import::ImportPart part, import::StagingPart staging) {
    // Numbers count from 1, which leaves 0 free to mean that no column has the key. Looking up by
    // key lets both Parts share one description although their numbers differ: the rate is column
    // 10 in 1G and 11 in 1H.
    auto col_of = [&](const char* key) {
        for (int c = 1; c <= static_cast<int>(screen.spec().columns.size()); ++c)
            if (screen.column(c).key == key) return c;
        return 0;
    };
    return {.part = part,
            .staging = staging,
            .id = col_of("loan_id"),
            .balance = col_of("balance"),
            .method = col_of("method"),
            .per_100 = col_of("per_100"),
            .originated = col_of("originated"),
            .original_term = col_of("original_term"),
            .io_term = col_of("io_term"),
            .balloon_term = col_of("balloon_term"),
            .rate = col_of("loan_rate"),
            .mark = col_of("sort_key"),
            .fixed_term = col_of("fixed_term"),
            .interval = col_of("interval")};
}

}  // namespace

// 1G takes the shared columns only: its line, factor, prepayment and risk
// weight stay, and it lays out its new rows before it marks the missing ones.
void update_part1g_with_imported_data(IndFixedRateMbls& screen) {
    merge_imported_loans(screen, loan_import_of(screen, import::ImportPart::P1G, import::StagingPart::Part1G));
}

void update_part1h_with_imported_data(IndVariableRateMbls& screen) {
    namespace c = part1h_col;
    LoanImport how = loan_import_of(screen, import::ImportPart::P1H, import::StagingPart::Part1H);
    // A matched loan takes the staged repricing date and floor, but its caps stay as they are. The
    // callback holds the screen by reference and is used only during the merge below.
    how.merge_more = [&screen](int r, const StagedLoan& loan) {
        put_staged_date(screen, c::first_repricing, r, loan.repricing_month, loan.repricing_year);
        screen.put_number(c::floor, r, loan.floor);
    };
    how.fill_more = [&screen](int r, const StagedLoan& loan) {
        put_staged_date(screen, c::first_repricing, r, loan.repricing_month, loan.repricing_year);
        // A new row has no caps of its own to keep, so both come from the import along with the
        // floor, and the cells are turned white once filled.
        for (auto [col, value] : {std::pair{c::annual_cap, loan.annual_cap}, std::pair{c::lifetime_rate, loan.lifetime_max},
                                  std::pair{c::floor, loan.floor}}) {
            screen.put_number(col, r, value);
            screen.grid().set_back_color(col, r, grid::kWhite);
        }
    };
    how.marks_before_layout = true;
    merge_imported_loans(screen, how);
}

}  // namespace tessaly::alm
