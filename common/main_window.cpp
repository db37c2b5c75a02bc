#include "common/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

std::string toolbar_tip_text;
rt::Integer toolbar_tip_left = 0;
rt::Integer toolbar_tip_top = 0;

// ---- Toolbar -------------------------------------------------------------

void show_help_balloon(forms::Form& main) {
    auto& balloon = main.get<forms::PictureBox>("pctHelpBalloon");
    balloon.set_width(balloon.text_width(toolbar_tip_text + " "));
    balloon.set_height(balloon.text_height(toolbar_tip_text));
    balloon.set_top(toolbar_tip_top);
    balloon.set_left(toolbar_tip_left);
    balloon.set_visible(true);
    balloon.cls();
    balloon.print(toolbar_tip_text);
}

void hide_help_balloon(forms::Form& main) {
    if (auto* balloon = dynamic_cast<forms::PictureBox*>(main.find("pctHelpBalloon"))) balloon->set_visible(false);
}

void toolbar_mouse_move(forms::Form& main, const std::vector<ToolbarButton>& buttons, const std::string& name,
                        double x, double y) {
    auto& button = main.get<forms::ThreeDButton>(name);
    auto& timer = main.get<forms::Timer>("tmrHelp");
    auto& balloon = main.get<forms::PictureBox>("pctHelpBalloon");
    if (x >= 0 && x <= button.width() && y >= 0 && y <= button.height()) {
        // Keep the moves coming once the pointer leaves, so the balloon can
        // be taken down then.
        forms::app().set_capture(&button);
        if (balloon.visible()) return;
        // The delay counts from the pointer's arrival, not from its last move.
        if (!timer.enabled()) timer.set_enabled(true);
        for (const auto& b : buttons)
            if (name == b.name) toolbar_tip_text = b.balloon;
        toolbar_tip_left = static_cast<rt::Integer>(std::lround(button.left()));
        const auto& help = main.get<forms::ThreeDButton>(balloon_height_button);
        toolbar_tip_top = static_cast<rt::Integer>(std::lround(help.top() + help.height() - 180));
        return;
    }
    timer.set_enabled(false);
    forms::app().release_capture();
    balloon.set_visible(false);
}

forms::PictureBox& build_toolbar(forms::Form& main, const std::vector<ToolbarButton>& buttons,
                                 const std::string& icon_folder) {
    auto* bar = dynamic_cast<forms::PictureBox*>(main.find("Picture1"));
    if (!bar) {
        bar = &main.add<forms::PictureBox>("Picture1");
        bar->set_align(forms::Align::Top);
        bar->set_height(630);
    }
    forms::Form* m = &main;
    const std::vector<ToolbarButton>* table = &buttons;
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<forms::ThreeDButton*>(main.find(b.name));
        if (!button) button = &main.add<forms::ThreeDButton>(b.name);
        button->set_container(bar);
        button->move(b.left, 0, 600, 600);
        button->set_picture(forms::Picture{icon_folder + b.icon, 600, 600});
        const std::string name = b.name;
        button->on_mouse_move = [m, table, name](int, int, double x, double y) {
            toolbar_mouse_move(*m, *table, name, x, y);
        };
    }

    auto* balloon = dynamic_cast<forms::PictureBox*>(main.find("pctHelpBalloon"));
    if (!balloon) balloon = &main.add<forms::PictureBox>("pctHelpBalloon");
    balloon->set_container(bar);
    balloon->set_back_color(help_balloon_back_color);
    forms::Font font;
    font.name = "MS Sans Serif";
    font.size = 8.25;
    font.bold = true;
    balloon->set_font(font);
    balloon->move(7800, 600, 135, 135);
    balloon->set_visible(false);

    auto* timer = dynamic_cast<forms::Timer*>(main.find("tmrHelp"));
    if (!timer) timer = &main.add<forms::Timer>("tmrHelp");
    timer->set_interval(help_balloon_delay_ms);
    timer->set_enabled(false);
    timer->on_timer = [m, timer] {
        show_help_balloon(*m);
        timer->set_enabled(false);
    };
    // A modal box opened from a toolbar click (Print Data, Exit) takes the
    // pointer's capture with it: without this the balloon came up half a
    // second later over the box and stayed until the pointer crossed a
    // button again. Looked up at the time, as the main window may be gone.
    forms::app().set_modal_opening_hook([] {
        forms::Form* main = forms::app().main_form();
        if (!main) return;
        if (auto* help_timer = dynamic_cast<forms::Timer*>(main->find("tmrHelp"))) help_timer->set_enabled(false);
        hide_help_balloon(*main);
    });
    return *bar;
}

