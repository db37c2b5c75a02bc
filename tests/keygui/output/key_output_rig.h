#pragma once
// A program folder of Ostrina for its output tests: the key data folder, the
// data location "key", and the two recording printers of the viewer's rig
// ("Office Laser" has the report fonts, "Desk Inkjet" has neither), the laser
// current.
#include <filesystem>
#include <string>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/analysis/key_analysis.h"
#include "platform/library/library.h"
#include "tests/common/viewer_rig.h"

namespace tessaly::test {

struct KeyOutputRig : RecordingPrintersRig {
    KeyOutputRig() {
        common::data_location = key::key_data_location;
        std::filesystem::create_directory(folder / "keydata");
    }

    void key_file(const std::string& name, const std::string& bytes) const { folder.write("keydata/" + name, bytes); }
    void font(const std::string& name) const { folder.write("fontname.ctl", name + "\r\n"); }
    // The shipped key data and identification in place of the rig's, and the
    // stand-in key-ratio engine beside them, as start-ostrina lays them.
    void lay_shipped_key_data(const std::filesystem::path& defaults, const std::filesystem::path& engines) const {
        namespace fs = std::filesystem;
        fs::remove_all(folder / "keydata");
        fs::copy(defaults / "keydata", folder / "keydata", fs::copy_options::recursive);
        fs::copy_file(defaults / "ident.dat", folder / "ident.dat");
        const std::string engine = library::file_name_of(key::key_engine_library);
        fs::copy_file(engines / engine, folder / engine);
    }
};

}  // namespace tessaly::test
