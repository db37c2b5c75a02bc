/*
 * Converts a report in backslash markup to an RTF file for the viewer, in three steps run by
 * rtf_convert_report: rtf_begin opens both files and writes the prologue, rtf_convert_lines turns
 * each line into records, rtf_end closes the RTF group and the file. Within a line, split_view
 * cuts off the text before the next code; the text goes to line_buffer and rtf_apply_code changes
 * the state that later text is set in. Clearing run_open is how a code makes the next text restate
 * its font, size, bold and underline. Finished pieces pass through write_record, which gathers
 * them before they reach the file and on_written.
 */
#include "common/report_rtf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/data_files.h"
#include "platform/print/printers.h"
#include "platform/runtime/byte_scan.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::common {

namespace {

// Round half to even, as the runtime rounds a number it stores in a whole variable.
long round_even(double value) { return static_cast<long>(std::nearbyint(value)); }

// The paper size and the top and bottom margin stand twice in an entry, as numbers for page_ and
// inside the RTF record, and the two must agree. They are in twentieths of a point, 1440 to the
// inch: 12240 is 8.5 inches. The side margins in the record are fixed, while apply_layout computes
// those of page_ from the line width.
constexpr std::array<RtfPageLayout, 4> kPageLayouts{{
    {"AaOPXYyw", print::Orientation::Portrait, 12240, 15840, 500, 8.5,
     "\\deftab1134\\paperw12240\\paperh15840\\margl200\\margt500\\margr200\\margb500\\pard\\plain\\f1\\fs20 "},
    {"Gg", print::Orientation::Portrait, 12240, 15840, 200, 8.5,
     "\\deftab1134\\paperw12240\\paperh15840\\margl720\\margt200\\margr720\\margb200\\pard\\plain\\f1\\fs20 "},
    {"W", print::Orientation::Portrait, 12240, 15840, 500, 8.5,
     "\\deftab1134\\paperw12240\\paperh15840\\margl1440\\margt500\\margr1440\\margb500\\pard\\plain\\f1\\fs20 "},
    {"EKJjQVZ", print::Orientation::Landscape, 15840, 12240, 360, 10.5,
     "\\deftab1134\\paperw15840\\paperh12240\\margl630\\margt360\\margr630\\margb360\\pard\\plain\\f1\\fs20 "},
}};

// Characters per inch for the codes 1, 2 and 3 under each layout letter. Every letter of
// kPageLayouts needs a row here, since apply_layout may divide by the pitch this gives, and every
// value needs a case in rtf_choose_pitch, or the old pitch stays.
constexpr std::array<RtfPitchRow, 16> kPitches{{
    {"A", {18, 15, 12}}, {"a", {22, 20, 18}}, {"E", {22, 18, 15}}, {"K", {20, 17, 15}},
    {"G", {17, 15, 12}}, {"g", {15, 12, 9}},  {"J", {17, 14, 12}}, {"j", {18, 14, 12}},
    {"O", {17, 15, 12}}, {"P", {17, 15, 12}}, {"Q", {16, 14, 12}}, {"V", {22, 17, 15}},
    {"W", {12, 9, 6}},   {"X", {18, 15, 12}}, {"Yyw", {20, 15, 12}}, {"Z", {23, 18, 15}},
}};

// The brace opened here is closed by rtf_end. Code page 1252 is how a reader takes the bytes that
// append_escaped writes as hexadecimal.
constexpr const char* kPrologueStart = "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff0";
constexpr const char* kColorTable = "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}";
constexpr const char* kStyleSheet = "{\\stylesheet{\\s0\\f0\\fs24 [Normal];}{\\*\\cs10\\additive Default Paragraph Font;}}";

// Every run selects \f1, the report font. The name goes in unescaped; rtf_begin passes one of
// three fixed names, none with a character special to RTF.
std::string font_table(const std::string& font) {
    return "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fmodern\\fcharset0\\fprq1 " + font +
           ";}}";
}

void append_escaped(std::string& out, char ch) {
    // Unsigned, so that a byte above 127 passes the test below and gives table positions from 0 to
    // 15: byte 0xE9 becomes \'e9.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += ch;
    } else if (c > 127) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\'";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    } else {
        out += ch;
    }
}

