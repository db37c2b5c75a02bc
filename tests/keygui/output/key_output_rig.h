#pragma once
// A program folder of Ostrina for its output tests: the key data folder, the
// data location "key", and two recording printers ("Office Laser" has the
// report fonts, "Desk Inkjet" has neither), the laser current.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

inline std::shared_ptr<print::RecordingPrinter> key_recording_printer(const std::string& name,
                                                                       std::vector<std::string> fonts) {
    print::MonospaceMetrics::Options m;
    m.fonts = std::move(fonts);
    print::RecordingPrinter::Options o;
    o.skip_blank_text = true;
    return std::make_shared<print::RecordingPrinter>(name, o, std::make_shared<print::MonospaceMetrics>(m));
}

struct KeyOutputRig {
    TempDir folder;
    std::shared_ptr<print::RecordingPrinter> laser =
        key_recording_printer("Office Laser", {"Courier New", "SansMono", "Consolas", "Times New Roman"});
    std::shared_ptr<print::RecordingPrinter> inkjet =
        key_recording_printer("Desk Inkjet", {"Courier New", "Arial", "Times New Roman"});
    dialogs::ScriptedUser user;

    KeyOutputRig() {
        forms::app().reset();
        common::reset_data_context();
        common::program_folder = folder.path().string();
        common::data_location = key::key_data_location;
        std::filesystem::create_directory(folder / "keydata");
        print::printers().reset({laser, inkjet});
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        forms::app().on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    ~KeyOutputRig() {
        print::printers().clear();
        common::reset_data_context();
        forms::app().reset();
    }

    void key_file(const std::string& name, const std::string& bytes) const { folder.write("keydata/" + name, bytes); }
    void font(const std::string& name) const { folder.write("fontname.ctl", name + "\r\n"); }
    std::string temp_rtf() const { return folder.read("temp.rtf"); }
};

}  // namespace tessaly::test
