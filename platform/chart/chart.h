#pragma once
// The chart control: a two-dimensional line or pie chart with a title, axis
// titles, a legend, x labels, and per series a legend text, a colour number of
// the standard sixteen-colour palette, a pattern and a marker symbol. The
// program fills the model and calls draw() once all data are in; views (the
// Qt chart widget) rebuild from the model on each draw().
//
// Colour numbers are those of the old chart control: 0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9 light blue,
// 10 light green, 11 light cyan, 12 light red, 13 light magenta, 14 yellow,
// 15 white. Pattern numbers: for a line 0/3 solid, 1 dashed, 2 dotted, 4
// dash-dot; for a pie slice 0 solid, 1-13 hatchings. Marker symbols 0-12
// (-1: none). Drawing in monochrome uses black lines, the patterns and the
// markers, so series stay apart without colour.
//
// Texts are the program's single-byte (Windows-1252) strings.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::print {
class Printer;
}

namespace tessaly::chart {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr int kPaletteSize = 16;
inline constexpr int kWhite = 15;

// Colour of a palette number; numbers outside 0-15 are black.
Rgb palette(int number);
// The colour number series (or slice) i (from 1) always gets: ((i + 7) mod 14) + 1,
// so 9-14 for the first six, then 1-7; never black, dark grey or white.
int series_colour(int index);

enum class Kind { None, Line, Pie };

struct Point {
    double value = 0;
    double x = 0;       // position on the x axis (line charts)
    std::string label;  // x label; empty for none
};

struct Series {
    std::string legend;
    int colour = 0;
    int pattern = 0;   // line pattern or slice fill pattern
    int marker = -1;   // marker symbol, -1 none
    std::vector<Point> points;  // a pie slice has one point: its value
};

class Chart {
public:
    Chart();
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Forgets the data and the titles; keeps the watchers and the colour mode.
    void clear();

    Kind kind() const { return kind_; }
    void set_kind(Kind k) { kind_ = k; }

    const std::string& title() const { return title_; }
    void set_title(std::string t) { title_ = std::move(t); }
    // Title of the value axis.
    const std::string& left_title() const { return left_title_; }
    void set_left_title(std::string t) { left_title_ = std::move(t); }
    // Title under the chart (may hold a line feed for two lines).
    const std::string& bottom_title() const { return bottom_title_; }
    void set_bottom_title(std::string t) { bottom_title_ = std::move(t); }

    int background() const { return background_; }
    void set_background(int colour_number) { background_ = colour_number; }

    // Pie slices labelled with their share of the whole, "25%".
    bool percent_labels() const { return percent_labels_; }
    void set_percent_labels(bool on) { percent_labels_ = on; }

    // A line chart's lines, or a pie's slices.
    std::vector<Series>& series() { return series_; }
    const std::vector<Series>& series() const { return series_; }
    // The reference holds until the next series is added.
    Series& add_series(std::string legend, int colour);
    bool has_legend() const;

    bool monochrome() const { return monochrome_; }
    void set_monochrome(bool on) { monochrome_ = on; }

    // Share of slice i in the whole pie, 0-100 (0 when the pie sums to 0).
    double percent_of(size_t slice) const;

    // "Draw now": tells every view to rebuild. Counts the draws.
    void draw();
    int draw_count() const { return draws_; }

    using Watcher = std::function<void()>;
    // A view's hold on the chart: each draw() calls its watcher until the
    // hold ends or is destroyed. A hold may outlive its chart (a widget
    // whose deletion waits for the event loop while its form and chart box
    // are already gone): ending it then touches nothing.
    class Watch {
    public:
        Watch() = default;
        Watch(Watch&& other) noexcept;
        Watch& operator=(Watch&& other) noexcept;
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() { end(); }
        void end();

    private:
        friend class Chart;
        std::weak_ptr<std::map<int, Watcher>> watchers_;
        int id_ = 0;
    };
    [[nodiscard]] Watch watch(Watcher w);

private:
    Kind kind_ = Kind::None;
    std::string title_, left_title_, bottom_title_;
    int background_ = kWhite;
    bool percent_labels_ = false;
    bool monochrome_ = false;
    std::vector<Series> series_;
    int draws_ = 0;
    int next_watcher_ = 1;
    // Shared with the holds, which see it go with the chart.
    std::shared_ptr<std::map<int, Watcher>> watchers_ = std::make_shared<std::map<int, Watcher>>();
};

// Where a chart goes on a printed page, in inches from the top-left of the
// printable area (the old kit's page set-up: 0.25, 0.25, 10.0, 7.5).
struct PageBox {
    double left = 0.25;
    double top = 0.25;
    double width = 10.0;
    double height = 7.5;
};

// Drawing a chart needs the toolkit; platform/qt installs the renderer.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the chart as currently set (colour or monochrome) with a toolkit
    // painter (a QPainter* on Qt) into the rectangle, in the painter's units.
    virtual void paint(const Chart& chart, void* painter, double x, double y, double width, double height) = 0;
    // Puts a picture of the chart on the clipboard; false when there is none.
    virtual bool copy_to_clipboard(const Chart& chart, int width_px, int height_px) = 0;
    // The chart as a picture of the given size, pixels 0xAARRGGBB, rows top down.
    virtual std::vector<std::uint32_t> render(const Chart& chart, int width_px, int height_px) = 0;
    // Why nothing can be drawn (a drawing that could not be loaded); empty
    // when the renderer draws.
    virtual std::string unavailable() { return {}; }
};

Renderer* renderer();
void set_renderer(Renderer* r);  // not owned; nullptr removes it

struct PrintResult {
    bool ok = false;
    std::string message;
    explicit operator bool() const { return ok; }
};

// Prints the chart on one page of the printer, in the box given, and ends the
// job. The page is landscape when the box is wider than high. A device
// failure (a PDF file that cannot be written) or a missing renderer is a
// result with a message; nothing is thrown.
PrintResult print_chart(const Chart& chart, print::Printer& printer, const PageBox& box = {});

// Copies the chart to the clipboard at the given pixel size.
bool copy_to_clipboard(const Chart& chart, int width_px = 1100, int height_px = 850);

}  // namespace tessaly::chart
