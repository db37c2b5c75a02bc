/*
 * Rewrites one data file from its old layout to a newer one, pulling from a forward-only reader
 * and pushing to a writer. Line-based conversions carry text over by exact line counts,
 * number-based ones parse each value and print it again, and those without a reader produce fixed
 * default content. Several conversions chain on the same file, so the counts one expects are the
 * counts an earlier one produced. Nothing is shared between calls except the constant speed tables
 * and texts, so a changed count or constant has to be followed through the later conversions of
 * that file.
 */
#include "almgui/backup/upgrade_conversions.h"

#include <array>

namespace tessaly::alm {

namespace {

// Copies an exact number of lines without testing for the end of the input, so a file that is too
// short stops the conversion instead of giving a short result. Lines beyond the count stay unread.
void copy_lines(rt::TextReader& in, UpgradeWriter& out, int count) {
    for (int i = 0; i < count; ++i) out.write_line(in.line_input());
}

// Discarded lines still have to be read, because that is what moves the reader to the next line to
// keep.
void skip_lines(rt::TextReader& in, int count) {
    for (int i = 0; i < count; ++i) in.line_input();
}

void write_lines(UpgradeWriter& out, std::string_view text, int count) {
    for (int i = 0; i < count; ++i) out.write_line(text);
}

// ---- Default prepayment speeds ------------------------------------------------

// The preset modes of one group: lines 2, 3 and 4 of the group.
using PresetGroup = std::array<const char*, 3>;
using PresetSpeeds = std::array<PresetGroup, 4>;

// The spacing inside these lines is what the old program wrote; keep it.
constexpr PresetSpeeds speeds_930 = {{
    {"  7.0    7.0    7.5   8.0   8.5   8.5    9.0   9.0   9.0    8.5    7.0   7.0",
     "14.0 14.0 15.0 15.0 16.0 17.0 16.0 16.0 15.0 15.0 14.0 13.0",
     "19.0 19.0 20.0 20.0 21.0 22.0 22.0 21.0 20.0 19.0 19.0 18.0"},
    {"  5.0   5.0    5.0    6.0   7.0   8.0    8.0   7.0    6.0   5.0   5.0   5.0",
     "  9.0   9.0   9.0 10.0 11.0 12.0 12.0 12.0 10.0  9.0   9.0   8.0",
     "19.0 19.0 19.0 19.0 20.0 22.0 22.0 22.0 21.0 19.0 19.0 19.0"},
    {"  5.0    5.0    5.0   6.0   7.0    8.0   8.0   7.0    6.0   5.0   5.0    5.0",
     "  9.0    9.0   9.0 10.0 11.0 12.0 12.0 12.0  10.0   9.0   9.0   8.0",
     "19.0 19.0 19.0 19.0 20.0 22.0 22.0 22.0 21.0 19.0 19.0 19.0"},
    {"  2.0    3.0   4.0    4.5   5.0   5.5    5.5   4.0  3.0     2.5   2.0   2.0",
     "  5.0    5.0   5.0    6.0   7.0   8.0    8.0   8.0    7.0   7.0   5.0   5.0",
     "13.0 14.0 15.0 16.0 17.0 17.0 17.0 16.0 15.0 14.0 14.0 12.0"},
}};

// Built from the 930 table: the first group changes only its third preset (19.0 becomes 20.0 at
// the start), the second is unchanged, the last two are new. An edit to speeds_930 therefore also
// reaches this table and, through it, speeds_1016.
constexpr PresetSpeeds speeds_1014 = {{
    {speeds_930[0][0], speeds_930[0][1], "20.0 21.0 21.0 22.0 22.0 23.0 24.0 24.0 24.0 22.0 21.0 20.0"},
    speeds_930[1],
    {"  6.0   7.0   7.0 8.0 9.0 10.0 9.0 9.0 9.0  8.0   7.0   7.0",
     "  10.0   11.0    12.0    13.0   13.0   14.0    13.0   13.0    12.0   12.0   11.0   11.0",
     "16.0 17.0 18.0 19.0 19.0 20.0 19.0 19.0 18.0 18.0 17.0 16.0"},
    {"  3.0    4.0    4.0   5.0   6.0    6.0   7.0   6.0    6.0   5.0   4.0    4.0",
     "  20.0    22.0   22.0 23.0 25.0 28.0 29.0 29.0  27.0   26.0   25.0   24.0",
     "25.0 27.0 28.0 29.0 32.0 33.0 35.0 34.0 32.0 30.0 28.0 27.0"},
}};

// As 1014, but mode 15 ends with 10.0.
constexpr PresetSpeeds speeds_1016 = {{
    speeds_1014[0],
    speeds_1014[1],
    {speeds_1014[2][0],
     "  10.0   11.0    12.0    13.0   13.0   14.0    13.0   13.0    12.0   12.0   11.0   10.0",
     speeds_1014[2][2]},
    speeds_1014[3],
}};

void reset_prepay_speeds(rt::TextReader& in, UpgradeWriter& out, const PresetSpeeds& speeds) {
    for (const PresetGroup& group : speeds) {
        copy_lines(in, out, 1);  // the group's first user estimate
        skip_lines(in, 3);
        for (const char* line : group) out.write_line(line);
        copy_lines(in, out, 2);  // the group's other two user estimates
    }
}

}  // namespace

void reset_prepay_speeds_930(rt::TextReader& in, UpgradeWriter& out) { reset_prepay_speeds(in, out, speeds_930); }
// Uses the 930 table again, which puts back those presets whatever the file holds in their place
// by then.
void reset_prepay_speeds_1012(rt::TextReader& in, UpgradeWriter& out) { reset_prepay_speeds(in, out, speeds_930); }
void reset_prepay_speeds_1014(rt::TextReader& in, UpgradeWriter& out) { reset_prepay_speeds(in, out, speeds_1014); }
void reset_prepay_speeds_1016(rt::TextReader& in, UpgradeWriter& out) { reset_prepay_speeds(in, out, speeds_1016); }

// ---- Income-simulation rate files ---------------------------------------------

void add_shock_lines_932(rt::TextReader& in, UpgradeWriter& out) {
    copy_lines(in, out, 20);
    write_lines(out, "00", 6);
}

void insert_shock_line_936(rt::TextReader& in, UpgradeWriter& out) {
    copy_lines(in, out, 23);
    out.write_line("000");
    copy_lines(in, out, 3);
}

void split_shock_index(rt::TextReader& in, UpgradeWriter& shock, UpgradeWriter& index) {
    copy_lines(in, shock, 1);
    copy_lines(in, index, 4);
    copy_lines(in, shock, 15);
    copy_lines(in, index, 4);
    copy_lines(in, shock, 3);
    index.write_line("000");
}

namespace {
constexpr const char* other_rate_1 = "Other Rate 1";
constexpr const char* other_rate_2 = "Other Rate 2";
}  // namespace

void add_index_rate_names(rt::TextReader& in, UpgradeWriter& out) {
    out.write_line(other_rate_1);
    out.write_line(other_rate_2);
    copy_lines(in, out, 9);
}

// Gives the same eleven-line layout as add_index_rate_names, two names and then nine values, but
// takes nothing from an existing file.
void write_index_rate_defaults(UpgradeWriter& out) {
    out.write_line(other_rate_1);
    out.write_line(other_rate_2);
    write_lines(out, "000", 9);
}

void add_offer_rate_field(rt::TextReader& in, UpgradeWriter& out) {
    for (int record = 1; record <= 88; ++record) {
        // The ten values are read into locals first, in file order, so that the new one can be
        // slotted in when writing. A record starting 4.5, 1, 6 comes out starting 4.5, 0, 1, 6.
        const rt::Single yield = in.input_single();
        const rt::Integer rate_mode = in.input_integer();
        const rt::Single market_rate = in.input_single();
        const rt::Single pct_of_par = in.input_single();
        const rt::Integer has_floor = in.input_integer();
        const rt::Single floor = in.input_single();
        const rt::Single rsf_rising = in.input_single();
        const rt::Single rsf_falling = in.input_single();
        const rt::Integer lag_years = in.input_integer();
        const rt::Integer lag_months = in.input_integer();
        out.print(yield).print(rt::Single{0}).print(rate_mode).print(market_rate).print(pct_of_par);
        out.print(has_floor).print(floor).print(rsf_rising).print(rsf_falling);
        out.print(lag_years).print(lag_months).end_line();
    }
}

void write_offer_switch_zero(UpgradeWriter& out) { out.write_line("0"); }

void write_offer_switches_zero(UpgradeWriter& out) { write_lines(out, "0", 6); }

namespace {
constexpr const char* frmbsyld_header = "-300   -200   -100   100   200   300";
}

void write_frmbsyld_defaults(UpgradeWriter& out) {
    out.write_line(frmbsyld_header);
    out.write_line(" -22    -10     -5    10    15    23");
    out.write_line(" -21     -9     -8    11    13    18");
    out.write_line(" -15    -12     -6    10    18    25");
}

void write_frmbsyld_zero_table(UpgradeWriter& out) {
    out.write_line(frmbsyld_header);
    write_lines(out, " 000    000    000   000   000   000", 3);
}

// Five flag-and-value pairs per row become six. Pairs A B C D E are written as A A B C D E, so the
// old second pair moves to third place.
void widen_feeexp2_rows(rt::TextReader& in, UpgradeWriter& out) {
    for (int row = 0; row < 4; ++row) {
        const rt::Integer first_flag = in.input_integer();
        const rt::Single first_value = in.input_single();
        for (int copy = 0; copy < 2; ++copy) out.print(first_flag).print(" ").print(first_value).print(" ");
        for (int pair = 0; pair < 4; ++pair) {
            const rt::Integer flag = in.input_integer();
            const rt::Single value = in.input_single();
            out.print(flag).print(" ").print(value).print(" ");
        }
        out.print(" ").end_line();
    }
}

// ---- Other parameter files --------------------------------------------------

void extend_decay_quarters(rt::TextReader& in, UpgradeWriter& out) {
    // Each account holds two single values and six rows of 32, or 194 values in. It comes out as
    // eight lines, the rows now 32 + 28 = 60 values long.
    for (int account = 0; account < 14; ++account) {
        for (int summary = 0; summary < 2; ++summary) out.print(in.input_single()).end_line();
        for (int row = 0; row < 6; ++row) {
            for (int quarter = 0; quarter < 32; ++quarter) out.print(in.input_single()).print(" ");
            // The zeros carry their own leading blank, so no separator is printed after them.
            for (int quarter = 0; quarter < 28; ++quarter) out.print(" 0");
            out.end_line();
        }
    }
}

void write_convswch_zeros(UpgradeWriter& out) { write_lines(out, "0", 5); }

// Reads the five switches write_convswch_zeros lays down and ends with nine lines.
void add_convexity_switches(rt::TextReader& in, UpgradeWriter& out) {
    for (int i = 0; i < 5; ++i) out.print(in.input_integer()).end_line();
    write_lines(out, "00", 4);
}

void duplicate_certwith_rates(rt::TextReader& in, UpgradeWriter& out) {
    std::array<std::string, 7> lines;
    for (std::string& line : lines) line = in.line_input();
    for (int copy = 0; copy < 2; ++copy) {
        for (const std::string& line : lines) out.write_line(line);
    }
}

void add_stress_other_rows(rt::TextReader& in, UpgradeWriter& out) {
    copy_lines(in, out, 22);
    out.write_line("Other Sources II");
    write_lines(out, "0", 10);
    copy_lines(in, out, 11);
    out.write_line("Other Uses II");
    write_lines(out, "0", 10);
}

// ---- Statement titles, staging files, chart data ----------------------------

void set_total_liabilities_title(rt::TextReader& in, UpgradeWriter& out) {
    copy_lines(in, out, 118);
    out.write_line("119,  TOTAL LIAB & NET WORTH,   TOT LIAB &NW ,");
}

// Needs all 119 lines (84 + 1 + 34), the length set_total_liabilities_title produces.
void set_share_drafts_title(rt::TextReader& in, UpgradeWriter& out) {
    copy_lines(in, out, 84);
    skip_lines(in, 1);
    out.write_line(" 85,  TOTAL SHARE DRAFTS    ,  TOT DRAFTS    ,");
    copy_lines(in, out, 34);
}

namespace {

// The part of a staged business loan both Parts share, up to the new
// interest-only term.
void widen_staged_loan_start(rt::TextReader& in, UpgradeWriter& out) {
    // The first 24 characters are taken by position, so the reader must stand exactly at the start
    // of a record. The character after them is dropped and a blank written in its place.
    out.print(in.input_chars(24));
    in.input_chars(1);
    out.print(" ");
    out.print(in.input_single()).print(" ");
    for (int i = 0; i < 7; ++i) out.print(in.input_integer()).print(" ");
    // These two zeros are the new term, and they must stay ahead of the fields the callers add.
    for (int i = 0; i < 2; ++i) out.print(rt::Integer{0}).print(" ");
}

}  // namespace

void widen_part1g_staging(rt::TextReader& in, UpgradeWriter& out) {
    // The end is tested only between records: an input already at its end gives no rows, while a
    // record cut off midway fails in one of the reads.
    while (!in.eof()) {
        widen_staged_loan_start(in, out);
        out.print(in.input_single()).end_line();
    }
}

// Differs from the Part 1G form only in the tail, where eight values follow the new term instead
// of one.
void widen_part1h_staging(rt::TextReader& in, UpgradeWriter& out) {
    while (!in.eof()) {
        widen_staged_loan_start(in, out);
        out.print(in.input_single()).print(" ");
        for (int i = 0; i < 4; ++i) out.print(in.input_integer()).print(" ");
        for (int i = 0; i < 3; ++i) out.print(in.input_single()).print(" ");
        out.print(" ").end_line();
    }
}

void write_part1g_titles(UpgradeWriter& out) {
    out.write_line("PART 1: MEMBER BUSINESS LOANS");
    out.write_line("G. Fixed-Rate Individual Member Business Loans");
}

void write_part1h_titles(UpgradeWriter& out) {
    out.write_line("PART 1: MEMBER BUSINESS LOANS");
    out.write_line("H. Variable-Rate Individual Member Business Loans");
}

// The title is four blanks rather than an empty line, and the result has seven lines.
void add_income_grf_title(rt::TextReader& in, UpgradeWriter& out) {
    out.write_line("    ");
    copy_lines(in, out, 6);
}

}  // namespace tessaly::alm