// ---- Help ----------------------------------------------------------------

int active_help_context(const HelpContextLookup& context_of) {
    // A modal dialog up in front is the window the user works in: a topic of
    // its own is its page, rather than the page of the screen beneath it.
    const int none = context_of("");
    for (forms::Form* f : forms::app().forms())
        if (f->is_modal() && f->visible() && !f->link_topic().empty())
            if (const int own = context_of(f->link_topic()); own != none) return own;
    std::string topic;
    if (forms::Form* main = forms::app().main_form())
        if (forms::Form* child = main->active_child()) topic = child->link_topic();
    return context_of(topic);
}

void help_command(const std::string& help_file, const HelpContextLookup& context_of) {
    // The help window reports its own trouble; a failed call of the viewer
    // ends the command without a word. A fault of ours goes on to the barrier.
    try {
        help::show_help(help_file, active_help_context(context_of));
    } catch (const std::runtime_error&) {
    }
}

// ---- About box -----------------------------------------------------------

std::unique_ptr<forms::Form> make_about_box(const AboutBox& spec) {
    auto about = std::make_unique<forms::Form>(spec.name, forms::FormKind::MdiChild);
    forms::Form* f = about.get();
    f->set_caption(spec.caption);
    f->set_link_topic(spec.link_topic);
    f->set_max_button(false);
    f->set_min_button(false);
    auto& picture = f->add<forms::PictureBox>("Picture1");
    picture.set_auto_size(true);
    picture.set_border(false);
    f->on_load = [f, spec] {
        f->set_caption(spec.caption);
        auto& pic = f->get<forms::PictureBox>("Picture1");
        pic.move(-100, 0);
        const std::string path = rt::resolve(program_folder, spec.picture_file);
        // The picture ships with the program: a folder without it, or with
        // another program's picture under its name (an earlier version drew
        // both programs' into one file), gets it drawn again.
        try {
            const std::string own = spec.picture_bmp();
            if (!rt::exists_file(path) || rt::read_whole_file(path) != own)
                rt::write_whole_file(path, own, rt::Durability::Staged);
            pic.set_picture(forms::load_picture(path));
        } catch (const std::runtime_error&) {
            pic.set_picture(forms::Picture{});
            pic.set_width(6000);
            pic.set_height(3900);
        }
        f->set_height(pic.height() + 360);
        f->set_width(pic.width() + 25);
        f->set_left((forms::screen().width() - f->width()) / 2);
        f->set_top((forms::screen().height() - f->height() - 1300) / 2);
        if (spec.opened) spec.opened(true);
    };
    f->on_unload = [opened = spec.opened](bool&) {
        if (opened) opened(false);
    };
    return about;
}

void add_splash_timer(forms::Form& main, std::function<forms::Form*()> about) {
    auto* timer = dynamic_cast<forms::Timer*>(main.find("TmrSplash"));
    if (!timer) timer = &main.add<forms::Timer>("TmrSplash");
    timer->set_interval(splash_interval_ms);
    timer->on_timer = [timer, about = std::move(about)] {
        if (forms::Form* box = about()) box->unload();
        timer->set_enabled(false);
    };
}

