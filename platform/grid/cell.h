#pragma once
// One cell of a sheet: its type with the type's settings, its content and its
// look. A cell knows how its type turns a text or value into what it holds;
// it knows nothing of events (the sheet decides when a change is the user's).
//
// Texts are the program's single-byte strings. Colours are the runtime's BGR
// integers (red in the low byte) and are kept exactly as given.
#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly::grid {

enum class CellType : unsigned char { Edit, Float, Integer, Date, Combo, Button, StaticText, CheckBox, Picture };
enum class HAlign : unsigned char { Left, Center, Right };
enum class VAlign : unsigned char { Top, Center, Bottom };

// The colours the screens give their cells.
constexpr int kWhite = 16777215;
constexpr int kBlack = 0;
constexpr int kYellow = 65535;
constexpr int kRed = 255;
constexpr int kGreen = 65280;
constexpr int kLightGrey = 12632256;
constexpr int kDarkGrey = 8421504;
constexpr int kMagenta = 16711935;

// "cell type" names as the sheet file writes them ("edit", "float", ...).
const char* type_name(CellType t);
bool type_from_name(const std::string& name, CellType& out);

// Reads a number the way the cell types do: surrounding blanks ignored, an
// optional sign ("+2" is 2), digits with one point and an optional exponent.
// False when the text is empty or not wholly a number.
bool parse_number(const std::string& text, double& out);

// A calendar date; all zero means "no date".
struct Date {
    int year = 0, month = 0, day = 0;
    bool empty() const { return year == 0 && month == 0 && day == 0; }
    int key() const { return year * 10000 + month * 100 + day; }
    bool operator==(const Date&) const = default;
};
bool valid_date(const Date& d);
// "mmddyyyy", the form date bounds and date values are given in.
bool parse_mmddyyyy(const std::string& text, Date& out);
std::string to_mmddyyyy(const Date& d);
// A two-digit year 0-69 is 20yy, 70-99 is 19yy.
int widen_year(int two_digit_year);

// The settings of a cell's type. Cells with the same settings (a column's
// cells mostly) share one copy that lives as long as the program, so a cell
// holds only its content, its look and a pointer: a sheet of 1,000 rows stays
// small, and moving a cell moves no settings.
struct CellFormat {
    int max_length_ = 60;
    int decimals_ = 2;
    std::string min_ = "-99999999999";
    std::string max_ = "99999999999";
    long int_min_ = -2147483647L;
    long int_max_ = 2147483647L;
    std::string date_min_, date_max_;
    char date_separator_ = '-';
    bool date_century_ = false;
    std::vector<std::string> items_;
    int max_drop_ = 8;
    std::string button_text_;
    int button_color_ = kLightGrey;
    std::string mask_;
    // A float that holds a fraction and shows it as a percentage.
    bool percent_ = false;

    // Items joined by tab characters.
    void set_items(const std::string& tab_joined_items);

    auto operator<=>(const CellFormat&) const = default;
    bool operator==(const CellFormat&) const = default;

    // The one shared copy of these settings.
    static const CellFormat* shared(const CellFormat& f);
    // The settings a change spelt `key` (its kind and arguments) made of
    // `from` before, or nullptr; and the note of one.
    static const CellFormat* changed_before(const CellFormat* from, std::string_view key);
    static void note_change(const CellFormat* from, std::string_view key, const CellFormat* to);
};

