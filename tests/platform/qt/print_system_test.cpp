// A job on a system printer asks for Letter paper in each page's orientation,
// whatever paper the queue would give by default: the typesetters lay every
// page out for Letter. The job's QPrinter writes a PDF here, so the paper the
// job asked for can be read back page by page.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <string>

#include "platform/print/printer.h"
#include "platform/qt/print_qt.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

TEST(SystemPrinter, EveryJobAsksForLetterPaperInThePagesOrientation) {
    test::ensure_qt_app();
    test::TempDir folder;
    const std::string pdf_path = (folder / "queue.pdf").string();
    // A queue whose own default is A4, as a CUPS queue set up outside the US.
    auto device = system_printer_device(QPrinterInfo(), [&](const QPrinterInfo& info) {
        auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        p->setOutputFileName(QString::fromStdString(pdf_path));
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    });

    // The printable area the typesetters are given is Letter's, less the margins.
    const print::PageSetup portrait = device->page_setup(print::Orientation::Portrait);
    const print::PageSetup landscape = device->page_setup(print::Orientation::Landscape);
    EXPECT_GT(portrait.width, 11000);
    EXPECT_LE(portrait.width, 12240);
    EXPECT_GT(portrait.height, 14600);
    EXPECT_LE(portrait.height, 15840);
    EXPECT_NEAR(landscape.width, portrait.height, 1);
    EXPECT_NEAR(landscape.height, portrait.width, 1);

    print::Printer printer(device);
    printer.set_orientation(print::Orientation::Portrait);
    // Near the right edge of a Letter page: off an A4 page.
    printer.set_current_x(portrait.width - 1440);
    printer.print("right edge");
    printer.new_page();
    printer.set_orientation(print::Orientation::Landscape);
    printer.print("landscape");
    printer.end_doc();

    const std::string info = test::run_command("pdfinfo -f 1 -l 2 '" + pdf_path + "'");
    EXPECT_NE(info.find("Page    1 size:  612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  792 x 612 pts (letter)"), std::string::npos) << info;
    const std::string text = test::run_command("pdftotext -q '" + pdf_path + "' -");
    EXPECT_NE(text.find("right edge"), std::string::npos) << text;
}

}  // namespace
}  // namespace tessaly::qtui
