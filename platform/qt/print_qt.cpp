/*
 * Puts the system's printers behind the print device interface. install_qt_printers registers the
 * PDF printer at once and leaves a callback that builds one device for each system printer later.
 * A device makes one QPrinter to learn its resolution and printable areas, then a new one for each
 * document, which the document's surface owns until it is destroyed. The devices share one font
 * metrics object, and sizes leave this code in twips.
 */
#include "platform/qt/print_qt.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <map>

#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/pdf_qt.h"
#include "platform/qt/print_painter.h"

namespace tessaly::qtui {

namespace {

// Measures on one-pixel images that carry the wanted resolution. The const methods fill the caches
// without a lock, so the shared object must not be used from two threads at once.
class QtFontMetrics : public print::FontMetrics {
public:
    std::vector<std::string> font_names() const override {
        // The families are read once and kept, so a font installed later does not show up in the
        // list.
        if (names_.empty()) {
            for (const QString& family : QFontDatabase::families()) names_.push_back(to_cp1252(family));
        }
        return names_;
    }
    double text_width(const print::Font& font, std::string_view text, int dpi) const override {
        if (text.empty() || dpi <= 0) return 0;
        QFontMetricsF fm(to_qfont(font), &device(dpi));
        double width = 0;
        // The text has one byte per character, so a cut at any byte never splits a character.
        for (std::size_t at = 0; at < text.size(); at += kTextPiece)
            width += fm.horizontalAdvance(from_cp1252(text.substr(at, kTextPiece)));
        // Pixels become twips, 1440 to the inch: 300 pixels at 600 dpi are 720 twips. The test for
        // dpi at the top keeps this from dividing by zero.
        return width * 1440.0 / dpi;
    }
    double line_height(const print::Font& font, int dpi) const override {
        if (dpi <= 0) return 0;
        QFontMetricsF fm(to_qfont(font), &device(dpi));
        return fm.height() * 1440.0 / dpi;
    }

private:
    // A paint device of the wanted resolution, so the metrics are those of
    // that resolution and not of the screen.
    const QImage& device(int dpi) const {
        auto it = devices_.find(dpi);
        if (it == devices_.end()) {
            QImage image(1, 1, QImage::Format_ARGB32);
            // Qt wants dots per meter and an inch is 0.0254 m; adding 0.5 rounds to the nearest
            // whole number, so 300 dpi becomes 11811.
            int per_meter = static_cast<int>(dpi / 0.0254 + 0.5);
            image.setDotsPerMeterX(per_meter);
            image.setDotsPerMeterY(per_meter);
            it = devices_.emplace(dpi, image).first;
        }
        // The reference stays good when other resolutions are added later, since a std::map does
        // not move its entries.
        return it->second;
    }