// A cell's text in one word. Most cells of a holdings grid hold a number, a
// date or a list choice and no text, and a std::string's 32 bytes in every
// cell would be a third of a row. Empty is all zero; a text of up to seven
// bytes is held in the word itself (the first byte its length times two plus
// one, which no block address has); a longer one in a block of its own that
// starts with its length.
class PackedText {
public:
    PackedText() = default;
    PackedText(std::string_view s) { assign(s); }
    PackedText(const PackedText& o) { assign(o.view()); }
    PackedText(PackedText&& o) noexcept {
        std::memcpy(raw_, o.raw_, sizeof raw_);
        std::memset(o.raw_, 0, sizeof o.raw_);
    }
    PackedText& operator=(const PackedText& o) {
        if (this != &o) assign(o.view());
        return *this;
    }
    PackedText& operator=(PackedText&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(raw_, o.raw_, sizeof raw_);
            std::memset(o.raw_, 0, sizeof o.raw_);
        }
        return *this;
    }
    PackedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    ~PackedText() { release(); }

    std::string_view view() const {
        if (raw_[0] & 1u) return {reinterpret_cast<const char*>(raw_ + 1), static_cast<size_t>(raw_[0] >> 1)};
        const char* block = this->block();
        if (!block) return {};
        std::uint32_t n;
        std::memcpy(&n, block, sizeof n);
        return {block + sizeof n, n};
    }
    std::string str() const { return std::string(view()); }
    bool empty() const { return view().empty(); }
    void clear() {
        release();
        std::memset(raw_, 0, sizeof raw_);
    }
    bool operator==(const PackedText& o) const { return view() == o.view(); }

private:
    static constexpr size_t kInline = sizeof(char*) - 1;
    char* block() const {
        char* p;
        std::memcpy(&p, raw_, sizeof p);
        return p;
    }
    void release() {
        if (!(raw_[0] & 1u)) delete[] block();
    }
    void assign(std::string_view s);
    alignas(char*) unsigned char raw_[sizeof(char*)] = {};
};

class Cell {
public:
    Cell() = default;
    // Cells of the header row and header column start as shaded static text.
    static Cell header();

    CellType type() const { return type_; }

    // Turning a cell into a type keeps what it shows as far as the new type
    // can hold it (a static "N/A" made a float cell becomes empty).
    void make_edit(int max_length = 60);
    void make_float(int decimals, const std::string& min, const std::string& max);
    // A float that holds a fraction (0.052) and shows it as a percentage
    // with its decimals ("5.2%"). The fraction is held as given, never
    // rounded to what is shown, so a figure read from a file is written back
    // as it was. The user types the percentage ("5.2"); the bounds are those
    // of the percentage.
    void make_percent(int decimals, const std::string& min, const std::string& max);
    bool percent() const { return format_->percent_; }
    void make_integer(long min, long max);
    // Bounds as "mmddyyyy" texts; an empty bound means none.
    void make_date(const std::string& min = {}, const std::string& max = {});
    // Items joined by tab characters.
    void make_combo(const std::string& tab_joined_items);
    void make_button(const std::string& text, int button_color = kLightGrey);
    void make_static();
    void make_check_box(const std::string& caption = {});
    // '9' a digit, '#' a digit, blank or sign, 'A' a letter or digit, '?' a
    // letter, '&' any character; every other mask character stands for itself.
    void make_picture(const std::string& mask);
    // Changes the type keeping the current settings of every type.
    void set_type(CellType t);

    // What the cell shows: a float with its decimals, a date as mm-dd-yy, the
    // chosen item of a combo, a button's text, a check box's caption.
    std::string text() const;
    // Sets what the cell holds from a text, as code does it: a float or
    // integer reads the number (a text that is none leaves the cell empty), a
    // date reads mm-dd-yy, mm-dd-yyyy or mmddyyyy, a combo selects the item
    // of that text (none when absent), a check box takes it as its caption.
    void set_text(const std::string& t);
    // The text an editor opens on: what the cell shows, but a percentage
    // without its "%" sign.
    std::string entry_text() const;
    // The value: a float's number in its shortest form, a date's "mmddyyyy",
    // a check box's "0" or "1"; for the other types the text.
    std::string value() const;
    void set_value(const std::string& v);
    // The same from a number, with no text made or read: a float or an
    // integer holds what set_value of a text that reads exactly as `v` would
    // make it hold (a float rounded to its decimals, a percentage as given,
    // an integer to a whole number; a number that is not finite leaves the
    // cell empty); another type takes v's shortest text as its value.
    void set_number(double v);
    // The number a cell holds (0 when empty or not numeric).
    double number() const;
    // A picture cell's text made from whole numbers of 0 to 999, at most
    // four (a term's years and months, a month and year): the cell keeps
    // them with the text, in the order of the text's fields, so that what
    // reads the cell later need not read its text again. Another type, or a
    // number outside that range, takes the text alone. Any later change of
    // the text (an entry, set_text, another type) lets the numbers go.
    void set_picture_text(const std::string& text, std::initializer_list<int> fields);
    // The numbers the text was made from, unused places 0; false when the
    // cell keeps none.
    bool picture_fields(int (&out)[4]) const;
    bool is_empty() const;

