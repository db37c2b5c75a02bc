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
// save_holdings runs them for a Part's HoldingsWriter (its screen, lines,
// record and own row checks), save_holdings_for_print writes its print copy
// and rebuild_lines_from_file its lines from the saved file.
// A refusal sets the status word to -1 and never back; the caller's draft
// offer and changed flag depend on it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/validators.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// The first cell of rows 1..rows, columns 1..cols (hidden ones too), row by
// row, that `is_red` says blocks the save; nullopt when there is none.
std::optional<std::pair<int, int>> first_red_cell(int rows, int cols,
                                                  const std::function<bool(int col, int row)>& is_red);

class GridScreen;

// The red-cell refusal: the Part's line ("In PART 1A - ..."), a line feed and
// `closing`, with the warning icon under the edition's title, then the cell
// it stopped on (a red cell the user may not find among a thousand rows, or
// one made red by a rule while it holds a value).
void refuse_red_cells(GridScreen& screen, int col, int row, const std::string& part_line,
                      const std::string& closing);

// A row check refuses a cell: the cell red, its screen in front with the
// cell active, a beep and `message` under "Reminder:". Always false, so that
// a check can return it.
bool refuse_cell(GridScreen& screen, int col, int row, const std::string& message);
// The screen in front with the cell active and the focus in its grid.
void bring_forward(GridScreen& screen, int col, int row);
// A button cell's button red: the schedule behind it refuses.
void set_button_red(grid::Sheet& g, int col, int row);
// A shared row rule's verdict (row_rules.h): a message refuses the cell as
// refuse_cell does, and gives true; none passes.
bool refused_by(GridScreen& screen, int col, int row, const std::optional<std::string>& message);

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
    // A line of the range that save_with_statement_lines leaves as stored:
    // one its Part does not feed now (a loan line switched to another
    // screen), or one inside the range that is no line of the Part.
    void keep_stored(int line);
    bool kept(int line) const;
    // The balance-weighted floor of each line, for a Part whose rows carry
    // one: save_with_statement_lines then sets the line data's floor too.
    void add_floor(int line, Single par, Single floor);
    bool has_floors() const { return has_floors_; }
    Single average_floor(int line) const;
    // The par total rounded half to even.
    Long amount(int line) const;
    // The averages; 0 for a line whose par total is not above 0.
    Single average_yield(int line) const;
    Single average_factor(int line) const;

private:
    struct Sum {
        Single par = 0, yield = 0, factor = 0, floor = 0;
        bool kept = false;
    };
    const Sum& at(int line) const { return sums_[static_cast<size_t>(line - first_)]; }
    // The par-weighted average of a sum; 0 for a line whose par total is not
    // above 0.
    Single average(int line, Single Sum::*of) const;
    int first_, last_;
    std::vector<Sum> sums_;
    bool has_floors_ = false;
};

// Sets the lines of `sums` (but those it keeps as stored) in the statement
// (the par totals) and in the line data (the average yield, the average
// factor for rising and for falling rates and, when it has floors, the
// average floor), and writes `data_file` (through write_data; none when data_file is
// empty), finance.dat with its totals recomputed and fmvinc.dat as one unit,
// where data_location says. finance.dat and fmvinc.dat are read first, so
// every other line and record is written back as stored; either one that
// already holds every value it would be given is not written again.
// Returns false, after the statement's message, when a total would not fit.
// Throws rt::RuntimeError when a file cannot be read or written. In both
// cases no file and neither finance_amount nor the part5c arrays change.
bool save_with_statement_lines(const std::string& data_file, const std::function<void(rt::TextWriter&)>& write_data,
                               const LineSums& sums);
// The same for a save that rebuilds the lines of several Parts at once: the
// sums set in their order, after `write_first` has added the unit's own files
// (first in it, the statement and the line data after them).
bool save_with_statement_lines(const std::function<void(rt::SaveUnit&)>& write_first,
                               const std::vector<LineSums>& sums);

// ---- One writer for every holdings Part -----------------------------------------

struct HoldingsWriter;

