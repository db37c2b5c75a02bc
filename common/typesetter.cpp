/*
 * Reads a markup file line by line and prints it at coordinates kept in the typesetter's own
 * state, not taken from the printer's cursor. A job runs init_velbris, perf_velbris and
 * typeset_end in that order, with abandon_job in place of the last after a failure. Each line is
 * split into text and codes; text goes through print_text_at_cursor, and codes change the font,
 * the page or the cursor. Changes of font lead to fit_font_to_pitch, which measures the character
 * width and line height that the other positions are computed from. Page ends come from a code or
 * from a line that does not fit, and both paths carry an open shaded block over to the next page.
 */
#include "common/typesetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/print_settings.h"
#include "platform/print/recording_printer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::common {

namespace {

constexpr std::string_view kPortraitLetters = "AaGgWwXYy";
constexpr std::string_view kLandscapeLetters = "JKQVZ";

// A centring that asks for more blanks than any page could hold is bad
// markup, not a layout; it is cut off here.
constexpr long kMaxCentringBlanks = 1000;

// CInt-like rounding (half to even) that never overflows: positions out of
// any sensible range only move the text off the page.
long round_whole(double value) {
    // NaN and the infinities become 0, because clamping does not remove a NaN and its cast to an
    // integer is undefined. The clamp then keeps the cast in range even for a 32-bit long. Ties go
    // to the even number: 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(value)) return 0;
    value = std::clamp(value, -1.0e9, 1.0e9);
    return static_cast<long>(std::nearbyint(value));
}

bool is_absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Codes that print or place something on the page, and so need a layout.
bool places_on_page(std::string_view code) {
    return code.size() == 1 && std::string_view("CRSHshlDdF").find(code.front()) != std::string_view::npos;
}

}  // namespace

const PageFurniture& page_furniture(bool portrait) {
    static constexpr PageFurniture portrait_page{500, 5760.0f, 14688.0f};
    static constexpr PageFurniture landscape_page{360, 7920.0f, 10800.0f};
    return portrait ? portrait_page : landscape_page;
}

bool is_portrait_layout(char letter) { return kPortraitLetters.find(letter) != std::string_view::npos; }

bool is_layout_letter(std::string_view letter) {
    if (letter.size() != 1) return false;
    char c = letter.front();
    return is_portrait_layout(c) || kLandscapeLetters.find(c) != std::string_view::npos;
}

// The parts are views into the line, which must stay alive and unchanged while they are used.
// "ab\Bcd" gives the text "ab", the code "B" and the rest "cd"; "\W132Title" gives the code "W",
// the argument "132" and the rest "Title".
LayoutToken split_layout_token(std::string_view line) {
    LayoutToken t;
    size_t slash = line.find('\\');
    if (slash == std::string_view::npos) {
        t.text = line;
        return t;
    }
    t.text = line.substr(0, slash);
    if (slash + 1 >= line.size()) return t;  // a backslash that ends the line
    t.code = line.substr(slash + 1, 1);
    size_t after = slash + 2;
    if (is_layout_letter(t.code)) {
        // The start is at most the line's length here, so substr cannot throw; it returns fewer
        // than three characters near the end. They are skipped even when the count is refused, and
        // so never print as text.
        std::string_view argument = line.substr(after, 3);
        t.columns = read_layout_count(argument);
        after += argument.size();
    }
    t.rest = line.substr(after);
    return t;
}

