#pragma once
// The report libraries as Print Data calls them: each call recorded, and a
// temp.out written into the program folder as the stand-ins would.
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace tessaly::key::test_rig {

class RecordingReportLoader : public library::Loader {
public:
    std::vector<std::string> calls;
    library::CallResult call(const std::string& lib, const std::string& entry) override {
        calls.push_back(lib + "." + entry);
        test::write_bytes(std::filesystem::path(common::program_folder) / "temp.out", "report\r\n");
        return {true, {}};
    }
    library::CallResult call_with_text(const std::string& lib, const std::string& entry, std::string&) override {
        return call(lib, entry);
    }
    library::CallResult probe(const std::string&, const std::string&) override { return {true, {}}; }
};

}  // namespace tessaly::key::test_rig
