#pragma once
// What every holdings writer (Parts 1A-1H and 2) does the same way, so that
// each Part's writer holds only its columns, its row checks and its record:
//
//   1. refuse a grid that still has a red cell (first_red_cell);
//   2. run the Part's row checks, stopping at the first failure;
//   3. sum par, par x yield and par x factor per statement line (LineSums);
//   4. save_with_statement_lines: read finance.dat and fmvinc.dat, set the
//      Part's lines and their line data, and write the data file, finance.dat
//      and fmvinc.dat as one unit - all three replaced, or none.
// A refusal sets the status word to -1 and never back; the caller's draft
// offer and changed flag depend on it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/program_state.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// The first cell of rows 1..rows, columns 1..cols (hidden ones too), row by
// row, that `is_red` says blocks the save; nullopt when there is none.
std::optional<std::pair<int, int>> first_red_cell(int rows, int cols,
                                                  const std::function<bool(int col, int row)>& is_red);

// The red-cell refusal: the Part's line ("In PART 1A - ..."), a line feed and
// `closing`, with the warning icon under the edition's title.
void refuse_red_cells(const std::string& part_line, const std::string& closing);

class GridScreen;

// A row check refuses a cell: the cell red, its screen in front with the
// cell active, a beep and `message` under "Reminder:". Always false, so that
// a check can return it.
bool refuse_cell(GridScreen& screen, int col, int row, const std::string& message);

// Months from the statement month to a month and two-digit year; days do
// not count.
Long months_from_statement(Long month, Long year_2digit);

// The maturity checks that open a row's checks, in their order. A text that
// is no mm-dd-yy date: a beep, the cell red, "The Maturity Date is not a
// valid date" and the focus to the grid (the screen is not brought forward).
bool maturity_is_date(GridScreen& screen, int col, int row);
// A date on or before the statement date, or more than 60 years after it,
// is refused (refuse_cell); one that passes comes back as its key
// (yyyymmdd) and its months from the statement month.
struct Maturity {
    Long key = 0;
    Long months = 0;
};
std::optional<Maturity> maturity_in_range(GridScreen& screen, int col, int row);

// A reminder of a writer that names rows: after its heading one line per row,
// "The Maturity Date of <date> with ID# or CUSIP# <id>", while the text is
// shorter than 600 characters, then "And Others" once; shown with its
// closing under "Reminder:", and only when some row was named.
class RowReminder {
public:
    RowReminder(std::string heading, std::string closing, int id_col, int maturity_col);
    void add(const grid::Sheet& g, int row);
    bool any() const { return listed_ > 0; }
    void show() const;

private:
    std::string text_, closing_;
    int id_col_, maturity_col_;
    int listed_ = 0;
    bool others_ = false;
};

// The two every investment writer may give, once all rows have passed:
// par and book value 15% or more apart, and a CPR under 4%.
RowReminder par_book_reminder(int id_col, int maturity_col);
RowReminder low_cpr_reminder(int id_col, int maturity_col);

// Per statement line of a Part: the par total and the sums of par x yield and
// par x rate sensitivity factor, in single precision as the stored averages
// always were.
class LineSums {
public:
    LineSums(int first_line, int last_line);
    int first_line() const { return first_; }
    int last_line() const { return last_; }
    bool covers(int line) const { return line >= first_ && line <= last_; }
    // A line the Part does not feed adds nothing.
    void add(int line, Single par, Single yield, Single factor);
    // The par total rounded half to even.
    Long amount(int line) const;
    // The averages; 0 for a line whose par total is not above 0.
    Single average_yield(int line) const;
    Single average_factor(int line) const;

private:
    struct Sum {
        Single par = 0, yield = 0, factor = 0;
    };
    const Sum& at(int line) const { return sums_[static_cast<size_t>(line - first_)]; }
    int first_, last_;
    std::vector<Sum> sums_;
};

// Sets the lines of `sums` in the statement (the par totals) and in the line
// data (the average yield, and the average factor for rising and for falling
// rates), and writes `data_file` (through write_data; none when data_file is
// empty), finance.dat with its totals recomputed and fmvinc.dat as one unit,
// where data_location says. finance.dat and fmvinc.dat are read first, so
// every other line and record is written back as stored; either one that
// already holds every value it would be given is not written again.
// Returns false, after the statement's message, when a total would not fit.
// Throws rt::RuntimeError when a file cannot be read or written. In both
// cases no file and neither finance_amount nor the part5c arrays change.
bool save_with_statement_lines(const std::string& data_file, const std::function<void(rt::TextWriter&)>& write_data,
                               const LineSums& sums);

}  // namespace tessaly::alm
