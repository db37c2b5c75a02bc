/*
 * Takes the text of files from a backup and gives back the text to be restored in their place, all
 * in memory; no file is opened or written here. Nearly all paths begin by splitting the bytes with
 * text_lines and checking that enough lines are there. Some conversions then only move, replace or
 * add whole lines, while the others take each record apart field by field and print it again in
 * the newer layout. Those reads move a cursor along the line, so the order of the statements is
 * the order of the old layout. Results are built in a local string and returned at the end, so a
 * throw leaves the caller with no partial file.
 */
#include "almgui/backup/restore_conversions.h"

#include <array>
#include <type_traits>
#include <vector>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr size_t mode_count = 24;

// The reader works on its own copy of the bytes and takes off the line ends, which is why joined
// and the conversions put CR LF back. Empty input gives an empty vector, a case each caller has to
// refuse or count for itself.
std::vector<std::string> text_lines(std::string_view bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(std::string(bytes));
    std::vector<std::string> lines;
    while (!in.eof()) lines.push_back(in.line_input());
    return lines;
}

// The 24 mode lines of a backup's file; fewer refuse it.
std::vector<std::string> mode_lines(std::string_view bytes, const char* file) {
    std::vector<std::string> lines = text_lines(bytes);
    if (lines.size() < mode_count)
        throw RestoreConversionError(file, std::string(file) + " of the backup holds " + std::to_string(lines.size()) +
                                               " lines; its 24 modes need 24.");
    // Drops what follows the 24th line, so the result has exactly 24 lines whatever the length of
    // the input.
    lines.resize(mode_count);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// clang-format off
// The standard modes by their line (0-based); the user's own lines are absent.
constexpr std::array<std::pair<size_t, const char*>, 12> standard_prepay = {{
    {1,  "9.0 10.0 11.0 12.0 13.0 13.0 13.0 13.0 13.0 12.0 11.0 10.0"},
    {2,  "12.0 13.0 14.0 15.0 16.0 16.0 16.0 16.0 16.0 15.0 14.0 13.0"},
    {3,  "15.0 16.0 17.0 18.0 19.0 19.0 19.0 18.0 18.0 17.0 17.0 16.0"},
    {7,  "2.0 4.0 7.0 8.0 9.0 9.0 9.0 7.0 5.0 4.0 3.0 2.0"},
    {8,  "7.0 9.0 12.0 13.0 14.0 16.0 17.0 16.0 12.0 12.0 9.0 7.0"},
    {9,  "17.0 18.0 19.0 20.0 22.0 22.0 24.0 22.0 21.0 20.0 18.0 17.0"},
    {13, "2.0 4.0 7.0 8.0 9.0 9.0 9.0 7.0 5.0 4.0 3.0 2.0"},
    {14, "7.0 9.0 12.0 13.0 14.0 14.0 14.0 12.0 9.0 8.0 7.0 7.0"},
    {15, "15.0 16.0 17.0 18.0 19.0 19.0 19.0 18.0 17.0 16.0 16.0 14.0"},
    {19, "2.0 3.0 4.0 4.5 5.0 5.5 5.5 4.0 3.0 2.5 2.0 2.0"},
    {20, "3.0 5.0 8.0 9.0 10.0 10.0 9.0 7.0 5.0 3.5 3.0 3.0"},
    {21, "13.0 14.0 15.0 16.0 17.0 17.0 17.0 16.0 15.0 14.0 14.0 12.0"},
}};

// Twelve equal months, kept as text like the other modes; 12 times 8.3 is 99.6, and nothing here
// adds the months up.
constexpr const char* zero_seasonality = "8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3";
constexpr std::array<std::pair<size_t, const char*>, 16> standard_season = {{
    {0,  zero_seasonality},
    {1,  "6.5 7.0 8.0 8.5 9.0 9.0 9.0 10.0 8.5 8.5 8.0 8.0"},
    {2,  "4.5 6.5 8.5 8.5 9.0 9.5 9.5 11.5 9.0 8.5 8.0 7.0"},
    {3,  "3.0 4.0 8.5 9.0 11.0 12.0 12.0 13.0 11.0 8.5 5.0 3.0"},
    {6,  zero_seasonality},
    {7,  "6.5 7.0 8.0 9.0 10.0 11.0 11.5 10.0 8.5 7.0 6.0 5.5"},
    {8,  "4.0 5.5 7.0 9.0 10.5 12.0 13.0 12.0 10.5 8.5 5.0 3.0"},
    {9,  "3.0 4.0 6.5 9.5 11.5 13.5 14.0 12.5 10.0 8.5 4.5 2.5"},
    {12, zero_seasonality},
    {13, "7.0 7.5 8.0 8.5 9.0 9.5 9.5 9.5 9.0 8.5 8.0 6.0"},
    {14, "5.0 5.5 7.5 8.5 9.5 11.0 11.0 11.0 10.5 8.5 7.0 5.0"},
    {15, "4.0 4.5 6.0 8.5 10.5 12.5 12.5 12.5 11.0 8.0 6.0 4.0"},
    {18, zero_seasonality},
    {19, "6.5 6.5 7.5 8.0 9.0 9.0 10.0 11.0 9.0 8.5 8.0 7.0"},
    {20, "4.5 4.5 5.5 7.5 11.0 11.0 12.0 13.5 10.0 9.5 6.0 5.0"},
    {21, "3.5 3.5 5.0 8.0 11.5 12.5 14.0 14.0 10.5 8.0 6.0 3.5"},
}};
// clang-format on

template <size_t N>
std::string with_standard_modes(std::string_view bytes, const char* file,
                                const std::array<std::pair<size_t, const char*>, N>& standard) {
    // Has to come before the loop: with 24 lines guaranteed, the table indexes, which go up to 21,
    // are in range. Index 1 is the second line of the file, so a mode without an entry in the
    // table keeps the text it was read with.
    std::vector<std::string> lines = mode_lines(bytes, file);
    for (const auto& [line, text] : standard) lines[line] = text;
    return joined(lines);
}

}  // namespace

