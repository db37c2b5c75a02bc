/*
 * Decides whether a staged scenario may go to the engine, by comparing its data files with each
 * other and with fixed limits. cross_validate loads the shared figures, titles and switches, then
 * walks the table of cross_check_rows in order and gives each check the same two flags. `passed`
 * carries the verdict while later checks still run; `stop` ends the walk at once. The reporting
 * helpers receive both flags, so a check that may have more to report looks at `stop` after each
 * message.
 */
#include "almgui/shell/cross_checks.h"
#include "almgui/shell/rate_checks.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "almgui/statement/fee_figures.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/scenario_files.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// The line number and the percentage in this text are the index 77 and the limit 0.5 in
// check_pt_4; a change to one needs the other.
const char* const balancing_line_question =
    "The Balancing Account on Line 77 of the Financial Statement is greater\n"
    "than .5% of assets which is considered a material amount. \n"
    "Do you want to proceed with the analysis anyway? YES or NO\n\n"
    "If no is selected the analysis will be aborted.";

namespace {

// Only No counts as a refusal; any other answer lets the run go on.
bool answered_no(const std::string& text, dialogs::Icon icon) {
    return dialogs::msgbox(text, dialogs::Buttons::YesNo, icon, app_title) == dialogs::Answer::No;
}

void file_problem(const char* part, const char* file, const rt::RuntimeError& e, bool& passed, bool& stop) {
    raise_file_problem(part, file, e, passed, stop);
}

// The Part 5B layout in use, or the read error of feeexptp.dat.
std::optional<Integer> layout_marker(std::optional<rt::RuntimeError>& error) {
    // On a read error the result is empty and `error` holds a copy of the exception, so the caller
    // chooses whether to report it. On success `error` is left untouched.
    try {
        auto in = common::open_data_file_in("feeexptp.dat");
        return read_fee_layout_file(in);
    } catch (const rt::RuntimeError& e) {
        error = e;
        return std::nullopt;
    }
}

}  // namespace

// ---- The checks ----------------------------------------------------------------

void check_pt_4(bool& passed, bool& stop) {
    const Long assets = finance_amount[80];
    if (assets <= 0) {
        raise_error_lines({"Total Assets Must be > 0"}, passed, stop);
        return;
    }
    const double balancing = std::llabs(static_cast<long long>(finance_amount[77]));
    const Single ratio = static_cast<Single>(balancing * 100.0 / static_cast<double>(assets));
    if (ratio > 0.5f) {
        // The user's No sets both flags, so no later check runs. Yes leaves `passed` as the
        // earlier checks left it.
        if (answered_no(balancing_line_question, dialogs::Icon::Exclamation)) {
            passed = false;
            stop = true;
        }
    }
}

// Index 0 stays unused so that the sums are numbered like the file's columns, from 1.
void check_pt_3(bool& passed, bool& stop) {
    std::array<std::int64_t, 7> sums{};
    try {
        auto in = common::open_data_file_in("certs.dat");
        const CertsAmounts amounts = read_certs_file(in);
        // Adds up each column over all buckets. `sums` has room for columns 1 to 6, so
        // certs_file_lines must not grow past 6 without it.
        for (size_t bucket = 1; bucket <= certs_file_buckets; ++bucket)
            for (size_t column = 1; column <= certs_file_lines; ++column) sums[column] += amounts[bucket][column];
    } catch (const rt::RuntimeError& e) {
        file_problem("Part 3", "certs.dat", e, passed, stop);
        return;
    }
    for (int column = 1; column <= 6; ++column) {
        const int line = 97 + column;
        if (sums[column] == finance_amount[line]) continue;
        raise_error_lines({"The Total for Line No. " + finance_line_label[line] + finance_title[line],
                           "Does not match the corresponding entry in the Financial Statement(Part 3)"},
                          passed, stop);
        if (stop) return;
    }
}

void check_pt_5a(bool& passed, bool& stop) {
    Long kind = 0;
    Long ramp_months = 0;
    try {
        auto in = common::open_data_file_in("shock.dat");
        const ShockFile shock = read_shock_file(in);
        kind = static_cast<Long>(shock.numbers[10]);
        ramp_months = static_cast<Long>(shock.numbers[11]);
    } catch (const rt::RuntimeError& e) {
        file_problem("Part 5A", "shock.dat", e, passed, stop);
        return;
    }
    // The limit holds for kind 1 only; with any other kind the month count is ignored. 24 months
    // pass, 25 are reported.
    if (kind == 1 && ramp_months > 24)
        raise_error_lines({"The number of Ramp Months in Part 5A cannot be greater than 24 for a ramped shock test."},
                          passed, stop);
}