// What stops a save or a print copy: a red cell; a required number cell left
// empty, judged by its column (it would reach the file as no field and shift
// every later value of its record); and a list of the writer's
// `lists_needing_an_item` with no item chosen. A cell that does not apply to
// its row stops nothing.
bool blocks_save(const HoldingsWriter& writer, GridScreen& screen, int col, int row);

// The statement line of a row: the Part's first line less one plus the item
// of its "line" column, the first line less one when none is chosen (the
// refusal keeps such a row out of every file).
Integer statement_line(GridScreen& screen, int row, int first_line);
Integer statement_line(const grid::Sheet& g, int row, int line_col, const TextList& items, int first_line);

// Which file a row is written to.
enum class Copy { Data, Print };

// What the checks of the rows gather, shown once every row has passed: the
// CPR list, the par-and-book list, then the Part's own.
struct RowReminders {
    RowReminders(int id_col, int maturity_col);
    RowReminder low_cpr;
    RowReminder par_book;
    std::function<void()> own;
    void show() const;
};

// A Part's writer: its window, its lines and its own row checks. The rest
// it finds in the open screen's descriptor: the record a row is written as
// (the columns' fields in the record layout) and the columns it sums by
// their keys.
struct HoldingsWriter {
    std::string part{};     // "Part 1A", in the message of a failed save
    std::string part_line{};  // the first line of the red-cell refusal
    std::string window{};     // "Fixed_Rate_Bonds": the screen written is its open one
    int first_line = 0, last_line = 0;
    // The print copy's layout, when it differs from the data file's.
    const HoldingsLayout* print_layout = nullptr;
    // The lines that follow a row's record in either copy (a step bond's
    // schedule); none: the record is all.
    std::function<void(rt::TextWriter&, int row)> lines_after_record{};
    // The Part's own checks of a row whose maturity passed, in their order;
    // false once one refuses. None: the maturity checks are all.
    std::function<bool(int row, const Maturity&, RowReminders&)> row_passes{};
    // The List columns (keys) a row is not written without an item of (a
    // statement line to total on, an index). Not every required list: a
    // saved Part 2 row may hold no line (104) or no amortization frequency
    // (0), and is written back as it is.
    std::vector<std::string> lists_needing_an_item{};
    // The columns (keys) a row brings into its line's sums: its par, yield
    // and factor. A book column gives the par-and-book reminder (empty: none).
    std::string par = "par", book = "book", yield = "yield", rsf = "rsf";
    // The yield a row brings into its line's average when it is not its
    // yield cell's; none: the cell's.
    std::function<Single(int row)> line_yield{};
};

// Save, the closing prompt, the run and the save-all: with the screen open,
// refuses a cell that blocks_save (the cell red, the Part's line and "all
// red cells must be defined before an analysis can be run."), checks every
// row (its maturity, then row_passes) stopping at the first refusal, shows
// the reminders and writes the data file with the Part's statement lines as
// one unit (save_with_statement_lines). A file that cannot be read or
// written is reported and none changes. Status -1 on any refusal or failure.
void save_holdings(const HoldingsWriter& writer, const std::string& file_name, Integer& status);
// The print copy: the data file's records of the rows as they are, refused
// only by a cell that blocks_save. Throws rt::RuntimeError.
void save_holdings_for_print(const HoldingsWriter& writer, const std::string& file_name, Integer& status);
// "Part 1A was not saved; frbonds.dat, finance.dat and fmvinc.dat are as
// they were." and a line feed.
std::string not_saved_message(const std::string& part, const std::string& file_name);

// The reading of the file rebuild_lines_from_file takes, writing nothing:
// throws the reader's error, which names the file.
void read_lines_source(const std::string& data_file, const HoldingsLayout& layout, int max_rows);
// The rebuild of a Part's lines from its saved file of `layout` while the
// screen is closed; a scenario without the file, or with a draft marker in
// it, keeps its lines. Throws rt::RuntimeError.
void rebuild_lines_from_file(const std::string& data_file, const HoldingsLayout& layout, int max_rows,
                             int first_line, int last_line);

}  // namespace tessaly::alm
