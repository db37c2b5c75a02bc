#pragma once
// The report viewer's reading of report markup: one report file is turned into
// temp.rtf in the program folder, line by line, while its layout codes set the
// page of the viewer's text control and the orientation of the current
// printer (so that a later print comes out like the report).
//
// This is the viewer's own reading, not the typesetter's: it knows the layout
// letters E, j, O and P besides the fourteen that carry a column count, leaves
// the blank lines of a shaded block out (the typesetter prints them and then
// prints the block's text over them) and ignores codes it has no use for.
//
// The markup comes from outside engines, so nothing in it is trusted: report
// text is escaped for RTF (braces, backslashes and bytes above 127), and a
// column count beyond 999 is refused (report_markup.h), so no code can make a
// fill or a dash line unbounded. Each line is converted in one pass, however
// many codes it holds.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/report_markup.h"
#include "platform/print/printer.h"
#include "platform/richtext/text_control.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

// The report file as the conversion reads it: a line ends at CR LF, CR or LF,
// as the typesetter reads it, and the file at a Ctrl-Z as a text file does.
// It is read a piece at a time, so a report of thousands of pages is never
// held whole.
class ReportLines {
public:
    // Opens the file (rt::RuntimeError as rt::TextReader throws).
    explicit ReportLines(const std::string& path) : file_(std::make_unique<rt::LineReader>(path)) {}
    bool at_end() const { return file_->eof(); }
    // The next line without its end; empty at the end. Valid until the next
    // read_line().
    std::string_view read_line();

private:
    // Held apart so that the lines can be handed from rtf_begin() to the steps after it.
    std::unique_ptr<rt::LineReader> file_;
    std::string line_;
};

// One markup line split around its first backslash.
struct SplitLine {
    std::string text;  // before the backslash (the whole line when there is none)
    std::string code;  // the character after it; empty at the end of the line
    std::string rest;  // after the code (and after a layout letter's count)
};

// The tables a program's viewer reads its layout and pitch codes by. The
// workbench's and the key-ratio program's differ on purpose (a letter's page,
// its pitches, whether a count follows it, the RTF size of a pitch).
struct RtfPageLayout {
    const char* letters;  // the layout letters that set this page
    print::Orientation orientation;
    int paper_width;
    int paper_height;
    int top_bottom_margin;
    // The width the line is centred on, in inches.
    double centring_width;
    // The page text written into temp.rtf.
    const char* record;
    // The line's width in inches when the layout fixes it; 0: the column
    // count at pitch 1.
    float fixed_line_inches = 0;
};

struct RtfPitchRow {
    const char* letters;
    std::array<int, 3> cpi;  // characters per inch of pitches 1, 2 and 3
};

struct RtfTables {
    std::span<const RtfPageLayout> layouts;
    std::span<const RtfPitchRow> pitches;
    // The layout letters followed by a three-character column count.
    const char* counted_letters;
    // Added to the size text of a pitch to give the RTF font size.
    int size_change;
};

// The workbench's tables: a count after fourteen letters, sizes one below
// the size texts.
const RtfTables& workbench_rtf_tables();

class ReportRtfConverter {
public:
    // The page settings of `page` (the viewer's text control) follow the
    // report's layout codes, read by `tables`.
    explicit ReportRtfConverter(richtext::TextControl& page, const RtfTables& tables = workbench_rtf_tables())
        : page_(page), tables_(tables) {
        index_tables();
    }
    virtual ~ReportRtfConverter() = default;

    // ---- Fed by the viewer ------------------------------------------------
    // The report to convert: a bare name, opened where data_location says.
    std::string report_file_name;
    // Output file in the program folder.
    std::string rtf_file_name = "temp.rtf";
    // read_printer_font of the program: reads fontname.ctl afresh and gives
    // the report font name. Unset, the name is empty (Courier New is used).
    std::function<std::string()> read_printer_font;
    // Given each piece of the output file as it is written, in order (all
    // of the file once the conversion returns): a reader of the file can
    // take it while the rest is made. Unset, nothing is told.
    std::function<void(std::string_view)> on_written;

    // ---- Conversion state ---------------------------------------------------
    std::string layout_letter;
    float line_inches = 8;
    float chars_per_inch = 0;
    int chars_per_line = 0;
    std::string font_size_text = "16";
    bool bold_on = false;
    bool bold_locked = false;
    bool underline_on = false;
    bool run_open = false;
    bool shade_skip = false;
    bool shade_end_seen = false;
    bool page_break_seen = false;
    std::string line_buffer;
    int line_column = 0;
    float column_count = 0;
    // The font chosen for f1 ("SansMono", "Consolas" or "Courier New").
    std::string report_font;

    // ---- Operations -------------------------------------------------------------
    // rtf_begin, rtf_convert_lines, rtf_end. Errors of the files (53 report
    // not found, 70/75/76 temp.rtf not writable) are thrown; temp.rtf is then
    // left as it was.
    void rtf_convert_report();
    ReportLines rtf_begin();
    virtual void rtf_convert_lines(ReportLines& report);
    void rtf_end(ReportLines& report);

    // Splits at the first backslash; a layout letter's count (of the letters
    // the tables give one) is read into column_count, which keeps its value
    // when the count is absent.
    SplitLine rtf_split_line(std::string_view line, float& column_count) const;
    // The fourteen layout letters that carry a column count.
    static bool IsReportType(std::string_view code);
    virtual void rtf_apply_code(std::string_view code, std::string_view rest, float column_count);
    void rtf_start_run();
    void rtf_append_text(std::string_view text);
    void rtf_choose_pitch(int step);
    void rtf_set_pitch(float chars_per_inch, const std::string& size_text);

    void set_font_6cpi();
    void set_font_9cpi();
    void set_font_12cpi();
    void set_font_14cpi();
    void set_font_15cpi();
    void set_font_16cpi();
    void set_font_17cpi();
    void set_font_18cpi();
    void set_font_20cpi();
    void set_font_22cpi();
    void set_font_23cpi();

    // True once a layout code has set the page (the viewer keeps that page
    // over the one the loaded file brings).
    bool page_set() const { return !layout_letter.empty(); }

protected:
    // Writes a record of temp.rtf, with or without a line end.
    void write_record(std::string_view text, bool line_end = true);
    struct SplitView {
        std::string_view text, code, rest;
    };
    SplitView split_view(std::string_view line, float& column_count) const;
    const RtfPageLayout* page_layout_of(char letter) const;
    void apply_layout(char letter);
    void centre_fill(std::string_view rest);
    void right_fill(std::string_view rest);
    void dash_line();
    void reset_state();

    richtext::TextControl& page_;
    const RtfTables& tables_;
    // The tables by letter: a dense report asks them of every code of every
    // line, too often to search their letter lists each time.
    void index_tables();
    std::array<const RtfPageLayout*, 256> layout_by_letter_{};
    std::array<const RtfPitchRow*, 256> pitches_by_letter_{};
    std::array<bool, 256> counted_letter_{};
    std::optional<rt::TextWriter> out_;
    // The line being converted is the report's last.
    bool last_line_ = false;
    // The counts of the line being converted, for its "\C" and "\R" codes.
    MarkupLineScan* line_scan_ = nullptr;

private:
    void flush_records();
    // Records not yet handed to out_, and the size they are handed at.
    static constexpr std::size_t kRecordPiece = 65536;
    std::string records_;
};

// Escapes report text for RTF: "\", "{" and "}" get a backslash, bytes above
// 127 become \'hh.
std::string rtf_escape(std::string_view text);

}  // namespace tessaly::common
