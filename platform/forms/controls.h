#pragma once
// The standard controls with the properties and events the screens use.
// Event rules follow the old runtime: setting a list's ListIndex fires Click,
// setting an option button's or check box's Value fires Click, setting a text
// box's Text fires Change (when the text really changes), setting a scroll
// bar's Value fires Change.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace tessaly::forms {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// A picture loaded from a file: its path and size (twips).
struct Picture {
    std::string path;
    int width = 0;   // twips
    int height = 0;  // twips
    bool empty() const { return path.empty(); }
};
// Reads a picture's size from the file (Windows bitmaps and icons are read
// here; other formats through the hook). Throws std::runtime_error when the
// file cannot be read.
Picture load_picture(const std::string& path);
// The Qt layer widens what load_picture understands.
void set_picture_size_reader(bool (*reader)(const std::string& path, int& w_px, int& h_px));

class Label : public Control {
public:
    Label(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "Label"; }
    bool can_focus() const override { return false; }

    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    // When false, "&" shows as itself (institution names may contain one).
    bool use_mnemonic() const { return use_mnemonic_; }
    void set_use_mnemonic(bool v);
    // What the label shows.
    std::string display_text() const;
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment a);
    bool auto_size() const { return auto_size_; }
    void set_auto_size(bool v);
    bool word_wrap() const { return word_wrap_; }
    void set_word_wrap(bool v);
    // The height the shown text takes wrapped to the label's width
    // (TextMeasurer::wrapped_lines).
    int wrapped_text_height() const;
    bool transparent() const { return transparent_; }  // BackStyle 0
    void set_transparent(bool v);
    bool border() const { return border_; }
    void set_border(bool v);

    std::function<void()> on_click;
    std::function<void()> on_dbl_click;
    void user_click();
    void user_dbl_click();

private:
    std::string caption_;
    bool use_mnemonic_ = true;
    Alignment alignment_ = Alignment::Left;
    bool auto_size_ = false;
    bool word_wrap_ = false;
    bool transparent_ = false;
    bool border_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "CommandButton"; }
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    // Default: Enter presses it; Cancel: Escape presses it.
    bool is_default() const { return default_; }
    void set_default(bool v) { default_ = v; }
    bool is_cancel() const { return cancel_; }
    void set_cancel(bool v) { cancel_ = v; }

    std::function<void()> on_click;
    // Setting Value to true runs Click, as code may do.
    void set_value(bool v) {
        if (v) fire_click();
    }
    // The user presses the button: only when it is visible and enabled.
    bool user_click();
    // Enter pressed it as the default button: it acts, and the focus stays
    // in the field the user typed in.
    bool user_press_default();

private:
    void fire_click();
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

// Shared by the text box and the text edit field: text with a selection,
// a maximum length for typing and a Change event.
// Enter in a field that takes no new line: the window's default button, when
// it has a visible, enabled one, is pressed. False when none was.
bool press_default_button(Form& form);

class TextControl : public Control {
public:
    TextControl(Form& f, std::string name, int index) : Control(f, std::move(name), index) {
        set_back_color(kWhite);
    }
    const std::string& text() const { return text_; }
    // Fires Change when the text differs. Code may set a text longer than
    // MaxLength (the limit is the user's).
    void set_text(std::string t);
    int max_length() const { return max_length_; }  // 0 = no limit
    void set_max_length(int n) { max_length_ = n; }
    bool locked() const { return locked_; }
    void set_locked(bool v);
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment a);

    int sel_start() const { return sel_start_; }
    void set_sel_start(int v);  // clamps to the text; clears the selection
    int sel_length() const { return sel_length_; }
    void set_sel_length(int v);  // clamps to the text
    std::string sel_text() const;
    // Replaces the selection (code): fires Change.
    void set_sel_text(const std::string& t);

    std::function<void()> on_change;

    // The user types characters at the caret: each goes through KeyPress
    // (which may refuse or change it), Back deletes, the rest is inserted
    // unless the box is locked or full. Returns what was inserted.
    std::string user_type(const std::string& chars);
    // The user replaces the whole text (select all, type): KeyPress per char.
    void user_replace(const std::string& text);

protected:
    virtual bool accepts_newline() const { return false; }

private:
    std::string text_;
    int max_length_ = 0;
    bool locked_ = false;
    Alignment alignment_ = Alignment::Left;
    int sel_start_ = 0;
    int sel_length_ = 0;
};

