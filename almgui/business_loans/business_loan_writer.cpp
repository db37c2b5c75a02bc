#include "almgui/business_loans/business_loan_writer.h"

#include <algorithm>
#include <functional>

#include "almgui/core/messages.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

int rows_of(GridScreen& screen) { return std::min(screen.row_count(), screen.grid().max_rows()); }

// The open screen when its grid may be written; nullptr (status -1) when
// there is none or a cell refuses it.
GridScreen* grid_to_write(const LoanWriter& w, const std::string& part_line, Integer& status) {
    GridScreen* screen = w.screen ? w.screen() : nullptr;
    if (!screen || !screen->is_open()) {
        status = -1;
        return nullptr;
    }
    grid::Sheet& g = screen->grid();
    // No list of these grids needs an item to be written: a loaded row
    // without a line is saved on no line.
    static const HoldingsWriter no_item_lists{};
    const int cols = std::max(g.max_cols(), static_cast<int>(screen->spec().columns.size()));
    const auto red = first_red_cell(rows_of(*screen), cols,
                                    [&](int col, int row) { return blocks_save(no_item_lists, *screen, col, row); });
    if (!red) return screen;
    g.set_back_color(red->first, red->second, grid::kRed);
    refuse_red_cells(*screen, red->first, red->second, part_line,
                     "all red cells must be defined before an analysis can be run.");
    status = -1;
    return nullptr;
}

// Each row's record, built from its cells into one record that every row
// reuses, handed to `take` a row at a time: a save of 5,000 rows keeps no
// table of records and allocates none per row.
void for_each_record(const LoanWriter& w, GridScreen& screen, const std::function<void(const HoldingsRecord&)>& take) {
    HoldingsRecord record;
    const int rows = rows_of(screen);
    for (int r = 1; r <= rows; ++r) {
        screen.record_of_row(r, *w.layout, record);
        if (w.complete_record) w.complete_record(screen, r, record);
        take(record);
    }
}

void write_records(rt::TextWriter& out, const LoanWriter& w, GridScreen& screen) {
    write_holdings_head(out, false, rows_of(screen));
    for_each_record(w, screen, [&](const HoldingsRecord& r) { write_holdings_record(out, *w.layout, r); });
}

LineSums sums_of(const LoanWriter& w, GridScreen& screen) {
    LineSums sums(w.lines.front(), w.lines.back());
    for_each_record(w, screen, [&](const HoldingsRecord& r) { w.add_to_sums(sums, r); });
    return sums;
}

LineSums sums_of(const LoanWriter& w, const std::vector<HoldingsRecord>& records) {
    LineSums sums(w.lines.front(), w.lines.back());
    for (const HoldingsRecord& r : records) w.add_to_sums(sums, r);
    return sums;
}

// A line the switches give to another screen keeps what the statement
// holds, and so does a line of the range that is not the Part's.
LineSums loan_lines_switched(const LoanWriter& w, LineSums sums) {
    for (int line = sums.first_line(); line <= sums.last_line(); ++line) {
        const bool part_line = std::find(w.lines.begin(), w.lines.end(), line) != w.lines.end();
        if (!part_line || !line_switch[static_cast<size_t>(line)][static_cast<size_t>(w.feed)])
            sums.keep_stored(line);
    }
    return sums;
}

bool save_switched_lines(const LoanWriter& w, const std::string& data_file,
                         const std::function<void(rt::TextWriter&)>& write_data, const LineSums& sums) {
    read_mbls_switches();
    return save_with_statement_lines(data_file, write_data, loan_lines_switched(w, sums));
}

}  // namespace

void save_loans(const LoanWriter& w, const std::string& file_name, Integer& status) {
    GridScreen* screen = grid_to_write(w, w.part_line, status);
    if (!screen) return;
    const int rows = rows_of(*screen);
    LoanFindings found;
    for (int r = 1; r <= rows; ++r) {
        if (!w.row_passes(*screen, r, found)) {
            status = -1;
            return;
        }
    }
    if (found.matured) {
        status = -1;
        forms::beep();
        show_reminder(matured_loans_reminder);
        return;
    }
    try {
        if (!save_switched_lines(
                w, file_name, [&](rt::TextWriter& out) { write_records(out, w, *screen); }, sums_of(w, *screen)))
            status = -1;
    } catch (const rt::RuntimeError& e) {
        tell(not_saved_message(w.part, file_name) + e.what());
        status = -1;
    }
}

void save_loans_for_print(const LoanWriter& w, const std::string& file_name, Integer& status) {
    GridScreen* screen = grid_to_write(w, w.print_part_line.empty() ? w.part_line : w.print_part_line, status);
    if (!screen) return;
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_records(out, w, *screen);
    out.close();
}

namespace {
std::optional<LineSums> saved_loan_sums(const LoanWriter& w, const std::string& data_file) {
    if (!common::data_file_exists(data_file)) return std::nullopt;
    HoldingsFile file;
    {
        rt::TextReader in = common::open_data_file_in(data_file);
        file = read_holdings_file(in, *w.layout, w.max_rows);
    }
    if (file.head.validity != 0) return std::nullopt;
    return sums_of(w, file.records);
}
}  // namespace

void rebuild_loan_lines(const LoanWriter& w, const std::string& data_file) {
    if (const std::optional<LineSums> sums = saved_loan_sums(w, data_file)) save_switched_lines(w, "", {}, *sums);
}

std::optional<LineSums> rebuilt_loan_lines(const LoanWriter& w, const std::string& data_file) {
    const std::optional<LineSums> sums = saved_loan_sums(w, data_file);
    if (!sums) return std::nullopt;
    return loan_lines_switched(w, *sums);
}

}  // namespace tessaly::alm