void check_pt_5b(bool& passed, bool& stop) {
    double fee_income = 0;
    double operating_expense = 0;
    // A marker that cannot be read is reported under its own name (once, here),
    // so the user is not sent to a figures file that is fine.
    std::optional<rt::RuntimeError> error;
    const auto marker = layout_marker(error);
    if (!marker) {
        file_problem("Part 5B", "feeexptp.dat", *error, passed, stop);
        return;
    }
    // Marker 1 means that feeexp.dat holds the figures. For any other marker check_pt_5b_alt reads
    // feeexp2.dat instead, so one run checks only one of the two layouts.
    if (*marker != 1) return;
    try {
        auto in = common::open_data_file_in("feeexp.dat");
        const FeeFigureRows rows = read_fee_figures(in, 1);
        fee_income = rows[1][1].value;
        operating_expense = rows[3][1].value;
    } catch (const rt::RuntimeError& e) {
        file_problem("Part 5B", "feeexp.dat", e, passed, stop);
        return;
    }
    // The two totals are tested separately: when both are zero the user gets both messages, unless
    // the first one sets `stop`.
    if (fee_income == 0) {
        raise_error_lines({"Total Fee Income In Part 5b must be non-zero."}, passed, stop);
        if (stop) return;
    }
    if (operating_expense == 0)
        raise_error_lines({"Total Operating Expense In Part 5b must be non-zero."}, passed, stop);
}

void check_pt_5b_alt(bool& passed, bool& stop) {
    // Rows 1-3 of the by-year grid, six cells of (entry flag, value) each.
    std::array<std::array<double, 6>, 4> rows{};
    // The annualized check has already reported a marker it could not read.
    std::optional<rt::RuntimeError> error;
    const auto marker = layout_marker(error);
    // An unreadable marker ends this check in silence, which is right only while check_pt_5b
    // stands before it in the table and reports the error.
    if (!marker || *marker == 1) return;
    try {
        auto in = common::open_data_file_in("feeexp2.dat");
        const FeeFigureRows read = read_fee_figures(in, 6);
        // The cells read from the file are numbered from 1 and the local ones from 0, hence p + 1.
        for (size_t row = 1; row <= 3; ++row)
            for (size_t p = 0; p < 6; ++p) rows[row][p] = read[row][p + 1].value;
    } catch (const rt::RuntimeError& e) {
        file_problem("Part 5B", "feeexp2.dat", e, passed, stop);
        return;
    }
    auto any_zero = [](const std::array<double, 6>& cells) {
        for (double v : cells)
            if (v == 0) return true;
        return false;
    };
    // One zero cell is enough for the message, whatever the other cells of the row hold.
    if (any_zero(rows[1])) {
        raise_error_lines({"Total Fee Income In Part 5b must be non-zero for all 5 years."}, passed, stop);
        if (stop) return;
    }
    if (any_zero(rows[3]))
        raise_error_lines({"Total Operating Expense In Part 5b must be non-zero for all 5 years."}, passed, stop);
}

void check_pt_10a(bool& passed, bool& stop) {
    // Blocks are numbered from 1 to 18 as in the file, with index 0 unused, so armcap_blocks must
    // not exceed 18.
    std::array<std::array<Single, 10>, 19> shares{};
    try {
        // Every field of every block is read as its layout says, although only
        // the shares are checked: the engine takes the caps and rates too.
        auto in = common::open_data_file_in("armcap.dat");
        const ArmcapBlocks blocks = read_armcap_file(in);
        for (size_t block = 1; block <= armcap_blocks; ++block) shares[block] = blocks[block].shares;
    } catch (const rt::RuntimeError& e) {
        file_problem("Part 10A", "armcap.dat", e, passed, stop);
        return;
    }
    // The switches have to be read before the loop below, which uses them to pass over lines. If
    // they cannot be read, no block is checked.
    try {
        read_mbls_switches();
    } catch (const rt::RuntimeError& e) {
        file_problem("Part 10A", "mbllines.dat", e, passed, stop);
        return;
    }
    for (int block = 1; block <= 18; ++block) {
        const int line = 26 + block;
        // A line fed by a business-loan Part takes its caps from that Part.
        if (!line_switch[line][3]) continue;
        Single sum = 0;
        for (Single pct : shares[static_cast<size_t>(block)]) sum += pct;
        // Shares that add up to less than 100 are accepted: 60 and 40 pass, 60 and 41 are
        // reported.
        if (sum <= 100.0f) continue;
        raise_error_lines({"In Part 10A:  CAPS ON VR LOANS, the sum of the percentages in",
                           "Line No. " + std::to_string(line) + "  " + finance_title[line] + " is greater than 100 "},
                          passed, stop);
        if (stop) return;
    }
}