// Splits just as the conversions do, so a count checked by a caller is the count the conversion
// will see. restored_titles relies on this to refuse a short chart before it calls
// Restore_Finance_titles.
size_t count_text_lines(std::string_view bytes) { return text_lines(bytes).size(); }

std::string Restore_Pt_8(std::string_view prepay_dat) {
    return with_standard_modes(prepay_dat, "prepay.dat", standard_prepay);
}

std::string Restore_Pt_9(std::string_view season_dat) {
    return with_standard_modes(season_dat, "season.dat", standard_season);
}

std::string Restore_Finance_titles(std::string_view financex_ttl) {
    std::vector<std::string> lines = text_lines(financex_ttl);
    // Only an empty chart is refused here, since front() needs one line; whether the chart is long
    // enough for its data version is for the caller to check.
    if (lines.empty())
        throw RestoreConversionError("financex.ttl", "financex.ttl of the backup is empty: it holds no chart of accounts.");
    lines.front() = restored_cash_title;
    return joined(lines);
}

// ---- frmbs.dat of version 8 ---------------------------------------------------------

RestoreStatementDate restore_statement_date(std::string_view almdates_dat) {
    // Reads month, day and year in that order. The day goes only into the key, while the month and
    // the two-digit year are also kept apart because restore_pt_1b prints them as an origination
    // date.
    rt::TextReader in = rt::TextReader::from_bytes(std::string(almdates_dat));
    RestoreStatementDate d;
    long day = 0;
    try {
        d.month = in.input_long();
        day = in.input_long();
        d.year_2digit = in.input_long();
    } catch (const rt::RuntimeError&) {
        // Makes the range check below fail after a failed read. It is needed when only the year is
        // missing: month and day would then be valid, and the year's default of 0 would pass as
        // well.
        d.month = 0;
    }
    if (d.month < 1 || d.month > 12 || day < 1 || day > 31 || d.year_2digit < 0 || d.year_2digit > 99)
        throw RestoreConversionError("almdates.dat", "almdates.dat holds no statement date of month, day and year.");
    // Gives a number that sorts by date: a year expanded to 1998 with month 6 and day 30 becomes
    // 19980630. The expanded year is needed for that, as two-digit years would sort 2001 before
    // 1998.
    d.key = common::expand_year(d.year_2digit) * 10000L + d.month * 100 + day;
    return d;
}