// The first backslash of a markup line: in a dense report the next code is
// a few characters away, nearer than a call of the library's search would
// pay for.
std::size_t find_backslash(std::string_view line) {
    std::size_t i = 0;
    if constexpr (rt::bytes::kWordScan) {
        // Eight bytes at a time, only while eight are left, so nothing past the end is read. A
        // backslash at position 10 is found in the second word, as 8 + 2. The byte loop below
        // takes the remainder, or the whole line where word scanning is off.
        for (; line.size() - i >= 8; i += 8)
            if (const std::uint64_t marks = rt::bytes::first_equal_to(rt::bytes::load8(line.data() + i), '\\'))
                return i + static_cast<std::size_t>(rt::bytes::first(marks));
    }
    for (; i < line.size(); ++i)
        if (line[i] == '\\') return i;
    return std::string_view::npos;
}

}  // namespace

const RtfTables& workbench_rtf_tables() {
    // The letters listed here are followed by a three-character column count. O, P, E and j have a
    // layout but are not listed, so they keep the count read before them.
    static const RtfTables tables{kPageLayouts, kPitches, "AaGgJKQVWwXYyZ", -1};
    return tables;
}

namespace {
// The cast keeps a byte above 127 from becoming a negative index where char is signed.
std::size_t rtf_letter_index(char letter) { return static_cast<unsigned char>(letter); }
}  // namespace

// Turns the letter lists into direct lookups by character. The pointers kept refer to entries of
// tables_, so those entries must not move or be replaced afterwards.
void ReportRtfConverter::index_tables() {
    // The first entry naming a letter is the one that counts.
    for (const RtfPageLayout& l : tables_.layouts)
        for (const char* c = l.letters; *c; ++c)
            if (!layout_by_letter_[rtf_letter_index(*c)]) layout_by_letter_[rtf_letter_index(*c)] = &l;
    for (const RtfPitchRow& row : tables_.pitches)
        for (const char* c = row.letters; *c; ++c)
            if (!pitches_by_letter_[rtf_letter_index(*c)]) pitches_by_letter_[rtf_letter_index(*c)] = &row;
    for (const char* c = tables_.counted_letters; *c; ++c) counted_letter_[rtf_letter_index(*c)] = true;
}

const RtfPageLayout* ReportRtfConverter::page_layout_of(char letter) const {
    // The NUL of the letter lists is no letter.
    return letter ? layout_by_letter_[rtf_letter_index(letter)] : nullptr;
}

// The view points into line_ and holds only until the next call. At the end of the file it is
// empty, just as for a blank line, so callers must ask at_end to tell the two apart.
std::string_view ReportLines::read_line() {
    if (file_->eof()) return {};
    // Into the same string each time: no allocation for each line of the report.
    file_->line_input(line_);
    return line_;
}

std::string rtf_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) append_escaped(out, ch);
    return out;
}

// True for a single letter that carries a column count, so the layout letters O, P, E and j give
// false. The list is fixed here and does not follow tables_; it matches the one in
// workbench_rtf_tables.
bool ReportRtfConverter::IsReportType(std::string_view code) {
    if (code.size() != 1) return false;
    return std::string_view("AaGgJKQVWwXYyZ").find(code[0]) != std::string_view::npos;
}

void ReportRtfConverter::reset_state() {
    layout_letter.clear();
    line_inches = 8;
    // Zero until a layout code sets a pitch; apply_layout therefore chooses a pitch before it
    // divides by this.
    chars_per_inch = 0;
    chars_per_line = 0;
    font_size_text = "16";
    bold_on = false;
    bold_locked = false;
    underline_on = false;
    run_open = false;
    shade_skip = false;
    shade_end_seen = false;
    page_break_seen = false;
    line_buffer.clear();
    line_column = 0;
    column_count = 0;
    report_font.clear();
    last_line_ = false;
    line_scan_ = nullptr;
    records_.clear();
}