std::optional<float> chars_per_inch(std::string_view layout, int pitch, const std::string& report_font_name,
                                    bool printing_to_pdf) {
    if (layout.size() != 1 || pitch < 1 || pitch > 4) return std::nullopt;
    const bool consolas = report_font_name == "Consolas";
    // 0 marks a pitch the layout does not have.
    struct Row {
        char letter;
        float cpi[4];
    };
    static const Row table[] = {
        {'A', {18, 15, 12, 0}},    {'a', {21, 19, 17, 0}}, {'G', {17, 15, 12, 0}},   {'g', {15, 12, 9, 0}},
        {'W', {12, 9, 6, 0}},      {'w', {19.5f, 16, 13, 0}}, {'X', {17.5f, 15, 12, 0}}, {'Y', {18.5f, 16, 13, 19.2f}},
        {'y', {21, 16, 13, 0}},    {'J', {17, 15, 12, 0}}, {'K', {19, 16, 14, 0}},   {'Q', {16, 14, 12, 0}},
        {'V', {21.7f, 18, 15, 0}}, {'Z', {22, 18, 15, 0}},
    };
    for (const Row& row : table) {
        if (row.letter != layout.front()) continue;
        float cpi = row.cpi[pitch - 1];
        // Only the first pitch has exceptions: 'Y' at pitch 1 gives 18.5, but 20 with the Consolas
        // setting. Pitch 4 exists for 'Y' alone, where it gives 19.2; the other rows hold 0 there
        // and give nothing.
        if (pitch == 1) {
            if (row.letter == 'Y' && consolas) cpi = 20;
            if (row.letter == 'Z' && consolas) cpi = 23;
            if (row.letter == 'K' && printing_to_pdf) cpi = 19.2f;
        }
        if (cpi == 0) return std::nullopt;
        return cpi;
    }
    return std::nullopt;
}

// ---- The job -------------------------------------------------------------

print::Printer& Typesetter::out() {
    if (!printer_) throw rt::RuntimeError(print::err::printer_error, "no printer for the typesetter");
    return *printer_;
}

// Resets what an earlier job left behind and opens the report last, so a missing file is noticed
// only after the printer has been given its font and quality.
void Typesetter::init_velbris(print::Printer& printer) {
    printer_ = &printer;
    file_.reset();

    typeset_font_name = "Courier New";
    // The report font is used only when the printer lists exactly that name; otherwise the job
    // runs in bold Courier New, which the "b" code then leaves bold.
    for (const std::string& name : printer.fonts()) {
        if (name == report_font_name) {
            typeset_font_name = report_font_name;
            break;
        }
    }
    printer.set_font_name(typeset_font_name);
    if (typeset_font_name == "Courier New") printer.set_font_bold(true);

    for (int quality : print_qualities()) printer.set_print_quality(quality);

    typeset_line_inches = 8;
    typeset_layout.clear();
    typeset_pitch = 1;
    typeset_first_pitch = true;
    typeset_page_number = 1;
    typeset_new_page = false;
    typeset_overflow_breaks = 0;
    default_layout_set_ = false;
    // The pointer refers to a scan that lives only as long as one line of perf_velbris, so none
    // may be carried into a new job.
    line_scan_ = nullptr;
    block_open_ = block_inked_ = block_continued_ = block_part_pending_ = false;

    typeset_page_numbering = numbers_pages() && page_numbering_setting(program_folder);
    typeset_shading = print_shading_setting(program_folder);

    if (typeset_file_name.empty()) throw rt::RuntimeError(rt::err::bad_file_name, "no report file named");
    std::string path = typeset_file_name;
    if (!is_absolute(path) && !program_folder.empty()) path = rt::resolve_path(program_folder, path);
    file_.emplace(path);
}

void Typesetter::perf_velbris() {
    if (!file_) throw rt::RuntimeError(rt::err::bad_file_name, "no report file open");
    typeset_x = 0;
    typeset_y = 0;
    typeset_new_page = false;

    // Kept outside the loop because an empty line skips the block below and must reuse the answer
    // of the line before it.
    bool ended_with_block_end = false;
    while (!file_->eof()) {
        const std::string line = file_->line_input();
        if (!line.empty()) {
            // One scan covers the whole line and serves each "C" and "R" code in it, so a line
            // full of such codes is not counted afresh for each one.
            MarkupLineScan scan(line);
            LineScanScope scope(line_scan_, scan);
            std::string_view rest = line;
            while (!rest.empty()) {
                // The loop ends because each split takes at least one character off the rest; an
                // override of split_token has to keep to that.
                LayoutToken t = split_token(rest);
                if (!t.text.empty()) {
                    ensure_layout();
                    print_text_at_cursor(t.text);
                }
                if (places_on_page(t.code)) ensure_layout();
                do_layout_code(t.code, t.rest, t.columns);
                // True only when the block end is the last thing on the line: "abc\s" sets it,
                // while "\sabc" clears it again. The cursor is then back at the block's start and
                // must not advance, so that the next line prints over the block.
                ended_with_block_end = t.code == "s" && t.rest.empty();
                rest = t.rest;
            }
        }
        end_line(ended_with_block_end);
    }
}

