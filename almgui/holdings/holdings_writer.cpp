/*
 * Turns the rows of a holdings grid into a data file plus par-weighted totals on the financial
 * statement. A save first looks for blocking cells, then checks every row, and only then sums the
 * rows into LineSums and hands them to save_with_statement_lines, so a refused row leaves no file
 * touched. That function works on the program-wide finance_amount and part5c arrays, reloading
 * them from disk first and putting them back if the save does not go through. A rebuild takes the
 * same last step, with its sums coming from a stored data file instead of the grid.
 */
#include "almgui/holdings/holdings_writer.h"

#include <algorithm>
#include <stdexcept>

#include "almgui/core/messages.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/validators.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::alm {

// Rows and columns count from 1, and the result is (column, row), the order in which is_red takes
// them. With zero rows nothing is tested and the result is nullopt.
std::optional<std::pair<int, int>> first_red_cell(int rows, int cols,
                                                  const std::function<bool(int col, int row)>& is_red) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            if (is_red(c, r)) return std::make_pair(c, r);
    return std::nullopt;
}

// This only reports: the cell's colour is left alone, so the caller must already have painted a
// cell that blocks for another reason.
void refuse_red_cells(GridScreen& screen, int col, int row, const std::string& part_line,
                      const std::string& closing) {
    const std::string where = screen.cell_name(col, row);
    screen.set_save_refusal(where + " is red.");
    tell(refusal_text(part_line + "\n" + closing, where));
}

// ---- Row checks ---------------------------------------------------------------------

void bring_forward(GridScreen& screen, int col, int row) {
    screen.form().show();
    screen.grid().set_active_cell(col, row);
    screen.grid().set_focus();
}

void set_button_red(grid::Sheet& g, int col, int row) {
    // The cell type is tested inside the update, so a cell that is no button keeps its colours.
    g.update(col, row, [](grid::Cell& cell) {
        if (cell.type() == grid::CellType::Button) cell.set_button_color(grid::kRed);
    });
}

bool refuse_cell(GridScreen& screen, int col, int row, const std::string& message) {
    screen.set_save_refusal(screen.cell_name(col, row) + "\n" + message);
    screen.grid().set_back_color(col, row, grid::kRed);
    bring_forward(screen, col, row);
    forms::beep();
    show_reminder(message);
    return false;
}

// The sense is the reverse of refuse_cell, which returns false: here true means the row is
// refused, so a check must stop on true.
bool refused_by(GridScreen& screen, int col, int row, const std::optional<std::string>& message) {
    if (message) refuse_cell(screen, col, row, *message);
    return message.has_value();
}

// With a statement of March 2024, month 1 of a year that expands to 2026 gives (2026 - 2024) * 12
// + 1 - 3 = 22. A month before the statement month gives a negative count.
Long months_from_statement(Long month, Long year_2digit) {
    return (common::expand_year(year_2digit) - statement_year) * 12 + month - statement_month;
}

bool maturity_is_date(GridScreen& screen, int col, int row) {
    grid::Sheet& g = screen.grid();
    if (is_valid_mm_dd_yy(g.text(col, row))) return true;
    forms::beep();
    g.set_back_color(col, row, grid::kRed);
    show_reminder("The Maturity Date is not a valid date");
    g.set_focus();
    return false;
}

// The text must already have passed maturity_is_date, because it is turned into a key and split
// here without another test of its form.
std::optional<Maturity> maturity_in_range(GridScreen& screen, int col, int row) {
    const std::string maturity = screen.grid().text(col, row);
    const Long key = date_key(maturity);
    // Keys are yyyymmdd numbers, so comparing them compares the dates. The statement date itself
    // is refused, while a later day in the same month passes with months = 0.
    if (key <= statement_date_key) {
        refuse_cell(screen, col, row, "Maturity Date must be later than Financial Statement Date.");
        return std::nullopt;
    }
    Long month = 0, day = 0, year = 0;
    split_mm_dd_yy(maturity, month, day, year);
    const Long months = months_from_statement(month, year);
    // 720 is 60 * 12. Since days are left out of the count, any day in the 720th month passes and
    // month 721 is the first one refused.
    if (months > 720) {
        refuse_cell(screen, col, row,
                    "Maturity Date cannot be more than " + rt::format(Long(60), "00") +
                        " years from financial statement date.");
        return std::nullopt;
    }
    return Maturity{key, months};
}

