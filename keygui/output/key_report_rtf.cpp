/*
 * Turns key-ratio report markup into RTF records for the viewer. Each line is cut at its codes:
 * text goes into line_buffer, a code changes the state or pads the buffer, and the finished line
 * is written with a paragraph mark. Padding relies on line_column and chars_per_line, so both must
 * agree with what is in the buffer. Codes without a key-ratio meaning of their own go to the
 * shared converter, which works from the layout and pitch tables here.
 */
#include "keygui/output/key_report_rtf.h"

#include <array>
#include <cmath>

namespace tessaly::key {

namespace {

// Page set-ups in RTF, measured in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches.
// The number in a portrait name is its left and right margin.
constexpr const char* kr_portrait_200 =
    "\\deftab1134\\paperw12240\\paperh15840\\margl200\\margt500\\margr200\\margb500\\pard\\plain\\f1\\fs20 ";
constexpr const char* kr_portrait_720 =
    "\\deftab1134\\paperw12240\\paperh15840\\margl720\\margt200\\margr720\\margb200\\pard\\plain\\f1\\fs20 ";
constexpr const char* kr_portrait_1440 =
    "\\deftab1134\\paperw12240\\paperh15840\\margl1440\\margt500\\margr1440\\margb500\\pard\\plain\\f1\\fs20 ";
constexpr const char* kr_landscape =
    "\\deftab1134\\paperw15840\\paperh12240\\margl630\\margt360\\margr630\\margb360\\pard\\plain\\f1\\fs20 ";

constexpr auto kr_portrait = print::Orientation::Portrait;
constexpr auto kr_wide = print::Orientation::Landscape;

// The orientation, the paper width and height and the fifth value of a row agree with \paperw,
// \paperh and \margt in its page string. Change them together.
constexpr std::array<common::RtfPageLayout, 11> kr_layouts{{
    {"A", kr_portrait, 12240, 15840, 500, 8.5, kr_portrait_200, 6.94f},
    {"E", kr_wide, 15840, 12240, 360, 10.5, kr_landscape, 9.3f},
    {"G", kr_portrait, 12240, 15840, 200, 8.5, kr_portrait_720, 6.65f},
    {"J", kr_wide, 15840, 12240, 360, 10.5, kr_landscape, 9.38f},
    {"O", kr_portrait, 12240, 15840, 500, 8.5, kr_portrait_200, 4.71f},
    {"P", kr_portrait, 12240, 15840, 500, 8.5, kr_portrait_200, 7.36f},
    {"Q", kr_wide, 15840, 12240, 360, 10.5, kr_landscape, 9.38f},
    {"V", kr_wide, 15840, 12240, 360, 10.5, kr_landscape, 9.91f},
    {"W", kr_portrait, 12240, 15840, 500, 8.5, kr_portrait_1440, 6.67f},
    {"Y", kr_portrait, 12240, 15840, 500, 8.5, kr_portrait_200, 7.24f},
    {"Z", kr_wide, 15840, 12240, 360, 10.5, kr_landscape, 9.61f},
}};

// Keyed by the layout letters above. The typesetter has its own table with some other figures
// (layout A is 19, 17, 14 there), so a change here affects the view only.
constexpr std::array<common::RtfPitchRow, 11> kr_pitches{{
    {"A", {18, 15, 12}}, {"E", {22, 18, 15}}, {"G", {17, 15, 12}}, {"J", {17, 14, 12}},
    {"O", {17, 15, 12}}, {"P", {17, 15, 12}}, {"Q", {16, 14, 12}}, {"V", {20, 17, 15}},
    {"W", {12, 9, 6}},   {"Y", {17, 15, 12}}, {"Z", {23, 18, 15}},
}};

// In the default rounding mode a half goes to the even neighbour: 46.5 gives 46 and 47.5 gives 48.
long kr_round_even(double value) { return static_cast<long>(std::nearbyint(value)); }

}  // namespace

const common::RtfTables& key_rtf_tables() {
    static const common::RtfTables tables{kr_layouts, kr_pitches, "", 0};
    return tables;
}

common::SplitLine KeyReportRtfConverter::rtf_split_line_kr(std::string_view line) {
    return rtf_split_line(line, column_count);
}

void KeyReportRtfConverter::rtf_convert_lines_kr(common::ReportLines& report) {
    while (!report.at_end()) {
        const std::string_view whole = report.read_line();
        // Asked after the read, so it is true while the last line is being converted; the page
        // break code depends on it.
        last_line_ = report.at_end();
        common::MarkupLineScan scan(whole);
        common::LineScanScope scope(line_scan_, scan);
        std::string_view line = whole;
        while (!line.empty()) {
            const SplitView split = split_view(line, column_count);
            if (!split.text.empty()) rtf_append_text(split.text);
            // The code is given the rest of the line because centring and right alignment measure
            // the text still to come.
            rtf_apply_code_kr(split.code, split.rest);
            line = split.rest;
        }
        // An empty line skips the text but still gets its paragraph mark, so blank lines keep
        // their place.
        if (!line_buffer.empty()) write_record(line_buffer);
        write_record("\\par ");
        line_buffer.clear();
        line_column = 0;
    }
}

void KeyReportRtfConverter::rtf_apply_code(std::string_view code, std::string_view rest, float) {
    rtf_apply_code_kr(code, rest);
}

void KeyReportRtfConverter::rtf_apply_code_kr(std::string_view code, std::string_view rest) {
    if (code.size() != 1) return;
    switch (code[0]) {
        case 'C': centre_kr(rest); return;
        case 'R': right_kr(rest); return;
        case 'd': dash_kr(); return;
        case 'F':
            // The report's closing break would only open an empty page: the
            // engine ends every report with one.
            if (!last_line_) write_record("\\page ");
            // Text on the next page has to open a run of its own.
            run_open = false;
            return;
        // Shaded blocks are shown as plain lines.
        case 'S':
        case 's':
        case 'H':
            return;
        default:
            // Layouts, pitches, bold and underline as the shared reading
            // does them, by the key-ratio tables.
            common::ReportRtfConverter::rtf_apply_code(code, rest, column_count);
    }
}

// Opens a run even when there is nothing to pad, so the text that follows has one. A zero or
// negative count adds no characters. With underline on, the gap is filled with underscores, and
// line_column moves along with the buffer.
void KeyReportRtfConverter::pad_kr(long count) {
    if (!run_open) rtf_start_run();
    if (count <= 0) return;
    line_buffer.append(static_cast<std::size_t>(count), underline_on ? '_' : ' ');
    line_column += static_cast<int>(count);
}

void KeyReportRtfConverter::centre_kr(std::string_view rest) {
    // The text before the next code; without one, all of the rest but its
    // last character.
    const std::size_t slash = rest.find('\\');
    const long before = slash != std::string_view::npos ? static_cast<long>(slash)
                        : rest.empty()                  ? 0
                                                        : static_cast<long>(rest.size()) - 1;
    // With 100 characters per line, an empty buffer and the rest "Title\b", before is 5 and (100 -
    // 5) / 2 = 47.5 rounds to 48 blanks. Text already past that point makes the count negative,
    // and nothing is added.
    pad_kr(kr_round_even((chars_per_line - before) / 2.0 - line_column));
}

void KeyReportRtfConverter::right_kr(std::string_view rest) {
    // The scan of the whole line is used when there is one; only without it is the rest scanned
    // here.
    common::MarkupLineScan own(line_scan_ ? std::string_view() : rest);
    // Each backslash and its code letter take two places in the markup but none on the page. At
    // column 10 of 100, the rest "12.5\b" counts as 6 - 2 = 4, so 86 blanks end the text at column
    // 100.
    const long codes = 2 * (line_scan_ ? *line_scan_ : own).backslashes_in(rest);
    pad_kr(chars_per_line - line_column - (static_cast<long>(rest.size()) - codes));
}

void KeyReportRtfConverter::dash_kr() {
    // Text before the rule gets a line of its own. The dashes stay in the buffer and are written
    // at the end of the markup line.
    write_record(line_buffer);
    write_record("\\par ");
    line_buffer.clear();
    line_column = 0;
    // Before a layout and pitch have given a line width there is nothing to draw; the test also
    // keeps a negative width out of the unsigned cast.
    if (chars_per_line > 0) {
        line_buffer.append(static_cast<std::size_t>(chars_per_line), '-');
        line_column += chars_per_line;
    }
}

}  // namespace tessaly::key