void Typesetter::end_line(bool ended_with_block_end) {
    // An empty line advances (or not) the way the line before it did, so
    // the blank lines that reserve a shaded block stay over it.
    if (typeset_new_page) {
        typeset_new_page = false;
        typeset_y = static_cast<float>(typeset_top_margin);
    } else if (!ended_with_block_end) {
        typeset_y += typeset_line_height;
    }
    typeset_x = static_cast<float>(typeset_left_margin);
}

std::span<const int> Typesetter::print_qualities() const {
    static constexpr int qualities[] = {-4, -1, -2};
    return qualities;
}

std::optional<float> Typesetter::pitch_cpi(int pitch) const {
    return chars_per_inch(typeset_layout, pitch, report_font_name, printing_to_pdf);
}

// Dropping the printer makes a later out() throw until another job or attach binds one.
void Typesetter::typeset_end() {
    file_.reset();
    if (printer_) printer_->end_doc();
    printer_ = nullptr;
}

// The document is discarded only if one was opened, as a job can fail before anything was printed.
void Typesetter::abandon_job() {
    file_.reset();
    if (printer_ && printer_->document_open()) printer_->kill_doc();
    printer_ = nullptr;
}

void Typesetter::run_job(print::Printer& printer) {
    try {
        init_velbris(printer);
        perf_velbris();
        typeset_end();
    } catch (...) {
        abandon_job();
        throw;
    }
}

// Settling comes first: if a page-break code cut the block and nothing has printed since, its new
// part starts at the cursor, has no height and gets no box. The cursor then returns to the block's
// start, or to the start of its part on this page, so the lines that follow print over the
// shading.
void Typesetter::end_shaded_block() {
    settle_block_part();
    typeset_box.bottom = typeset_y;
    typeset_box.right = typeset_x;
    // The last part of a block that a page end cut holds no line when the
    // block ends on the first line of its page.
    if (!block_continued_ || typeset_box.bottom > typeset_saved_y) draw_shaded_block();
    block_open_ = false;
    typeset_x = typeset_saved_x;
    typeset_y = typeset_saved_y;
}

// ---- Codes -----------------------------------------------------------------

