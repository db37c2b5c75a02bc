#pragma once
// Every drawing a program's windows need, installed at once after the
// QApplication is made: the forms backend, the sheet and text controls, the
// printers, the rich-text clipboard, the chart (loaded from its module the
// first time a chart is drawn) and the help viewer of the program folder's
// help.
#include <string>

#include "platform/help/help.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/chart_drawing.h"
#include "platform/qt/help_qt.h"
#include "platform/qt/print_qt.h"
#include "platform/qt/richtext_view.h"
#include "platform/qt/sheet_view.h"
#include "platform/qt/text_control_box_qt.h"

namespace tessaly::qtui {

inline void install_program_views(const std::string& program_folder) {
    install();
    install_sheet_view();
    install_text_control_view();
    install_qt_printers();
    install_richtext_clipboard();
    install_chart_module();
    install_help_viewer(help::default_help_folders(program_folder));
}

}  // namespace tessaly::qtui