class TextBox : public TextControl {
public:
    TextBox(Form& f, std::string name, int index) : TextControl(f, std::move(name), index) {}
    std::string_view kind() const override { return "TextBox"; }
    bool multi_line() const { return multi_line_; }
    void set_multi_line(bool v);
    bool border() const { return border_; }
    void set_border(bool v);
    bool vertical_scroll_bar() const { return vscroll_; }
    void set_vertical_scroll_bar(bool v);
    char password_char() const { return password_char_; }
    void set_password_char(char c);

protected:
    bool accepts_newline() const override { return multi_line_; }

private:
    bool multi_line_ = false;
    bool border_ = true;
    bool vscroll_ = false;
    char password_char_ = 0;
};

// Single-line text field of the edit library.
class EditText : public TextControl {
public:
    EditText(Form& f, std::string name, int index) : TextControl(f, std::move(name), index) {}
    std::string_view kind() const override { return "EditText"; }
};

// Number field (single or double precision) with bounds and decimals. The
// value is what code reads; a user entry that is not a number or lies
// outside the bounds is refused and the old value stays.
class EditDouble : public Control {
public:
    EditDouble(Form& f, std::string name, int index);
    std::string_view kind() const override { return "EditDouble"; }

    double value() const { return value_; }
    // Code: takes the value as given (the bounds bind the user) and fires Change.
    void set_value(double v);
    double min() const { return min_; }
    double max() const { return max_; }
    void set_bounds(double min, double max);
    int decimal_places() const { return decimals_; }
    void set_decimal_places(int n);
    bool allow_null() const { return allow_null_; }
    void set_allow_null(bool v) { allow_null_ = v; }
    // A field that shows its value in the shortest form: up to its decimals,
    // trailing zeros and a bare point dropped (5, 4.5, -2.25).
    bool shortest_form() const { return shortest_; }
    void set_shortest_form(bool v);
    bool is_null() const { return null_; }
    // The value as displayed, with the field's decimals ("" when null).
    std::string text() const;

    std::function<void()> on_change;
    // The entry was refused (not a number, or out of bounds).
    std::function<void()> on_invalid;
    // The user enters a text; false (and on_invalid) when refused.
    bool user_enter(const std::string& text);
    // Whether a text the user is typing can still become an entry the field
    // takes: a keystroke that would make it one that cannot is refused as it
    // is typed (a letter, a second point, 150 in a field that ends at 100).
    bool accepts_typing(const std::string& text) const;
    // The last entry the user gave that the field refused: the field shows
    // it, selected, and keeps the focus, until it takes an entry or code sets
    // its value. Empty when none is pending.
    const std::string& refused_entry() const { return refused_; }

private:
    std::string refused_;
    double value_ = 0;
    double min_ = -1e300;
    double max_ = 1e300;
    int decimals_ = 2;
    bool allow_null_ = false;
    bool shortest_ = false;
    bool null_ = false;
};

class EditLong : public Control {
public:
    EditLong(Form& f, std::string name, int index);
    std::string_view kind() const override { return "EditLong"; }
    std::int32_t value() const { return value_; }
    void set_value(std::int32_t v);
    std::int32_t min() const { return min_; }
    std::int32_t max() const { return max_; }
    void set_bounds(std::int32_t min, std::int32_t max);
    std::string text() const;

    std::function<void()> on_change;
    std::function<void()> on_invalid;
    bool user_enter(const std::string& text);
    // As EditDouble's: digits (and a sign when the bounds allow one) that
    // can still end within the bounds.
    bool accepts_typing(const std::string& text) const;
    // The last entry the user gave that the field refused: the field shows
    // it, selected, and keeps the focus, until it takes an entry or code sets
    // its value. Empty when none is pending.
    const std::string& refused_entry() const { return refused_; }

private:
    std::string refused_;
    std::int32_t value_ = 0;
    std::int32_t min_ = INT32_MIN;
    std::int32_t max_ = INT32_MAX;
};

// Date field: year, month and day parts, shown month/day/year.
class EditDate : public Control {
public:
    EditDate(Form& f, std::string name, int index);
    std::string_view kind() const override { return "EditDate"; }

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    // Sets all three parts; false (nothing changes) for an impossible date
    // or one outside the bounds. Fires Change when the date changes.
    bool set_date(int year, int month, int day);
    // Bounds as yyyymmdd numbers (0 = none).
    void set_bounds(int min_yyyymmdd, int max_yyyymmdd);
    // "mm/dd/yyyy".
    std::string text() const;
    int yyyymmdd() const { return year_ * 10000 + month_ * 100 + day_; }

