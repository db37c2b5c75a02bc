/*
 * Sets up a temporary program folder and points the program's globals, the printer list and the
 * process launcher at objects the tests control. The constructor resets the program state before
 * filling it in. The destructor takes the launcher and printers out of the globals while the
 * members behind them still exist. Tests and derived rigs add input with scenario_file and check
 * results with read and exists, which resolve names against the program folder.
 */
#pragma once
// A program folder with one scenario, two recording printers and a recording
// launcher, for the report printing and packet tests.
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/output/report_packet.h"
#include "almgui/output/report_printing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "platform/process/process.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

struct OutputRig {
    TempDir folder;
    std::shared_ptr<print::RecordingPrinter> laser;
    std::shared_ptr<print::RecordingPrinter> inkjet;
    process::RecordingLauncher launcher;
    dialogs::ScriptedUser user;

    OutputRig() {
        alm::reset_program_state();
        alm::program_folder = folder.path().string();
        alm::scenario_folders[0] = "ALM01";
        alm::current_scenario = 0;
        alm::data_location = "alm";
        std::filesystem::create_directory(folder / "ALM01");
        folder.write("pageno.ctl", " 1 \r\n");
        folder.write("shading.ctl", " 0 \r\n");
        folder.write("rptprntr.ctl", " 0 \r\n");
        folder.write("fontname.ctl", "SansMono\r\n");

        print::RecordingPrinter::Options o;
        o.skip_blank_text = true;
        laser = std::make_shared<print::RecordingPrinter>("Office Laser", o);
        inkjet = std::make_shared<print::RecordingPrinter>("Desk Inkjet", o);
        // With no printer chosen, the laser, first in this list, is the current one; tests rely on
        // that when they expect "Office Laser" back.
        print::printers().reset({laser, inkjet});
        process::set_launcher(&launcher);
        user.install();
        // Turns a message box without a scripted answer into a test failure, so tests also prove
        // which questions are not asked.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
    }
    ~OutputRig() {
        alm::set_printer_chooser(nullptr);
        process::set_launcher(nullptr);
        print::printers().clear();
        alm::reset_program_state();
    }

    void scenario_file(const std::string& name, const std::string& bytes) const { folder.write("ALM01/" + name, bytes); }
    std::string read(const std::string& name) const { return folder.read(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
};

}  // namespace tessaly::test
