/*
 * Tests the four business-loan files against the statement date and against limits within each
 * record. Each check reads its whole file first, gives up if it cannot be read or was saved with
 * errors, and then walks the records whose statement line is switched to its kind of screen.
 * Failures go out through passed and stop, and a set stop ends the walk. The 1G check must run
 * before the 1H check, which uses the line switches already loaded.
 */
#include "almgui/business_loans/business_loan_checks.h"

#include <string>
#include <vector>

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"

namespace tessaly::alm {
namespace {

// The values are the second index into line_switch, so they cannot be renumbered on their own.
enum Feed { portfolio = 1, individual = 2 };

bool fed_by(Integer line, Feed feed) {
    // The range test comes first so that a line number from the file cannot index outside the
    // switch table. Records on such a line are skipped without an error.
    return line >= 1 && line <= finance_line_count && line_switch[static_cast<size_t>(line)][feed];
}

// Reads a whole staged file; false (after the error box) when it cannot be.
template <class File, class Reader>
bool read_staged(const char* part, const char* name, Reader read, File& file, bool& passed, bool& stop) {
    // Opening and reading share one try block, so a file that cannot be opened is reported the
    // same way as one with bad contents. Only runtime errors are caught; other exceptions pass
    // through.
    try {
        auto in = common::open_data_file_in(name);
        file = read(in);
        return true;
    } catch (const rt::RuntimeError& e) {
        raise_file_problem(part, name, e, passed, stop);
        return false;
    }
}

bool reload_switches(const char* part, bool& passed, bool& stop) {
    return read_for_check(part, "mbllines.dat", read_mbls_switches, passed, stop);
}

// A file saved with errors is reported once by its Part and not read further.
template <class File>
bool saved_with_errors(const File& file, const char* part, bool& passed, bool& stop) {
    // Only validity 1 is reported. The reader returns no records for any non-zero validity, so
    // another such value leaves the caller nothing to check.
    if (file.validity != 1) return false;
    raise_error_lines({std::string(part) + " has input errors or is incomplete."}, passed, stop);
    return true;
}

// One rule of a record: raises its error when it fails; true when the
// checking must end now.
bool fails(bool failed, const std::string& first, const char* second, bool& passed, bool& stop) {
    // The result is stop, not whether the rule failed. Callers chain rules with ||, so after a
    // failure that does not set stop the next rule is still tested, and one record can raise
    // several errors.
    if (!failed) return false;
    raise_error_lines({first, second}, passed, stop);
    return stop;
}

// Strictly greater, so a month whose key equals the statement's passes.
bool after_statement(const LoanMonth& m) { return month_key(m.month, m.year) > statement_date_key; }
Long elapsed(const LoanMonth& m) { return months_before_statement(m.month, m.year); }

}  // namespace

void check_pt_1e(bool& passed, bool& stop) {
    if (!reload_switches("Part 1E", passed, stop)) return;
    BusinessLoanFile<FrmblsRecord> file;
    if (!read_staged("Part 1E", "frmbls.dat", read_frmbls, file, passed, stop)) return;
    if (saved_with_errors(file, "Part 1E", passed, stop)) return;
    for (const FrmblsRecord& r : file.records) {
        // Lines switched to the individual-loan screens are left to 1G and 1H.
        if (!fed_by(r.line, portfolio)) continue;
        if (fails(after_statement(r.first_offered), "In Part 1E, the Loan with ID: " + r.loan_type,
                  "The Loan Origination date is after the Financial Statement Date.", passed, stop))
            return;
    }
}

void check_pt_1f(bool& passed, bool& stop) {
    if (!reload_switches("Part 1F", passed, stop)) return;
    BusinessLoanFile<VrmblsRecord> file;
    if (!read_staged("Part 1F", "vrmbls.dat", read_vrmbls, file, passed, stop)) return;
    if (saved_with_errors(file, "Part 1F", passed, stop)) return;
    for (const VrmblsRecord& r : file.records) {
        if (!fed_by(r.line, portfolio)) continue;
        const std::string first = "In Part 1F, the Loan with ID: " + r.loan_type;
        if (fails(after_statement(r.first_offered), first,
                  "The Loan Date First Offered is after the Financial Statement Date.", passed, stop) ||
            fails(r.floor > r.average_yield, first, "The Yield is less than the Floor.", passed, stop))
            return;
    }
}

void check_pt_1g(bool& passed, bool& stop) {
    if (!reload_switches("Part 1G", passed, stop)) return;
    BusinessLoanFile<IfrmblsRecord> file;
    if (!read_staged("Part 1G", "ifrmbls.dat", read_ifrmbls, file, passed, stop)) return;
    if (saved_with_errors(file, "Part 1G", passed, stop)) return;
    // Stored before the records are tested, so an early stop still leaves the full count. If the
    // file was unreadable or saved with errors, the earlier value remains.
    part1g_row_count = file.row_count;
    for (const IfrmblsRecord& r : file.records) {
        if (!fed_by(r.line, individual)) continue;
        const std::string first = "In Part 1G, the Loan with ID: " + r.loan_id;
        const Long months = elapsed(r.originated);
        // These method codes hold for 1G only; 1H numbers its methods differently.
        constexpr Integer balloon = 2, interest_only_balloon = 5, per_100 = 6;
        if (fails(after_statement(r.originated), first,
                  "The Loan Origination date is after the Financial Statement Date.", passed, stop) ||
            fails(r.method != per_100 && r.original_term.total_months() <= months, first,
                  "The original term is expired.", passed, stop) ||
            fails((r.method == balloon || r.method == interest_only_balloon) &&
                      r.balloon_term.total_months() <= months,
                  first, "The balloon term is expired.", passed, stop))
            return;
    }
}

void check_pt_1h(bool& passed, bool& stop) {
    // Unlike the other three checks, this one does not reload the line switches, so running it
    // alone would test against whatever they last held.
    BusinessLoanFile<IvrmblsRecord> file;
    if (!read_staged("Part 1H", "ivrmbls.dat", read_ivrmbls, file, passed, stop)) return;
    if (saved_with_errors(file, "Part 1H", passed, stop)) return;
    for (const IvrmblsRecord& r : file.records) {
        if (!fed_by(r.line, individual)) continue;
        const std::string first = "In Part 1H, the Loan with ID: " + r.loan_id;
        const Long months = elapsed(r.originated);
        // Here 7 and 8 play the parts that 5 and 6 play in 1G, so the constants cannot be shared
        // between the two checks.
        constexpr Integer balloon = 2, hybrid_interest_only_balloon = 7, per_100 = 8;
        if (fails(after_statement(r.originated), first,
                  "The Loan Origination Date is after the Financial Statement Date.", passed, stop) ||
            fails(r.floor > r.loan_rate, first, "The Yield is less than the Floor.", passed, stop) ||
            fails(r.method != per_100 && r.original_term.total_months() <= months, first,
                  "The original term is expired.", passed, stop) ||
            fails((r.method == balloon || r.method == hybrid_interest_only_balloon) &&
                      r.balloon_term.total_months() <= months,
                  first, "The balloon term is expired.", passed, stop))
            return;
    }
}

}  // namespace tessaly::alm