    std::function<void()> on_change;
    std::function<void()> on_invalid;
    // The user types "m/d/yyyy" (or "mmddyyyy").
    bool user_enter(const std::string& text);
    // The last entry the user gave that the field refused: the field shows
    // it, selected, and keeps the focus, until it takes an entry or code sets
    // its value. Empty when none is pending.
    const std::string& refused_entry() const { return refused_; }

private:
    std::string refused_;
    int year_ = 2000, month_ = 1, day_ = 1;
    int min_ = 0, max_ = 0;
};

// On/off field of the edit library, with its own texts for on and off. Fields
// of one non-zero group behave as one choice: setting one on clears the rest.
class EditBoolean : public Control {
public:
    EditBoolean(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "EditBoolean"; }

    bool value() const { return value_; }
    // Fires Change when the value changes (also for the ones a group clears).
    void set_value(bool v);
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    // Shown after the box when non-empty, by value.
    const std::string& text_true() const { return text_true_; }
    const std::string& text_false() const { return text_false_; }
    void set_texts(std::string when_true, std::string when_false);
    std::string display_text() const;
    int group() const { return group_; }
    void set_group(int g) { group_ = g; }

    std::function<void()> on_change;
    std::function<void()> on_click;
    // The user clicks the field: toggles it (a grouped field only turns on).
    bool user_click();

private:
    bool value_ = false;
    std::string caption_;
    std::string text_true_, text_false_;
    int group_ = 0;
};

class CheckBox : public Control {
public:
    CheckBox(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "CheckBox"; }
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    // 0 unticked, 1 ticked, 2 greyed. Setting a different value fires Click.
    int value() const { return value_; }
    void set_value(int v);

    std::function<void()> on_click;
    // Toggles between 0 and 1.
    bool user_click();

private:
    std::string caption_;
    int value_ = 0;
};

// Option buttons of one container are one choice: setting one true clears the
// others and fires its Click.
class OptionButton : public Control {
public:
    OptionButton(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "OptionButton"; }
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    bool value() const { return value_; }
    // true: clears the siblings and fires Click (also when already set, as the
    // runtime does for code). false: clears this one, no event.
    void set_value(bool v);

    std::function<void()> on_click;
    bool user_click();

private:
    std::string caption_;
    bool value_ = false;
};

class Frame : public Control {
public:
    Frame(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "Frame"; }
    bool is_container() const override { return true; }
    bool can_focus() const override { return false; }
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    bool border() const { return border_; }
    void set_border(bool v);

private:
    std::string caption_;
    bool border_ = true;
};

enum class Align { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

// Picture box: holds a picture and controls, and prints text at its current
// position (cleared by cls()).
class PictureBox : public Control {
public:
    PictureBox(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "PictureBox"; }
    bool is_container() const override { return true; }

    const Picture& picture() const { return picture_; }
    // Sets the picture; an auto-sizing box takes its size.
    void set_picture(Picture p);
    bool auto_size() const { return auto_size_; }
    void set_auto_size(bool v);
    Align align() const { return align_; }
    void set_align(Align a);
    bool border() const { return border_; }
    void set_border(bool v);

    // Printed text: each print starts at (current_x, current_y); the line
    // moves current_y down by the text height.
    struct PrintedText {
        int x, y;
        std::string text;
    };
    void cls();
    void print(const std::string& text);
    const std::vector<PrintedText>& printed() const { return printed_; }
    int current_x() const { return cur_x_; }
    int current_y() const { return cur_y_; }
    void set_current_x(int v) { cur_x_ = v; }
    void set_current_y(int v) { cur_y_ = v; }
    int text_width(const std::string& text) const;
    int text_height(const std::string& text) const;

