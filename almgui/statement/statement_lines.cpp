/*
 * Sorts statement lines by number into their kinds from fixed ranges, except the switchable loan
 * lines, whose kind is looked up in line_switch on each call and so can change while the program
 * runs.
 */
#include "almgui/statement/statement_lines.h"

#include "almgui/core/program_state.h"

namespace tessaly::alm {

namespace {

bool in(int line, int first, int last) { return line >= first && line <= last; }

bool switchable_loan_line(int line) { return in(line, 22, 25) || in(line, 37, 40) || line == 44; }

}  // namespace

bool is_fed_line(int line) {
    if (switchable_loan_line(line)) return !line_switch[static_cast<size_t>(line)][3];
    return in(line, 48, 57) || in(line, 59, 67) || in(line, 98, 110);
}

LineKind statement_line_kind(int line) {
    if (line < 1 || line > finance_line_count) return LineKind::Total;
    if (line == 77) return LineKind::Balancing;
    if (is_fed_line(line)) return LineKind::Fed;
    switch (line) {
        case 26: case 45: case 47: case 58: case 68: case 69: case 78: case 80:
        case 85: case 91: case 97: case 111: case 114: case 118: case 119:
            return LineKind::Total;
        default:
            return LineKind::Input;
    }
}

bool line_may_be_negative(int line) { return line == 1 || line == 113 || in(line, 115, 117); }

}  // namespace tessaly::alm
