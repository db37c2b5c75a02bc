#pragma once
// A program folder of Ostrina for its output tests: the key data folder, the
// data location "key", and the two recording printers of the viewer's rig
// ("Office Laser" has the report fonts, "Desk Inkjet" has neither), the laser
// current.
#include <filesystem>
#include <string>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "tests/common/viewer_rig.h"

namespace tessaly::test {

struct KeyOutputRig : RecordingPrintersRig {
    KeyOutputRig() {
        common::data_location = key::key_data_location;
        std::filesystem::create_directory(folder / "keydata");
    }

    void key_file(const std::string& name, const std::string& bytes) const { folder.write("keydata/" + name, bytes); }
    void font(const std::string& name) const { folder.write("fontname.ctl", name + "\r\n"); }
};

}  // namespace tessaly::test
