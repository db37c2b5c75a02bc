#pragma once
// The statement rig drawn through Qt (offscreen): the screens' windows are
// real widgets, driven by key and mouse events sent to them.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"

#include <QApplication>

#include "platform/qt/app_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/almgui/statement/statement_rig.h"
#include "tests/support/qt_events.h"

namespace tessaly::test_rig {

class QtStatementRig : public StatementRig, protected test::QtEvents {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        StatementRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        StatementRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
};

}  // namespace tessaly::test_rig