    // Type settings.
    int max_length() const { return format_->max_length_; }
    void set_max_length(int n);
    int decimals() const { return format_->decimals_; }
    const std::string& min_text() const { return format_->min_; }
    const std::string& max_text() const { return format_->max_; }
    long int_min() const { return format_->int_min_; }
    long int_max() const { return format_->int_max_; }
    const std::string& date_min() const { return format_->date_min_; }
    const std::string& date_max() const { return format_->date_max_; }
    char date_separator() const { return format_->date_separator_; }
    bool date_century() const { return format_->date_century_; }
    void set_date_format(char separator, bool four_digit_year);
    const std::vector<std::string>& items() const { return format_->items_; }
    std::string items_joined() const;
    void set_items(const std::string& tab_joined_items);
    int combo_index() const { return combo_index_; }  // -1: nothing chosen
    void set_combo_index(int i);
    int max_drop() const { return format_->max_drop_; }
    void set_max_drop(int n);
    const std::string& button_text() const { return format_->button_text_; }
    int button_color() const { return format_->button_color_; }
    void set_button_color(int bgr);
    Date date() const;
    bool checked() const { return checked_; }
    void set_checked(bool c) { checked_ = c; }
    const std::string& mask() const { return format_->mask_; }

    // Look: the members at the end of the class, packed with the content.

    // Whether the user may type into the cell or pick from it.
    bool editable() const;

    // Checks a text the user finished typing against the type and its bounds;
    // on success `out` is the text the cell will show.
    bool accepts_entry(const std::string& entry, std::string& out) const;
    // Whether a typed character may go into the editor holding `so_far`;
    // `out` is the editor text afterwards (a mask adds its literals).
    bool accepts_char(const std::string& so_far, char c, std::string& out) const;

    bool operator==(const Cell&) const = default;

private:
    friend struct SheetFile;
    void store_number(double v);
    void make_number(int decimals, const std::string& min, const std::string& max, bool percent);
    std::string shown_date() const;
    // Changes the settings through `fn` on a copy, then shares the result.
    // What comes out depends only on the settings before and on the change,
    // which `key` spells (a letter for the member, then its arguments): it is
    // remembered, so a load that makes thousands of cells of a few columns
    // copies and looks up the settings once a column, not once a cell.
    template <class Fn>
    void change_format(std::string_view key, Fn&& fn) {
        if (const CellFormat* known = CellFormat::changed_before(format_, key)) {
            format_ = known;
            return;
        }
        CellFormat f = *format_;
        fn(f);
        const CellFormat* to = CellFormat::shared(f);
        CellFormat::note_change(format_, key, to);
        format_ = to;
    }
    static const CellFormat* default_format();

    void hold_date(const Date& d);

    // Content: texts for the text types, a number for float and integer,
    // a date for date cells. The content, the type and the look fit in 40
    // bytes, so a 1,000-row grid of thirty columns holds little more than a
    // megabyte: the flags and small fields share two words.
    PackedText text_;
    double number_ = 0;
    const CellFormat* format_ = default_format();

public:
    int back_color = kWhite;
    int fore_color = kBlack;

private:
    // -1: nothing chosen. The sheet file allows indexes up to 1,000,000.
    int combo_index_ : 24 = -1;
    CellType type_ : 4 = CellType::Edit;
    bool has_number_ : 1 = false;
    bool checked_ : 1 = false;
    // A picture cell keeps the numbers of its text in number_ (see
    // set_picture_text); never in the sheet file, which holds the text.
    bool has_fields_ : 1 = false;
    // The date as year, month and day bits (see hold_date); 0 is no date.
    unsigned date_ : 23 = 0;

public:
    bool lock : 1 = false;
    HAlign h_align : 2 = HAlign::Left;
    VAlign v_align : 2 = VAlign::Center;
    bool word_wrap : 1 = false;
    bool shadow : 1 = false;  // drawn as a raised header face
};

}  // namespace tessaly::grid
