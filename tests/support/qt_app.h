#pragma once
// For the test suites that draw with Qt: one QApplication per test process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "tests/support/test_support.h"

namespace tessaly::test {

// Made on first use and never destroyed: it must outlive every window a test
// leaves, and Qt's own clean-up at exit crashes when it goes first.
inline void ensure_qt_app() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tessaly_qt_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // A modal window still up when a test ends is one the test never
    // answered: it fails that test, and goes, so the next starts clean.
    add_end_of_test_check([] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->isModal()) continue;
            ADD_FAILURE() << "a modal window left open: " << w->windowTitle().toStdString() << " ("
                          << w->objectName().toStdString() << ")";
            w->close();
        }
    });
}

}  // namespace tessaly::test
