#include "platform/qt/pdf_qt.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>

#include "platform/pdf/pdf_driver.h"
#include "platform/qt/print_painter.h"
#include "platform/qt/print_qt.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::qtui {

namespace {

QPageLayout::Orientation to_qt(print::Orientation o) {
    return o == print::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int text_dpi(int dpi) { return std::max(dpi, kPdfTextDpi); }

// Measures as the PDF draws its text: at the text resolution.
class PdfTextMetrics : public print::FontMetrics {
public:
    explicit PdfTextMetrics(std::shared_ptr<const print::FontMetrics> base) : base_(std::move(base)) {}
    std::vector<std::string> font_names() const override { return base_->font_names(); }
    double text_width(const print::Font& font, std::string_view text, int dpi) const override {
        return base_->text_width(font, text, text_dpi(dpi));
    }
    double line_height(const print::Font& font, int dpi) const override {
        return base_->line_height(font, text_dpi(dpi));
    }

private:
    std::shared_ptr<const print::FontMetrics> base_;
};

// Qt's PDF writer writes the file as the pages are made; this device hands its
// bytes to a runtime writer, whose temporary beside the target replaces the
// target only when the job ends well. A failed job leaves no half file, and
// however long the report, only the page being drawn is held in memory.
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

class PdfSurface : public PainterSurface {
public:
    explicit PdfSurface(const pdf::Job& job) : path_(job.path) {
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
        text_scale_ = static_cast<double>(text_dpi(job.dpi)) / job.dpi;
    }
    ~PdfSurface() override { end_painter_without_delivery(); }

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
    std::unique_ptr<print::Surface> open(const pdf::Job& job) override { return std::make_unique<PdfSurface>(job); }

private:
    PdfTextMetrics metrics_{qt_font_metrics()};
};

}  // namespace

void install_qt_pdf_writer() { pdf::install_writer(std::make_shared<QtPdfWriter>()); }

}  // namespace tessaly::qtui