namespace {

// ---- The about picture ---------------------------------------------------
// A 5 x 7 dot font for the few letters the pictures carry.
const std::array<std::uint8_t, 7>* glyph(char c) {
    struct G {
        char c;
        std::array<std::uint8_t, 7> rows;
    };
    static const G font[] = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
        {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
        {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
        {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
        {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
        {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    };
    for (const auto& g : font)
        if (g.c == c) return &g.rows;
    return nullptr;
}

void put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::int64_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit Windows bitmap drawn in place: its header, then bottom-up rows of
// BGR pixels, each padded to four bytes. The programs draw their picture at
// each start to see whether the folder holds it, so it is one buffer of the
// file's size, each box clipped once and filled row by row.
struct Canvas {
    int w, h, row_bytes;
    std::string bmp;
    Canvas(int width, int height) : w(width), h(height), row_bytes((width * 3 + 3) / 4 * 4) {
        const int image = row_bytes * h;
        bmp.reserve(static_cast<size_t>(54 + image));
        bmp = "BM";
        put32(bmp, 54 + image);
        put32(bmp, 0);
        put32(bmp, 54);
        put32(bmp, 40);
        put32(bmp, w);
        put32(bmp, h);
        put16(bmp, 1);
        put16(bmp, 24);
        put32(bmp, 0);
        put32(bmp, image);
        put32(bmp, 3780);
        put32(bmp, 3780);
        put32(bmp, 0);
        put32(bmp, 0);
        bmp.resize(static_cast<size_t>(54 + image), '\0');
    }
    void box(int x0, int y0, int x1, int y1, int r, int g, int b) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w);
        y1 = std::min(y1, h);
        const char px[3] = {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        for (int y = y0; y < y1; ++y) {
            char* p = bmp.data() + 54 + static_cast<size_t>((h - 1 - y) * row_bytes + x0 * 3);
            for (int x = x0; x < x1; ++x, p += 3) std::memcpy(p, px, 3);
        }
    }
    void text(int x, int y, const std::string& s, int scale, int r, int g, int b) {
        for (char c : s) {
            if (const auto* rows = glyph(c)) {
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if ((*rows)[row] & (0x10 >> col))
                            box(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, r, g,
                                b);
            }
            x += 6 * scale;
        }
    }
};

}  // namespace

std::string about_picture_bmp(const AboutPicture& p) {
    Canvas c(420, 260);
    for (int y = 0; y < c.h; ++y) {
        const double t = static_cast<double>(y) / (c.h - 1);
        const int r = static_cast<int>(p.top[0] + (p.bottom[0] - p.top[0]) * t);
        const int g = static_cast<int>(p.top[1] + (p.bottom[1] - p.top[1]) * t);
        const int b = static_cast<int>(p.top[2] + (p.bottom[2] - p.top[2]) * t);
        c.box(0, y, c.w, y + 1, r, g, b);
    }
    // A small balance-sheet bar chart with a rate line across it.
    const int bars[7] = {40, 62, 55, 78, 70, 92, 104};
    for (int i = 0; i < 7; ++i) {
        const int x = 250 + i * 22;
        c.box(x, 210 - bars[i], x + 14, 210, 235, 240, 245);
    }
    for (int x = 246; x < 404; ++x) {
        const int y = 150 - (x - 246) / 3 + ((x / 18) % 2 ? 4 : 0);
        c.box(x, y, x + 2, y + 2, 255, 210, 60);
    }
    c.box(240, 210, 410, 212, 255, 255, 255);
    c.text(20, 30, p.maker, 5, 255, 255, 255);
    c.text(22, 86, p.program, 3, 255, 230, 150);
    c.text(22, 120, p.version, 3, 255, 255, 255);
    c.text(22, 200, p.edition, 4, 255, 255, 255);
    c.text(22, 236, p.footer, 2, 220, 230, 240);
    return std::move(c.bmp);
}

// ---- Identification labels -----------------------------------------------

std::array<std::string, 8> read_identification_lines() {
    std::array<std::string, 8> lines;
    auto file = open_in_folder(".", "ident.dat", "r");
    for (int i = 1; i <= 7 && !file.in->eof(); ++i) lines[i] = file.in->line_input();
    return lines;
}

void show_identification_labels(forms::Form& main, const std::array<std::string, 8>& lines) {
    std::string name;
    double_ampersands(name, lines[1]);
    main.get<forms::Label>("Label1").set_caption(rt::rtrim(name));
    main.get<forms::Label>("Label2").set_caption(rt::rtrim(lines[5]));
    main.get<forms::Label>("Label3").set_caption(lines[7]);
}

}  // namespace tessaly::common
