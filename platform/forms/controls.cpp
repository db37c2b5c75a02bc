/*
 * Loads pictures and carries out how the standard controls react to code and to the user. A setter
 * stores its value, asks for a redraw through changed() and, where the control has an event for
 * it, runs the handler last, so the handler sees the new state. Many user_ methods first test
 * whether the user could act at all and then go through the same setters, so both routes raise the
 * same events. Typing takes the longest path: user_type sends characters through KeyPress, then
 * set_sel_text, then set_text, which raises Change.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace tessaly::forms {

// ---- pictures ----

namespace {
bool (*g_picture_reader)(const std::string&, int&, int&) = nullptr;

std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 does
    // not fit a signed int. Bytes 40, 1, 0, 0 give 296.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t sle32(const unsigned char* p) { return static_cast<std::int32_t>(le32(p)); }

bool read_builtin_size(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char head[26] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    std::streamsize got = in.gcount();
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        std::uint32_t header_size = le32(head + 14);
        if (header_size == 12) {  // the old core header: 16-bit sizes
            w = head[18] | (head[19] << 8);
            h = head[20] | (head[21] << 8);
        } else {
            w = sle32(head + 18);
            h = sle32(head + 22);
        }
        if (h < 0) h = -h;  // top-down bitmap
        return w > 0 && h > 0;
    }
    if (got >= 8 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0) {  // icon
        // The size comes from the first image in the icon file, one byte per side, where 0 stands
        // for 256.
        w = head[6] ? head[6] : 256;
        h = head[7] ? head[7] : 256;
        return true;
    }
    return false;
}
}  // namespace

void set_picture_size_reader(bool (*reader)(const std::string&, int&, int&)) {
    g_picture_reader = reader;
}

Picture load_picture(const std::string& path) {
    int w = 0, h = 0;
    bool ok = read_builtin_size(path, w, h);
    if (!ok && g_picture_reader) ok = g_picture_reader(path, w, h);
    if (!ok) throw std::runtime_error("cannot read picture " + path);
    const Screen& s = screen();
    // A 32 by 32 icon on a screen of 15 twips per pixel becomes 480 by 480.
    return Picture{path, w * s.twips_per_pixel_x(), h * s.twips_per_pixel_y()};
}

// ---- Label ----

void Label::set_caption(std::string c) {
    caption_ = std::move(c);
    if (auto_size_) {
        const TextMeasurer& m = app().text_measurer();
        std::string shown = display_text();
        Control::set_width(m.width_twips(font(), shown));
        Control::set_height(m.height_twips(font(), shown));
    }
    changed();
}
void Label::set_use_mnemonic(bool v) {
    use_mnemonic_ = v;
    changed();
}
std::string Label::display_text() const {
    return use_mnemonic_ ? strip_access_keys(caption_) : caption_;
}
void Label::set_alignment(Alignment a) {
    alignment_ = a;
    changed();
}
void Label::set_auto_size(bool v) {
    auto_size_ = v;
    // Runs set_caption with the unchanged caption just to measure it. The argument is passed by
    // value, so caption_ is copied before it is overwritten.
    if (v) set_caption(caption_);
    changed();
}
int Label::wrapped_text_height() const {
    const TextMeasurer& m = app().text_measurer();
    return m.wrapped_lines(font(), display_text(), static_cast<int>(width())) * m.height_twips(font(), "X");
}
void Label::set_word_wrap(bool v) {
    word_wrap_ = v;
    changed();
}
void Label::set_transparent(bool v) {
    transparent_ = v;
    changed();
}
void Label::set_border(bool v) {
    border_ = v;
    changed();
}
void Label::user_click() {
    if (enabled() && really_visible() && on_click) on_click();
}
void Label::user_dbl_click() {
    if (!enabled() || !really_visible()) return;
    // A double click is a click first, as the runtime delivers it.
    if (on_click) on_click();
    if (on_dbl_click) on_dbl_click();
}

// ---- CommandButton ----

void CommandButton::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}
void CommandButton::fire_click() {
    if (on_click) on_click();
}
bool CommandButton::user_press_default() {
    if (!enabled() || !really_visible() || !form().loaded()) return false;
    fire_click();
    return true;
}

bool CommandButton::user_click() {
    if (!enabled() || !really_visible() || !form().loaded()) return false;
    // Pressing a button moves the focus to it first (LostFocus of the field
    // the user leaves runs before Click).
    set_focus();
    fire_click();
    return true;
}

// ---- TextControl ----

void TextControl::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    // The caret is brought inside the new text before on_change runs, because a handler may call
    // sel_text(), whose substr throws when the start lies past the end.
    sel_start_ = std::min<int>(sel_start_, static_cast<int>(text_.size()));
    sel_length_ = 0;
    changed();
    if (on_change) on_change();
}
void TextControl::set_locked(bool v) {
    locked_ = v;
    changed();
}
void TextControl::set_alignment(Alignment a) {
    alignment_ = a;
    changed();
}
void TextControl::set_sel_start(int v) {
    int n = static_cast<int>(text_.size());
    sel_start_ = std::clamp(v, 0, n);
    sel_length_ = 0;
    changed();
}
void TextControl::set_sel_length(int v) {
    int n = static_cast<int>(text_.size());
    // The limit depends on sel_start_, so set the start first; doing so also clears the length. In
    // a text of 10 with the start at 8, a length of 5 becomes 2.
    sel_length_ = std::clamp(v, 0, n - sel_start_);
    changed();
}
std::string TextControl::sel_text() const {
    return text_.substr(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_));
}
void TextControl::set_sel_text(const std::string& t) {
    std::string next = text_;
    next.replace(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_), t);
    // set_text does not move the caret past the insertion, so its new place is worked out
    // beforehand. Replacing "bc" in "abcd" by "XYZ" gives "aXYZd" with the caret at 1 + 3 = 4.
    int caret = sel_start_ + static_cast<int>(t.size());
    set_text(next);
    // Clamped again because on_change may have set a shorter text.
    sel_start_ = std::min<int>(caret, static_cast<int>(text_.size()));
    sel_length_ = 0;
    changed();
}

bool press_default_button(Form& form) {
    for (const auto& c : form.controls()) {
        auto* b = dynamic_cast<CommandButton*>(c.get());
        // The first default button in form order that can act wins; a hidden or disabled one is
        // passed over.
        if (b && b->is_default() && b->user_press_default()) return true;
    }
    return false;
}

std::string TextControl::user_type(const std::string& chars) {
    std::string inserted;
    for (char raw : chars) {
        int key = static_cast<unsigned char>(raw);
        if (raw == '\n') key = keys::Return;
        key = user_key_press(key);
        // KeyPress has already run here, so handlers hear keys even in a locked or disabled box.
        if (key == 0 || locked_ || !enabled()) continue;
        if (key == keys::Back) {
            if (sel_length_ > 0) {
                set_sel_text("");
            } else if (sel_start_ > 0) {
                // Selects the character before the caret, so that deleting it is an ordinary
                // replacement by nothing.
                --sel_start_;
                sel_length_ = 1;
                set_sel_text("");
            }
            continue;
        }
        std::string piece;
        if (key == keys::Return) {
            // A one-line field hands Enter to its window's default button,
            // so a dialog's OK answers Enter after the typing.
            if (!accepts_newline()) {
                // A pressed default button ends the typing: characters after the Enter are
                // dropped.
                if (press_default_button(form())) return inserted;
                continue;
            }
            piece = "\r\n";
        } else {
            piece = std::string(1, static_cast<char>(key));
        }
        // The selection is about to go, so it does not count: with a limit of 5, five characters
        // and two selected, one more gives 4 and fits. A line break counts as two.
        int after = static_cast<int>(text_.size()) - sel_length_ + static_cast<int>(piece.size());
        if (max_length_ > 0 && after > max_length_) continue;
        set_sel_text(piece);
        inserted += piece;
    }
    return inserted;
}

// Selects everything, so the first accepted character replaces the old text and the rest follow
// it. If KeyPress refuses them all, the old text stays.
void TextControl::user_replace(const std::string& t) {
    sel_start_ = 0;
    sel_length_ = static_cast<int>(text_.size());
    if (locked_) return;
    if (!t.empty()) {
        user_type(t);
    } else {
        set_sel_text("");
    }
}

// ---- TextBox ----

void TextBox::set_multi_line(bool v) {
    multi_line_ = v;
    changed();
}
void TextBox::set_border(bool v) {
    border_ = v;
    changed();
}
void TextBox::set_vertical_scroll_bar(bool v) {
    vscroll_ = v;
    changed();
}
void TextBox::set_password_char(char c) {
    password_char_ = c;
    changed();
}

// ---- CheckBox ----

void CheckBox::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}
void CheckBox::set_value(int v) {
    if (v < 0 || v > 2) throw std::out_of_range("check box value " + std::to_string(v));
    if (v == value_) return;
    value_ = v;
    changed();
    if (on_click) on_click();
}
bool CheckBox::user_click() {
    if (!enabled() || !really_visible()) return false;
    set_focus();
    // A greyed box (2) becomes ticked, as an empty one does.
    set_value(value_ == 1 ? 0 : 1);
    return true;
}

// ---- OptionButton ----

void OptionButton::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}
void OptionButton::set_value(bool v) {
    if (!v) {
        if (value_) {
            value_ = false;
            changed();
        }
        return;
    }
    for (const auto& c : form().controls()) {
        auto* o = dynamic_cast<OptionButton*>(c.get());
        // Siblings are cleared by writing value_ directly, so their Click does not run. Buttons
        // placed straight on the form share a null container and so form one group.
        if (o && o != this && o->container() == container() && o->value_) {
            o->value_ = false;
            o->changed();
        }
    }
    value_ = true;
    changed();
    if (on_click) on_click();
}
bool OptionButton::user_click() {
    if (!enabled() || !really_visible()) return false;
    set_focus();
    // Clicking the chosen button again raises no second Click.
    if (!value_) set_value(true);
    return true;
}

// ---- Frame ----

void Frame::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}
void Frame::set_border(bool v) {
    border_ = v;
    changed();
}

// ---- PictureBox ----

void PictureBox::set_picture(Picture p) {
    picture_ = std::move(p);
    if (auto_size_ && !picture_.empty()) {
        Control::set_width(picture_.width);
        Control::set_height(picture_.height);
    }
    changed();
}
void PictureBox::set_auto_size(bool v) {
    auto_size_ = v;
    if (v && !picture_.empty()) set_picture(picture_);
}
void PictureBox::set_align(Align a) {
    align_ = a;
    changed();
}
void PictureBox::set_border(bool v) {
    border_ = v;
    changed();
}
void PictureBox::cls() {
    printed_.clear();
    cur_x_ = 0;
    cur_y_ = 0;
    changed();
}
void PictureBox::print(const std::string& text) {
    // After cls(), two prints 195 twips high land at (0, 0) and (0, 195). The x position returns
    // to 0 after each, so set_current_x holds for one print.
    printed_.push_back({cur_x_, cur_y_, text});
    cur_y_ += text_height(text);
    cur_x_ = 0;
    changed();
}
int PictureBox::text_width(const std::string& text) const {
    return app().text_measurer().width_twips(font(), text);
}
int PictureBox::text_height(const std::string& text) const {
    return app().text_measurer().height_twips(font(), text);
}
void PictureBox::user_click() {
    if (enabled() && really_visible() && on_click) on_click();
}

// ---- VScrollBar ----

void VScrollBar::set_min(int v) {
    min_ = v;
    // std::min orders the ends because min_ may be greater than max_. With a range of 0 to 100 and
    // a value of 20, set_min(30) moves the value to 30 and raises Change.
    if (value_ < std::min(min_, max_)) set_value(std::min(min_, max_));
    changed();
}
void VScrollBar::set_max(int v) {
    max_ = v;
    if (value_ > std::max(min_, max_)) set_value(std::max(min_, max_));
    changed();
}
void VScrollBar::set_value(int v) {
    if (v < std::min(min_, max_) || v > std::max(min_, max_))
        throw std::out_of_range("scroll bar value " + std::to_string(v));
    if (v == value_) return;
    value_ = v;
    changed();
    if (on_change) on_change();
}
void VScrollBar::user_drag_to(int v) {
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    changed();
    if (on_scroll) on_scroll();
    if (on_change) on_change();
}
void VScrollBar::user_line(int direction) {
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    // Clamping first keeps set_value from throwing. At the end of the range the value stays equal
    // and no Change is raised.
    set_value(std::clamp(value_ + (direction < 0 ? -small_ : small_), lo, hi));
}
void VScrollBar::user_page(int direction) {
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    set_value(std::clamp(value_ + (direction < 0 ? -large_ : large_), lo, hi));
}

// ---- SpinButton ----

void SpinButton::user_spin_up() {
    if (enabled() && really_visible() && on_spin_up) on_spin_up();
}
void SpinButton::user_spin_down() {
    if (enabled() && really_visible() && on_spin_down) on_spin_down();
}

// ---- ThreeDButton ----

void ThreeDButton::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}
void ThreeDButton::set_picture(Picture p) {
    picture_ = std::move(p);
    changed();
}
// Unlike CommandButton::user_click, this leaves the focus where it is. The result tells whether
// the press was accepted, not whether a handler was there.
bool ThreeDButton::user_click() {
    if (!enabled() || !really_visible()) return false;
    if (on_click) on_click();
    return true;
}

// ---- Timer ----

Timer::Timer(Form& f, std::string name, int index) : Control(f, std::move(name), index) {
    // The flags are cleared before the application learns of the timer, so it is registered as
    // disabled.
    Control::set_visible(false);
    Control::set_enabled(false);
    app().register_timer(this);
}
Timer::~Timer() { app().unregister_timer(this); }

void Timer::set_interval(int ms) {
    interval_ = std::max(0, ms);
    app().timer_changed(this);
}
void Timer::set_enabled(bool v) {
    Control::set_enabled(v);
    // Called even when the timer was already enabled: the base setter returns early then, and the
    // count would not restart.
    if (v) app().timer_changed(this);
}

}  // namespace tessaly::forms