void ReportRtfConverter::write_record(std::string_view text, bool line_end) {
    // A dense report writes several records a line: they are gathered here
    // and handed to the file a large piece at a time.
    records_.append(text);
    // RTF readers skip this line break; a new line in the view comes only from \par.
    if (line_end) records_.append("\r\n", 2);
    if (records_.size() >= kRecordPiece) flush_records();
}

void ReportRtfConverter::flush_records() {
    if (records_.empty()) return;
    out_->write_bytes(records_);
    // Called after the file has taken the piece, with the same bytes. Pieces already passed on are
    // not recalled if the conversion fails later.
    if (on_written) on_written(records_);
    records_.clear();
}

void ReportRtfConverter::rtf_convert_report() {
    try {
        ReportLines report = rtf_begin();
        rtf_convert_lines(report);
        rtf_end(report);
    } catch (...) {
        records_.clear();
        out_.reset();  // discards: the old temp.rtf stays
        throw;
    }
}

ReportLines ReportRtfConverter::rtf_begin() {
    reset_state();
    ReportLines report(data_file_path(report_file_name));
    // The viewer's working copy, made anew for each report: nothing rests on
    // it should the machine stop, so it is put in place without a sync.
    out_.emplace(rt::join(program_folder, rtf_file_name), rt::OpenMode::Output, rt::Durability::Staged);

    const std::string font_name = read_printer_font ? read_printer_font() : std::string();
    const print::Printer& printer = print::current_printer();
    bool on_printer = false;
    for (int i = 0; i < printer.font_count(); ++i)
        if (printer.font_at(i) == font_name) on_printer = true;
    // A fixed-pitch font from the setting is used only if the current printer has it too.
    // Otherwise Courier New is set bold throughout, and the lock makes the code "\b" do nothing.
    // This must follow reset_state, which clears both flags.
    if (on_printer && (font_name == "SansMono" || font_name == "Consolas")) {
        report_font = font_name;
    } else {
        report_font = "Courier New";
        bold_on = true;
        bold_locked = true;
    }

    write_record(kPrologueStart, false);
    write_record(font_table(report_font), false);
    write_record(kColorTable, false);
    write_record(kStyleSheet, false);
    return report;
}

// Each pass of the inner loop uses up at least one character, so it ends on any input; a blank
// line skips it and gives just a \par. Codes take effect even while shade_skip is on, and only
// text is held back. The run stays open from one line to the next, since \par does not change the
// character format.
void ReportRtfConverter::rtf_convert_lines(ReportLines& report) {
    // Every line is converted, the last one too: a report's closing line (its
    // totals, often) belongs in the view like any other.
    while (!report.at_end()) {
        const std::string_view whole = report.read_line();
        // Asked after the read, so it is true while the last line is converted; the code "\F"
        // relies on it.
        last_line_ = report.at_end();
        MarkupLineScan scan(whole);
        // centre_fill and right_fill find the scan through line_scan_. It covers the whole line,
        // because each rest passed to them is a tail of it.
        LineScanScope scope(line_scan_, scan);
        std::string_view line = whole;
        while (!line.empty()) {
            const SplitView split = split_view(line, column_count);
            if (!split.text.empty() && !shade_skip) rtf_append_text(split.text);
            rtf_apply_code(split.code, split.rest, column_count);
            // A "\s" ends the skipping at once only when something follows it. In "\Sabc\sdef" abc
            // is dropped and def is shown with its \par. In "\Sabc\s" the rest is empty, so the
            // skip lasts to the end of the line, which then writes nothing, and is lifted for the
            // next line.
            if (!split.rest.empty() && shade_end_seen) {
                shade_skip = false;
                shade_end_seen = false;
            }
            // After a page break the remainder of the line is dropped. Setting both flags makes
            // the line's end write no buffer and no \par, then clears them, so the next line
            // starts normally at the top of the page.
            if (page_break_seen) {
                line = {};
                page_break_seen = false;
                shade_skip = true;
                shade_end_seen = true;
            } else {
                line = split.rest;
            }
        }
        if (!shade_skip) {
            if (!line_buffer.empty()) write_record(line_buffer);
            write_record("\\par ");
        }
        if (shade_end_seen) {
            shade_end_seen = false;
            shade_skip = false;
        }
        line_buffer.clear();
        line_column = 0;
    }
}