    std::function<void()> on_click;
    std::function<void()> on_dbl_click;
    void user_click();

private:
    Picture picture_;
    bool auto_size_ = false;
    Align align_ = Align::None;
    bool border_ = true;
    std::vector<PrintedText> printed_;
    int cur_x_ = 0, cur_y_ = 0;
};

// Shared list behaviour of list box and combo box.
class ListControl : public Control {
public:
    ListControl(Form& f, std::string name, int index) : Control(f, std::move(name), index) {
        set_back_color(kWhite);
    }
    // index -1 appends (or sorts in when Sorted).
    void add_item(const std::string& text, int index = -1);
    void remove_item(int index);
    void clear();
    int list_count() const { return static_cast<int>(items_.size()); }
    // "" for an index outside the list.
    std::string list(int index) const;
    void set_list(int index, const std::string& text);
    std::int32_t item_data(int index) const;
    void set_item_data(int index, std::int32_t v);
    // The index the last add_item put its item at.
    int new_index() const { return new_index_; }
    bool sorted() const { return sorted_; }
    void set_sorted(bool v) { sorted_ = v; }

    int list_index() const { return list_index_; }
    // Setting a different item fires Click; -1 clears the choice silently.
    // Throws std::out_of_range for an index past the list.
    void set_list_index(int i);
    int top_index() const { return top_index_; }
    void set_top_index(int i);

    std::function<void()> on_click;
    std::function<void()> on_dbl_click;
    // The user picks an item (fires Click as the setter does).
    void user_select(int i);
    void user_dbl_click();

protected:
    virtual void list_index_changed() {}

private:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    std::vector<Item> items_;
    int list_index_ = -1;
    int top_index_ = 0;
    int new_index_ = -1;
    bool sorted_ = false;
};

class ListBox : public ListControl {
public:
    ListBox(Form& f, std::string name, int index) : ListControl(f, std::move(name), index) {}
    std::string_view kind() const override { return "ListBox"; }
    // The chosen item's text.
    std::string text() const { return list(list_index()); }
    bool multi_select() const { return multi_select_; }
    void set_multi_select(bool v) { multi_select_ = v; }
    bool selected(int i) const;
    void set_selected(int i, bool v);

protected:
    void list_index_changed() override;

private:
    bool multi_select_ = false;
    std::vector<int> selected_;
};

enum class ComboStyle { DropDownCombo = 0, Simple = 1, DropDownList = 2 };

class ComboBox : public ListControl {
public:
    ComboBox(Form& f, std::string name, int index) : ListControl(f, std::move(name), index) {}
    std::string_view kind() const override { return "ComboBox"; }
    ComboStyle style() const { return style_; }
    void set_style(ComboStyle s);
    // The edit text; follows the chosen item.
    const std::string& text() const { return text_; }
    // Code sets the text: a drop-down list only takes an item's text (and
    // selects it); fires Change when it differs.
    void set_text(std::string t);