void Typesetter::do_layout_code(std::string_view code, std::string_view rest, std::optional<int> columns) {
    if (code.size() != 1) return;
    const char c = code.front();
    if (is_layout_letter(code)) {
        typeset_layout = std::string(code);
        // The count must be stored before set_page, which derives the line width and the left
        // margin from it.
        typeset_columns = columns.value_or(typeset_columns);
        set_page(is_portrait_layout(c));
        return;
    }
    const float cw = typeset_char_width;
    switch (c) {
        case '1':
        case '2':
        case '3':
        case '4':
            set_pitch(c - '0');
            break;
        case 'B':
            if (!printing_to_pdf) out().set_font_bold(true);
            break;
        case 'b':
            // A change of weight can change the character width, so the font is fitted again at
            // the current pitch.
            if (typeset_font_name != "Courier New") {
                out().set_font_bold(false);
                set_pitch(typeset_pitch);
            }
            break;
        case 'U':
            out().set_font_underline(true);
            break;
        case 'u':
            out().set_font_underline(false);
            set_pitch(typeset_pitch);
            break;
        case 'C': {
            // During a job the line's scan is used and this one stays empty; a code run on its own
            // has no such scan and counts its rest here.
            MarkupLineScan own(line_scan_ ? std::string_view() : rest);
            const MarkupLineScan::CentredSpan span = (line_scan_ ? *line_scan_ : own).centred_span(rest);
            // Takes two characters off for each counted backslash and one for each of back_ones: a
            // stop of 20 with 2 backslashes and 1 of back_ones leaves 15 visible characters.
            const double visible =
                static_cast<double>(span.stop) - static_cast<double>(2 * span.backslashes + span.back_ones);
            if (!(cw > 0)) break;  // nothing measured yet: no width to centre in
            const double start_x =
                typeset_left_margin + (static_cast<double>(typeset_line_inches) * 1440.0 - visible * cw) / 2.0;
            // Centring prints whole blanks from the cursor. With a 6 inch line (8640 twips), 120
            // twips a character and 10 visible characters, the text starts (8640 - 1200) / 2 =
            // 3720 twips after the margin, which is 31 blanks. Rounding can leave it up to half a
            // character off, and a cursor already past the start prints none.
            long blanks = std::min(round_whole((start_x - typeset_x) / cw), kMaxCentringBlanks);
            for (long i = 0; i < blanks; ++i) print_text_at_cursor(" ");
            break;
        }
        case 'c':
            break;
        case 'R': {
            MarkupLineScan own(line_scan_ ? std::string_view() : rest);
            const double codes = 2.0 * static_cast<double>((line_scan_ ? *line_scan_ : own).backslashes_in(rest));
            // Moves the cursor so that the rest of the line ends at the right edge. A rest of 12
            // characters with one backslash counts as 10, so at 120 twips each it starts 1200
            // twips before the edge. Nothing stops it from landing left of the cursor.
            typeset_x = static_cast<float>(typeset_left_margin + static_cast<double>(typeset_line_inches) * 1440.0 -
                                           (static_cast<double>(rest.size()) - codes) * cw);
            break;
        }
        case 'S':
            typeset_saved_x = typeset_x;
            typeset_saved_y = typeset_y;
            typeset_box.left = typeset_x;
            typeset_box.top = typeset_y;
            typeset_box.char_width = cw;
            block_open_ = true;
            block_inked_ = block_continued_ = block_part_pending_ = false;
            block_right_ = typeset_x;
            break;
        case 'H':
            // Lifts only the top of the box, by 48.5 twips for a line height of 240. The saved y
            // stays, so carry_block_over can work out the lift and repeat it on the next page.
            typeset_box.top = typeset_y - (0.2f * typeset_line_height + 0.5f);
            typeset_box.char_width = cw;
            break;
        case 's':
            end_shaded_block();
            set_pitch(typeset_pitch);
            break;
        case 'h': {
            print::Printer& p = out();
            p.set_fill_style(print::fill_style::solid);
            p.set_fill_color(kShadeColor);
            p.set_draw_width(1);
            p.set_draw_mode(print::draw_mode::mask_pen);
            p.set_draw_style(0);
            const print::Color ink = p.fore_color();
            p.set_fore_color(kShadeColor);
            if (typeset_shading) {
                // May start a new page and move the cursor, so it has to run before the box
                // coordinates are read. With shading off nothing is drawn, but the cursor still
                // moves one character on.
                keep_line_on_page();
                block_inked_ |= block_open_;
                p.line(typeset_x, typeset_y, typeset_x + cw, typeset_y + typeset_line_height, kShadeColor,
                       print::LineKind::Box);
            }
            p.set_fore_color(ink);
            typeset_x += cw;
            break;
        }
        case 'l':
            typeset_x -= cw;
            break;
        case 'd':
        case 'D':
            // "D" draws its rule of dashes in any case, "d" only when shading is off. Both first
            // go down one line and back to the left margin.
            if (c == 'D' || !typeset_shading) {
                typeset_y += typeset_line_height;
                typeset_x = static_cast<float>(typeset_left_margin);
                for (int i = 0; i < typeset_columns; ++i) print_text_at_cursor("-");
            }
            break;
        case 'F':
            // The page-break line is the block's last line on this page.
            if (block_open_) {
                carry_block_over(typeset_y, typeset_y + typeset_line_height, first_line_after_break(), false);
                // Where the next page's first line goes is known only when
                // it prints: a layout code may come first.
                block_part_pending_ = true;
            }
            next_page();
            // Makes end_line put the next line at the top margin instead of one line height
            // further down.
            typeset_new_page = true;
            typeset_first_pitch = true;
            break;
        case 'r':
            out().set_fore_color(print::kRed);
            break;
        case 'k':
            out().set_fore_color(print::kBlack);
            break;
        default:
            break;  // not a code of this markup: dropped
    }
}