namespace {

// The two texts have fixed widths of 12 and 24 characters, each followed by one separator, so the
// values begin at offset 38. The texts must be skipped by width because blanks inside them would
// otherwise count as separators.
constexpr size_t frmbs_texts = 12 + 1 + 24 + 1;
// One line number, one face value, three maturity parts, three of coupon, yield and factor, the
// type, four of term and origination, seven integers and a last single: 1+1+3+3+1+4+7+1.
constexpr size_t frmbs_v8_values = 21;

// Counts runs of characters that are neither blank nor tab, so several blanks in a row part two
// values only once. A line too short for the texts counts 0, which the caller refuses as it does
// any number but 21.
size_t values_after_texts(const std::string& line) {
    if (line.size() < frmbs_texts) return 0;
    size_t count = 0;
    bool in_value = false;
    for (size_t i = frmbs_texts; i < line.size(); ++i) {
        const bool blank = line[i] == ' ' || line[i] == '\t';
        if (!blank && !in_value) ++count;
        in_value = !blank;
    }
    return count;
}

// Whether the count line and every record it counts are there, each record
// with the values of the version 8 layout.
bool complete_v8_frmbs(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return false;
    rt::TextReader count_line = rt::TextReader::from_bytes(lines[1]);
    long count = 0;
    try {
        count = count_line.input_long();
    } catch (const rt::RuntimeError&) {
        return false;
    }
    // The sign is tested before the cast. A count of -1 would turn into the largest size_t, and
    // adding 2 would wrap to 1, so the size test alone would let it through. A count of 0 is
    // complete with the first two lines; lines after the counted records are ignored.
    if (count < 0 || lines.size() < 2 + static_cast<size_t>(count)) return false;
    for (long r = 0; r < count; ++r)
        if (values_after_texts(lines[2 + static_cast<size_t>(r)]) != frmbs_v8_values) return false;
    return true;
}

}  // namespace

bool frmbs_holds_version_8_records(std::string_view frmbs_dat) { return complete_v8_frmbs(text_lines(frmbs_dat)); }

