#include "platform/qt/pdf_qt.h"

#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/print_painter.h"
#include "platform/qt/print_qt.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::qtui {

namespace {

// The tables a PDF font program can use; the others (layout, kerning,
// names) stay out of the file.
constexpr const char* kTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm",
                                   "prep", "cmap", "OS/2", "post", "name", "CFF "};

// The faces Qt's font matching picks for the program's fonts: "Courier New"
// is drawn with whatever face the system gives for it, as on the screen.
class QtFaceSource : public pdf::FaceSource {
public:
    std::shared_ptr<const pdf::FontFace> face(const print::Font& font) const override {
        // Measuring asks for the same font again and again.
        if (last_ && font.name == last_name_ && font.bold == last_bold_) return last_;
        const auto key = std::make_pair(font.name, font.bold);
        auto it = by_font_.find(key);
        if (it == by_font_.end()) it = by_font_.emplace(key, load(font)).first;
        last_ = it->second;
        last_name_ = font.name;
        last_bold_ = font.bold;
        return last_;
    }
    std::vector<std::string> font_names() const override { return qt_font_metrics()->font_names(); }

private:
    std::shared_ptr<const pdf::FontFace> load(const print::Font& font) const {
        print::Font plain = font;
        plain.underline = false;
        plain.size = 12;
        const QRawFont raw = QRawFont::fromFont(to_qfont(plain));
        if (!raw.isValid()) return pdf::FontFace::courier();
        // Two names for one face ("Courier New" and the face the system gives
        // for it) share one face, embedded once.
        const std::string face_key = (raw.familyName() + QLatin1Char('|') + raw.styleName()).toStdString();
        auto found = by_face_.find(face_key);
        if (found != by_face_.end()) return found->second;

        pdf::FaceTables tables;
        tables.family = to_cp1252(raw.familyName());
        tables.bold = font.bold;
        std::string all(256, '\0');
        for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
        const QString characters = from_cp1252(all);
        const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
        if (characters.size() == 256 && glyphs.size() == 256) {
            for (int b = 0; b < 256; ++b) tables.glyphs[static_cast<size_t>(b)] = static_cast<std::uint16_t>(glyphs[b]);
        }
        for (const char* tag : kTables) {
            const QByteArray bytes = raw.fontTable(tag);
            if (!bytes.isEmpty()) tables.tables.emplace(tag, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
        }
        auto face = std::make_shared<const pdf::FontFace>(std::move(tables));
        by_face_.emplace(face_key, face);
        return face;
    }

    mutable std::map<std::pair<std::string, bool>, std::shared_ptr<const pdf::FontFace>> by_font_;
    mutable std::map<std::string, std::shared_ptr<const pdf::FontFace>> by_face_;
    mutable std::shared_ptr<const pdf::FontFace> last_;
    mutable std::string last_name_;
    mutable bool last_bold_ = false;
};

QPageLayout::Orientation to_qt(print::Orientation o) {
    return o == print::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Qt's PDF writer draws text in whole dots; at this resolution a font keeps
// its size to a fraction of a percent.
constexpr int kQtTextDpi = 2400;

// Qt's PDF writer writes the file as the pages are made; this device hands its
// bytes to a runtime writer, whose temporary beside the target replaces the
// target only when the job ends well.
class ReplacingDevice : public QIODevice {
public:
    explicit ReplacingDevice(const std::string& path) : out_(path) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    // Puts the file in place; throws rt::RuntimeError when anything failed.
    void commit() {
        close();
        out_.close();
    }
    void discard() {
        close();
        out_.discard();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        if (!out_.is_open()) return -1;
        out_.write_bytes(std::string_view(data, static_cast<size_t>(length)));
        return out_.failed() ? -1 : length;
    }

private:
    rt::TextWriter out_;
};

// A job whose first page begins with toolkit drawing (a chart printed to
// PDF) is drawn by Qt's PDF writer whole: the chart's lines and texts stay
// vectors and text in the file.
class QtDrawnSurface : public PainterSurface {
public:
    explicit QtDrawnSurface(const pdf::Job& job) : path_(job.path) {
        try {
            device_ = std::make_unique<ReplacingDevice>(path_);
        } catch (const rt::RuntimeError&) {
            throw rt::RuntimeError(print::err::printer_error, path_);
        }
        writer_ = std::make_unique<QPdfWriter>(device_.get());
        writer_->setResolution(job.dpi);
        writer_->setCreator(QStringLiteral("Tessaly"));
        writer_->setTitle(from_cp1252(job.job_name));
        writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        dpi_ = job.dpi;
        text_scale_ = static_cast<double>(std::max(job.dpi, kQtTextDpi)) / job.dpi;
    }
    ~QtDrawnSurface() override { end_painter_without_delivery(); }

protected:
    void start_first_page(QPainter& painter, print::Orientation orientation) override {
        writer_->setPageOrientation(to_qt(orientation));
        if (!painter.begin(writer_.get())) throw rt::RuntimeError(print::err::printer_error, path_);
    }
    void start_next_page(print::Orientation orientation) override {
        writer_->setPageOrientation(to_qt(orientation));
        if (!writer_->newPage()) throw rt::RuntimeError(print::err::printer_error, path_);
    }
    void deliver() override {
        try {
            device_->commit();
        } catch (const rt::RuntimeError&) {
            throw rt::RuntimeError(print::err::printer_error, path_);
        }
    }
    void abandon() override { device_->discard(); }

private:
    std::string path_;
    std::unique_ptr<ReplacingDevice> device_;
    std::unique_ptr<QPdfWriter> writer_;
};

// The largest side of a picture made of toolkit drawing inside a job.
constexpr int kMaxNativePixels = 6000;

// A job on the virtual printer: our own PDF file; toolkit drawing on a page
// after other drawing is placed as a picture made at the job's resolution.
class PdfJobSurface : public print::Surface {
public:
    PdfJobSurface(const pdf::Job& job, std::shared_ptr<const pdf::FaceSource> faces)
        : job_(job), document_(std::make_unique<pdf::Document>(job, std::move(faces))) {}

    void begin_page(const print::PageSetup& page) override {
        page_ = page;
        active().begin_page(page);
    }
    void draw_text(double x, double y, std::string_view text, const print::Font& font, print::Color color) override {
        active().draw_text(x, y, text, font, color);
    }
    void draw_line(double x1, double y1, double x2, double y2, const print::Pen& pen) override {
        active().draw_line(x1, y1, x2, y2, pen);
    }
    void draw_box(double x1, double y1, double x2, double y2, const print::Pen& pen, const print::Fill& fill) override {
        active().draw_box(x1, y1, x2, y2, pen, fill);
    }
    void draw_picture(const print::Rect& where, const print::Picture& picture) override {
        active().draw_picture(where, picture);
    }
    bool paint_native(const print::Rect& where, const print::NativePaint& paint) override {
        if (qt_) return qt_->paint_native(where, paint);
        if (document_->blank()) {
            document_.reset();  // drops its temporary before Qt's takes the name
            qt_ = std::make_unique<QtDrawnSurface>(job_);
            qt_->begin_page(page_);
            return qt_->paint_native(where, paint);
        }
        document_->draw_picture(where, native_picture(where, paint));
        return true;
    }
    void end_page() override { active().end_page(); }
    void finish() override { active().finish(); }

private:
    print::Surface& active() {
        if (qt_) return *qt_;
        return *document_;
    }

    print::Picture native_picture(const print::Rect& where, const print::NativePaint& paint) const {
        const double dpi = job_.dpi;
        double w = std::fabs(where.right - where.left) * dpi / 1440.0;
        double h = std::fabs(where.bottom - where.top) * dpi / 1440.0;
        const double shrink = std::max({1.0, w / kMaxNativePixels, h / kMaxNativePixels});
        const int width = std::max(1, static_cast<int>(std::lround(w / shrink)));
        const int height = std::max(1, static_cast<int>(std::lround(h / shrink)));
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        const int dots_per_meter = static_cast<int>(std::lround(dpi / shrink / 0.0254));
        image.setDotsPerMeterX(dots_per_meter);
        image.setDotsPerMeterY(dots_per_meter);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, 0, 0, width, height);
        }
        print::Picture picture;
        picture.width = width;
        picture.height = height;
        picture.argb = argb_pixels(image);
        return picture;
    }

    pdf::Job job_;
    print::PageSetup page_;
    std::unique_ptr<pdf::Document> document_;
    std::unique_ptr<QtDrawnSurface> qt_;
};

class QtPdfWriter : public pdf::Writer {
public:
    const print::FontMetrics& metrics() const override { return metrics_; }
    print::PageSetup page_setup(print::Orientation orientation, int dpi) const override {
        print::PageSetup p;
        p.orientation = orientation;
        p.dpi = dpi;
        p.width = orientation == print::Orientation::Portrait ? 12240 : 15840;
        p.height = orientation == print::Orientation::Portrait ? 15840 : 12240;
        return p;
    }
    std::unique_ptr<print::Surface> open(const pdf::Job& job) override {
        return std::make_unique<PdfJobSurface>(job, faces_);
    }

private:
    std::shared_ptr<const QtFaceSource> faces_ = std::make_shared<QtFaceSource>();
    pdf::FaceMetrics metrics_{faces_};
};

}  // namespace

void install_qt_pdf_writer() { pdf::install_writer(std::make_shared<QtPdfWriter>()); }

}  // namespace tessaly::qtui
