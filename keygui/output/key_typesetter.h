#pragma once
// Ostrina's typesetter: the shared typesetter with the key-ratio code set and
// tables. A layout letter takes no count (each layout has its own column
// count; X prints as P), only pitches 1 to 3 exist, bold is honoured on the
// PDF printer too, "b" leaves Courier New bold, page numbers are never
// printed, lines are centred on 8.1 or 11 inches, the line after a page break
// starts one line below the top margin and a shaded block's box starts at its
// recorded top. It writes no run-log checkpoints.
#include <optional>
#include <string>
#include <string_view>

#include "common/typesetter.h"

namespace tessaly::key {

// The split at the first backslash: one code character, never a count.
common::LayoutToken split_layout_token_short(std::string_view line);

// One layout of the key-ratio code set.
struct KeyTypesetLayout {
    char code;
    char layout;  // the layout it sets (X sets P)
    int columns;
    bool portrait;
};
const KeyTypesetLayout* key_typeset_layout(char code);
// Characters per inch of a layout and pitch (1 to 3); none for any other.
std::optional<float> key_chars_per_inch(std::string_view layout, int pitch);

class KeyTypesetter : public common::Typesetter {
public:
    void do_layout_code(std::string_view code, std::string_view rest, std::optional<int> columns) override;
    void do_layout_code_kr(std::string_view code, std::string_view rest) { do_layout_code(code, rest, std::nullopt); }
    void set_pitch_kr(int pitch) { set_pitch(pitch); }

protected:
    common::LayoutToken split_token(std::string_view line) const override { return split_layout_token_short(line); }
    std::optional<float> pitch_cpi(int pitch) const override { return key_chars_per_inch(typeset_layout, pitch); }
    float centring_inches(bool portrait) const override { return portrait ? 8.1f : 11.0f; }
    bool numbers_pages() const override { return false; }
    std::span<const int> print_qualities() const override;
    float shade_top_offset() const override { return 0; }
    void end_line(bool ended_with_block_end) override;
    float first_line_after_break() const override {
        return static_cast<float>(typeset_top_margin) + typeset_line_height;
    }

private:
    void centre_kr(std::string_view rest);
};

// The program's typesetter, shared by every job.
KeyTypesetter& key_typesetter();

// Prints one report file on the current printer with the key-ratio
// typesetter: the file name relative to the program folder or a full path;
// the font setting is read afresh into report_font_name. Errors
// (rt::RuntimeError) reach the caller with the job discarded and the
// hourglass still shown.
void print_with_typesetter_kr(const std::string& file_name, bool printing_to_pdf = false);

}  // namespace tessaly::key
