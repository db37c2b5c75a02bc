#pragma once
// One small job that both the recording printer and the PDF printer are fed:
// lines in three font styles, a shaded box over two of them, and a second
// page in landscape with a word in red.
#include "platform/print/printer.h"

namespace tessaly::test {

inline void print_sample_job(print::Printer& p, const std::string& font_name) {
    using namespace tessaly::print;
    p.set_orientation(Orientation::Portrait);
    p.set_font_name(font_name);
    p.set_font_size(12);
    p.set_font_bold(true);
    p.set_current_x(1440);
    p.set_current_y(1440);
    p.print_line("Quarterly Report");

    p.set_font_bold(false);
    p.set_font_size(10);
    p.set_current_x(1440);
    p.set_current_y(1800);
    p.print("Net interest income");
    p.print(" 1,234");

    p.set_font_underline(true);
    p.set_current_x(1440);
    p.set_current_y(2100);
    p.print("Total assets");
    p.set_font_underline(false);

    // A shaded block drawn after the text it covers: the mask pen keeps the
    // text readable.
    p.set_fill_style(fill_style::solid);
    p.set_fill_color(14737632);
    p.set_draw_width(2);
    p.set_draw_mode(draw_mode::mask_pen);
    p.line(1300, 1750, 6000, 2400, kBlack, LineKind::Box);
    p.set_draw_mode(draw_mode::copy_pen);
    p.set_draw_width(1);

    p.new_page();
    p.set_orientation(Orientation::Landscape);
    p.set_current_x(1440);
    p.set_current_y(1440);
    p.print_line("Page two begins");
    p.set_current_x(1440);
    p.print("Second line");
    p.set_fore_color(kRed);
    p.print(" in red");
    p.set_fore_color(kBlack);
    p.end_doc();
}

}  // namespace tessaly::test
