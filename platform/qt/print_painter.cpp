/*
 * Turns the drawing calls of a print job into QPainter calls. Texts, lines and boxes wait in ops_
 * with their coordinates still in twips, and flush paints them; px turns twips into device pixels
 * at that moment. Pictures and toolkit drawing go straight to the painter, after a flush. A
 * derived class supplies the device through the start, deliver and abandon hooks, so begin_page
 * has to come before anything that paints, and a job ends either in finish or in
 * end_painter_without_delivery.
 */
#include "platform/qt/print_painter.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"

namespace tessaly::qtui {

QString from_cp1252(std::string_view bytes) { return QString::fromStdString(rt::cp1252_to_utf8(bytes)); }

std::string to_cp1252(const QString& text) { return rt::utf8_to_cp1252(text.toStdString()); }

QColor to_qcolor(print::Color color) {
    // Red sits in the lowest byte and blue in the third: 0x336699 gives red 0x99, green 0x66 and
    // blue 0x33, the reverse of Qt's own QRgb order.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QFont to_qfont(const print::Font& font) {
    QFont f(from_cp1252(font.name));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

PainterSurface::~PainterSurface() = default;

// Does nothing once finish has got past its flush or after an earlier call, so a delivered job is
// not abandoned. It calls the virtual abandon, which in the base destructor would no longer reach
// the derived class.
void PainterSurface::end_painter_without_delivery() {
    if (finished_) return;
    ops_.clear();
    if (painter_.isActive()) painter_.end();
    abandon();
    finished_ = true;
}

void PainterSurface::begin_page(const print::PageSetup& page) {
    // The first page starts the painter and later ones only move the device on. The count rises
    // after the hook returns, so a hook that throws leaves it as it was.
    if (pages_ == 0) {
        start_first_page(painter_, page.orientation);
    } else {
        start_next_page(page.orientation);
    }
    ++pages_;
}

void PainterSurface::draw_text(double x, double y, std::string_view text, const print::Font& font,
                               print::Color color) {
    // Blanks without an underline leave no mark; the typesetter prints many
    // of them one by one to reach a column, and each would cost the page a
    // text object of its own.
    if (!font.underline && text.find_first_not_of(' ') == std::string_view::npos) return;
    // The text is converted into a string of its own here, since the caller's view need not
    // outlive the call while the queue does.
    ops_.push_back(TextOp{x, y, from_cp1252(text), font, color});
}

void PainterSurface::draw_line(double x1, double y1, double x2, double y2, const print::Pen& pen) {
    ops_.push_back(LineOp{x1, y1, x2, y2, pen});
}

void PainterSurface::draw_box(double x1, double y1, double x2, double y2, const print::Pen& pen,
                              const print::Fill& fill) {
    ops_.push_back(BoxOp{x1, y1, x2, y2, pen, fill});
}

std::vector<std::uint32_t> argb_pixels(const QImage& image) {
    const QImage plain = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> out(static_cast<size_t>(plain.width()) * static_cast<size_t>(plain.height()));
    for (int row = 0; row < plain.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(plain.constScanLine(row));
        // Rows are copied one by one because a scan line may be longer in memory than the image is
        // wide. In the result they follow without gaps: with a width of 5, row 2 starts at index
        // 10.
        std::copy(line, line + plain.width(), out.begin() + static_cast<std::ptrdiff_t>(row) * plain.width());
    }
    return out;
}

void PainterSurface::draw_picture(const print::Rect& where, const print::Picture& picture) {
    // The sign test comes first because a negative size cast to size_t would turn huge. A pixel
    // array that is too short is refused, as QImage would read past its end.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return;
    flush();
    // QImage borrows the pixels here and does not copy them, so this image must not be kept after
    // the call. The rows are packed, 4 bytes a pixel.
    QImage image(reinterpret_cast<const uchar*>(picture.argb.data()), picture.width, picture.height,
                 picture.width * 4, QImage::Format_ARGB32);
    QRectF target(QPointF(px(where.left), px(where.top)), QPointF(px(where.right), px(where.bottom)));
    painter_.drawImage(target.normalized(), image);
}

bool PainterSurface::paint_native(const print::Rect& where, const print::NativePaint& paint) {
    // Toolkit drawing happens now, while what it draws from still exists; the
    // page so far goes down first so the order of the page is kept.
    flush();
    QRectF target = QRectF(QPointF(px(where.left), px(where.top)), QPointF(px(where.right), px(where.bottom)))
                        .normalized();
    // The callback gets the real painter, so the pen, font or transform it sets must be undone
    // before the queue is painted again. The rectangle it receives is in device pixels, with its
    // corners put in order.
    painter_.save();
    paint(&painter_, target.x(), target.y(), target.width(), target.height());
    painter_.restore();
    return true;
}

// No new page is started here; the next begin_page does that, so the last page is not followed by
// a blank one.
void PainterSurface::end_page() { flush(); }

void PainterSurface::finish() {
    flush();
    // Set before the painter ends and deliver runs: if either fails, the destructor then does not
    // abandon the job a second time. If the flush above throws, the flag is still false and the
    // destructor does abandon it.
    finished_ = true;
    if (painter_.isActive() && !painter_.end()) {
        abandon();
        throw rt::RuntimeError(print::err::printer_error);
    }
    deliver();
}

// Paints the queue in two passes, mask-pen boxes and lines first, each pass in the order of the
// calls: text, mask box, line comes out as box, text, line. The reordering reaches back only to
// the previous flush, so a mask box queued after a picture still lands on top of that picture.
void PainterSurface::flush() {
    auto is_mask = [](const Op& op) {
        if (const auto* b = std::get_if<BoxOp>(&op)) return b->pen.mode == print::draw_mode::mask_pen;
        if (const auto* l = std::get_if<LineOp>(&op)) return l->pen.mode == print::draw_mode::mask_pen;
        return false;
    };
    for (const auto& op : ops_)
        if (is_mask(op)) paint(op);
    for (const auto& op : ops_)
        if (!is_mask(op)) paint(op);
    ops_.clear();
}

QPen PainterSurface::qpen(const print::Pen& pen) const {
    if (pen.style == 5) return QPen(Qt::NoPen);
    QPen p(to_qcolor(pen.color));
    // The width is in device pixels and does not pass through px; a width of 0 is drawn as 1.
    p.setWidthF(std::max(1, pen.width));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    switch (pen.style) {
        case 1: p.setStyle(Qt::DashLine); break;
        case 2: p.setStyle(Qt::DotLine); break;
        case 3: p.setStyle(Qt::DashDotLine); break;
        case 4: p.setStyle(Qt::DashDotDotLine); break;
        default: p.setStyle(Qt::SolidLine); break;
    }
    return p;
}

void PainterSurface::paint(const Op& op) {
    if (const auto* t = std::get_if<TextOp>(&op)) {
        print::Font scaled = t->font;
        // The font grows by text_scale_ and the painter shrinks by the same factor, so the printed
        // size stays the same: at a scale of 4, a 10 point font is set at 40 points and drawn at a
        // quarter. The translation comes before the scaling because px gives unscaled device
        // pixels.
        scaled.size *= text_scale_;
        const QFont font = to_qfont(scaled);
        painter_.save();
        painter_.translate(px(t->x), px(t->y));
        painter_.scale(1 / text_scale_, 1 / text_scale_);
        painter_.setFont(font);
        painter_.setPen(to_qcolor(t->color));
        QFontMetricsF fm(font, painter_.device());
        // What lies right of the page is clipped anyway and is not drawn at
        // all; what lies left of it is only measured.
        const double page_left = -px(t->x) * text_scale_;
        const double page_right = (painter_.device()->width() - px(t->x)) * text_scale_;
        // Most texts are one piece that starts on the page: drawn without
        // measuring first, since measuring shapes the text a second time.
        if (t->text.size() <= kTextPiece && page_left <= 0) {
            // The caller's y is the top of the text while drawText wants the baseline, hence the
            // ascent.
            if (0 < page_right) painter_.drawText(QPointF(0, fm.ascent()), t->text);
            painter_.restore();
            return;
        }
        double x = 0;
        for (qsizetype at = 0; at < t->text.size() && x < page_right; at += kTextPiece) {
            const QString piece = t->text.mid(at, kTextPiece);
            const double width = fm.horizontalAdvance(piece);
            if (x + width >= page_left) painter_.drawText(QPointF(x, fm.ascent()), piece);
            // Skipped pieces move x on too, so the ones after them keep their place. A text of
            // 5000 characters is handled as 2048, 2048 and 904.
            x += width;
        }
        painter_.restore();
    } else if (const auto* l = std::get_if<LineOp>(&op)) {
        painter_.setPen(qpen(l->pen));
        painter_.drawLine(QPointF(px(l->x1), px(l->y1)), QPointF(px(l->x2), px(l->y2)));
    } else if (const auto* b = std::get_if<BoxOp>(&op)) {
        QRectF r = QRectF(QPointF(px(b->x1), px(b->y1)), QPointF(px(b->x2), px(b->y2))).normalized();
        // The fill goes first so that the outline stays visible on top of it. The brush is cleared
        // below because drawRect would otherwise fill the box again with whatever brush is set.
        if (b->fill.filled) painter_.fillRect(r, to_qcolor(b->fill.color));
        painter_.setPen(qpen(b->pen));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(r);
    }
}

}  // namespace tessaly::qtui
