/*
 * Reads, checks and writes the peer group values as text, one line a ratio, and maps the 58 ratio
 * numbers onto the 65 grid rows. A table of section rows drives that mapping, and a second table
 * gives a row its range and unit. Reading takes the date, then goes ratio by ratio: strip the
 * unit, check the number against the row's range, keep its text. Writing adds the unit again from
 * the row, so a value read from the file can go out and be read once more. Nothing here keeps
 * state between calls.
 */
#include "keygui/entry/peer_group_files.h"

#include <cstdio>
#include <string_view>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

namespace {

// Sections follow each other without gaps: a last row plus 1 is the next section row, and the
// final 65 equals peer_last_row. The 65 rows less these 7 leave the 58 ratios, so moving a section
// row renumbers ratios.
constexpr std::array<PeerSection, 7> peer_section_table{{
    {1, "<< ASSET COMPOSITION>>", 8},
    {9, "<< LIABILITY  & NET WORTH COMPOSITION>>", 16},
    {17, "SPREAD ANALYSIS (Last 12 mos)", 25},
    {26, "LOAN QUALITY RATIOS", 31},
    {32, "OTHER PERFORMANCE RATIOS", 39},
    {40, "GROWTH ANALYSIS & DATA\n(Last 12 mos)", 54},
    {55, "PRODUCTIVITY & EFFICIENCY", 65},
}};

// The fallback of peer_row_format, and the one format here that admits values below 0.
constexpr PeerRowFormat peer_percent_row{2, "-100", "100", "100", "%"};

struct PeerFormatRows {
    // Entries not filled in are 0. The search in peer_row_format compares all five and does not
    // stop at a 0, which no row from 1 to 65 equals.
    std::array<int, 5> rows;  // 0 ends the list
    PeerRowFormat format;
};
// The rows whose format is not the two-decimal percentage. Rows 57 and 61-64
// take up to 99999 from the file but only 9999 once typed over "N/A".
constexpr std::array<PeerFormatRows, 7> peer_format_table{{
    {{31}, {0, "0", "9999", "9999", "%"}},
    {{46, 48, 50, 53}, {0, "0", "9999999", "9999999", " "}},
    {{56}, {1, "0", "9999", "9999", "M"}},
    {{57, 61, 62, 63, 64}, {0, "0", "99999", "9999", " "}},
    {{60}, {0, "0", "99999", "99999", " "}},
    {{58}, {1, "0", "9999", "9999", " "}},
    {{59, 65}, {1, "0", "9999", "9999", "%"}},
}};

// Takes off one character at most, without asking which unit the row has: "12.5%" gives "12.5",
// and "%" alone gives the empty text of an emptied cell.
std::string peer_item_without_unit(std::string item) {
    if (!item.empty() && (item.back() == 'M' || item.back() == '%')) item.pop_back();
    return item;
}

// A tab is a blank to the number reader too: kept at a value's end it would
// go back with the unit after it and make the line longer than it came.
std::string peer_trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

const std::array<PeerSection, 7>& peer_sections() { return peer_section_table; }

bool is_peer_section_row(int row) {
    for (const PeerSection& s : peer_section_table)
        if (s.row == row) return true;
    return false;
}

// Subtracts the section rows above: row 18 has 1, 9 and 17 above it and is ratio 15; row 65 is
// ratio 58. Rows outside the grid give 0 as section rows do.
int peer_ratio_of_row(int row) {
    if (row < 1 || row > peer_last_row || is_peer_section_row(row)) return 0;
    int sections_above = 0;
    for (const PeerSection& s : peer_section_table)
        if (s.row < row) ++sections_above;
    return row - sections_above;
}

// Searches with peer_ratio_of_row, so the two directions cannot disagree. Ratio 7 is row 8, ratio
// 8 is row 10 because row 9 is a section; a ratio above 58 gives 0.
int peer_row_of_ratio(int ratio) {
    for (int row = 1; row <= peer_last_row; ++row)
        if (peer_ratio_of_row(row) == ratio) return row;
    return 0;
}

const PeerRowFormat& peer_row_format(int row) {
    for (const PeerFormatRows& f : peer_format_table)
        for (int r : f.rows)
            if (r == row) return f.format;
    return peer_percent_row;
}

bool is_ratio_row_title(std::string_view column0) { return rt::val(column0.substr(0, 3)) > 0; }

std::string peer_date_text(Integer month, Integer year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", static_cast<int>(month), static_cast<int>(year));
    return text;
}

// Expects a quarter-end month, since only 12 and 3 turn the year. Going back adds 99 instead of
// subtracting 1 to keep the remainder from going negative: year 0 gives 99, year 5 gives 104 % 100
// = 4.
void step_peer_quarter(Integer& month, Integer& year, bool up) {
    if (up) {
        if (month == 12) {
            month = 3;
            year = static_cast<Integer>((year + 1) % 100);
        } else {
            month = static_cast<Integer>(month + 3);
        }
    } else {
        if (month == 3) {
            month = 12;
            year = static_cast<Integer>((year + 99) % 100);
        } else {
            month = static_cast<Integer>(month - 3);
        }
    }
}

PeerGroupData read_keypeer(KeyFileReader& in) {
    PeerGroupData data;
    // The date goes back as two digits each: a month or a year that does
    // not fit would come back as another date ("121" as "12", "/0").
    data.month = in.integer(1, 12);
    data.year = in.integer(0, 99);
    for (int k = 1; k <= peer_ratio_count; ++k) {
        const int row = peer_row_of_ratio(k);
        // Taken before the line is read, so that a refusal names the ratio's own line.
        const int at = in.line_number();
        const std::string line = in.line(peer_line_limit);
        // Trimmed first so that the unit is the last character, and again to drop blanks between
        // number and unit: "12.5 % " ends as "12.5".
        const std::string rest = peer_trimmed(peer_item_without_unit(peer_trimmed(line)));
        PeerValue& v = data.ratios[static_cast<size_t>(k - 1)];
        if (rest == "N/A") {
            v.not_available = true;
            continue;
        }
        if (!rest.empty()) {
            // Each unit is one character, a blank included, so a value of 39 characters passes and
            // one of 40 is refused.
            const PeerRowFormat& f = peer_row_format(row);
            // The value goes back with its unit: a line that would then
            // pass the limit would not read again.
            if (rest.size() + std::string_view(f.unit).size() > peer_line_limit)
                in.refuse(rt::err::type_mismatch, at, line,
                          "is longer than its " + std::to_string(peer_line_limit) + " characters");
            // A reader of its own lets the check demand that nothing follows the number. Its
            // errors are raised again through the outer reader, which knows the file's line.
            KeyFileReader value = KeyFileReader::of_bytes(rest, in.name());
            try {
                value.cell(f.least, f.greatest_loaded, -1);
                value.expect_end();
            } catch (const rt::RuntimeError& e) {
                in.refuse(e.number(), at, line,
                          e.number() == rt::err::overflow ? "is outside its ratio's range" : "is not a ratio");
            }
        }
        // Kept as the text read, not as a number, so its decimals go back as they came.
        v.value = rest;
    }
    in.expect_end();
    return data;
}

std::vector<std::string> read_ratio_titles(KeyFileReader& in) {
    std::vector<std::string> lines = read_key_ratio_titles(in);
    // Makes the list exactly 58 long: extra lines are cut, absent ones become empty titles.
    lines.resize(peer_ratio_count);
    for (std::string& line : lines) line = line.substr(0, 33);
    return lines;
}

void write_keypeer(rt::TextWriter& out, const std::string& date_text, const std::vector<PeerLine>& lines) {
    // Padded to five characters because substr(3, 2) throws on a text shorter than three.
    const std::string date = date_text + std::string(date_text.size() < 5 ? 5 - date_text.size() : 0, ' ');
    out.print(date.substr(0, 2)).zone().print(date.substr(3, 2)).end_line();
    for (const PeerLine& line : lines) {
        // An emptied cell leaves just its unit on the line, which read_keypeer reduces to an empty
        // value again.
        if (line.value.not_available)
            out.print("N/A");
        else
            out.print(line.value.value + peer_row_format(line.row).unit);
        out.end_line();
    }
}

void save_keypeer_file(const std::string& file_name, const std::string& date_text, const std::vector<PeerLine>& lines) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_keypeer(out, date_text, lines);
    out.close();
}

std::vector<PeerLine> peer_lines_of(const PeerGroupData& data) {
    std::vector<PeerLine> lines;
    // Rising ratios are also rising rows, so the lines come out in the order read_keypeer takes
    // them.
    for (int k = 1; k <= peer_ratio_count; ++k)
        lines.push_back({peer_row_of_ratio(k), data.ratios[static_cast<size_t>(k - 1)]});
    return lines;
}

}  // namespace tessaly::key
