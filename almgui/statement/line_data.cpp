/*
 * Reads the small scenario files into program-wide variables and writes the line data back to
 * fmvinc.dat. The readers parse into local values first and assign the shared variables last, so
 * an exception halfway leaves the old state whole; a new field has to keep that split. The strict
 * number helpers throw on damaged input. FmvincRecords stands between the part5c arrays and the
 * file in both directions, and record_runs ties its records to statement lines.
 */
#include "almgui/statement/line_data.h"
#include "almgui/statement/scenario_files.h"

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

// Numbers of the shared files are refused, naming the file and the line, when
// they are not numbers of their field, instead of turning silently into 0.
Single read_single(rt::TextReader& in) { return in.single_strict(); }
Integer read_integer(rt::TextReader& in) { return in.integer_strict(); }
Long read_long(rt::TextReader& in) { return in.long_strict(); }

// First record and the offset (line - record) of each run of records.
struct RecordRun {
    int first_record, last_record, offset;
};
constexpr RecordRun record_runs[] = {
    {1, 25, 0},   {26, 43, 1},  {44, 53, 4},  {54, 62, 5},  {63, 66, 18},
    {67, 71, 19}, {72, 76, 20}, {77, 82, 21}, {83, 88, 22},
};

rt::TextReader open_scenario_file(const char* name) {
    return rt::TextReader(rt::resolve(common::scenario_path(), name));
}

}  // namespace

int fmvinc_line_of_record(int record) {
    for (const auto& run : record_runs) {
        if (record >= run.first_record && record <= run.last_record) return record + run.offset;
    }
    return 0;
}

int fmvinc_record_of_line(int line) {
    for (const auto& run : record_runs) {
        const int record = line - run.offset;
        if (record >= run.first_record && record <= run.last_record) return record;
    }
    return 0;
}

FmvincRecords read_fmvinc_records(rt::TextReader& in) {
    FmvincRecords records{};
    for (int r = 1; r <= fmvinc_record_count; ++r) {
        FmvincRecord& x = records[r];
        x.yield = read_single(in);
        x.offer_rate = read_single(in);
        x.rate_mode = read_integer(in);
        x.market_rate = read_single(in);
        x.pct_of_par = read_single(in);
        x.has_floor = read_integer(in);
        x.floor = read_single(in);
        x.rsf_rising = read_single(in);
        x.rsf_falling = read_single(in);
        x.lag_years = read_integer(in);
        x.lag_months = read_integer(in);
    }
    return records;
}

namespace {

// A rate as the line-data screen writes it: 0.00 form, then blanks up to
// the next print zone and one blank.
void print_rate(rt::TextWriter& out, Single value) { out.print(rt::format(value, "0.00")).zone().print(" "); }

void print_screen_record(rt::TextWriter& out, const FmvincRecord& x) {
    print_rate(out, x.yield);
    print_rate(out, x.offer_rate);
    out.print(std::to_string(x.rate_mode)).print(" ");
    print_rate(out, x.market_rate);
    // With rate mode 1 the file gets 100 whatever pct_of_par holds, so a different percentage in
    // memory does not survive this form.
    if (x.rate_mode == 1)
        out.print("100 ");
    else
        print_rate(out, x.pct_of_par);
    if (x.has_floor != 0) {
        // Both branches fill two fields, so the reader finds eleven numbers in each record. A flag
        // other than 0 is written as 1, and without a floor the stored floor value is replaced by
        // 0.
        out.print(" 1").zone();
        print_rate(out, x.floor);
    } else {
        out.print("0 0 ");
    }
    print_rate(out, x.rsf_rising);
    print_rate(out, x.rsf_falling);
    out.print(static_cast<Long>(x.lag_years)).zone().print(static_cast<Long>(x.lag_months)).end_line();
}

}  // namespace

void print_fmvinc_records(rt::TextWriter& out, const FmvincRecords& records, FmvincForm form) {
    for (int r = 1; r <= fmvinc_record_count; ++r) {
        const FmvincRecord& x = records[r];
        if (form == FmvincForm::Screen) {
            print_screen_record(out, x);
            continue;
        }
        out.print(x.yield)
            .print(x.offer_rate)
            .print(x.rate_mode)
            .print(x.market_rate)
            .print(x.pct_of_par)
            .print(x.has_floor)
            .print(x.floor)
            .print(x.rsf_rising)
            .print(x.rsf_falling)
            .print(x.lag_years)
            .print(x.lag_months)
            .end_line();
    }
}

void read_fmvinc() {
    auto in = common::open_data_file_in("fmvinc.dat");
    const FmvincRecords records = read_fmvinc_records(in);
    for (int r = 1; r <= fmvinc_record_count; ++r) {
        const FmvincRecord& x = records[r];
        part5c_yield[r] = x.yield;
        part5c_offer_rate[r] = x.offer_rate;
        part5c_rate_mode[r] = x.rate_mode;
        part5c_market_rate[r] = x.market_rate;
        part5c_pct_of_par[r] = x.pct_of_par;
        part5c_has_floor[r] = x.has_floor;
        part5c_floor[r] = x.floor;
        part5c_rsf_rising[r] = x.rsf_rising;
        part5c_rsf_falling[r] = x.rsf_falling;
        part5c_lag_years[r] = x.lag_years;
        part5c_lag_months[r] = x.lag_months;
    }
}

void write_fmvinc() {
    auto out = common::open_data_file_out("fmvinc.dat");
    write_fmvinc(out);
    out.close();
}

