/*
 * Names the report before showing the viewer, since the viewer reads report_file_name as it loads.
 */
#include "keygui/output/view_reports.h"

#include "common/window_registry.h"
#include "keygui/core/program_state.h"

namespace tessaly::key {

void view_key_report(const std::string& report_file) {
    report_file_name = report_file;
    common::show_window(report_viewer_window);
}

}  // namespace tessaly::key
