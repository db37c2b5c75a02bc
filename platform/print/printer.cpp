/*
 * Turns Print-style calls into drawing on one device, opening the job and its pages only when
 * output needs them. Output methods get their surface from ensure_page() and draw with the current
 * font, pen and colours; print() and line() move the print position once the drawing has
 * succeeded. surface_ is set while a job is open, and page_open_ tells whether a page has been
 * begun on it. A device call that throws during output leads to fail_job(), which drops the whole
 * job, and the exception goes on to the caller.
 */
#include "platform/print/printer.h"

#include <algorithm>
#include <cmath>

namespace tessaly::print {

Printer::Printer(std::shared_ptr<Device> device) : device_(std::move(device)) {}

Printer::~Printer() = default;

std::string Printer::device_name() const { return device_->device_name(); }

int Printer::resolution() const { return device_->resolution(); }

// Uses the orientation set now, which is that of the next page if it was changed while a page is
// open.
double Printer::scale_width() const { return device_->page_setup(orientation_).width; }

double Printer::scale_height() const { return device_->page_setup(orientation_).height; }

void Printer::set_font_size(double points) {
    // The runtime refuses sizes it cannot make a font of; a typesetter that
    // computes a size from a bad measurement must not bring the job down.
    if (!std::isfinite(points) || points <= 0) return;
    // A refused size leaves the old one in place; 5000 becomes 2048.
    font_.size = std::min(points, 2048.0);
}

std::vector<std::string> Printer::fonts() const { return device_->metrics().font_names(); }

int Printer::font_count() const { return static_cast<int>(fonts().size()); }

std::string Printer::font_at(int index) const {
    auto names = fonts();
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(index)];
}

bool Printer::has_font(const std::string& name) const {
    auto names = fonts();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Printer::set_draw_width(int pixels) { draw_width_ = std::max(1, pixels); }

void Printer::set_orientation(Orientation o) {
    orientation_ = o;
    device_->note("Orientation " + std::to_string(static_cast<int>(o)));
}

void Printer::set_print_quality(int quality) {
    print_quality_ = quality;
    device_->note("PrintQuality " + std::to_string(quality));
}

double Printer::text_width(std::string_view text) const {
    return device_->metrics().text_width(font_, text, device_->resolution());
}

double Printer::text_height(std::string_view text) const {
    // One line per line end; a last line without its own end still counts.
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++lines;
    }
    // "a\nb" counts 2 lines; "a\n" also counts 2 and is taken back to 1; an empty text stays at 1.
    if (!text.empty() && text.back() == '\n') --lines;
    return lines * device_->metrics().line_height(font_, device_->resolution());
}

Surface& Printer::ensure_page() {
    try {
        if (!surface_) {
            surface_ = device_->open_document("Tessaly");
            page_open_ = false;
        }
        // The orientation reaches the surface only here, so a later change cannot affect a page
        // already begun. page_open_ is set after begin_page() returns, so a page that failed to
        // start never counts as open.
        if (!page_open_) {
            surface_->begin_page(device_->page_setup(orientation_));
            page_open_ = true;
        }
    } catch (...) {
        fail_job();
        throw;
    }
    return *surface_;
}

// Leaves the print position alone, unlike kill_doc(); the next output starts a new job there, on
// page 1.
void Printer::fail_job() {
    surface_.reset();
    page_open_ = false;
    page_ = 1;
}

Pen Printer::pen(Color color) const { return Pen{color, draw_width_, draw_style_, draw_mode_}; }

void Printer::print(std::string_view text) {
    Surface& s = ensure_page();
    try {
        // An empty text draws nothing, but its page is open by now.
        if (!text.empty()) s.draw_text(x_, y_, text, font_, fore_color_);
    } catch (...) {
        fail_job();
        throw;
    }
    x_ += text_width(text);
}

void Printer::print_line(std::string_view text) {
    print(text);
    y_ += text_height(text);
    x_ = 0;
}

void Printer::line(double x1, double y1, double x2, double y2, LineKind kind) {
    line(x1, y1, x2, y2, fore_color_, kind);
}

void Printer::line(double x1, double y1, double x2, double y2, Color color, LineKind kind) {
    Surface& s = ensure_page();
    try {
        switch (kind) {
            case LineKind::Line:
                s.draw_line(x1, y1, x2, y2, pen(color));
                break;
            case LineKind::Box: {
                Fill fill{fill_style_ != fill_style::transparent, fill_color_};
                s.draw_box(x1, y1, x2, y2, pen(color), fill);
                break;
            }
            case LineKind::FilledBox:
                s.draw_box(x1, y1, x2, y2, pen(color), Fill{true, color});
                break;
        }
    } catch (...) {
        fail_job();
        throw;
    }
    x_ = x2;
    y_ = y2;
}

void Printer::draw_picture(const Rect& where, const Picture& picture) {
    Surface& s = ensure_page();
    try {
        s.draw_picture(where, picture);
    } catch (...) {
        fail_job();
        throw;
    }
}

bool Printer::paint_native(const Rect& where, const NativePaint& paint) {
    Surface& s = ensure_page();
    try {
        return s.paint_native(where, paint);
    } catch (...) {
        fail_job();
        throw;
    }
}

void Printer::new_page() {
    // Begins a page when none is open, so a second call in a row sends a blank page.
    Surface& s = ensure_page();
    try {
        s.end_page();
    } catch (...) {
        fail_job();
        throw;
    }
    page_open_ = false;
    ++page_;
    x_ = 0;
    y_ = 0;
}

void Printer::end_doc() {
    // Reset first, so the position is (0, 0) even when the device throws below.
    x_ = 0;
    y_ = 0;
    if (!surface_) {
        page_ = 1;
        return;
    }
    try {
        if (page_open_) surface_->end_page();
        page_open_ = false;
        surface_->finish();
    } catch (...) {
        fail_job();
        throw;
    }
    // Must follow finish(), since a surface destroyed before it discards the job.
    surface_.reset();
    page_ = 1;
}

void Printer::kill_doc() {
    fail_job();
    x_ = 0;
    y_ = 0;
}

}  // namespace tessaly::print
