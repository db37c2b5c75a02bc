// The checks before a run over the sample scenario with one file replaced:
// the first byte chooses the file, the rest is its content. The checks the
// program installs run over it as a run stages it; a file they cannot read
// is a message, never a crash.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/cross_checks.h"
#include "fuzz/fuzz_support.h"
#include "platform/forms/application.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

namespace {

// The sample scenario's files, read once.
struct SampleFile {
    std::string name;
    std::string bytes;
};
const std::vector<SampleFile>& sample() {
    static const std::vector<SampleFile> files = [] {
        std::vector<SampleFile> out;
        for (const auto& e : std::filesystem::directory_iterator(TESSALY_SAMPLE_SCENARIO)) {
            if (!e.is_regular_file()) continue;
            out.push_back({e.path().filename().string(), rt::read_whole_file(e.path().string())});
        }
        std::sort(out.begin(), out.end(), [](const SampleFile& a, const SampleFile& b) { return a.name < b.name; });
        return out;
    }();
    return files;
}

// The run stages the scenario's files in the program folder.
void lay_sample() {
    for (const SampleFile& f : sample()) fuzz::put_file(f.name, f.bytes);
    alm::reset_program_state();
    alm::program_folder = fuzz::scratch_folder();
    alm::data_location = "alm";
    alm::scenario_names[1] = "Sample Credit Union";
    alm::scenario_folders[1] = "ALM01";
    alm::current_scenario = 1;
    alm::app_title = "CU/Tessaly";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::quiet_dialogs();
    static const bool installed = [] {
        alm::install_screen_modules(alm::screen_modules());
        return true;
    }();
    (void)installed;
    lay_sample();
    const SampleFile& replaced = sample()[data[0] % sample().size()];
    fuzz::put_file(replaced.name, fuzz::bytes_of(data + 1, size - 1));
    try {
        alm::cross_validate();
    } catch (const rt::RuntimeError&) {
    }
    fuzz::put_file(replaced.name, replaced.bytes);
    forms::app().reset();
    return 0;
}
