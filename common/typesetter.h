#pragma once
// The built-in typesetter (code module VELBRIS1): prints a report markup file
// on a printer at positions it computes itself, in one font sized so that a
// character is exactly one pitch wide.
//
// The markup comes from the outside engines and formatters, so nothing in it
// is trusted: an unknown code is dropped, a layout count is read as the
// viewer reads it (report_markup.h), and no code can make the typesetter loop,
// allocate without bound or fail on a division by a width it has not
// measured yet. Each line is printed in one pass, however many codes it holds.
//
// Both programs carry this module. The program feeds it what its own state
// holds (the report font read from fontname.ctl, whether a packet goes to the
// PDF printer, where the control files live) before each job. The key-ratio
// program's typesetter is a variant of this one: it overrides the hooks
// below (its split, pitch table, codes, page centring, numbering and line
// advance) and keeps the rest.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/report_markup.h"
#include "platform/print/printer.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

// One code found in a markup line.
struct LayoutToken {
    std::string_view text;  // everything before the first backslash
    std::string_view code;  // the letter after it; empty at the end of the line
    std::string_view rest;  // what follows the code (and a layout code's argument)
    std::optional<int> columns;  // a layout letter's count; none for other codes and a refused count
};

// True for the fourteen layout letters: A a G g W w X Y y (portrait) and
// J K Q V Z (landscape).
bool is_layout_letter(std::string_view letter);
bool is_portrait_layout(char letter);

// Splits a markup line at its first backslash. A layout letter takes the next
// three characters (fewer at the end of the line) as its column count
// (read_layout_count); every other code is two characters long. A line
// without a backslash is all text.
LayoutToken split_layout_token(std::string_view line);

// Text that comes before the first layout code of a job is printed on this
// layout's page: 80 columns at 12 characters per inch, portrait, as "\W80".
inline constexpr int kDefaultLayoutColumns = 80;
inline constexpr float kDefaultLayoutCpi = 12;

// Characters per inch of a layout letter and pitch digit; nothing when the
// layout has no such pitch (or there is no layout yet). The "Consolas" columns
// look at the font setting, not at the font actually used.
std::optional<float> chars_per_inch(std::string_view layout, int pitch, const std::string& report_font_name,
                                    bool printing_to_pdf);

inline constexpr print::Color kShadeColor = 14737632;  // red, green and blue 224

// Where a layout's page keeps what is not the report's body: the first
// line's top and the page number's place, twips from the top-left of the
// page. The page number sits 10.2 (portrait) or 7.5 (landscape) inches down;
// while pages are numbered, body lines stay above it.
struct PageFurniture {
    long top_margin;
    float number_x;
    float number_y;
};
const PageFurniture& page_furniture(bool portrait);

class Typesetter {
public:
    virtual ~Typesetter() = default;

    // ---- Fed by the program before each job --------------------------------
    // Folder of pageno.ctl and shading.ctl, and of a relative report file name.
    std::string program_folder;
    // The first line of fontname.ctl.
    std::string report_font_name;
    // A packet is being printed to the PDF printer.
    bool printing_to_pdf = false;
    // The report file: relative to program_folder, or a full path.
    std::string typeset_file_name;

    // ---- State (twips from the top-left of the page) ---------------------
    std::string typeset_layout;
    int typeset_columns = 0;
    float typeset_line_inches = 8;
    // Margins are kept wide: markup with an absurd column count only moves the
    // text off the page.
    long typeset_left_margin = 0;
    long typeset_top_margin = 0;
    std::string typeset_font_name;
    int typeset_pitch = 1;
    float typeset_char_width = 0;
    float typeset_line_height = 0;
    float typeset_x = 0;
    float typeset_y = 0;
    bool typeset_new_page = false;
    bool typeset_first_pitch = false;
    int typeset_page_number = 1;
    bool typeset_page_numbering = false;
    bool typeset_shading = false;
    float typeset_page_no_x = 0;
    float typeset_page_no_y = 0;
    struct Box {
        float char_width = 0;
        float top = 0, bottom = 0, left = 0, right = 0;
    } typeset_box;
    float typeset_saved_x = 0;
    float typeset_saved_y = 0;
    // Pages this job started because a line would have passed the bottom of
    // the printable area (keep_line_on_page), beyond its page-break codes.
    int typeset_overflow_breaks = 0;

    // ---- The job ---------------------------------------------------------
    // Prepares the printer and the state and opens the report file. Errors of
    // the report file (53 not found, ...) are thrown; missing or unreadable
    // pageno.ctl and shading.ctl leave numbering and shading off.
    void init_velbris(print::Printer& printer);
    // Prints every line of the open file.
    void perf_velbris();
    // Closes the file and ends the printer document (the job is sent).
    void typeset_end();
    // After a failure: closes the file and discards the printer document, so
    // a half-printed job is never sent with the next one.
    void abandon_job();
    // The whole job on `printer`: init_velbris, perf_velbris and typeset_end;
    // a failure abandons the job and is thrown on.
    void run_job(print::Printer& printer);

