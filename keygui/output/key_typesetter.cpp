/*
 * Prints key-ratio reports on the current printer by giving the shared typesetter its own layouts,
 * pitches and reading of the markup codes. print_with_typesetter_kr loads the one typesetter with
 * the file, folder, font and PDF flag and then starts the job; the overrides here handle the line
 * ends and codes. A layout code sets the columns and the page direction, and the later codes work
 * from the position and character width held in the base class.
 */
#include "keygui/output/key_typesetter.h"

#include <array>
#include <cmath>

#include "common/data_files.h"
#include "common/print_settings.h"
#include "keygui/core/program_state.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"

namespace tessaly::key {

namespace {

// Each row gives the code, the layout it selects, the columns and whether the page is portrait. X
// selects layout P, so it needs no row in the pitch table.
constexpr std::array<KeyTypesetLayout, 12> kt_layouts{{
    {'A', 'A', 125, true},  {'E', 'E', 204, false}, {'G', 'G', 113, true}, {'J', 'J', 160, false},
    {'O', 'O', 125, true},  {'P', 'P', 125, true},  {'X', 'P', 125, true}, {'Q', 'Q', 150, false},
    {'V', 'V', 198, false}, {'W', 'W', 80, true},   {'Y', 'Y', 123, true}, {'Z', 'Z', 221, false},
}};

struct KtPitchRow {
    char layout;
    std::array<float, 3> cpi;
};

// The three figures belong to pitch codes 1, 2 and 3 in that order.
constexpr std::array<KtPitchRow, 11> kt_pitches{{
    {'A', {19, 17, 14}},   {'E', {22, 18, 15}},   {'G', {17, 15, 12}}, {'J', {17, 14, 12}},
    {'O', {17.5f, 15, 12}}, {'P', {17.5f, 15, 12}}, {'Q', {16, 14, 12}}, {'V', {20, 17, 15}},
    {'W', {12, 9, 6}},     {'Y', {17.5f, 15, 12}}, {'Z', {23, 18, 15}},
}};

// Markup that asks for more blanks than any page could hold is cut off here.
constexpr long kt_max_centring_blanks = 1000;

// The clamp comes before the cast because converting a double that does not fit in a long is
// undefined; a value that is not finite gives 0.
long kt_round_even(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<long>(std::nearbyint(std::clamp(value, -1.0e9, 1.0e9)));
}

}  // namespace

// "ab\Ccd" gives the text "ab", the code "C" and the rest "cd". A line without a backslash is all
// text.
common::LayoutToken split_layout_token_short(std::string_view line) {
    common::LayoutToken t;
    const std::size_t slash = line.find('\\');
    if (slash == std::string_view::npos) {
        t.text = line;
        return t;
    }
    t.text = line.substr(0, slash);
    // A backslash at the very end has no code letter: the text before it is kept and the backslash
    // dropped.
    if (slash + 1 >= line.size()) return t;
    t.code = line.substr(slash + 1, 1);
    t.rest = line.substr(slash + 2);
    return t;
}

const KeyTypesetLayout* key_typeset_layout(char code) {
    for (const KeyTypesetLayout& l : kt_layouts)
        if (l.code == code) return &l;
    return nullptr;
}

// Takes the layout, not the code, so "X" has no answer while "P" has. A pitch outside 1 to 3 is
// refused before it is used as an index.
std::optional<float> key_chars_per_inch(std::string_view layout, int pitch) {
    if (layout.size() != 1 || pitch < 1 || pitch > 3) return std::nullopt;
    for (const KtPitchRow& row : kt_pitches)
        if (row.layout == layout.front()) return row.cpi[static_cast<std::size_t>(pitch - 1)];
    return std::nullopt;
}

std::span<const int> KeyTypesetter::print_qualities() const {
    // Static because the returned span only points at the array.
    static constexpr int qualities[] = {-4, -1};
    return qualities;
}

void KeyTypesetter::end_line(bool) {
    // The first line of a new page is placed from the top margin, as the old position belongs to
    // the page before: a margin of 360 and a line height of 200 give 560.
    if (typeset_new_page) {
        typeset_new_page = false;
        typeset_y = static_cast<float>(typeset_top_margin) + typeset_line_height;
    } else {
        typeset_y += typeset_line_height;
    }
    typeset_x = static_cast<float>(typeset_left_margin);
}

void KeyTypesetter::do_layout_code(std::string_view code, std::string_view rest, std::optional<int>) {
    if (code.size() != 1) return;
    const char c = code.front();
    if (const KeyTypesetLayout* l = key_typeset_layout(c)) {
        // Stores the layout the code maps to, the letter key_chars_per_inch can look up.
        typeset_layout = std::string(1, l->layout);
        typeset_columns = l->columns;
        if (l->portrait)
            set_narrow_page();
        else
            set_wide_page();
        return;
    }
    switch (c) {
        case '1':
        case '2':
        case '3':
            set_pitch_kr(c - '0');
            return;
        case 'B':
            // Also on the PDF printer.
            out().set_font_bold(true);
            return;
        case 'C':
            centre_kr(rest);
            return;
        case 'H':
            // Only notes where the shaded block begins; the code s ends it. With the line at 1000
            // and a height of 200 the box reaches from 959.5 to 1200.5, a little outside the text.
            typeset_box.char_width = typeset_char_width;
            typeset_box.top = typeset_y - (0.2f * typeset_line_height + 0.5f);
            typeset_box.bottom = typeset_y + typeset_line_height + 0.5f;
            return;
        case 's':
            end_shaded_block();
            return;
        // As the shared typesetter does them.
        case 'b':
        case 'U':
        case 'u':
        case 'R':
        case 'S':
        case 'd':
        case 'F':
            common::Typesetter::do_layout_code(code, rest, std::nullopt);
            return;
        default:
            return;  // not a code of the key-ratio markup
    }
}

void KeyTypesetter::centre_kr(std::string_view rest) {
    const float cw = typeset_char_width;
    if (!(cw > 0)) return;  // nothing measured yet: no width to centre in
    // The text before the next code; without one, all of the rest but its
    // last character.
    const std::size_t slash = rest.find('\\');
    const double before = slash != std::string_view::npos ? static_cast<double>(slash)
                          : rest.empty()                  ? 0.0
                                                          : static_cast<double>(rest.size() - 1);
    // The free width is halved, moved to the left margin, reduced by the current position and
    // divided into characters. For 8 inches, a character width of 120, the cursor at the margin
    // and "Title\b", that is (11520 - 600) / 2 / 120 = 45.5, rounded to 46 blanks.
    const double n = ((static_cast<double>(typeset_line_inches) * 1440.0 - before * cw) / 2.0 +
                      static_cast<double>(typeset_left_margin) - typeset_x) /
                     cw;
    // A negative count, from text already past the centre, prints nothing.
    const long blanks = std::min(kt_round_even(n), kt_max_centring_blanks);
    for (long i = 0; i < blanks; ++i) print_text_at_cursor(" ");
}

KeyTypesetter& key_typesetter() {
    static KeyTypesetter instance;
    return instance;
}

void print_with_typesetter_kr(const std::string& file_name, bool printing_to_pdf) {
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    KeyTypesetter& typesetter = key_typesetter();
    // The instance is kept between jobs, so each value is set again before run_job; otherwise the
    // job would use those of the one before.
    typesetter.typeset_file_name = file_name;
    typesetter.program_folder = program_folder;
    typesetter.printing_to_pdf = printing_to_pdf;
    report_font_name = common::report_font_setting(program_folder);
    typesetter.report_font_name = report_font_name;
    typesetter.run_job(print::current_printer());
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

}  // namespace tessaly::key