// ---- Row reminders ------------------------------------------------------------------

RowReminder::RowReminder(std::string heading, std::string closing, int id_col, int maturity_col)
    : text_(std::move(heading)), closing_(std::move(closing)), id_col_(id_col), maturity_col_(maturity_col) {}

void RowReminder::add(const grid::Sheet& g, int row) {
    // Counted even when the row gets no line of its own, since any() relies on it to decide
    // whether the reminder appears.
    ++listed_;
    // The length is tested before the line is added and includes the heading, so the text may end
    // up longer than 600 characters but no row's line is cut short.
    if (text_.size() < 600) {
        text_ += "\n The Maturity Date of " + g.text(maturity_col_, row) + " with ID# or CUSIP# " +
                 rt::fixed_width(g.text(id_col_, row), 12);
    } else if (!others_) {
        text_ += "\nAnd Others";
        others_ = true;
    }
}

// The closing is joined to a temporary and text_ stays unchanged, so add can still be called after
// show.
void RowReminder::show() const {
    if (any()) show_reminder(text_ + closing_);
}

RowReminder par_book_reminder(int id_col, int maturity_col) {
    return {"The Par Value and the Book Value for the following bonds differs by 15% or more:\n",
            "\n\n Please confirm that the amounts have been entered correctly. ", id_col, maturity_col};
}

RowReminder low_cpr_reminder(int id_col, int maturity_col) {
    return {"The CPR for the following bonds is less than 4%: \n",
            "\n\n A CPR of less than 4% is not recommended for Amortizing Investments "
            "\n even if actual recent CPRs are <4% because this can severely distort "
            "\n Market Values. Many amortizing investments like ARMs and SBAs have  "
            "\n small loan counts which will produce many individual months of 0.0%  "
            "\n CPRs. However in the long run CPRs will not be 0%.",
            id_col, maturity_col};
}

// ---- Line sums ------------------------------------------------------------------

LineSums::LineSums(int first_line, int last_line)
    : first_(first_line), last_(last_line), sums_(static_cast<size_t>(last_line - first_line + 1)) {}

// Yield and factor are stored multiplied by par and divided only when an average is asked for. Par
// 100 at 5 and par 300 at 6 leave par = 400 and yield = 500 + 1800 = 2300, which average() turns
// into 5.75.
void LineSums::add(int line, Single par, Single yield, Single factor) {
    if (!covers(line)) return;
    Sum& s = sums_[static_cast<size_t>(line - first_)];
    s.par += par;
    s.yield += par * yield;
    s.factor += par * factor;
}

// Only sets a flag: add still accumulates on a kept line, and it is the save that skips it. A line
// outside the range is ignored.
void LineSums::keep_stored(int line) {
    if (covers(line)) sums_[static_cast<size_t>(line - first_)].kept = true;
}

bool LineSums::kept(int line) const { return covers(line) && at(line).kept; }

// Does not add to the par total, so the same row must also go through add, or the average floor is
// divided by too small a par. The flag is set even for a line outside the range, and from then on
// the save writes a floor for each line it sets that has a line data record.
void LineSums::add_floor(int line, Single par, Single floor) {
    has_floors_ = true;
    if (covers(line)) sums_[static_cast<size_t>(line - first_)].floor += par * floor;
}

Single LineSums::average_floor(int line) const { return average(line, &Sum::floor); }

Long LineSums::amount(int line) const { return covers(line) ? rt::clng(at(line).par) : 0; }

