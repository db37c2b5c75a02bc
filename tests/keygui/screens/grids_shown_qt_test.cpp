// Every grid of the key-ratio companion as the user sees it in the real
// windows (offscreen), on the shipped key data, on screens of 1366x768 and
// 1600x1200: all rows and columns within view or within reach of a bar,
// every heading whole, and a real click on every check box leaving the
// ticks in view with no sideways jump.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/support/grid_walk.h"
#include "tests/support/grids_shown.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class KeyGridsShown : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(KeyGridsShown, EveryRowColumnAndHeadingInReachAndEveryTickInView) {
    KeyOutputRig rig;
    ensure_qt_app();
    qtui::install();
    qtui::install_sheet_view();
    rig.user.install();
    rig.user.on_unexpected([](const std::string&) {});  // a window's greeting or a rule's reminder
    forms::screen().set_size(qtui::to_twips(GetParam().width), qtui::to_twips(GetParam().height));
    fs::copy(fs::path(SHIPPED_DEFAULTS) / "keydata", rig.folder / "keydata",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    rig.folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
    key::install_key_screens();
    auto main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    key::prepare_key_main_window(*main);
    main->show();
    QtEvents::settle();

    // The windows that hold a grid: the data screens and the chart
    // selections with their tick columns (the others are dialogs, some
    // modal).
    const std::set<key::KeyWindow> grid_windows{
        key::KeyWindow::Key_financial, key::KeyWindow::Key_growth,    key::KeyWindow::Key_ratios,
        key::KeyWindow::YTDIncome,     key::KeyWindow::LoanSal,       key::KeyWindow::HistoricalALM,
        key::KeyWindow::KRInputPlots,  key::KeyWindow::KRRatioPlots};
    int grids = 0, clicks = 0;
    for (const key::KeyScreenModule& m : key::key_screen_modules()) {
        if (!m.open || !grid_windows.count(m.window)) continue;
        m.open();
        QtEvents::settle();
        close_stray_boxes();
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
            if (f == main.get() || !f->loaded()) continue;
            for (const auto& c : f->controls()) {
                auto* g = dynamic_cast<grid::Sheet*>(c.get());
                if (!g || !qtui::widget_of(*g) || !qtui::widget_of(*g)->isVisible()) continue;
                ++grids;
                for (const std::string& fault : grid_shown_faults(*g)) ADD_FAILURE() << fault;
                for (const std::string& fault : check_click_faults(*g, &clicks)) ADD_FAILURE() << fault;
            }
        }
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
            if (f != main.get() && f->loaded()) {
                rig.user.answer(dialogs::Answer::No);
                f->unload();
                QtEvents::settle();
                close_stray_boxes();
            }
    }
    std::cout << "[ostrina] " << grids << " grids, " << clicks << " check-box clicks taken\n";
    EXPECT_GE(grids, 5);
    main.reset();
    key::clear_key_screen_modules();
    dialogs::set_default_title("");
    QtEvents::settle();
    qtui::uninstall();
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyGridsShown, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1600, 1200}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tessaly::test