void ReportRtfConverter::rtf_end(ReportLines&) {
    // Closes the group opened in kPrologueStart. The flush has to come before the close, since the
    // last records are still waiting in records_.
    write_record("}");
    flush_records();
    // Without this explicit close, the reset below would discard the new file, as it does after an
    // error.
    out_->close();
    out_.reset();
}

// Copies the parts, so the result may outlive the line; the converter's own loop uses split_view
// and copies nothing.
SplitLine ReportRtfConverter::rtf_split_line(std::string_view line, float& count) const {
    const SplitView v = split_view(line, count);
    return SplitLine{std::string(v.text), std::string(v.code), std::string(v.rest)};
}

// The parts are views into the line, and count changes only when a counted code gives a usable
// number. "ab\A80 cd" gives the text "ab", the code "A", the count 80 and the rest "cd".
ReportRtfConverter::SplitView ReportRtfConverter::split_view(std::string_view line, float& count) const {
    SplitView s;
    const std::size_t at = find_backslash(line);
    if (at == std::string_view::npos) {
        s.text = line;
        return s;
    }
    s.text = line.substr(0, at);
    if (at + 1 >= line.size()) return s;  // a backslash at the end: empty code
    s.code = line.substr(at + 1, 1);
    std::size_t rest = at + 2;
    if (s.code[0] && counted_letter_[rtf_letter_index(s.code[0])]) {
        const std::string_view digits = line.substr(rest, 3);
        if (std::optional<int> n = read_layout_count(digits)) count = static_cast<float>(*n);
        // The count's characters are passed over even when the number is refused. Near the end of
        // the line there may be fewer than three, so their real length is added, which keeps the
        // substr below within the line.
        rest += digits.size();
    }
    s.rest = line.substr(rest);
    return s;
}

// Layout letters come first, so a letter in the layout table can never reach the switch. An
// unknown code has no effect; "\c" is one of these, and matters only to the measuring in
// centre_fill.
void ReportRtfConverter::rtf_apply_code(std::string_view code, std::string_view rest, float) {
    if (code.size() != 1) return;
    const char c = code[0];
    if (page_layout_of(c)) {
        apply_layout(c);
        return;
    }
    switch (c) {
        case '1':
        case '2':
        case '3':
            rtf_choose_pitch(c - '0');
            // The size is written only when a run starts, so the open run must end for the new
            // pitch to show.
            run_open = false;
            break;
        case 'B':
            bold_on = true;
            run_open = false;
            break;
        case 'b':
            if (!bold_locked) {
                bold_on = false;
                run_open = false;
            }
            break;
        case 'U':
            underline_on = true;
            run_open = false;
            break;
        case 'u':
            underline_on = false;
            run_open = false;
            break;
        case 'C': centre_fill(rest); break;
        case 'R': right_fill(rest); break;
        case 'S': shade_skip = true; break;
        // Only notes the end; rtf_convert_lines decides whether it counts now or after this line.
        case 's': shade_end_seen = true; break;
        case 'd': dash_line(); break;
        case 'F':
            // A page break that ends the report would only start an empty page.
            if (!last_line_) write_record("\\page ");
            run_open = false;
            page_break_seen = true;
            break;
        default: break;
    }
}

void ReportRtfConverter::apply_layout(char letter) {
    const RtfPageLayout& l = *page_layout_of(letter);
    layout_letter = std::string(1, letter);
    rtf_choose_pitch(1);
    line_inches = l.fixed_line_inches > 0 ? l.fixed_line_inches : column_count / chars_per_inch;

    page_.set_page_height(l.paper_height);
    page_.set_page_width(l.paper_width);
    // This changes the current printer itself, so the last layout code of a report decides the
    // orientation it is left with.
    print::current_printer().set_orientation(l.orientation);
    const double side = (l.centring_width - line_inches) * 1440 / 2;
    page_.set_page_margin_left(static_cast<int>(round_even(side)));
    page_.set_page_margin_right(static_cast<int>(round_even(side)));
    page_.set_page_margin_top(l.top_bottom_margin);
    page_.set_page_margin_bottom(l.top_bottom_margin);

    write_record(l.record);
    rtf_choose_pitch(1);
    // The record ends in a plain format of its own, so the next text has to state its format
    // afresh.
    run_open = false;
}