Single LineSums::average_yield(int line) const { return average(line, &Sum::yield); }

Single LineSums::average_factor(int line) const { return average(line, &Sum::factor); }

// The member pointer picks which weighted sum to divide, so yield, factor and floor share one
// guard against division by zero. Writing the test as !(par > 0) also sends a par that is not a
// number to 0.
Single LineSums::average(int line, Single Sum::*of) const {
    if (!covers(line) || !(at(line).par > 0)) return 0;
    return at(line).*of / at(line).par;
}

// ---- The one-unit save --------------------------------------------------------------

namespace {

// What a save may change of the program-wide statement, kept to put back when
// the save does not go through.
struct StatementSnapshot {
    // The initializers copy the globals at the moment a snapshot is constructed, so where one is
    // declared decides which state it holds.
    std::array<Long, 120> amount = finance_amount;
    std::array<Single, 89> yield = part5c_yield, offer_rate = part5c_offer_rate, market_rate = part5c_market_rate,
                           pct_of_par = part5c_pct_of_par, floor = part5c_floor, rsf_rising = part5c_rsf_rising,
                           rsf_falling = part5c_rsf_falling;
    std::array<Integer, 89> rate_mode = part5c_rate_mode, has_floor = part5c_has_floor,
                            lag_years = part5c_lag_years, lag_months = part5c_lag_months;

    // Leaves out the amounts, which the save compares separately because they belong to
    // finance.dat. A further line data array would have to be added to the members, to this
    // comparison and to restore, or its changes would go unnoticed or survive a failed save.
    bool same_line_data() const {
        return yield == part5c_yield && offer_rate == part5c_offer_rate && market_rate == part5c_market_rate &&
               pct_of_par == part5c_pct_of_par && floor == part5c_floor && rsf_rising == part5c_rsf_rising &&
               rsf_falling == part5c_rsf_falling && rate_mode == part5c_rate_mode && has_floor == part5c_has_floor &&
               lag_years == part5c_lag_years && lag_months == part5c_lag_months;
    }

    void restore() const {
        finance_amount = amount;
        part5c_yield = yield;
        part5c_offer_rate = offer_rate;
        part5c_market_rate = market_rate;
        part5c_pct_of_par = pct_of_par;
        part5c_floor = floor;
        part5c_rsf_rising = rsf_rising;
        part5c_rsf_falling = rsf_falling;
        part5c_rate_mode = rate_mode;
        part5c_has_floor = has_floor;
        part5c_lag_years = lag_years;
        part5c_lag_months = lag_months;
    }
};

}  // namespace

bool save_with_statement_lines(const std::string& data_file, const std::function<void(rt::TextWriter&)>& write_data,
                               const LineSums& sums) {
    // Wraps the single data file as the unit's first writer and passes the sums as a list of one.
    // With an empty name write_data is never called, so it may itself be empty.
    return save_with_statement_lines(
        [&](rt::SaveUnit& unit) {
            if (!data_file.empty()) write_data(unit.add(common::open_data_file_out(data_file)));
        },
        {sums});
}