    mutable std::vector<std::string> names_;
    mutable std::map<int, QImage> devices_;
};

QPageLayout::Orientation qt_orientation(print::Orientation o) {
    return o == print::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Every page is laid out for Letter, so every job asks for Letter paper in
// the page's orientation: a queue that defaults to A4 would cut off what a
// portrait line puts near the right edge.
void ask_for_letter(QPrinter& printer, print::Orientation o) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(qt_orientation(o));
}

class SystemPrinterSurface : public PainterSurface {
public:
    explicit SystemPrinterSurface(std::unique_ptr<QPrinter> printer, const std::string& job_name)
        : printer_(std::move(printer)) {
        printer_->setDocName(from_cp1252(job_name));
        // Puts the origin at the corner of the printable area and not of the paper, which matches
        // the page sizes the device reports from paintRect.
        printer_->setFullPage(false);
        dpi_ = printer_->resolution();
    }
    // printer_ is destroyed before the base class's painter, so the painter has to be ended here,
    // while its device still exists.
    ~SystemPrinterSurface() override { end_painter_without_delivery(); }

protected:
    void start_first_page(QPainter& painter, print::Orientation orientation) override {
        ask_for_letter(*printer_, orientation);
        if (!painter.begin(printer_.get())) throw rt::RuntimeError(print::err::printer_error, "cannot start the job");
    }
    void start_next_page(print::Orientation orientation) override {
        // Set before newPage, because a QPrinter applies a changed orientation to the next page it
        // starts, not to the current one.
        ask_for_letter(*printer_, orientation);
        if (!printer_->newPage()) throw rt::RuntimeError(print::err::printer_error, "cannot start a page");
    }
    // Nothing is left to do: finish has already ended the painter, and that hands the job to the
    // print system.
    void deliver() override {}
    void abandon() override { printer_->abort(); }

private:
    std::unique_ptr<QPrinter> printer_;
};

class SystemPrinterDevice : public print::Device {
public:
    SystemPrinterDevice(QPrinterInfo info, std::shared_ptr<const print::FontMetrics> metrics, SystemJobPrinter make)
        : info_(std::move(info)), metrics_(std::move(metrics)), make_(std::move(make)) {
        // An empty function means the standard printer. A maker passed in is called once here for
        // the probe and again for each document.
        if (!make_) make_ = [](const QPrinterInfo& i) { return std::make_unique<QPrinter>(i, QPrinter::HighResolution); };
        std::unique_ptr<QPrinter> probe = make_(info_);
        probe->setPageSize(QPageSize(QPageSize::Letter));
        dpi_ = probe->resolution();
        for (auto o : {print::Orientation::Portrait, print::Orientation::Landscape}) {
            // pageLayout returns a copy, so turning it leaves the probe as it was and both
            // orientations start from the same layout.
            QPageLayout layout = probe->pageLayout();
            layout.setOrientation(qt_orientation(o));
            QRectF area = layout.paintRect(QPageLayout::Point);
            print::PageSetup& p = o == print::Orientation::Portrait ? portrait_ : landscape_;
            p.orientation = o;
            p.dpi = dpi_;
            // A point is 20 twips: Letter is 612 points wide, so with margins of 18 points on both
            // sides 576 remain, which gives 11520.
            p.width = area.width() * 20;
            p.height = area.height() * 20;
        }
    }
    std::string device_name() const override { return to_cp1252(info_.printerName()); }
    const print::FontMetrics& metrics() const override { return *metrics_; }
    int resolution() const override { return dpi_; }
    print::PageSetup page_setup(print::Orientation o) const override {
        return o == print::Orientation::Portrait ? portrait_ : landscape_;
    }
    std::unique_ptr<print::Surface> open_document(const std::string& job_name) override {
        // Each document gets a QPrinter of its own, so an aborted job leaves nothing behind in the
        // next one.
        return std::make_unique<SystemPrinterSurface>(make_(info_), job_name);
    }

private:
    QPrinterInfo info_;
    std::shared_ptr<const print::FontMetrics> metrics_;
    SystemJobPrinter make_;
    int dpi_ = 300;
    print::PageSetup portrait_, landscape_;
};

}  // namespace

// Hands out the same object on each call, so the font list and the images per resolution are built
// once for all devices.
std::shared_ptr<const print::FontMetrics> qt_font_metrics() {
    static auto metrics = std::make_shared<QtFontMetrics>();
    return metrics;
}

std::shared_ptr<print::Device> system_printer_device(const QPrinterInfo& info, SystemJobPrinter make_printer) {
    return std::make_shared<SystemPrinterDevice>(info, qt_font_metrics(), std::move(make_printer));
}

void install_qt_printers() {
    install_qt_pdf_writer();
    auto& all = print::printers();
    all.clear();
    all.add(pdf::make_pdf_printer(pdf::kPrinterName));
    // The print service is asked when a printer is first needed, not while
    // the main window is waited for.
    all.defer_system_printers([] {
        print::SystemPrinters system;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            // Building a device already makes a QPrinter as a probe, so this loop costs one for
            // each printer listed.
            system.printers.push_back(
                std::make_shared<print::Printer>(system_printer_device(info)));
        }
        // Converted the same way as device_name, so the two strings can be compared. It is empty
        // when the system has no default printer.
        system.default_name = to_cp1252(QPrinterInfo::defaultPrinterName());
        return system;
    });
}

}  // namespace tessaly::qtui
