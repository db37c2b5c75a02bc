#include "almgui/bonds/part1c_writer.h"

#include <algorithm>

#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/bonds/vr_life_cap.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/statement/scenario_files.h"
#include "common/data_files.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace p1c = part1c_col;

namespace {

constexpr int kVrFirstLine = 59, kVrLastLine = 63;

// The number a cell's text begins with, as the record holds it.
double text_number(const grid::Sheet& g, int col, int row) { return rt::val(g.text(col, row)); }
Single text_single(const grid::Sheet& g, int col, int row) { return rt::csng(text_number(g, col, row)); }

int type_of(const grid::Sheet& g, int row) { return list_index(g.text(p1c::type, row), bond_tables().investment_type_list); }

// ---- Row checks --------------------------------------------------------------------

void cap_button_red(grid::Sheet& g, int row) { set_button_red(g, p1c::cap_table, row); }

// The cap table shows the schedule of one row: its date cell of `cap` turns
// red only while it is open.
void mark_cap_date(int cap) {
    if (!cap_table_open) return;
    if (VRLifeCap* w = cap_table_window(); w && cap >= 1 && cap <= w->grid().max_rows())
        w->grid().set_back_color(1, cap, grid::kRed);
}

bool caps_pass(VariableRateBonds& screen, int row, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    const CapSchedule& s = caps_of_row(row);
    const int count = std::min<int>(s.count, cap_max_caps);
    auto after_maturity = [&] {
        cap_button_red(g, row);
        bring_forward(screen, p1c::cap_table, row);
        forms::beep();
        show_reminder("All Cap dates must be on or before Maturity Date.");
        return false;
    };
    for (int k = 1; k < count; ++k) {
        if (cap_date_key(s, k) >= cap_date_key(s, k + 1)) {
            forms::beep();
            cap_button_red(g, row);
            mark_cap_date(k + 1);
            show_reminder("Cap  dates must be in ascending order.");
            return false;
        }
        if (cap_date_key(s, k) > maturity_key || cap_date_key(s, k + 1) > maturity_key) return after_maturity();
    }
    if (count == 1 && cap_date_key(s, 1) > maturity_key) return after_maturity();
    return true;
}

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(VariableRateBonds& screen, int row, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    auto fail_forward = [&](int col, const std::string& text) { return refuse_cell(screen, col, row, text); };
    const int type = type_of(g, row);
    const bool callable = list_index(g.text(p1c::callable, row), bond_tables().yes_no_list) == 1;
    // By month: a flip date in the maturity's month passes whatever its day.
    if ((type == vr_type::fixed_to_float || type == vr_type::float_to_fixed) &&
        month_key(g.text(p1c::flip, row)) > maturity_key)
        return fail_forward(p1c::flip, "Flip Date cannot be later than Maturity Date.");
    if (type >= vr_type::fixed_to_float && type <= vr_type::range_bond_2 && callable &&
        date_key(g.text(p1c::first_call, row)) > maturity_key)
        return fail_forward(p1c::first_call, "First Call Date cannot be later than Maturity Date.");
    if (type_has_caps(type)) return caps_pass(screen, row, maturity_key);
    return true;
}

Single libor_of(const LiborRates& rates, int libor_type) {
    return libor_type >= 1 && libor_type <= 4 ? rates[static_cast<size_t>(libor_type)] : Single(0);
}

VariableRateBonds& vr_screen() { return *part1c_screen(); }

// The writer of a save whose line averages take these LIBOR rates.
HoldingsWriter writer(const LiborRates& libor) {
    return {
        .part = "Part 1C",
        .part_line = "In PART 1C -  PARAMETERS FOR VARIABLE-RATE OVERNIGHT, BONDS & CDs ",
        .window = "Variable_Rate_Bonds",
        .first_line = kVrFirstLine,
        .last_line = kVrLastLine,
        // A capped bond's cap schedule.
        .lines_after_record =
            [](rt::TextWriter& out, int row) {
                if (type_has_caps(type_of(vr_screen().grid(), row))) write_schedule_lines(out, caps_of_row(row));
            },
        .row_passes = [](int row, const Maturity& m, RowReminders&) { return row_passes(vr_screen(), row, m.key); },
        .line_yield =
            [libor](int r) {
                const grid::Sheet& g = vr_screen().grid();
                return part1c_line_yield(
                    type_of(g, r), text_single(g, p1c::yield, r),
                    libor_of(libor, list_index(g.text(p1c::libor_type, r), bond_tables().libor_type_list)),
                    text_single(g, p1c::range_min, r), text_single(g, p1c::range_max, r),
                    text_single(g, p1c::effective_margin, r), text_single(g, p1c::out_of_range_yield, r));
            },
    };
}

}  // namespace

LiborRates read_libor_rates() {
    // The whole file as its layout says: a damaged one gives no rate at all.
    rt::TextReader in = common::open_data_file_in("index.dat");
    const IndexFile index = read_index_file(in);
    LiborRates rates{};
    for (size_t k = 1; k <= 4; ++k) rates[k] = index.rates[k];
    return rates;
}

Single part1c_line_yield(int type, Single book_yield, Single libor_rate, Single range_min, Single range_max,
                         Single effective_margin, Single out_of_range_yield) {
    if (type != vr_type::range_bond_2) return book_yield;
    if (libor_rate >= range_min && libor_rate <= range_max) return effective_margin + libor_rate;
    return out_of_range_yield;
}

void save_pt_1c(const std::string& file_name, Integer& status) {
    // The rates come first: without them no line average can be formed, and
    // nothing is to be written.
    LiborRates libor{};
    try {
        libor = read_libor_rates();
    } catch (const rt::RuntimeError& e) {
        tell(not_saved_message("Part 1C", file_name) + e.what());
        status = -1;
        return;
    }
    save_holdings(writer(libor), file_name, status);
}

void save_pt_1c_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(writer({}), file_name, status);
}

void rebuild_totals_pt_1c() {
    Part1cFile file;
    {
        rt::TextReader in = common::open_data_file_in("vrbonds.dat");
        file = read_vrbonds(in);
    }
    // A file that says the grid lives in its draft sheet has no records.
    if (file.validity != 0) return;
    const LiborRates libor = read_libor_rates();
    LineSums sums(kVrFirstLine, kVrLastLine);
    const int count = std::min<int>(file.row_count, static_cast<int>(file.records.size()));
    for (int i = 1; i <= count; ++i) {
        const Part1cRecord& rec = file.records[static_cast<size_t>(i - 1)];
        caps_of_row(i) = rec.has_cap_lines() ? rec.caps : CapSchedule{};
        const Single yield = part1c_line_yield(rec.type, rt::csng(rec.yield), libor_of(libor, rec.libor_type),
                                               rt::csng(rec.range_min), rt::csng(rec.range_max),
                                               rt::csng(rec.effective_margin), rt::csng(rec.out_of_range_yield));
        // A record on a line outside 59-63 (a file this program did not
        // write) adds to no line.
        sums.add(rec.line, rec.par, yield, rec.rsf);
    }
    bond_tables().part1c_row_count = static_cast<Integer>(count);
    save_with_statement_lines("", {}, sums);
}

void read_sources_pt_1c() {
    rt::TextReader in = common::open_data_file_in("vrbonds.dat");
    if (read_vrbonds(in).validity == 0) read_libor_rates();
}

}  // namespace tessaly::alm