std::string restore_pt_1b(std::string_view frmbs_dat, const RestoreStatementDate* date) {
    const std::vector<std::string> lines = text_lines(frmbs_dat);
    if (!complete_v8_frmbs(lines))
        throw RestoreConversionError("frmbs.dat", "frmbs.dat of the backup does not hold each of its counted records "
                                                  "with the 21 values of version 8.");
    // The validity and the count as read.
    std::string out = lines[0] + "\r\n" + lines[1] + "\r\n";
    // Parses the same text that complete_v8_frmbs has already read as a count, so each index in
    // the loop has a line behind it.
    const rt::Long count = rt::TextReader::from_bytes(lines[1]).input_long();
    for (rt::Long r = 0; r < count; ++r) {
        rt::TextReader in = rt::TextReader::from_bytes(lines[2 + static_cast<size_t>(r)]);
        const auto field = [&out](const std::string& printed) { out += printed + " "; };
        const std::string id = in.input_chars(12);
        // Passes over the separator after the text, whatever character it is; the output has a
        // blank in its place.
        in.input_chars(1);
        const std::string issuer = in.input_chars(24);
        in.input_chars(1);
        out += id + " " + issuer + " ";
        field(rt::print_form(in.input_integer()));  // line number
        field(rt::print_form(in.input_single()));   // face value
        // The maturity date is kept in variables because a type 3 record works out its origination
        // date from it further down.
        const rt::Long maturity_month = in.input_long();
        const rt::Long maturity_day = in.input_long();
        const rt::Long maturity_year = in.input_long();
        for (const rt::Long v : {maturity_month, maturity_day, maturity_year}) field(rt::print_form(v));
        for (int i = 0; i < 3; ++i) field(rt::print_form(in.input_single()));  // coupon, yield, factor
        const rt::Integer type = in.input_integer();
        field(rt::print_form(type));
        // Version 8 has the term before the origination date. All four are read for type 3 too,
        // although they are replaced there, because the reader must stand at the seven integers
        // that follow.
        rt::Long term_years = in.input_long(), term_months = in.input_long();
        rt::Long orig_month = in.input_long(), orig_year = in.input_long();
        // For types other than 3 the interest-only end date stays 0 0.
        rt::Long io_month = 0, io_year = 0;
        if (type == 3) {
            if (!date)
                throw RestoreConversionError("almdates.dat", "The DUS bonds of frmbs.dat need the statement date, "
                                                             "which neither the backup nor the scenario holds.");
            term_years = 30;
            term_months = 0;
            // The year is expanded before 10 is taken off, so a maturity early in a century goes
            // back correctly: 2005 gives 1995, where 05 alone would give -5.
            const rt::Long year = common::expand_year(maturity_year) - 10;
            const rt::Long key = year * 10000 + maturity_month * 100;
            // The key has day 00, so a date in the statement's own month never counts as later.
            // For a maturity in June 2012 the key is 20020600: against a statement date of
            // 20020630 the origination is month 6, year 2, but against 20020531 it is the
            // statement's month 5, year 2.
            if (key > date->key) {
                orig_month = static_cast<rt::Long>(date->month);
                orig_year = static_cast<rt::Long>(date->year_2digit);
            } else {
                orig_month = maturity_month;
                orig_year = year % 100;
            }
            io_month = orig_month;
            io_year = orig_year;
        }
        // Writes six values where four were read, with the origination date now ahead of the term,
        // so a record grows from 21 values to 23.
        for (const rt::Long v : {orig_month, orig_year, term_years, term_months, io_month, io_year})
            field(rt::print_form(v));
        for (int i = 0; i < 7; ++i) field(rt::print_form(in.input_integer()));
        // The last value is followed by the line end and not by a blank, so it does not go through
        // field.
        out += rt::print_form(in.input_single()) + "\r\n";
    }
    return out;
}

}  // namespace tessaly::alm

namespace tessaly::alm {

namespace {

// The fields of one line as the old runtime's Input # reads them, checked
// against the layout: a field missing or one too many refuses the file.
class LineFields {
public:
    // The line number counts from 1 and serves only the message of refuse. The file name is kept
    // as a pointer, so it must outlive the object; the callers pass string literals.
    LineFields(std::string line, const char* file, size_t line_number)
        : line_(std::move(line)), file_(file), number_(line_number) {}