    std::function<void()> on_change;
    std::function<void()> on_drop_down;
    // The user types into an editable combo.
    void user_edit(const std::string& t);

protected:
    void list_index_changed() override;

private:
    ComboStyle style_ = ComboStyle::DropDownCombo;
    std::string text_;
};

// The machine's drives as the drive list shows them: a letter, the folder it
// stands for and whether it can be read. Tests set their own.
struct DriveInfo {
    DriveInfo() = default;
    DriveInfo(char letter_, std::string root_, bool ready_, std::string label_, std::string place_ = {})
        : letter(letter_), root(std::move(root_)), ready(ready_), label(std::move(label_)), place(std::move(place_)) {}
    char letter = 'c';
    std::string root = "/";
    bool ready = true;
    std::string label;
    // What the list shows for a drive that stands for a place of this
    // machine ("Home folder  /home/pat"); empty: the letter and the label.
    std::string place;
};
void set_drives(std::vector<DriveInfo> drives);
// The drives of a Linux machine, as its user knows the places: the program
// folder (the first, where the lists start), the home folder, then every
// volume mounted in a folder under one of `mount_parents` (/media/<user>,
// /media, /mnt), and last the file system's root, from which every folder
// a backup may be written to can be reached. A place that cannot be read is
// a drive that is not ready.
// Their letters are the lists' own keys and are never shown.
std::vector<DriveInfo> place_drives(const std::string& program_folder, const std::string& home,
                                    const std::vector<std::string>& mount_parents);
// The mount folders of this machine for place_drives.
std::vector<std::string> mount_parents_of_this_machine();
const std::vector<DriveInfo>& drives();
// The drive whose root holds path (the longest match); nullptr when none.
const DriveInfo* drive_of(const std::string& path);

class DriveListBox : public ListControl {
public:
    DriveListBox(Form& f, std::string name, int index);
    std::string_view kind() const override { return "DriveListBox"; }
    // "c:" or "c: [label]".
    std::string drive() const;
    char drive_letter() const { return letter_; }
    // Takes "a", "a:" or "a: [label]"; fires Change when the drive differs.
    // An unknown letter throws std::invalid_argument.
    void set_drive(const std::string& d);
    std::function<void()> on_change;
    // Reads the drives again.
    void refresh();

protected:
    void list_index_changed() override;

private:
    char letter_ = 'c';
};

class DirListBox : public ListControl {
public:
    DirListBox(Form& f, std::string name, int index);
    std::string_view kind() const override { return "DirListBox"; }
    const std::string& path() const { return path_; }
    // Moves to a folder, or to a drive's root when given "a:" alone. Throws
    // rt::RuntimeError 71 ("Disk not ready") when the drive cannot be read
    // and 76 when the folder does not exist; the path then stays. Fires Change.
    void set_path(const std::string& p);
    // The sub-folder names of the current path, sorted. The list shows them
    // after a ".." that opens the parent, except at a drive's root.
    std::vector<std::string> sub_folders() const;
    std::function<void()> on_change;
    // The user opens a sub-folder (by name) or the parent ("..").
    void user_open(const std::string& sub);
    // Lists the current path's sub-folders again, as they are on the disk now.
    void refresh() { reload(); }

private:
    void reload();
    std::string path_;
};

class FileListBox : public ListControl {
public:
    FileListBox(Form& f, std::string name, int index);
    std::string_view kind() const override { return "FileListBox"; }
    const std::string& path() const { return path_; }
    void set_path(const std::string& p);  // throws as DirListBox::set_path
    // "*.rpt" or several joined by ";"; matched without regard to case.
    const std::string& pattern() const { return pattern_; }
    void set_pattern(const std::string& p);
    // The chosen file's name ("" when none).
    std::string file_name() const { return list(list_index()); }
    void refresh();

private:
    std::string path_;
    std::string pattern_ = "*.*";
};

// Opens the folder list at `folder` and puts the drive list on that folder's
// drive without raising the drive list's Change (it only follows). Throws as
// DirListBox::set_path; the lists then stay where they were.
void open_folder_lists(DirListBox& dir, DriveListBox& drive, const std::string& folder);

class VScrollBar : public Control {
public:
    VScrollBar(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "VScrollBar"; }
    int min() const { return min_; }
    int max() const { return max_; }
    void set_min(int v);
    void set_max(int v);
    int small_change() const { return small_; }
    int large_change() const { return large_; }
    void set_small_change(int v) { small_ = v; }
    void set_large_change(int v) { large_ = v; }
    int value() const { return value_; }
    // Fires Change when it differs; throws std::out_of_range outside min..max.
    void set_value(int v);

    std::function<void()> on_change;
    std::function<void()> on_scroll;
    // The user drags the thumb (Scroll events, then Change) or steps by line/page.
    void user_drag_to(int v);
    void user_line(int direction);
    void user_page(int direction);

private:
    int min_ = 0, max_ = 32767;
    int small_ = 1, large_ = 1;
    int value_ = 0;
};

class SpinButton : public Control {
public:
    SpinButton(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "SpinButton"; }
    std::function<void()> on_spin_up;
    std::function<void()> on_spin_down;
    void user_spin_up();
    void user_spin_down();
};

// Three-dimensional button of the toolbars: a caption or a picture, Click,
// and mouse moves (used for the help balloons).
class ThreeDButton : public Control {
public:
    ThreeDButton(Form& f, std::string name, int index) : Control(f, std::move(name), index) {}
    std::string_view kind() const override { return "ThreeDButton"; }
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    const Picture& picture() const { return picture_; }
    void set_picture(Picture p);

    std::function<void()> on_click;
    bool user_click();

private:
    std::string caption_;
    Picture picture_;
};

// Invisible control: fires Timer every interval while enabled. Starts
// disabled (every timer of the programs is disabled at design).
class Timer : public Control {
public:
    Timer(Form& f, std::string name, int index);
    ~Timer() override;
    std::string_view kind() const override { return "Timer"; }
    bool can_focus() const override { return false; }
    int interval() const { return interval_; }
    // Restarts the count when enabled; 0 stops it firing.
    void set_interval(int ms);
    // Enabled runs the timer; enabling (again) restarts the count.
    void set_enabled(bool v) override;

    std::function<void()> on_timer;

private:
    int interval_ = 0;
};

}  // namespace tessaly::forms
