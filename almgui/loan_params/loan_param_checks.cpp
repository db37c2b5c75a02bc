/*
 * Tests the staged loan-parameter files before a run and reports each problem through the passed
 * and stop flags. Parts 6 and 7 share one path: reload the line switches, read the whole file,
 * then put each record through check_line, with ParamMessages holding what differs between them.
 * Parts 8 and 9 only test that a file which is present can be read. Once stop is set, no further
 * line is checked.
 */
#include "almgui/loan_params/loan_param_checks.h"

#include <string>

#include "almgui/loan_params/loan_param_files.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"

namespace tessaly::alm {
namespace {

struct ParamMessages {
    const char* part;  // "Part 6"
    const char* file;
    const char* offered_first;  // rule 1's first line, before the line number
    const char* par_first;      // rule 2's first line, before the line number
    bool par_rule_on_fed_lines;  // Part 6 also tests lines fed by a business-loan Part
};

// check_line depends on line_switch, so the switches are read afresh first; a false result ends
// the check before the parameter file is opened.
bool reload_switches(const char* part, bool& passed, bool& stop) {
    return read_for_check(part, "mbllines.dat", read_mbls_switches, passed, stop);
}

// The two rules of one line's parameters; true when the checking must end.
bool check_line(const ParamMessages& m, int line, const LoanParams& r, bool& passed, bool& stop) {
    const std::string number = std::to_string(line);
    const bool editable = line_switch[static_cast<size_t>(line)][3];
    const Integer mode = part5c_rate_mode[static_cast<size_t>(fmvinc_record_of_line(line))];
    // A date equal to the statement date passes. This rule needs non_rate_sensitive to differ from
    // 1 and the next needs it to be 1, so a line raises at most one error.
    if (finance_amount[line] > 0 && r.rate_sensitive != 1 && r.non_rate_sensitive != 1 && editable &&
        month_key(r.offered_month, r.offered_year) > statement_date_key) {
        raise_error_lines({m.offered_first + number + " " + finance_title[line],
                           "The Date First Offered is after the Financial Statement Date."},
                          passed, stop);
        if (stop) return true;
    }
    // Part 6 applies this rule to fed lines as well, while Part 7 leaves them out.
    if (mode == 1 && r.non_rate_sensitive == 1 && (m.par_rule_on_fed_lines || editable)) {
        raise_error_lines({m.par_first + number, finance_title[line] + " is Non-Rate Sensitive ", " ",
                           "In Part 5c, INCOME SIMULATION INPUTS, the value for Line No. " + number,
                           " must therefore use the %-of-par-value model."},
                          passed, stop);
        if (stop) return true;
    }
    return false;
}

// Loads the whole file before a line is checked, so a damaged file gives one file error and no
// line errors from half of it.
template <class File, class Reader>
bool read_staged(const ParamMessages& m, Reader read, File& file, bool& passed, bool& stop) {
    try {
        auto in = common::open_data_file_in(m.file);
        file = read(in);
        return true;
    } catch (const rt::RuntimeError& e) {
        raise_file_problem(m.part, m.file, e, passed, stop);
        return false;
    }
}

}  // namespace

void check_pt_6(bool& passed, bool& stop) {
    static const ParamMessages m{"Part 6", "frate.dat", "In Part 6, Line No. ",
                                 "In Part 6:  PARAMETERS FOR FIXED-RATE LOANS, the entry for Line No. ", true};
    if (!reload_switches(m.part, passed, stop)) return;
    FrateFile file{};
    if (!read_staged(m, read_frate, file, passed, stop)) return;
    for (int r = 1; r <= frate_record_count; ++r)
        if (check_line(m, r + 1, file[static_cast<size_t>(r)], passed, stop)) return;
}

void check_pt_7(bool& passed, bool& stop) {
    static const ParamMessages m{"Part 7", "vrate.dat", "In Part 7, PARAMETERS FOR VARIABLE-RATE LOANS, Line No. ",
                                 "In Part 7:  PARAMETERS FOR VARIABLE-RATE LOANS, the entry for Line No. ", false};
    if (!reload_switches(m.part, passed, stop)) return;
    VrateFile file{};
    if (!read_staged(m, read_vrate, file, passed, stop)) return;
    for (int r = 1; r <= vrate_record_count; ++r)
        if (check_line(m, r + 26, file[static_cast<size_t>(r)], passed, stop)) return;
}

namespace {
// A scenario without the file is left to the engine as before: only a
// file that is there and damaged is this check's to refuse.
void check_mode_file(const char* part, const char* file, bool& passed, bool& stop) {
    if (!common::data_file_exists(file)) return;
    try {
        auto in = common::open_data_file_in(file);
        // The values are dropped: reading them without an exception is the whole test.
        read_mode_file(in);
    } catch (const rt::RuntimeError& e) {
        raise_file_problem(part, file, e, passed, stop);
    }
}
}  // namespace

void check_pt_8(bool& passed, bool& stop) { check_mode_file("Part 8", "prepay.dat", passed, stop); }
void check_pt_9(bool& passed, bool& stop) { check_mode_file("Part 9", "season.dat", passed, stop); }

}  // namespace tessaly::alm