// Since \plain clears all character formatting, each run names everything it needs. The table is
// indexed by bold, then underline.
void ReportRtfConverter::rtf_start_run() {
    // A dense report starts several runs a line: the words before the size
    // go in one piece.
    static constexpr std::string_view kWords[2][2] = {{"\\plain\\f1\\fs", "\\plain\\ul\\f1\\fs"},
                                                      {"\\plain\\b\\f1\\fs", "\\plain\\b\\ul\\f1\\fs"}};
    line_buffer += kWords[bold_on][underline_on];
    line_buffer += font_size_text;
    // The blank ends the control word. Without it, text such as "42" after \fs18 would be read as
    // size 1842.
    line_buffer += ' ';
    run_open = true;
}

// Adds text to line_buffer and keeps line_column at the number of characters seen on the page, not
// of those written: an escape such as \'e9 takes four characters but counts as one column. The
// fills depend on this.
void ReportRtfConverter::rtf_append_text(std::string_view text) {
    if (!run_open) rtf_start_run();
    // Text that needs no escape goes over in one piece.
    auto plain = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 127 && c != '\\' && c != '{' && c != '}' && c != '\n';
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        if constexpr (rt::bytes::kWordScan) {
            namespace b = rt::bytes;
            for (; text.size() - j >= 8; j += 8) {
                const std::uint64_t x = b::load8(text.data() + j);
                // These marks must name the same characters as the test in plain above. After a
                // hit the byte loop stops at once; without one it checks the last few characters.
                const std::uint64_t marks = b::high(x) | b::first_equal_to(x, '\\') | b::first_equal_to(x, '{') |
                                            b::first_equal_to(x, '}') | b::first_equal_to(x, '\n');
                if (marks) {
                    j += static_cast<std::size_t>(b::first(marks));
                    break;
                }
            }
        }
        while (j < text.size() && plain(text[j])) ++j;
        line_buffer.append(text.substr(i, j - i));
        line_column += static_cast<int>(j - i);
        if (j == text.size()) return;
        if (text[j] == '\n') {
            // The blank ends the control word, so text appended later
            // cannot run into it.
            line_buffer += "\\par ";
            return;
        }
        append_escaped(line_buffer, text[j]);
        ++line_column;
        i = j + 1;
    }
}

// Puts blanks before text that later passes append. The width runs to the first "\c", or is one
// less than the rest without one; two characters are taken off for each backslash and one more for
// each "\l". With 80 characters per line, at column 0, "Hello\c" is 5 wide, and 37.5 rounds to the
// even 38. Text too wide gets no fill.
void ReportRtfConverter::centre_fill(std::string_view rest) {
    // Measures the rest alone when no line is being read; otherwise it is empty and unused.
    MarkupLineScan own(line_scan_ ? std::string_view() : rest);
    const MarkupLineScan::CentredSpan span = (line_scan_ ? *line_scan_ : own).centred_span(rest);
    long width = 0;
    if (span.ended)
        width = static_cast<long>(span.stop);
    else
        width = rest.empty() ? 0 : static_cast<long>(rest.size()) - 1;
    width -= 2 * span.backslashes + span.back_ones;

    const long fill = round_even((chars_per_line - width) / 2.0 - line_column);
    if (!run_open) rtf_start_run();
    if (fill > 0) {
        line_buffer.append(static_cast<std::size_t>(fill), underline_on ? '_' : ' ');
        line_column += static_cast<int>(fill);
    }
}

// Measures against column_count, not the characters per line that centre_fill uses. With a count
// of 80, ten columns used and "12.50" to come, the fill is 80 - 10 - 5 - 1 = 64, so the text ends
// in column 79.
void ReportRtfConverter::right_fill(std::string_view rest) {
    MarkupLineScan own(line_scan_ ? std::string_view() : rest);
    const long visible = static_cast<long>(rest.size()) - 2 * (line_scan_ ? *line_scan_ : own).backslashes_in(rest);
    const long fill = round_even(column_count - line_column - visible) - 1;
    if (!run_open) rtf_start_run();
    if (fill > 0) {
        line_buffer.append(static_cast<std::size_t>(fill), underline_on ? '_' : ' ');
        line_column += static_cast<int>(fill);
    }
}