// ---- The driver ----------------------------------------------------------------

const std::vector<CheckRow>& cross_check_rows() {
    // The order of the rows is the order in which the checks run and the user meets their
    // messages. A row with {} has no check of its own and does something only when one is plugged
    // in for its id. The name is shown to the user when a check throws.
    static const std::vector<CheckRow> rows = {
        {CheckId::pt_4, "check_pt_4", check_pt_4},
        {CheckId::pt_3, "check_pt_3", check_pt_3},
        {CheckId::pt_1a, "check_pt_1a", {}},
        {CheckId::pt_1b, "check_pt_1b", {}},
        {CheckId::pt_1c, "check_pt_1c", {}},
        {CheckId::pt_1d, "check_pt_1d", {}},
        {CheckId::pt_1e, "check_pt_1e", {}},
        {CheckId::pt_1f, "check_pt_1f", {}},
        {CheckId::pt_1g, "check_pt_1g", {}},
        {CheckId::pt_1h, "check_pt_1h", {}},
        {CheckId::pt_2, "check_pt_2", {}},
        {CheckId::pt_5a, "check_pt_5a", check_pt_5a},
        {CheckId::pt_5b, "check_pt_5b", check_pt_5b},
        {CheckId::pt_5b_alt, "check_pt_5b_alt", check_pt_5b_alt},
        {CheckId::pt_6, "check_pt_6", {}},
        {CheckId::pt_7, "check_pt_7", {}},
        {CheckId::pt_8, "check_pt_8", {}},
        {CheckId::pt_9, "check_pt_9", {}},
        {CheckId::yield_curve, "check_yield_curve", {}},
        {CheckId::engine_params, "check_engine_param_files", {}},
        {CheckId::pt_10a, "check_pt_10a", check_pt_10a},
        {CheckId::pt_5c, "check_pt_5c", check_pt_5c},
        {CheckId::index_reminder, "check_index_reminder", check_index_reminder},
        {CheckId::zero_index_rates, "check_zero_index_rates", check_zero_index_rates},
    };
    return rows;
}

// False keeps run_analysis from calling the engine. The result is true only if every check that
// ran left `passed` true and none set `stop`.
bool cross_validate() {
    common::LocationScope temp("temp");
    try {
        // The checks work on what these readers load, such as finance_amount and finance_title, so
        // one unreadable file ends the validation before the first check.
        read_finance_titles();
        read_alm_dates();
        read_finance_statement();
        read_fmvinc();
        read_zero_rate_flags();
        read_offer_switches();
    } catch (const rt::RuntimeError& e) {
        dialogs::msgbox(std::string("The scenario could not be checked: a file of it could not be read.\n") +
                            e.what() + "\nThe file is as it was; no results were written.\n\nAnalysis aborted!",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return false;
    }

    bool passed = true;
    bool stop = false;
    for (const CheckRow& row : cross_check_rows()) {
        const CrossCheck plugged = plugged_cross_check(row.id);
        // A plugged check replaces the built-in one; the two never both run. With neither, the row
        // is passed over without a message.
        const CrossCheck check = plugged ? plugged : row.built_in;
        if (!check) continue;
        // An error that a check does not handle itself becomes a message like the others, and the
        // next rows still run unless it sets `stop`.
        try {
            check(passed, stop);
        } catch (const rt::RuntimeError& e) {
            raise_error_lines({std::string("The check ") + row.name + " could not read the scenario:", e.what()},
                              passed, stop);
        }
        // `stop` alone is enough to refuse the run, whatever `passed` says.
        if (stop) return false;
    }
    return passed;
}

}  // namespace tessaly::alm