double Typesetter::body_bottom(double printable_bottom) const {
    if (!typeset_page_numbering) return printable_bottom;
    // With a number at 14688 and a printable bottom of 15120 the body ends at 14688; a shorter
    // page keeps its own bottom.
    return std::min<double>(printable_bottom, typeset_page_no_y);
}

// The number belongs to the page that ends, so it is printed before the new page starts and the
// count goes up. Printing it moves the typesetter's cursor, which callers that need the old
// position must save.
void Typesetter::next_page() {
    print_page_number();
    out().new_page();
    ++typeset_page_number;
}

// The cut assumed that the new part starts at the page's first line; this moves it to where the
// cursor really is. If 500 was assumed and the first line prints at 800, the box top moves down by
// 300 and the saved y becomes 800.
void Typesetter::settle_block_part() {
    if (!block_part_pending_) return;
    block_part_pending_ = false;
    typeset_box.top += typeset_y - typeset_saved_y;
    typeset_saved_y = typeset_y;
}

void Typesetter::keep_line_on_page() {
    // The page number is itself printed through print_text_at_cursor from next_page. It starts at
    // or below the body's bottom, so without this return it would ask for another page again and
    // again.
    if (placing_page_number_) return;
    settle_block_part();
    print::Printer& p = out();
    const double printable = p.scale_height();
    if (!(printable > 0)) return;  // a device that gives no page size
    const float top = first_line_after_break();
    // Above a page number a line takes its whole advance, so its leading
    // stays between the last body line and the number.
    const double reach =
        typeset_page_numbering ? std::max<double>(p.text_height(), typeset_line_height) : p.text_height();
    const double bottom = body_bottom(printable);
    // With a bottom of 14688 and a reach of 290, a line at 14398 still fits and one at 14500 ends
    // the page. The test against the top keeps a line taller than the page from starting page
    // after page.
    if (typeset_y <= top || typeset_y + reach <= bottom) return;
    // Saved because next_page may move the cursor to the page number's place.
    const float x = typeset_x;
    float y = top;
    if (block_open_) {
        // A block is moved whole only if nothing visible has printed and the current line still
        // fits after the move. For a block begun at 14000, a line at 14600 and a top of 500, the
        // line lands at 1100.
        const float moved = top + (typeset_y - typeset_saved_y);
        const bool move_whole = !block_inked_ && moved + reach <= bottom;
        // The part on this page reaches down to the line that moves, and
        // never below what the page prints.
        const float part_bottom = std::min(typeset_y, static_cast<float>(bottom) - 1);
        // Must run before next_page, since it may draw this page's part of the box. The 1 taken
        // off the part's bottom makes up for the 1 that draw_block_box adds.
        y = carry_block_over(typeset_y, part_bottom, top, move_whole);
    }
    next_page();
    ++typeset_overflow_breaks;
    typeset_y = y;
    typeset_x = x;
}

// Moving whole shifts the box top, the saved y and the line by the same amount: from 14000 to 500
// that is -13500. A cut closes the box on the old page instead and restarts the block at the first
// line of the new one.
float Typesetter::carry_block_over(float line_y, float part_bottom, float next_first_line, bool move_whole) {
    const float shift = next_first_line - typeset_saved_y;
    if (move_whole) {
        typeset_box.top += shift;
        typeset_saved_y += shift;
        return line_y + shift;
    }
    const float raised = typeset_saved_y - typeset_box.top;  // "H" lifts a block's top
    if (part_bottom > typeset_saved_y) {
        // The block's right edge is known only at its end: this page's part
        // reaches as far as its lines have, or the whole text line.
        const float line_right =
            static_cast<float>(static_cast<double>(typeset_left_margin) + typeset_line_inches * 1440.0);
        typeset_box.bottom = part_bottom;
        typeset_box.right = block_right_ > typeset_box.left ? block_right_ : line_right;
        draw_block_box();
    }
    typeset_box.top = next_first_line - raised;
    typeset_saved_y = next_first_line;
    block_continued_ = true;
    // The new part has shown nothing yet, so it may itself be moved whole at the next page end.
    block_inked_ = false;
    return next_first_line;
}

