#pragma once
// A program folder with one scenario and two recording printers for the
// viewer, conversion and printer-choice tests: "Office Laser" has the report
// fonts SansMono and Consolas, "Desk Inkjet" has neither. Ostrina's output
// rig starts from the same folder and printers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

inline std::shared_ptr<print::RecordingPrinter> recording_printer(const std::string& name,
                                                                   std::vector<std::string> fonts) {
    print::MonospaceMetrics::Options m;
    m.fonts = std::move(fonts);
    print::RecordingPrinter::Options o;
    o.skip_blank_text = true;
    return std::make_shared<print::RecordingPrinter>(name, o, std::make_shared<print::MonospaceMetrics>(m));
}

// The program folder, the two printers (the laser current) and the scripted
// user that every output rig of either program starts from.
struct RecordingPrintersRig {
    TempDir folder;
    std::shared_ptr<print::RecordingPrinter> laser =
        recording_printer("Office Laser", {"Courier New", "SansMono", "Consolas", "Times New Roman"});
    std::shared_ptr<print::RecordingPrinter> inkjet =
        recording_printer("Desk Inkjet", {"Courier New", "Arial", "Times New Roman"});
    dialogs::ScriptedUser user;

    RecordingPrintersRig() {
        forms::app().reset();
        common::reset_data_context();
        common::program_folder = folder.path().string();
        print::printers().reset({laser, inkjet});
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        forms::app().on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    ~RecordingPrintersRig() {
        print::printers().clear();
        common::reset_data_context();
        forms::app().reset();
    }

    std::string temp_rtf() const { return folder.read("temp.rtf"); }
};

struct ViewerRig : RecordingPrintersRig {
    ViewerRig() {
        common::scenario_folders[0] = "ALM01";
        common::current_scenario = 0;
        common::data_location = "alm";
        std::filesystem::create_directory(folder / "ALM01");
    }

    void report(const std::string& name, const std::string& bytes) const { folder.write("ALM01/" + name, bytes); }
};

}  // namespace tessaly::test