    // ---- Single steps, callable on their own ----------------------------
    // A layout letter without a count (refused) keeps typeset_columns.
    virtual void do_layout_code(std::string_view code, std::string_view rest, std::optional<int> columns);
    void print_text_at_cursor(std::string_view text);
    void set_pitch(int pitch);
    void fit_font_to_pitch(float cpi);
    void set_narrow_page();
    void set_wide_page();
    void print_page_number();
    void draw_shaded_block();
    // A shaded block's end: drawn from its start to the cursor, and the
    // cursor back where the block started.
    void end_shaded_block();
    // Before something is drawn at the cursor: when a line of the current
    // font would pass the bottom of the page's body (body_bottom), the page
    // ends there as at a page-break code and the line goes on at the first
    // line of the next page, so nothing is ever drawn off the paper or over
    // the page number. A line that does not fit even at the top of a page is
    // drawn where it is.
    void keep_line_on_page();
    // The lowest y a body line may reach on a page whose printable area ends
    // at `printable_bottom`: that bottom, or, while pages are numbered, the
    // top of the page number's band, so that the number and the margin below
    // it stay clear on every page.
    double body_bottom(double printable_bottom) const;

    // The printer of the job in progress (nullptr between jobs).
    print::Printer* printer() const { return printer_; }
    // Binds a printer without starting a job (tests of single codes).
    void attach(print::Printer& printer) { printer_ = &printer; }

protected:
    // ---- The program's variant ------------------------------------------
    // How a line splits at its first code.
    virtual LayoutToken split_token(std::string_view line) const { return split_layout_token(line); }
    // Characters per inch of typeset_layout at the pitch; none: the font
    // stays as it is.
    virtual std::optional<float> pitch_cpi(int pitch) const;
    // The width in inches a portrait or landscape line is centred on.
    virtual float centring_inches(bool portrait) const { return portrait ? 8.0f : 10.8f; }
    // pageno.ctl may turn page numbers on.
    virtual bool numbers_pages() const { return true; }
    // The print qualities set in turn at the start of a job; the last one
    // stays in force.
    virtual std::span<const int> print_qualities() const;
    // How far above the recorded top a shaded box starts, in twips.
    virtual float shade_top_offset() const { return 2; }
    // Moves to the next line once a line is printed; `ended_with_block_end`:
    // the line ended with the end of a shaded block.
    virtual void end_line(bool ended_with_block_end);
    // Where the first line of a page that a page break started is printed.
    virtual float first_line_after_break() const { return static_cast<float>(typeset_top_margin); }

    void set_page(bool portrait);
    print::Printer& out();

private:
    // A page ends inside an open shaded block. Cut: the block's lines on
    // this page, down to `part_bottom`, are shaded here, and the block goes
    // on from `next_first_line` of the next page, where the lines after the
    // block then print from. Moved whole (a block that has shown nothing
    // yet): it starts over on the next page as far down as it had come.
    // Gives back where the current line goes on the next page.
    float carry_block_over(float line_y, float part_bottom, float next_first_line, bool move_whole);
    // A block that a page-break code cut goes on from the first thing printed
    // on the next page.
    void settle_block_part();
    // The box of the open block from its top to its bottom, when shading is on.
    void draw_block_box();
    // Ends the page with its number and starts the next.
    void next_page();

    // Sets up the default layout's page when text or a code that places
    // something comes before the job's first layout code.
    void ensure_layout();

    print::Printer* printer_ = nullptr;
    // Read a line at a time: a report of thousands of pages is never held whole.
    std::optional<rt::LineReader> file_;
    bool default_layout_set_ = false;
    // The counts of the line being printed, for its "\C" and "\R" codes.
    MarkupLineScan* line_scan_ = nullptr;
    // The page number is placed by the layout, not by the flow of lines.
    bool placing_page_number_ = false;
    // Between a block's start and end codes.
    bool block_open_ = false;
    // The open block has printed something that shows (not only blanks).
    bool block_inked_ = false;
    // The open block was cut by a page end: its part on this page starts at
    // typeset_saved_y.
    bool block_continued_ = false;
    // The cut block's part on the new page starts where its first line prints.
    bool block_part_pending_ = false;
    // How far right the open block's lines have reached.
    float block_right_ = 0;
};

// The pages the report file's lines overflow onto beyond its page-break
// codes when the typesetter lays it out on a page of `paper`'s printable size
// with the program folder's settings; nothing is sent to `paper`. What counts
// a report's pages by its codes adds these, or every page after an overflow
// is numbered wrong.
int typeset_overflow_pages(const std::string& file_path, const std::string& program_folder, bool printing_to_pdf,
                           const print::Printer& paper);

// The module's program-wide state, shared by every job of the program.
Typesetter& velbris();

}  // namespace tessaly::common