void write_fmvinc(rt::TextWriter& out) {
    // The initializers below go by position and must follow the field order of FmvincRecord.
    FmvincRecords records{};
    for (int r = 1; r <= fmvinc_record_count; ++r)
        records[r] = {part5c_yield[r],       part5c_offer_rate[r], part5c_rate_mode[r], part5c_market_rate[r],
                      part5c_pct_of_par[r],  part5c_has_floor[r],  part5c_floor[r],     part5c_rsf_rising[r],
                      part5c_rsf_falling[r], part5c_lag_years[r],  part5c_lag_months[r]};
    print_fmvinc_records(out, records);
}

DistressedLines read_distressed_lines() {
    DistressedLines distressed{};
    if (!common::data_file_exists("fmvinvln.dat")) return distressed;
    auto in = common::open_data_file_in("fmvinvln.dat");
    DistressedLines read{};
    for (int line : distressed_file_lines) {
        read_long(in);
        read[static_cast<size_t>(line)] = read_long(in) == 1;
    }
    distressed = read;
    return distressed;
}

// Both files are read before any flag is stored, so a fault in index.dat does not leave a new
// prime rate flag beside old index flags.
void read_zero_rate_flags() {
    std::array<bool, 11> zero{};
    {
        auto shock = common::open_data_file_in("shock.dat");
        // Its first rate alone; the run's check of Part 5A reads the file whole.
        zero[1] = read_single(shock) <= 0;
    }
    {
        auto index = common::open_data_file_in("index.dat");
        const IndexFile f = read_index_file(index);
        // Flag 1 is the prime rate, so the index rates sit one place lower: rates[1] sets flag 2
        // and rates[9] sets flag 10.
        for (size_t flag = 2; flag <= 10; ++flag) zero[flag] = f.rates[flag - 1] <= 0;
    }
    index_rate_zero = zero;
    index_rate_referenced.fill(false);
}

void read_mbls_switches() {
    auto in = common::open_data_file_in("mbllines.dat");
    set_mbls_switches(read_mbllines_file(in));
}

void set_mbls_switches(const std::array<std::array<Integer, 3>, 9>& records) {
    auto switches = line_switch;
    for (int line = 1; line <= finance_line_count; ++line) {
        switches[line][1] = false;
        switches[line][2] = false;
        switches[line][3] = true;
    }
    for (size_t k = 0; k < records.size(); ++k) {
        const auto line = static_cast<size_t>(mbl_switch_lines[k]);
        // The third number (the loan-parameter screens') is not used here.
        if (records[k][0] == 1) {
            switches[line][1] = true;
            switches[line][3] = false;
        }
        if (records[k][1] == 1) {
            switches[line][2] = true;
            switches[line][3] = false;
        }
    }
    line_switch = switches;
}

bool scenario_file_exists(const std::string& name) {
    const std::string folder = common::scenario_path();
    return !rt::list(folder, name, rt::EntryKind::Files).empty();
}

void read_alm_dates() {
    auto in = common::open_data_file_in("almdates.dat");
    const AlmDates d = read_almdates_file(in);
    statement_month = d.month;
    statement_day = d.day;
    statement_year_2digit = d.year_2digit;
    statement_year = common::expand_year(d.year_2digit);
    // Puts the date into one number that sorts by time: 31 March 2024 gives 2024 * 10000 + 3 * 100
    // + 31 = 20240331.
    statement_date_key = statement_year * 10000 + statement_month * 100 + statement_day;
}

void read_other_index_names() {
    auto in = common::open_data_file_in("index.dat");
    std::string first = in.line_input();
    std::string second = in.line_input();
    other_index_name_1 = std::move(first);
    other_index_name_2 = std::move(second);
}

void read_offer_switches() {
    auto in = common::open_data_file_in("offer.dat");
    const OfferSwitchValues values = read_offer_file(in);
    std::array<bool, 7> flags{};
    for (size_t flag = 1; flag <= 6; ++flag) flags[flag] = values[flag] == 1;
    offer_switch = flags;
    // Cleared first, because the loop can only turn it on.
    any_offer_switch = false;
    for (int flag = 1; flag <= 6; ++flag) any_offer_switch = any_offer_switch || flags[flag];
}

const std::array<int, 19> distressed_file_lines = {48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
                                                   59, 60, 61, 62, 63, 64, 65, 66, 67};

FinanceTitles read_finance_titles_file(rt::TextReader& in) {
    FinanceTitles t;
    // Fixed widths, not separators: a title may hold commas.
    for (int line = 1; line <= finance_line_count; ++line) {
        // A record takes 48 characters: 3 + 1 + 24 + 1 + 16 + 3. The reads whose result is dropped
        // keep the position, so one wrong width displaces every later record. The number goes into
        // the label only; the slot is the record's place in the file.
        const std::string number = in.input_chars(3);
        in.input_chars(1);
        t.titles[line] = in.input_chars(24);
        in.input_chars(1);
        t.short_titles[line] = in.input_chars(16);
        in.input_chars(3);
        t.labels[line] = " " + number + " ";
    }
    return t;
}

void read_finance_titles() {
    auto in = open_scenario_file("financex.ttl");
    FinanceTitles t = read_finance_titles_file(in);
    finance_line_label = std::move(t.labels);
    finance_title = std::move(t.titles);
    finance_short_title = std::move(t.short_titles);
}

void read_borr_fund_title() {
    auto in = open_scenario_file("borrtit.dat");
    borrowed_funds_title = in.line_input();
}

}  // namespace tessaly::alm