// Ends the line gathered so far and starts a new one with a row of dashes. The dashes stay in
// line_buffer, so text after the code follows them and the line's end writes both.
void ReportRtfConverter::dash_line() {
    write_record(line_buffer);
    write_record("\\par ");
    line_buffer.clear();
    line_column = 0;
    const long dashes = round_even(column_count);
    if (dashes > 0) {
        line_buffer.append(static_cast<std::size_t>(dashes), '-');
        line_column += static_cast<int>(dashes);
    }
}

void ReportRtfConverter::rtf_choose_pitch(int step) {
    // Before the first layout code there is no letter to look up, so a pitch code then changes
    // nothing.
    if (layout_letter.size() != 1 || step < 1 || step > 3 || !layout_letter[0]) return;
    if (const RtfPitchRow* row = pitches_by_letter_[rtf_letter_index(layout_letter[0])]) {
        switch (row->cpi[static_cast<std::size_t>(step - 1)]) {
            case 6: set_font_6cpi(); break;
            case 9: set_font_9cpi(); break;
            case 12: set_font_12cpi(); break;
            case 14: set_font_14cpi(); break;
            case 15: set_font_15cpi(); break;
            case 16: set_font_16cpi(); break;
            case 17: set_font_17cpi(); break;
            case 18: set_font_18cpi(); break;
            case 20: set_font_20cpi(); break;
            case 22: set_font_22cpi(); break;
            case 23: set_font_23cpi(); break;
            default: break;
        }
    }
}

namespace {

// The number a size text holds, as the runtime's Val reads it. The texts are
// the few digits of a pitch, set three times on every line of a dense
// report: those are read directly.
long rtf_size_value(const std::string& size_text) {
    long value = 0;
    const char* const end = size_text.data() + size_text.size();
    // Nine digits always fit a long, even one of 32 bits; an empty, longer or other text goes to
    // the runtime's own reading.
    if (!size_text.empty() && size_text.size() <= 9 &&
        std::all_of(size_text.begin(), size_text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::from_chars(size_text.data(), end, value);
        return value;
    }
    return static_cast<long>(rt::val(size_text));
}

}  // namespace

// Needs line_inches to be set already. The size is in half-points: "19" with a size_change of -1
// is written as 18, or 9 points.
void ReportRtfConverter::rtf_set_pitch(float cpi, const std::string& size_text) {
    chars_per_inch = cpi;
    chars_per_line = static_cast<int>(round_even(static_cast<float>(line_inches * cpi)));
    // A dense report sets a pitch three times a line: the size goes into the
    // text's own room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, rtf_size_value(size_text) + tables_.size_change).ptr;
    font_size_text.assign(digits, static_cast<std::size_t>(end - digits));
}

void ReportRtfConverter::set_font_6cpi() { rtf_set_pitch(6, "38"); }
void ReportRtfConverter::set_font_9cpi() { rtf_set_pitch(9, "25"); }
void ReportRtfConverter::set_font_12cpi() { rtf_set_pitch(12, "19"); }
void ReportRtfConverter::set_font_14cpi() { rtf_set_pitch(14, "16"); }
void ReportRtfConverter::set_font_15cpi() { rtf_set_pitch(15, "15"); }
void ReportRtfConverter::set_font_16cpi() { rtf_set_pitch(16, "14"); }
// 17 and 18 share a font size and differ only in the characters per line they give.
void ReportRtfConverter::set_font_17cpi() { rtf_set_pitch(17, "13"); }
void ReportRtfConverter::set_font_18cpi() { rtf_set_pitch(18, "13"); }
void ReportRtfConverter::set_font_20cpi() { rtf_set_pitch(20, "12"); }
void ReportRtfConverter::set_font_22cpi() { rtf_set_pitch(22, "11"); }
void ReportRtfConverter::set_font_23cpi() { rtf_set_pitch(23, "10"); }

}  // namespace tessaly::common
