/*
 * Holds the chart model, tells views when to rebuild, and sends a chart to the printer or
 * clipboard. Changing the model notifies nobody; draw() calls the watchers, each kept by a Watch
 * that removes it when it ends. The chart owns the watcher map and a Watch sees it only weakly, so
 * either may go first. Drawing itself is left to the installed Renderer, without which printing
 * and copying report failure.
 */
#include "platform/chart/chart.h"

#include <cmath>
#include <utility>

#include "platform/print/printer.h"
#include "platform/runtime/errors.h"

namespace tessaly::chart {

Rgb palette(int number) {
    static const Rgb colours[kPaletteSize] = {
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0},     {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    if (number < 0 || number >= kPaletteSize) return {};
    return colours[number];
}

int series_colour(int index) {
    int m = (index + 7) % 14;
    // The remainder of a negative number is negative in C++: index -10 gives -3, which becomes 11
    // and so colour 12.
    if (m < 0) m += 14;
    return m + 1;
}

Chart::Chart() = default;
Chart::~Chart() = default;

// Views keep showing the old chart until the next draw(). References from add_series end here.
void Chart::clear() {
    kind_ = Kind::None;
    title_.clear();
    left_title_.clear();
    bottom_title_.clear();
    background_ = kWhite;
    percent_labels_ = false;
    series_.clear();
}

Series& Chart::add_series(std::string legend, int colour) {
    Series s;
    s.legend = std::move(legend);
    s.colour = colour;
    series_.push_back(std::move(s));
    return series_.back();
}

bool Chart::has_legend() const {
    for (const Series& s : series_)
        if (!s.legend.empty()) return true;
    return false;
}

// Shares use absolute values of each slice's first point: 30, -10 and 60 total 100, so the second
// slice is 10 percent. A slice without points adds nothing.
double Chart::percent_of(size_t slice) const {
    if (slice >= series_.size()) return 0;
    double total = 0;
    for (const Series& s : series_)
        if (!s.points.empty()) total += std::fabs(s.points[0].value);
    if (total == 0 || series_[slice].points.empty()) return 0;
    return std::fabs(series_[slice].points[0].value) * 100.0 / total;
}

void Chart::draw() {
    // Counted before the calls, so a watcher that reads draw_count sees the current draw.
    ++draws_;
    // A watcher may end its own watch while it runs: walk a copy.
    std::map<int, Watcher> now = *watchers_;
    for (auto& [id, w] : now)
        if (w) w();
}

Chart::Watch Chart::watch(Watcher w) {
    Watch hold;
    // Numbers start at 1 and are not reused, so ending one hold cannot remove another's watcher; 0
    // marks a hold without one.
    hold.id_ = next_watcher_++;
    hold.watchers_ = watchers_;
    (*watchers_)[hold.id_] = std::move(w);
    return hold;
}

// The source is left empty, so its destructor does not end the watch that was moved.
Chart::Watch::Watch(Watch&& other) noexcept
    : watchers_(std::move(other.watchers_)), id_(std::exchange(other.id_, 0)) {}

Chart::Watch& Chart::Watch::operator=(Watch&& other) noexcept {
    // Without this test, assigning a hold to itself would end its own watch.
    if (this != &other) {
        end();
        watchers_ = std::move(other.watchers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Chart::Watch::end() {
    // The lock fails once the chart is gone. Calling end() again does nothing.
    if (auto watchers = watchers_.lock()) watchers->erase(id_);
    watchers_.reset();
    id_ = 0;
}

namespace {
Renderer* g_renderer = nullptr;
}

Renderer* renderer() { return g_renderer; }
void set_renderer(Renderer* r) { g_renderer = r; }

PrintResult print_chart(const Chart& chart, print::Printer& printer, const PageBox& box) {
    PrintResult result;
    Renderer* r = renderer();
    if (!r) {
        result.message = "The chart cannot be printed: no chart drawing is available.";
        return result;
    }
    if (const std::string why = r->unavailable(); !why.empty()) {
        result.message = "The chart cannot be printed: " + why;
        return result;
    }
    try {
        printer.set_orientation(box.width > box.height ? print::Orientation::Landscape
                                                       : print::Orientation::Portrait);
        // Inches to units of 1/1440 inch: the default box runs from 360 to 14760 across and from
        // 360 to 11160 down.
        print::Rect where{box.left * 1440, box.top * 1440, (box.left + box.width) * 1440,
                          (box.top + box.height) * 1440};
        bool drawn = printer.paint_native(where, [&](void* painter, double x, double y, double w, double h) {
            r->paint(chart, painter, x, y, w, h);
        });
        if (!drawn) {
            // A printer without a toolkit painter gets the chart as a picture.
            const int dpi = 150;
            print::Picture picture;
            // At 150 dots per inch the default box of 10 by 7.5 inches becomes 1500 by 1125
            // pixels.
            picture.width = static_cast<int>(std::lround(box.width * dpi));
            picture.height = static_cast<int>(std::lround(box.height * dpi));
            picture.argb = r->render(chart, picture.width, picture.height);
            // The picture must hold exactly width times height pixels before it is handed on;
            // otherwise the job is dropped, not printed.
            if (picture.argb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
                printer.kill_doc();
                result.message = "The chart could not be drawn for printing.";
                return result;
            }
            printer.draw_picture(where, picture);
        }
        printer.end_doc();
    } catch (const rt::RuntimeError& e) {
        // The error may come before a document was begun, so the job is dropped only if one is
        // open.
        if (printer.document_open()) printer.kill_doc();
        result.message = e.what();
        return result;
    }
    result.ok = true;
    return result;
}

bool copy_to_clipboard(const Chart& chart, int width_px, int height_px) {
    Renderer* r = renderer();
    return r && r->copy_to_clipboard(chart, width_px, height_px);
}

}  // namespace tessaly::chart
