#pragma once
// The runtime's Printer object: one printer device, drawn on in twips from the
// top-left corner of its printable area, with the old Print semantics that the
// report typesetters are written against:
//
//   * Output opens the document: the first print, line, picture or native
//     drawing starts the print job and its first page. Nothing printed means
//     no job at all (end_doc then sends nothing).
//   * print(text) draws the text with its top-left at (CurrentX, CurrentY) and
//     moves CurrentX right by the text's measured width; print_line(text) does
//     the same and then ends the line: CurrentX = 0, CurrentY grows by the
//     text height of the current font.
//   * new_page() ends the page and advances page(); the next page is started
//     by the next output, so orientation set after new_page() applies to it,
//     and end_doc() right after new_page() sends no blank page.
//   * Orientation set while a page is open takes effect on the next page.
//
// Texts are the program's single-byte Windows-1252 strings. Colours are the
// runtime's colour numbers (red + 256 green + 65536 blue: 255 is red,
// 14737632 light grey). Sizes of fonts are in points.
//
// Failures of the device (a PDF file that cannot be written, a printer that
// refuses the job) are thrown as tessaly::rt::RuntimeError 482 ("Printer
// error"); the job is then discarded whole, so no half-written file is left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/errors.h"

namespace tessaly::print {

// The runtime's error numbers of printing.
namespace err {
inline constexpr int printer_error = rt::err::printer_error;
// A printer named by the program that the system does not have.
inline constexpr int no_such_printer = rt::err::printer_not_found;
}  // namespace err

enum class Orientation { Portrait = 1, Landscape = 2 };

using Color = std::uint32_t;
inline constexpr Color kBlack = 0;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kRed = 255;
inline constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Draw modes of the runtime that the program uses.
namespace draw_mode {
inline constexpr int copy_pen = 13;  // the default: paint over
inline constexpr int mask_pen = 9;   // AND with the page: text under it stays visible
}  // namespace draw_mode

// Fill styles: 0 solid, 1 transparent (the default); others draw as solid.
namespace fill_style {
inline constexpr int solid = 0;
inline constexpr int transparent = 1;
}  // namespace fill_style

struct Font {
    std::string name = "Arial";
    double size = 10.0;  // points
    bool bold = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// The three forms of the Line statement: Line (x1,y1)-(x2,y2) [,color] [,B|BF].
enum class LineKind {
    Line,       // a line in the colour
    Box,        // outline in the colour, filled as FillStyle/FillColor say
    FilledBox,  // filled and outlined in the colour (FillStyle ignored)
};

struct Pen {
    Color color = kBlack;
    int width = 1;  // DrawWidth: device pixels
    int style = 0;  // DrawStyle: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible
    int mode = draw_mode::copy_pen;
    bool operator==(const Pen&) const = default;
};

struct Fill {
    bool filled = false;
    Color color = kBlack;
    bool operator==(const Fill&) const = default;
};

// A rectangle in twips (left <= right, top <= bottom once normalised).
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A raster picture: width x height pixels, rows top to bottom, each pixel
// 0xAARRGGBB. Drawn scaled into a rectangle of the page.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Text measurement of one device. Widths and heights are in twips at the
// given resolution (dots per inch), so that a printer measures what it prints.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The device's font names, in the order Printer.Fonts(i) lists them.
    virtual std::vector<std::string> font_names() const = 0;
    virtual double text_width(const Font& font, std::string_view text, int dpi) const = 0;
    // Height of one line of the font (ascent plus descent).
    virtual double line_height(const Font& font, int dpi) const = 0;
};

// Size of the printable area of one page.
struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    double width = 0;   // twips
    double height = 0;  // twips
    int dpi = 0;
};

// Called with a toolkit painter for code that draws with the toolkit itself
// (on the Qt printers a QPainter*), and the target rectangle converted to that
// painter's device coordinates.
using NativePaint = std::function<void(void* painter, double x, double y, double width, double height)>;

// One open print job on a device. Positions are twips from the top-left of
// the printable area; text positions are the top-left of the text. Any call
// may throw rt::RuntimeError; destroying a surface without finish() discards
// the job (nothing is sent, no file is left).
class Surface {
public:
    virtual ~Surface() = default;
    virtual void begin_page(const PageSetup& page) = 0;
    virtual void draw_text(double x, double y, std::string_view text, const Font& font, Color color) = 0;
    virtual void draw_line(double x1, double y1, double x2, double y2, const Pen& pen) = 0;
    // The rectangle between two corners: outlined with the pen, filled as fill says.
    virtual void draw_box(double x1, double y1, double x2, double y2, const Pen& pen, const Fill& fill) = 0;
    virtual void draw_picture(const Rect& where, const Picture& picture) = 0;
    // False when the surface has no toolkit painter (nothing is drawn then).
    virtual bool paint_native(const Rect& where, const NativePaint& paint) = 0;
    virtual void end_page() = 0;
    // Sends the job (writes the file whole). Throws on failure.
    virtual void finish() = 0;
};

