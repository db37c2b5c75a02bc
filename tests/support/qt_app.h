#pragma once
// For the test suites that draw with Qt: one QApplication per test process.
#include <QApplication>

namespace tessaly::test {

// Made on first use and never destroyed: it must outlive every window a test
// leaves, and Qt's own clean-up at exit crashes when it goes first.
inline void ensure_qt_app() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tessaly_qt_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace tessaly::test