bool save_with_statement_lines(const std::function<void(rt::SaveUnit&)>& write_first,
                               const std::vector<LineSums>& parts) {
    // Taken before the reads, which load the globals from disk, so that a failure brings back what
    // the program held and not what the files held.
    const StatementSnapshot before;
    try {
        // Read both before anything is written: a missing or damaged line
        // data file must not leave a new data file beside an old statement.
        read_finance_statement();
        read_fmvinc();
        // Second snapshot, of the values just read. It is the yardstick for deciding which files
        // need writing, whereas `before` serves only for putting things back.
        const StatementSnapshot stored;
        // The amounts are changed in a local copy, while the line data arrays below are changed in
        // place. The line numbers index this array directly, so a Part's range must lie within 0
        // to 119.
        std::array<Long, 120> amounts = finance_amount;
        for (const LineSums& sums : parts) {
            for (int line = sums.first_line(); line <= sums.last_line(); ++line) {
                if (sums.kept(line)) continue;
                // The stored amount is replaced, not added to: a line that no row fed becomes 0,
                // unless it was marked with keep_stored.
                amounts[static_cast<size_t>(line)] = sums.amount(line);
                const int record = fmvinc_record_of_line(line);
                // A line without a line data record takes its amount alone.
                if (record < 1) continue;
                part5c_yield[static_cast<size_t>(record)] = sums.average_yield(line);
                // One average factor goes to both the rising and the falling array, as a row
                // brings in a single factor.
                part5c_rsf_rising[static_cast<size_t>(record)] = sums.average_factor(line);
                part5c_rsf_falling[static_cast<size_t>(record)] = sums.average_factor(line);
                if (sums.has_floors()) part5c_floor[static_cast<size_t>(record)] = sums.average_floor(line);
            }
        }
        const std::optional<std::array<Long, 120>> statement = finance_with_totals(amounts);
        if (!statement) {
            // By now the globals hold the values read from disk and the new averages, so returning
            // false without this would leave them out of step with what the program held before.
            before.restore();
            return false;
        }
        // A file that already holds these values is left as it is: the
        // rebuilds of start-up, of each opening and of each run mostly find
        // the lines as they left them, and each file rewritten is a wait on
        // the disk.
        const bool statement_changed = *statement != stored.amount;
        // An exact comparison of every element against the values read, so a change in the last
        // digit of one average is enough to have fmvinc.dat written.
        const bool line_data_changed = !stored.same_line_data();
        // The data file first: it is what the statement lines are rebuilt
        // from, should a rename after it fail.
        rt::SaveUnit unit;
        write_first(unit);
        if (statement_changed) write_finance_statement(unit.add(common::open_data_file_out("finance.dat")), *statement);
        if (line_data_changed) write_fmvinc(unit.add(common::open_data_file_out("fmvinc.dat")));
        unit.commit();
        // Set only after the commit has succeeded; until then finance_amount holds the amounts as
        // read.
        finance_amount = *statement;
        return true;
    } catch (...) {
        // Catches everything, including what write_first throws, so the globals are back in place
        // before the caller sees the error.
        before.restore();
        throw;
    }
}

// ---- One writer for every holdings Part -----------------------------------------

namespace {

bool is_number_kind(CellKind k) {
    return k == CellKind::Amount || k == CellKind::Rate || k == CellKind::Percent || k == CellKind::Factor ||
           k == CellKind::Float;
}

// The smaller of the two counts, so that no loop runs past the rows the grid has.
int rows_of(GridScreen& screen) { return std::min(screen.row_count(), screen.grid().max_rows()); }

// The open screen when its grid may be written; nullptr (status -1) when
// there is none or a cell refuses it.
GridScreen* grid_to_write(const HoldingsWriter& w, const char* red_cell_closing, Integer& status) {
    GridScreen* screen = grid_screen_of(w.window);
    if (!screen || !screen->is_open()) {
        status = -1;
        return nullptr;
    }
    grid::Sheet& g = screen->grid();
    // Hidden columns too: a red one there refuses as any other.
    const int cols = std::max(g.max_cols(), static_cast<int>(screen->spec().columns.size()));
    const auto red =
        first_red_cell(rows_of(*screen), cols, [&](int col, int row) { return blocks_save(w, *screen, col, row); });
    if (!red) return screen;
    // The cell may block because it is empty or has no item chosen, without being red yet.
    // Painting it makes the message that follows, which calls it red, true on screen.
    g.set_back_color(red->first, red->second, grid::kRed);
    refuse_red_cells(*screen, red->first, red->second, w.part_line, red_cell_closing);
    status = -1;
    return nullptr;
}

// The descriptor's columns count from 0 and the grid's from 1, hence the + 1. A screen without
// such a column is a programming error and throws std::logic_error, which save_holdings does not
// turn into a message.
int maturity_col(const GridScreen& screen) {
    const std::vector<GridColumn>& cols = screen.spec().columns;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].maturity) return static_cast<int>(i) + 1;
    throw std::logic_error(screen.spec().form_name + " has no maturity column");
}