// A printer as the system knows it: name, fonts, resolution, paper, and how to
// start a job on it.
class Device {
public:
    virtual ~Device() = default;
    virtual std::string device_name() const = 0;
    virtual const FontMetrics& metrics() const = 0;
    virtual int resolution() const = 0;  // dots per inch
    virtual PageSetup page_setup(Orientation orientation) const = 0;
    // Starts a job; throws rt::RuntimeError 482 when the device refuses it.
    virtual std::unique_ptr<Surface> open_document(const std::string& job_name) = 0;
    // Told of settings that show in no drawing (orientation, print quality),
    // for devices that log; "Orientation 2", "PrintQuality -2".
    virtual void note(const std::string& setting) { (void)setting; }
};

class Printer {
public:
    explicit Printer(std::shared_ptr<Device> device);
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    std::string device_name() const;
    int resolution() const;
    // Printable area of a page in the current orientation, in twips.
    double scale_width() const;
    double scale_height() const;

    // Print position (twips).
    double current_x() const { return x_; }
    double current_y() const { return y_; }
    void set_current_x(double x) { x_ = x; }
    void set_current_y(double y) { y_ = y; }

    // Font. A name the device does not list is kept as given; the device
    // draws it with its nearest font.
    const Font& font() const { return font_; }
    void set_font(const Font& font) { font_ = font; }
    const std::string& font_name() const { return font_.name; }
    void set_font_name(const std::string& name) { font_.name = name; }
    double font_size() const { return font_.size; }
    void set_font_size(double points);
    bool font_bold() const { return font_.bold; }
    void set_font_bold(bool on) { font_.bold = on; }
    bool font_underline() const { return font_.underline; }
    void set_font_underline(bool on) { font_.underline = on; }

    // The device's font list (Printer.Fonts(i), Printer.FontCount).
    std::vector<std::string> fonts() const;
    int font_count() const;
    std::string font_at(int index) const;  // "" outside 0..font_count()-1
    bool has_font(const std::string& name) const;  // exact comparison

    // Print text without a line end (Print text;).
    void print(std::string_view text);
    // Print text and end the line (Print text); print_line() alone is an empty
    // line, which opens the page when nothing is printed yet.
    void print_line(std::string_view text = {});

    // Measured width of the text and height of its lines in the current font,
    // at the device's resolution, in twips. An empty text is one line high.
    double text_width(std::string_view text) const;
    double text_height(std::string_view text = {}) const;

    // Ink, fill and pen.
    Color fore_color() const { return fore_color_; }
    void set_fore_color(Color c) { fore_color_ = c; }
    int fill_style() const { return fill_style_; }
    void set_fill_style(int style) { fill_style_ = style; }
    Color fill_color() const { return fill_color_; }
    void set_fill_color(Color c) { fill_color_ = c; }
    int draw_width() const { return draw_width_; }
    void set_draw_width(int pixels);  // at least 1
    int draw_mode() const { return draw_mode_; }
    void set_draw_mode(int mode) { draw_mode_ = mode; }
    int draw_style() const { return draw_style_; }
    void set_draw_style(int style) { draw_style_ = style; }

    // Line (x1,y1)-(x2,y2), color, B|BF; without a colour the ink colour is
    // used. Afterwards CurrentX/CurrentY are (x2, y2).
    void line(double x1, double y1, double x2, double y2, LineKind kind = LineKind::Line);
    void line(double x1, double y1, double x2, double y2, Color color, LineKind kind = LineKind::Line);

    // A picture scaled into the rectangle (twips).
    void draw_picture(const Rect& where, const Picture& picture);
    // Lets toolkit code draw into the rectangle (twips) of the current page;
    // false when this printer has no toolkit painter (the recording printer).
    bool paint_native(const Rect& where, const NativePaint& paint);

    Orientation orientation() const { return orientation_; }
    void set_orientation(Orientation o);
    // Kept and read back; it changes nothing on the page.
    int print_quality() const { return print_quality_; }
    void set_print_quality(int quality);

    // Number of the page being printed, from 1.
    int page() const { return page_; }
    bool document_open() const { return surface_ != nullptr; }
    void new_page();
    // Sends the job; nothing happens when nothing was printed. The position
    // goes back to (0, 0) and page() to 1.
    void end_doc();
    // Discards the job (KillDoc).
    void kill_doc();

protected:
    Device& device() const { return *device_; }

private:
    Surface& ensure_page();
    void fail_job();  // discards the job after a device error
    Pen pen(Color color) const;

    std::shared_ptr<Device> device_;
    std::unique_ptr<Surface> surface_;
    bool page_open_ = false;
    int page_ = 1;
    double x_ = 0, y_ = 0;
    Font font_;
    Color fore_color_ = kBlack;
    int fill_style_ = fill_style::transparent;
    Color fill_color_ = kBlack;
    int draw_width_ = 1;
    int draw_mode_ = draw_mode::copy_pen;
    int draw_style_ = 0;
    Orientation orientation_ = Orientation::Portrait;
    int print_quality_ = -4;
};

}  // namespace tessaly::print