    // Takes exactly n characters, blanks included, as the fixed-width texts need. Unlike the other
    // reads it does not skip blanks first, so the cursor must already stand at the start of the
    // text.
    std::string chars(size_t n) {
        if (at_ + n > line_.size()) refuse();
        std::string s = line_.substr(at_, n);
        at_ += n;
        return s;
    }
    // One character after blanks.
    std::string code() {
        // Stops right after the one character, so a value that follows it without a blank can
        // still be read.
        skip_blanks();
        return chars(1);
    }
    std::string token() {
        skip_blanks();
        const size_t start = at_;
        while (at_ < line_.size() && line_[at_] != ' ' && line_[at_] != '\t') ++at_;
        // Nothing but blanks was left, so the line has too few fields.
        if (at_ == start) refuse();
        return line_.substr(start, at_ - start);
    }
    rt::Integer integer() { return number([](rt::TextReader& r) { return r.input_integer(); }); }
    rt::Long whole() { return number([](rt::TextReader& r) { return r.input_long(); }); }
    rt::Single single() { return number([](rt::TextReader& r) { return r.input_single(); }); }
    // Must be called after the last field of a record: it is what catches a line with one field
    // too many. Trailing blanks and tabs are accepted.
    void end() {
        skip_blanks();
        if (at_ != line_.size()) refuse();
    }

private:
    template <class F>
    std::invoke_result_t<F, rt::TextReader&> number(F read) {
        // Each number gets a reader of its own that holds just this token, so a read cannot run on
        // into the next field. A token the runtime cannot read as the wanted type ends in refuse,
        // which names the file and line.
        rt::TextReader r = rt::TextReader::from_bytes(token());
        try {
            return read(r);
        } catch (const rt::RuntimeError&) {
            refuse();
        }
    }
    void skip_blanks() {
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
    }
    [[noreturn]] void refuse() const {
        throw RestoreConversionError(file_, std::string(file_) + " of the backup does not hold line " +
                                                std::to_string(number_) + " in the layout of version 8.");
    }