// Each row's record of the columns' fields, in the descriptor's layout or
// the print copy's, built into one record every row reuses.
void write_file(const HoldingsWriter& w, GridScreen& screen, rt::TextWriter& out, int rows, Copy copy) {
    const HoldingsLayout* layout = copy == Copy::Print && w.print_layout ? w.print_layout : screen.spec().record_layout;
    // A missing layout is tolerated for an empty grid, because only the loop below dereferences it
    // and the head needs just the row count.
    if (!layout && rows > 0) throw std::logic_error(screen.spec().form_name + " has no record layout");
    write_holdings_head(out, false, rows);
    HoldingsRecord record;
    for (int r = 1; r <= rows; ++r) {
        screen.record_of_row(r, *layout, record);
        write_holdings_record(out, *layout, record);
        if (w.lines_after_record) w.lines_after_record(out, r);
    }
}

// A column the writer names by key; 0 for none.
int col_of(const GridScreen& screen, const std::string& key) { return key.empty() ? 0 : screen.col(key); }

}  // namespace

bool blocks_save(const HoldingsWriter& w, GridScreen& screen, int col, int row) {
    const grid::Sheet& g = screen.grid();
    // Tested before the column range, so a red cell in a grid column that the descriptor does not
    // list still blocks.
    if (g.back_color(col, row) == grid::kRed) return true;
    if (col < 1 || col > static_cast<int>(screen.spec().columns.size())) return false;
    const GridColumn& gc = screen.column(col);
    // For a required number column this answer is final. A cell whose type is not Float does not
    // apply to its row, so its being empty is no obstacle.
    if (gc.required && is_number_kind(gc.kind))
        return g.cell_type(col, row) == grid::CellType::Float && g.cell(col, row).is_empty();
    const std::vector<std::string>& lists = w.lists_needing_an_item;
    if (gc.kind == CellKind::List && std::find(lists.begin(), lists.end(), gc.key) != lists.end()) {
        const grid::Cell& cell = g.cell(col, row);
        return cell.type() == grid::CellType::Combo && cell.combo_index() < 0;
    }
    return false;
}

Integer statement_line(const grid::Sheet& g, int row, int line_col, const TextList& items, int first_line) {
    // With first_line 10, the third item gives 10 - 1 + 3 = 12. No match gives 9, which lies
    // outside the Part's range, so LineSums::add ignores the row.
    return static_cast<Integer>(first_line - 1 + list_index_by_prefix(g.text(line_col, row), items));
}

Integer statement_line(GridScreen& screen, int row, int first_line) {
    const int col = screen.col("line");
    return statement_line(screen.grid(), row, col, *screen.column(col).items, first_line);
}

RowReminders::RowReminders(int id_col, int maturity_col)
    : low_cpr(low_cpr_reminder(id_col, maturity_col)), par_book(par_book_reminder(id_col, maturity_col)) {}

void RowReminders::show() const {
    low_cpr.show();
    par_book.show();
    if (own) own();
}

std::string not_saved_message(const std::string& part, const std::string& file_name) {
    return part + " was not saved; " + file_name + ", finance.dat and fmvinc.dat are as they were.\n";
}