// The page check comes first because it may change the cursor. Afterwards x advances by the
// computed width, one step per byte of the text, whatever the printer's own cursor did, so columns
// stay on the pitch grid.
void Typesetter::print_text_at_cursor(std::string_view text) {
    keep_line_on_page();
    print::Printer& p = out();
    p.set_current_x(typeset_x);
    p.set_current_y(typeset_y);
    p.print(text);
    typeset_x += static_cast<float>(text.size()) * typeset_char_width;
    if (block_open_ && !placing_page_number_) {
        // Underlined blanks leave a visible line, so they count as ink and the block can no longer
        // move whole.
        if (p.font_underline() || text.find_first_not_of(' ') != std::string_view::npos) block_inked_ = true;
        block_right_ = std::max(block_right_, typeset_x);
    }
}

void Typesetter::set_pitch(int pitch) {
    if (typeset_first_pitch) {
        out().print_line(" ");
        typeset_first_pitch = false;
    }
    // The pitch is recorded even when the layout does not have it. The font then stays as it is,
    // and a later set_pitch(typeset_pitch) can apply the value once another layout is in force.
    typeset_pitch = pitch;
    std::optional<float> cpi = pitch_cpi(pitch);
    if (!cpi) return;
    fit_font_to_pitch(*cpi);
}

void Typesetter::fit_font_to_pitch(float cpi) {
    print::Printer& p = out();
    // Measures with about 8 inches of blanks, at least 1 and at most 100: 12 characters per inch
    // give 96, 17 would give 136 and are cut to 100. Averaging over many blanks evens out the
    // printer's rounding.
    const int n = static_cast<int>(std::min<long>(100, std::max<long>(1, round_whole(cpi * 8.0f))));
    auto pass = [&](double size) {
        p.set_font_size(size);
        p.set_font_name(typeset_font_name);
        p.set_font_size(size);
        // The printer's cursor is put back after the measuring, so the blanks shift nothing
        // printed later.
        const double x0 = p.current_x(), y0 = p.current_y();
        p.set_current_y(0);
        p.print(std::string(static_cast<size_t>(n), ' '));
        const double x1 = p.current_x();
        p.set_current_x(x0);
        p.set_current_y(y0);
        typeset_char_width = static_cast<float>((x1 - x0) / n);
        // The height is 29 twips per point of the size the printer reports, so 10 points give 290
        // twips.
        typeset_line_height = static_cast<float>(p.font_size() * 29.0);
    };
    // The first guess takes a character as 12.12 twips wide per point: 12 characters per inch give
    // about 9.9 points. If the printer then measures 126 twips instead of 120, the second pass
    // uses about 9.43 points.
    double size = 1440.0 / (cpi * 12.12);
    pass(size);
    // The second pass sizes the font so that one character is 1440 / cpi
    // twips wide as the printer lays it out; a printer that measured nothing
    // keeps the first size.
    const double per_point = typeset_char_width / size;
    if (per_point > 0 && std::isfinite(per_point)) size = 1440.0 / (per_point * cpi);
    pass(size);
}

// ---- Page geometry ---------------------------------------------------------

void Typesetter::set_page(bool portrait) {
    // The order matters: the orientation is set before the font is measured, and the measured
    // width gives the line's length, from which the margin follows.
    out().set_orientation(portrait ? print::Orientation::Portrait : print::Orientation::Landscape);
    set_pitch(1);
    typeset_line_inches = static_cast<float>(typeset_columns) * typeset_char_width / 1440.0f;
    const float page_inches = centring_inches(portrait);
    // Centres the line and may go negative: a 9 inch line on the 8 inch portrait width gives -720
    // twips, so the text starts left of the page.
    typeset_left_margin = round_whole((page_inches - typeset_line_inches) * 1440.0f / 2.0f);
    const PageFurniture& page = page_furniture(portrait);
    typeset_top_margin = page.top_margin;
    typeset_y = static_cast<float>(typeset_top_margin);
    typeset_x = static_cast<float>(typeset_left_margin);
    typeset_page_no_x = page.number_x;
    typeset_page_no_y = page.number_y;
}

