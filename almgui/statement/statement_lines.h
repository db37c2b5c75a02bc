#pragma once
// What each of the 119 statement lines is: typed on the Part 4 screen, fed by
// the writer of another Part, or computed. The statement screen, the chart of
// accounts and the certificate distribution all ask here, so a line is never
// locked on one screen and typeable on another.
namespace tessaly::alm {

enum class LineKind {
    Input,      // typed on the Part 4 screen
    Fed,        // set by Parts 1A-1H, 2 or 3; locked on the Part 4 screen
    Total,      // a subtotal or total
    Balancing,  // line 77, the plug that makes assets equal liabilities
};

// The kind of a line 1..119; the switchable loan lines 22-25, 37-40 and 44
// follow line_switch (read_mbls_switches), so read the switches first.
// Lines outside 1..119 are Total (nothing may type into them).
LineKind statement_line_kind(int line);

// True for a line that a Part 1, Part 2 or Part 3 screen feeds: the
// investment lines 48-57 and 59-67, the certificates 98-104, the borrowed
// funds 105-110 and a loan line switched to a business-loan screen.
bool is_fed_line(int line);

// Lines whose amount may be below zero: 1, 113 and 115-117.
bool line_may_be_negative(int line);

}  // namespace tessaly::alm