// Goes over the rows twice: the first pass only checks and gathers reminders, the second sums.
// Status is written only on refusal or failure, so the caller must set it beforehand.
void save_holdings(const HoldingsWriter& w, const std::string& file_name, Integer& status) {
    GridScreen* screen = grid_to_write(w, "all red cells must be defined before an analysis can be run.", status);
    if (!screen) return;
    grid::Sheet& g = screen->grid();
    const int rows = rows_of(*screen);
    const int maturity = maturity_col(*screen);
    RowReminders reminders(screen->col("id"), maturity);
    const int par = col_of(*screen, w.par), book = col_of(*screen, w.book), yield_col = col_of(*screen, w.yield),
              rsf = col_of(*screen, w.rsf);
    for (int r = 1; r <= rows; ++r) {
        std::optional<Maturity> m;
        if (maturity_is_date(*screen, maturity, r)) m = maturity_in_range(*screen, maturity, r);
        // The order matters: row_passes receives *m, which may be read only once m is known to
        // hold a value.
        if (!m || (w.row_passes && !w.row_passes(r, *m, reminders))) {
            status = -1;
            return;
        }
        // A column of 0 means that the writer names no book column, and the comparison is skipped.
        if (book > 0 && !par_book_close(rt::csng(g.number(par, r)), rt::csng(g.number(book, r))))
            reminders.par_book.add(g, r);
    }
    // Shown before the files are written, so the user may see reminders even when the save then
    // fails.
    reminders.show();

    LineSums sums(w.first_line, w.last_line);
    for (int r = 1; r <= rows; ++r) {
        const Single yield = w.line_yield ? w.line_yield(r) : rt::csng(g.number(yield_col, r));
        sums.add(statement_line(*screen, r, w.first_line), rt::csng(g.number(par, r)), yield,
                 rt::csng(g.number(rsf, r)));
    }
    try {
        // False means that a total did not fit and the user has already been told, so only the
        // status is set here. An unreadable or unwritable file arrives as an exception instead and
        // gets its message below.
        if (!save_with_statement_lines(
                file_name, [&](rt::TextWriter& out) { write_file(w, *screen, out, rows, Copy::Data); }, sums))
            status = -1;
    } catch (const rt::RuntimeError& e) {
        tell(not_saved_message(w.part, file_name) + e.what());
        status = -1;
    }
}

// Runs no row checks, shows no reminders and makes no sums, so a row with an invalid maturity is
// still printed and the statement stays as it is.
void save_holdings_for_print(const HoldingsWriter& w, const std::string& file_name, Integer& status) {
    GridScreen* screen = grid_to_write(w, "all red cells must be defined before printing.", status);
    if (!screen) return;
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_file(w, *screen, out, rows_of(*screen), Copy::Print);
    out.close();
}

void read_lines_source(const std::string& data_file, const HoldingsLayout& layout, int max_rows) {
    if (!common::data_file_exists(data_file)) return;
    rt::TextReader in = common::open_data_file_in(data_file);
    // The records are discarded: the call is made for the error it throws on a file that cannot be
    // read.
    read_holdings_file(in, layout, max_rows);
}

void rebuild_lines_from_file(const std::string& data_file, const HoldingsLayout& layout, int max_rows,
                             int first_line, int last_line) {
    if (!common::data_file_exists(data_file)) return;
    HoldingsFile file;
    {
        // The inner block ends the reader's life before the save below begins.
        rt::TextReader in = common::open_data_file_in(data_file);
        file = read_holdings_file(in, layout, max_rows);
    }
    if (file.head.validity != 0) return;
    // Field positions are looked up by key in the given layout, so the order of fields in a record
    // may differ from Part to Part.
    const size_t line = holdings_field(layout, "line"), par = holdings_field(layout, "par"),
                 yield = holdings_field(layout, "yield"), rsf = holdings_field(layout, "rsf");
    LineSums sums(first_line, last_line);
    // A record on a line outside the Part's (a file this program did not
    // write) adds to no line.
    for (const HoldingsRecord& rec : file.records)
        sums.add(static_cast<int>(rec.items[line].number), static_cast<Single>(rec.items[par].number),
                 static_cast<Single>(rec.items[yield].number), static_cast<Single>(rec.items[rsf].number));
    // The empty name means that the data file is only read, never rewritten. A valid file with no
    // records still gets here and sets the Part's lines to 0.
    save_with_statement_lines("", {}, sums);
}

}  // namespace tessaly::alm
