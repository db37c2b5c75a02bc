// The main window drawn by Qt: the toolbar's four buttons show the program's
// own pictures at the buttons' 40 x 40 pixels, sharp at double screen scale,
// and the edition's icon is the window's, shown by its children and dialogs
// too. The test keeps its screenshot as main_window.png (and the toolbar at
// double scale as toolbar@2x.png) in its working folder, the build's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QToolButton>

#include <cstdlib>
#include <memory>

#include "almgui/core/program_state.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

// Pixels of the area that stand out from its button face (taken just inside
// its corner): a picture's, not the plain face of a button.
int picture_pixels(const QImage& image, const QRect& area) {
    const QColor face = image.pixelColor(area.left() + 2, area.top() + 2);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - face.red()) + std::abs(c.green() - face.green()) + std::abs(c.blue() - face.blue()) > 90)
                ++n;
        }
    return n;
}

QImage rendered(const QIcon& icon, qreal scale) {
    return icon.pixmap(QSize(40, 40), scale).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct MainWindowQt : ::testing::Test {
    std::unique_ptr<forms::Form> main;

    void open(bool bank) {
        ensure_qt_app();
        qtui::install();
        forms::screen().set_size(1280 * 15, 1024 * 15);
        alm::bank_edition = bank;
        alm::app_title = alm::edition_title(bank);
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        main->set_caption(alm::app_title);
        main->move(0, 0, 1024 * 15, 600 * 15);
        alm::build_main_menu(main->menu(), bank);
        alm::install_main_window_commands(*main);
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        main.reset();
        forms::app().reset();
        QCoreApplication::processEvents();
    }
};

TEST_F(MainWindowQt, ToolbarShowsTheFourPicturesAtFortyPixels) {
    open(false);
    QWidget* window = qtui::window_of(*main);
    ASSERT_NE(window, nullptr);
    const QImage shot = window->grab().toImage();
    shot.save("main_window.png");

    for (const auto& b : alm::toolbar_buttons()) {
        SCOPED_TRACE(b.name);
        auto* button = qobject_cast<QToolButton*>(qtui::widget_of(main->get<forms::ThreeDButton>(b.name)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(40, 40));
        EXPECT_EQ(button->iconSize(), QSize(40, 40));
        EXPECT_EQ(button->text(), "");
        ASSERT_FALSE(button->icon().isNull()) << "the SVG picture was not read";
        const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
        EXPECT_GT(picture_pixels(shot, area), 150) << "no picture drawn on the button";
    }
}

TEST_F(MainWindowQt, PicturesAreDrawnAfreshAtDoubleScale) {
    open(false);
    QImage strip(160, 40, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QImage strip2x(320, 80, QImage::Format_ARGB32);
    strip2x.fill(Qt::white);
    int i = 0;
    for (const auto& b : alm::toolbar_buttons()) {
        SCOPED_TRACE(b.name);
        const QIcon icon(QString::fromStdString(std::string(alm::kIconFolder) + b.icon));
        const QImage one = rendered(icon, 1);
        const QImage two = rendered(icon, 2);
        EXPECT_EQ(one.size(), QSize(40, 40));
        ASSERT_EQ(two.size(), QSize(80, 80)) << "drawn at 40 pixels and blown up";
        // Not the 1x picture doubled: a double-scale rendering has edges of
        // its own between the pixels of the single-scale one.
        const QImage doubled = one.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (two.pixel(x, y) != doubled.pixel(x, y)) ++differing;
        EXPECT_GT(differing, 100);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) strip.setPixel(40 * i + x, y, one.pixel(x, y));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) strip2x.setPixel(80 * i + x, y, two.pixel(x, y));
        ++i;
    }
    strip.save("toolbar@1x.png");
    strip2x.save("toolbar@2x.png");
}

TEST_F(MainWindowQt, EachEditionsIconIsTheMainWindowsAndItsChildrensAndDialogs) {
    QImage first;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        open(bank);
        QWidget* window = qtui::window_of(*main);
        ASSERT_NE(window, nullptr);
        const QIcon own(QString::fromStdString(alm::program_icon(bank)));
        ASSERT_FALSE(own.isNull());
        const QImage want = rendered(own, 1);
        EXPECT_EQ(rendered(window->windowIcon(), 1), want);

        forms::Form child("child", forms::FormKind::MdiChild);
        child.set_caption("Child");
        child.move(0, 0, 4000, 3000);
        child.show();
        forms::Form dialog("dialog", forms::FormKind::Dialog);
        dialog.set_caption("Dialog");
        dialog.move(0, 0, 4000, 3000);
        dialog.show();
        QCoreApplication::processEvents();
        ASSERT_NE(qtui::window_of(child), nullptr);
        ASSERT_NE(qtui::window_of(dialog), nullptr);
        EXPECT_EQ(rendered(qtui::window_of(child)->windowIcon(), 1), want);
        EXPECT_EQ(rendered(qtui::window_of(dialog)->windowIcon(), 1), want);
        child.unload();
        dialog.unload();
        if (bank) { EXPECT_NE(want, first) << "the editions share one icon"; }
        first = want;
        main.reset();
        QCoreApplication::processEvents();
    }
}

// A child of the MDI area is not told when the main window's icon changes:
// one already open when the edition's icon arrives (the about box at start)
// must still carry it in its own title bar rather than the toolkit's logo.
TEST_F(MainWindowQt, ChildOpenBeforeTheIconArrivesCarriesItInItsOwnTitleBar) {
    open(false);
    const std::string first = main->icon();
    main->set_icon("");
    main->show();
    forms::Form child("child", forms::FormKind::MdiChild);
    child.set_caption("Child");
    child.move(0, 0, 4000, 3000);
    child.show();
    QCoreApplication::processEvents();
    QWidget* sub = qtui::window_of(child);
    ASSERT_NE(sub, nullptr);

    main->set_icon(first);
    main->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->testAttribute(Qt::WA_SetWindowIcon)) << "the child only inherits the icon it never draws";
    EXPECT_EQ(rendered(sub->windowIcon(), 1), rendered(QIcon(QString::fromStdString(first)), 1));
    child.unload();
}

}  // namespace
}  // namespace tessaly::test
