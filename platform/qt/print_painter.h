#pragma once
// Drawing a print job with a QPainter: the shared part of the system printers
// and the PDF writer. A page's text, lines and boxes are kept until the page
// ends (or until toolkit drawing needs the painter) and then drawn with the
// mask-pen boxes first: a painter on a printer or PDF cannot AND a box into
// the page, and a light box under black text gives what the AND gives.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/print/printer.h"

namespace tessaly::qtui {

QString from_cp1252(std::string_view bytes);
std::string to_cp1252(const QString& text);
QColor to_qcolor(print::Color color);
// The font as the printers draw and measure it (no hinting, so that widths
// scale with the resolution).
QFont to_qfont(const print::Font& font);
// An image's pixels as a print picture holds them: rows top to bottom, each
// pixel 0xAARRGGBB, not premultiplied.
std::vector<std::uint32_t> argb_pixels(const QImage& image);

// Texts are measured and drawn in pieces of at most this many characters: a
// line of megabytes then never makes one text layout of megabytes. The
// printers' fonts are drawn without kerning, so the pieces add up to the
// whole.
inline constexpr int kTextPiece = 2048;

class PainterSurface : public print::Surface {
public:
    ~PainterSurface() override;

    void begin_page(const print::PageSetup& page) override;
    void draw_text(double x, double y, std::string_view text, const print::Font& font, print::Color color) override;
    void draw_line(double x1, double y1, double x2, double y2, const print::Pen& pen) override;
    void draw_box(double x1, double y1, double x2, double y2, const print::Pen& pen, const print::Fill& fill) override;
    void draw_picture(const print::Rect& where, const print::Picture& picture) override;
    bool paint_native(const print::Rect& where, const print::NativePaint& paint) override;
    void end_page() override;
    void finish() override;

protected:
    // Starts the painter on its device for the first page, or moves the
    // device to a new page in the given orientation; throws 482 on failure.
    virtual void start_first_page(QPainter& painter, print::Orientation orientation) = 0;
    virtual void start_next_page(print::Orientation orientation) = 0;
    // After the painter has ended: sends or writes the job; throws 482.
    virtual void deliver() = 0;
    // Discards a job that did not finish.
    virtual void abandon() {}
    // Call from the derived destructor (the painter must end before the device goes).
    void end_painter_without_delivery();

    int dpi_ = 300;
    // Text is drawn at dpi_ times this. Qt sizes a font in whole pixels of
    // the device, so at a printer's few hundred dots per inch a small font
    // can miss its size by several percent; at a finer scale (and measured at
    // the same scale) it keeps its size to a fraction of a percent.
    double text_scale_ = 1;

private:
    struct TextOp {
        double x, y;
        QString text;
        print::Font font;
        print::Color color;
    };
    struct LineOp {
        double x1, y1, x2, y2;
        print::Pen pen;
    };
    struct BoxOp {
        double x1, y1, x2, y2;
        print::Pen pen;
        print::Fill fill;
    };
    using Op = std::variant<TextOp, LineOp, BoxOp>;

    double px(double twips) const { return twips * dpi_ / 1440.0; }
    void flush();
    void paint(const Op& op);
    QPen qpen(const print::Pen& pen) const;

    QPainter painter_;
    std::vector<Op> ops_;
    int pages_ = 0;
    bool finished_ = false;
};

}  // namespace tessaly::qtui
