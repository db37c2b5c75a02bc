#include "almgui/bonds/holdings_checks.h"

#include <optional>
#include <string>

#include "almgui/bonds/frbonds_file.h"
#include "almgui/bonds/vr_bond_tables.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"

namespace tessaly::alm {
namespace {

// A line outside the line data counts as one without a market rate.
Integer rate_mode_of_line(Integer line) { return part5c_rate_mode[static_cast<size_t>(fmvinc_record_of_line(line))]; }

// Fixed to Float, Float to Fixed and the two range bonds float on a LIBOR.
bool is_floating(Integer type) { return type >= vr_type::fixed_to_float && type <= vr_type::range_bond_2; }

// The index flag of a LIBOR-type item ("1 Month" ... "1 Year"); 0 for none.
int libor_index_flag(Integer libor_type) {
    switch (libor_type) {
        case 1: return index_flag::libor_1_month;
        case 2: return index_flag::libor_3_month;
        case 3: return index_flag::libor_6_month;
        case 4: return index_flag::libor_1_year;
        default: return 0;
    }
}

// The Part's saved file when its records are to be checked: one that cannot
// be read, or that says the Part has errors, is the run's error instead.
template <class File>
std::optional<File> file_to_check(const std::string& part, const char* name, File (*read)(rt::TextReader&),
                                  bool& passed, bool& stop) {
    File file;
    try {
        auto in = common::open_data_file_in(name);
        file = read(in);
    } catch (const rt::RuntimeError& e) {
        raise_file_problem(part.c_str(), name, e, passed, stop);
        return std::nullopt;
    }
    if (file.validity == 1) {
        raise_error_lines({part + " has input errors or is incomplete."}, passed, stop);
        return std::nullopt;
    }
    return file;
}

void check_callable_rate(const std::string& part, const std::string& id, Integer line, bool& passed, bool& stop) {
    if (rate_mode_of_line(line) != 0) return;
    raise_error_lines({"In " + part + ", the Callable Bond with ID: " + id,
                       "Does not have a current market rate in Part 5C and it must have one.",
                       "Callable bonds require a current market rate."},
                      passed, stop);
}

}  // namespace

void check_pt_1a(bool& passed, bool& stop) {
    const std::optional<Part1aFile> file = file_to_check(std::string("Part 1A"), "frbonds.dat", read_frbonds, passed, stop);
    if (!file) return;
    for (const Part1aRecord& r : file->records) {
        // Only a callable step-up row carries its steps in the file.
        if (r.has_step_lines() && r.steps.count == 0) {
            raise_error_lines({"In Part 1A, the Stepup Bond with ID: " + r.id, "Has no stepup dates defined"}, passed,
                              stop);
            if (stop) return;
        }
        check_maturity("In Part 1A, the Bond with ID: " + r.id, months_after_statement(r.maturity_month, r.maturity_year),
                       passed, stop);
        if (stop) return;
        if (r.callable == 1) check_callable_rate("Part 1A", r.id, r.line, passed, stop);
        if (stop) return;
    }
}

void check_pt_1c(bool& passed, bool& stop) {
    const std::optional<Part1cFile> file = file_to_check(std::string("Part 1C"), "vrbonds.dat", read_vrbonds, passed, stop);
    if (!file) return;
    for (const Part1cRecord& r : file->records) {
        // A row marks its index before its rules run; rows after a stop mark
        // nothing. Other types mark nothing whatever their LIBOR cell holds.
        if (is_floating(r.type)) mark_index_referenced(libor_index_flag(r.libor_type));
        check_maturity("In Part 1C, the Bond with ID: " + r.id, months_after_statement(r.maturity_month, r.maturity_year),
                       passed, stop);
        if (stop) return;
        if (is_floating(r.type) && r.callable == 1) check_callable_rate("Part 1C", r.id, r.line, passed, stop);
        if (stop) return;
    }
}

}  // namespace tessaly::alm