    std::string line_;
    const char* file_;
    size_t number_;
    // Offset of the next unread character. It moves only forward and stays between 0 and the
    // length of the line, which chars and end depend on.
    size_t at_ = 0;
};

// Checks only the lower bound. The callers use a fixed or counted number of lines, so further
// lines do not reach the output.
std::vector<std::string> lines_of(std::string_view bytes, const char* file, size_t at_least) {
    std::vector<std::string> lines = text_lines(bytes);
    if (lines.size() < at_least)
        throw RestoreConversionError(file, std::string(file) + " of the backup holds " + std::to_string(lines.size()) +
                                               " lines; version 8 wrote " + std::to_string(at_least) + ".");
    return lines;
}

// A holdings file: the validity and the count as read, then each record
// converted by `record`.
template <class F>
std::string convert_holdings(std::string_view bytes, const char* file, F record) {
    const std::vector<std::string> lines = lines_of(bytes, file, 2);
    LineFields count_line(lines[1], file, 2);
    const rt::Long count = count_line.whole();
    // The count must stand alone on its line; a second value there refuses the file.
    count_line.end();
    if (count < 0 || lines.size() < 2 + static_cast<size_t>(count))
        throw RestoreConversionError(file, std::string(file) + " of the backup counts " + std::to_string(count) +
                                               " records and holds fewer.");
    std::string out = lines[0] + "\r\n" + lines[1] + "\r\n";
    for (size_t r = 0; r < static_cast<size_t>(count); ++r) {
        // Record 0 is the third line of the file, hence 3 + r for the message. The record function
        // has to read its line to the end and return the text without a line end, which is added
        // here.
        LineFields in(lines[2 + r], file, 3 + r);
        out += record(in) + "\r\n";
    }
    return out;
}

// Prints a value that is followed by another one. The type of the argument picks the print form,
// so an Integer and a Single read from the same text need not print alike.
template <class T>
std::string with_blank(T value) {
    return rt::print_form(value) + " ";
}

}  // namespace

std::string restore_pt_1c(std::string_view vrbonds_dat) {
    // After the two texts a version 8 record has eleven values. They are written in their old
    // order, with the investment type put in after the second and the block of zeros before the
    // last.
    return convert_holdings(vrbonds_dat, "vrbonds.dat", [](LineFields& in) {
        std::string out = in.chars(12) + " ";
        in.chars(1);
        out += in.chars(24) + " ";
        in.chars(1);
        out += with_blank(in.integer());
        out += with_blank(in.single());
        out += "1 ";  // investment type: a plain variable-rate bond
        for (int i = 0; i < 3; ++i) out += with_blank(in.integer());
        out += with_blank(in.single());
        out += with_blank(in.single());
        out += with_blank(in.integer());
        out += with_blank(in.single());
        out += with_blank(in.integer());
        out += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";  // LIBOR type, flip date, LIBOR terms, call
        out += rt::print_form(in.single());
        in.end();
        return out;
    });
}

namespace {

// The records of 1E and 1F: the description, then `before` values as read
// (the method code among them mapped), the further term twice, the rest.
std::string business_loan_record(LineFields& in, rt::Integer old_per_100, int integers_before_term, int rest_count,
                                 const std::vector<char>& rest_types) {
    // No separator is passed over after the description, unlike in vrbonds.dat: the next read
    // skips blanks by itself.
    std::string out = in.chars(24) + " ";
    out += with_blank(in.integer());  // statement line
    out += with_blank(in.single());   // balance
    rt::Integer method = in.integer();
    // Only the one code moves up, 5 to 6 for frmbls.dat and 7 to 8 for vrmbls.dat; other codes are
    // written as read.
    if (method == old_per_100) method = static_cast<rt::Integer>(old_per_100 + 1);
    out += with_blank(method);
    out += with_blank(in.single());  // amount per 100
    for (int i = 0; i < integers_before_term; ++i) out += with_blank(in.integer());
    // Both are read into variables because they are printed twice, and because reads placed inside
    // one chain of + would have no fixed order. A term of 10 years and 6 months is written as 10 6
    // 10 6.
    const rt::Integer years = in.integer();
    const rt::Integer months = in.integer();
    out += with_blank(years) + with_blank(months) + with_blank(years) + with_blank(months);
    // rest_types gives the type of each remaining value, 'i' for an Integer and anything else for
    // a Single. It must hold rest_count entries, as the index is not checked; the two callers pass
    // 6 and 13 with lists of that length.
    for (int i = 0; i < rest_count; ++i) {
        const bool last = i == rest_count - 1;
        const std::string v = rest_types[static_cast<size_t>(i)] == 'i' ? rt::print_form(in.integer())
                                                                        : rt::print_form(in.single());
        out += last ? v : v + " ";
    }
    in.end();
    return out;
}

}  // namespace

std::string restore_pt_1e(std::string_view frmbls_dat) {
    return convert_holdings(frmbls_dat, "frmbls.dat", [](LineFields& in) {
        // Yield, factor, date first offered, prepayment rate, risk weight.
        return business_loan_record(in, 5, 2, 6, {'s', 's', 'i', 'i', 's', 's'});
    });
}

// Shares its record layout with restore_pt_1e but has four integers, not two, between the amount
// per 100 and the term.
std::string restore_pt_1f(std::string_view vrmbls_dat) {
    return convert_holdings(vrmbls_dat, "vrmbls.dat", [](LineFields& in) {
        // Yield, factor, date first offered, repricing basis, month and
        // interval, cap, lifetime rate, floor, prepayment rate, risk weight.
        return business_loan_record(in, 7, 4, 13, {'s', 's', 'i', 'i', 'i', 'i', 'i', 'i', 's', 's', 's', 's', 's'});
    });
}

std::string restore_pt_5a(std::string_view shock_dat) {
    const std::vector<std::string> lines = lines_of(shock_dat, "shock.dat", 13);
    std::string out = lines[0] + "\r\n0\r\n" + lines[1] + "\r\n0\r\n0\r\n";
    for (size_t i = 2; i < 13; ++i) out += lines[i] + "\r\n";
    return out + "50\r\n4\r\n35\r\n6\r\n";
}

std::string restore_pt_5c(std::string_view fmvinc_dat) {
    const std::vector<std::string> lines = lines_of(fmvinc_dat, "fmvinc.dat", 88);
    std::string out;
    for (size_t r = 0; r < 88; ++r) {
        LineFields in(lines[r], "fmvinc.dat", r + 1);
        // The third value means different things by mode, so all three are read before any is
        // printed.
        const rt::Single yield = in.single();
        const rt::Integer mode = in.integer();
        const rt::Single rate_or_par = in.single();
        out += rt::print_form(yield) + rt::print_form(mode);
        // In mode 1 the third value is the rate and the percent of par is set to 100; in any other
        // mode it is the percent of par and the yield serves as the rate. So 7.5 1 8.25 gives 7.5
        // 1 8.25 100, and 7.5 2 98 gives 7.5 2 7.5 98.
        out += mode == 1 ? rt::print_form(rate_or_par) + rt::print_form(rt::Single{100})
                         : rt::print_form(yield) + rt::print_form(rate_or_par);
        // The values of this file are joined without an added blank, so what parts them is
        // whatever print_form itself prints.
        out += rt::print_form(in.integer());
        for (int i = 0; i < 3; ++i) out += rt::print_form(in.single());
        out += rt::print_form(in.whole());
        out += rt::print_form(in.whole());
        in.end();
        out += "\r\n";
    }
    return out;
}

std::string restore_pt_6(std::string_view frate_dat) {
    const std::vector<std::string> lines = lines_of(frate_dat, "frate.dat", 24);
    std::string out;
    for (size_t r = 0; r < 24; ++r) {
        LineFields in(lines[r], "frate.dat", r + 1);
        // One read a statement: the fields come in the order of the line.
        out += with_blank(in.integer());
        out += with_blank(in.single());
        for (int i = 0; i < 2; ++i) out += with_blank(in.whole());
        out += with_blank(in.integer());
        out += with_blank(in.single());
        for (int i = 0; i < 2; ++i) out += with_blank(in.whole());
        // Two whole numbers are read once and written twice in a row, which takes a line from 14
        // values to 16. Building the pair in two statements keeps the reads in order.
        std::string balloon = with_blank(in.whole());
        balloon += with_blank(in.whole());
        out += balloon + balloon;
        for (int i = 0; i < 3; ++i) out += with_blank(in.integer());
        out += with_blank(in.single());
        in.end();
        out += "\r\n";
    }
    return out;
}

std::string restore_pt_7(std::string_view vrate_dat) {
    const std::vector<std::string> lines = lines_of(vrate_dat, "vrate.dat", 18);
    std::string out;
    for (size_t r = 0; r < 18; ++r) {
        LineFields in(lines[r], "vrate.dat", r + 1);
        out += with_blank(in.integer());
        out += with_blank(in.single());
        for (int i = 0; i < 2; ++i) out += with_blank(in.whole());
        out += with_blank(in.integer());
        out += with_blank(in.single());
        for (int i = 0; i < 4; ++i) out += with_blank(in.whole());
        std::string balloon = with_blank(in.whole());
        balloon += with_blank(in.whole());
        out += balloon + balloon;
        // This field is a character and not a number, so it is taken with code and written as it
        // stands.
        out += in.code() + " ";
        out += with_blank(in.integer());
        for (int i = 0; i < 2; ++i) out += with_blank(in.whole());
        // Kept as text, so its spelling does not change as it could through a numeric read and
        // print.
        out += in.token() + " ";  // copied as read
        for (int i = 0; i < 3; ++i) out += with_blank(in.integer());
        out += with_blank(in.single());
        in.end();
        out += "\r\n";
    }
    return out;
}

std::string restore_mbllines(std::string_view mbllines_dat) {
    const std::vector<std::string> lines = lines_of(mbllines_dat, "mbllines.dat", 9);
    std::string out;
    for (size_t r = 0; r < 9; ++r) {
        LineFields in(lines[r], "mbllines.dat", r + 1);
        const rt::Integer portfolio = in.integer();
        const rt::Integer parameters = in.integer();
        in.end();
        // The new value goes between the two old ones, so a line with 1 and 2 becomes 1, 0, 2. The
        // zero is an Integer so that it prints in the same form as its neighbours.
        out += rt::print_form(portfolio) + rt::print_form(rt::Integer{0}) + rt::print_form(parameters) + "\r\n";
    }
    return out;
}

}  // namespace tessaly::alm