// Runs at most once in a job and not after a layout code. At exactly 120 twips a character, 80
// columns take 6.67 inches and the left margin is 960 twips. typeset_layout stays empty, so with
// the base pitch table the pitch digits find no row and leave this font alone.
void Typesetter::ensure_layout() {
    if (!typeset_layout.empty() || default_layout_set_) return;
    default_layout_set_ = true;
    out().set_orientation(print::Orientation::Portrait);
    fit_font_to_pitch(kDefaultLayoutCpi);
    typeset_columns = kDefaultLayoutColumns;
    typeset_line_inches = static_cast<float>(typeset_columns) * typeset_char_width / 1440.0f;
    typeset_left_margin = round_whole((centring_inches(true) - typeset_line_inches) * 1440.0f / 2.0f);
    const PageFurniture& page = page_furniture(true);
    typeset_top_margin = page.top_margin;
    typeset_x = static_cast<float>(typeset_left_margin);
    typeset_y = static_cast<float>(typeset_top_margin);
    typeset_page_no_x = page.number_x;
    typeset_page_no_y = page.number_y;
}

void Typesetter::set_narrow_page() { set_page(true); }

void Typesetter::set_wide_page() { set_page(false); }

// The first page gets no number. The flag is cleared by a destructor, so a print that throws
// cannot leave the page check switched off for later lines.
void Typesetter::print_page_number() {
    if (!typeset_page_numbering || typeset_page_number <= 1) return;
    typeset_x = typeset_page_no_x;
    typeset_y = typeset_page_no_y;
    struct Placing {
        bool& flag;
        ~Placing() { flag = false; }
    } placing{placing_page_number_ = true};
    print_text_at_cursor(rt::str(static_cast<rt::Long>(typeset_page_number)));
}

// Fits the font again after the box; carry_block_over uses draw_block_box directly and leaves the
// font untouched.
void Typesetter::draw_shaded_block() {
    if (!typeset_shading) return;
    draw_block_box();
    set_pitch(typeset_pitch);
}

void Typesetter::draw_block_box() {
    if (!typeset_shading) return;
    print::Printer& p = out();
    // The box reaches 2 * m beyond the text on each side: for a character of 120 twips m is 48.5,
    // so 97 twips.
    const float m = typeset_box.char_width * 0.4f + 0.5f;
    p.set_fill_style(print::fill_style::solid);
    p.set_fill_color(kShadeColor);
    p.set_draw_width(2);
    // This mode keeps only the colour parts that pen and page share, so black text already on the
    // page stays black under the grey. A block cut by a page end depends on that, as its box is
    // drawn after its lines.
    p.set_draw_mode(print::draw_mode::mask_pen);
    p.set_draw_style(0);
    p.line(typeset_box.left - 2 * m, typeset_box.top - shade_top_offset(), typeset_box.right + 2 * m,
           typeset_box.bottom + 1,
           print::kBlack, print::LineKind::Box);
}

// Runs the real layout against a recording printer, so the count follows the same page rules as
// the print. Errors of the report file are thrown to the caller.
int typeset_overflow_pages(const std::string& file_path, const std::string& program_folder, bool printing_to_pdf,
                           const print::Printer& paper) {
    print::RecordingPrinter::Options page;
    page.dpi = paper.resolution();
    const bool landscape = paper.orientation() == print::Orientation::Landscape;
    // The recorder gets the page in its portrait measures, so landscape paper of 15120 by 11520
    // becomes 11520 wide and 15120 high; the layout codes turn it themselves.
    page.page_width = landscape ? paper.scale_height() : paper.scale_width();
    page.page_height = landscape ? paper.scale_width() : paper.scale_height();
    page.skip_blank_text = true;
    print::RecordingPrinter measure(paper.device_name(), page);
    // A separate instance leaves the state that velbris() shares untouched, even while one of its
    // jobs is running. It is the base class, so overrides of a derived typesetter do not count
    // here.
    Typesetter layout;
    layout.program_folder = program_folder;
    layout.report_font_name = report_font_setting(program_folder);
    layout.printing_to_pdf = printing_to_pdf;
    layout.typeset_file_name = file_path;
    layout.run_job(measure);
    return layout.typeset_overflow_breaks;
}

// Built on the first call and kept until the program ends. Jobs share its state, so one must be
// finished or abandoned before the next starts.
Typesetter& velbris() {
    static Typesetter instance;
    return instance;
}

}  // namespace tessaly::common
