// Damaged, cut-short and hostile data files of the shipped sample scenario:
// opening the scenario (with its rebuild of the Part 1 statement lines) and
// Analyze refuse each one with a message naming the file, and no file of the
// scenario - finance.dat and fmvinc.dat above all - changes by one byte.
// Every variant is built in memory from the sample's own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "almgui/core/cross_check_registry.h"
#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/scenarios/scenario_store.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace damaged_sample {

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";
const char* const sample_folder = "ALM01";

enum class Variant { Empty, CutInHalf, RandomBytes, NulInside, LfOnly, CrOnly, HugeLine, CountMinus5, CountHuge, FirstField1E39 };

const char* variant_name(Variant v) {
    switch (v) {
        case Variant::Empty: return "Empty";
        case Variant::CutInHalf: return "CutInHalf";
        case Variant::RandomBytes: return "RandomBytes";
        case Variant::NulInside: return "NulInside";
        case Variant::LfOnly: return "LfOnly";
        case Variant::CrOnly: return "CrOnly";
        case Variant::HugeLine: return "HugeLine";
        case Variant::CountMinus5: return "CountMinus5";
        case Variant::CountHuge: return "CountHuge";
        case Variant::FirstField1E39: return "FirstField1E39";
    }
    return "?";
}

// What the reader must do with the variant.
enum class Outcome {
    Refused,   // the opening or Analyze names the file; the engine is not called
    ReadSame,  // the runtime's line rules take it: the figures are the file's own
};

struct DamagedCase {
    const char* file;
    Variant variant;
    Outcome outcome;
};

// The first line replaced (the validity line of a holdings file, the first
// record of the others), or the second (a holdings file's row count).
std::string with_line_replaced(const std::string& bytes, int line, const std::string& text) {
    size_t start = 0;
    for (int l = 1; l < line; ++l) start = bytes.find("\r\n", start) + 2;
    const size_t end = bytes.find("\r\n", start);
    return bytes.substr(0, start) + text + bytes.substr(end);
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// The first field of the file as 1E+39: the first run of non-blanks.
std::string with_first_field(const std::string& bytes, const std::string& field) {
    const size_t start = bytes.find_first_not_of(" ");
    const size_t end = bytes.find_first_of(" \r\n", start);
    return bytes.substr(0, start) + field + bytes.substr(end);
}

bool holds_count(const std::string& file) {
    for (const char* f : {"frbonds.dat", "vrbonds.dat", "frmbs.dat", "vrmbs.dat", "borrow.dat", "frmbls.dat",
                          "vrmbls.dat", "ifrmbls.dat", "ivrmbls.dat"})
        if (file == f) return true;
    return false;
}

std::string variant_bytes(const std::string& file, const std::string& original, Variant v) {
    switch (v) {
        case Variant::Empty: return {};
        case Variant::CutInHalf: return original.substr(0, original.size() / 2);
        case Variant::RandomBytes: {
            std::mt19937 random(20261216);
            std::string out(4096, '\0');
            for (char& c : out) c = static_cast<char>(random() & 0xFF);
            return out;
        }
        case Variant::NulInside: return original.substr(0, 1) + std::string(3, '\0') + original.substr(1);
        case Variant::LfOnly: return replace_all(original, "\r\n", "\n");
        case Variant::CrOnly: return replace_all(original, "\r\n", "\r");
        case Variant::HugeLine: return std::string(10'000'000, '9') + "\r\n" + original;
        case Variant::CountMinus5: return with_line_replaced(original, 2, " -5 ");
        case Variant::CountHuge: return with_line_replaced(original, 2, " 99999999 ");
        case Variant::FirstField1E39: return with_first_field(original, "1E+39");
    }
    (void)file;
    return original;
}

// The readers of the sample scenario's files that the opening and Analyze
// call: the Part 1 holdings (the rebuild of their statement lines), Part 2,
// and the loan-behaviour and yield-curve files that only the engine reads
// besides the run's checks.
const char* const files[] = {"frbonds.dat", "vrbonds.dat", "frmbs.dat",  "vrmbs.dat",   "borrow.dat",
                             "frmbls.dat",  "vrmbls.dat",  "ifrmbls.dat", "ivrmbls.dat", "frate.dat",
                             "vrate.dat",   "prepay.dat",  "season.dat", "yldcurve.dat"};

std::vector<DamagedCase> damaged_cases() {
    std::vector<DamagedCase> cases;
    for (const char* file : files) {
        for (Variant v : {Variant::Empty, Variant::CutInHalf, Variant::RandomBytes, Variant::NulInside,
                          Variant::LfOnly, Variant::CrOnly, Variant::HugeLine, Variant::CountMinus5,
                          Variant::CountHuge, Variant::FirstField1E39}) {
            const bool count_variant = v == Variant::CountMinus5 || v == Variant::CountHuge;
            // A file without a count has nothing to put -5 into.
            if (count_variant && !holds_count(file)) continue;
            const bool same = v == Variant::LfOnly || v == Variant::CrOnly;
            cases.push_back({file, v, same ? Outcome::ReadSame : Outcome::Refused});
        }
    }
    return cases;
}

class DamagedSampleFile : public ::testing::TestWithParam<DamagedCase> {
protected:
    void SetUp() override {
        reset_program_state();
        clear_cross_checks();
        // The program folder's own files and the sample scenario: the base
        // scenario and the other folders play no part here.
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.is_regular_file()) fs::copy_file(e.path(), folder.path() / e.path().filename());
        fs::copy(shipped / sample_folder, folder.path() / sample_folder);
        fs::copy(shipped / "ALM00", folder.path() / "ALM00");
        program_folder = folder.path().string();
        data_location = "alm";
        app_title = edition_title(false);
        user.install();
        read_scenario_list();
        for (int i = 0; i <= last_scenario_index; ++i)
            if (scenario_folders[i] == sample_folder) current_scenario = static_cast<Integer>(i);
        loader.add(engine_library, engine_entry, [&](std::string*) {
            test::write_bytes(folder.path() / "almexec.rpt", "\\W80 \r\nALM Executive Summary\r\n");
        });
        library::set_loader(&loader);
        install_screens();
    }
    void TearDown() override {
        library::set_loader(nullptr);
        clear_screen_modules();
        reset_program_state();
    }

    std::map<std::string, std::string> scenario_bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path() / sample_folder))
            out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    }

    test::TempDir folder;
    dialogs::ScriptedUser user;
    library::FakeLoader loader;
};

TEST_P(DamagedSampleFile, OpeningAndAnalyzeNameTheFileAndChangeNothing) {
    const DamagedCase& c = GetParam();
    const fs::path damaged = folder.path() / sample_folder / c.file;
    test::write_bytes(damaged, variant_bytes(c.file, test::read_bytes(damaged), c.variant));
    const std::map<std::string, std::string> before = scenario_bytes();

    open_scenario_data();
    run_analysis();

    std::string shown;
    for (const std::string& t : user.texts()) shown += t + "\n---\n";
    const std::map<std::string, std::string> after = scenario_bytes();
    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(after.count(name)) << "removed";
        EXPECT_TRUE(after.at(name) == bytes) << "changed; boxes shown:\n" << shown.substr(0, 2000);
    }
    if (c.outcome == Outcome::Refused) {
        EXPECT_TRUE(loader.calls().empty()) << "the engine ran on a damaged file";
        EXPECT_NE(shown.find(c.file), std::string::npos) << "no box names the file:\n" << shown.substr(0, 2000);
        EXPECT_EQ(after.size(), before.size()) << "an output was copied into the scenario";
        // A 10 MB line must not fill the box.
        for (const std::string& t : user.texts()) EXPECT_LT(t.size(), 2000u);
    } else {
        EXPECT_TRUE(user.boxes().empty()) << shown.substr(0, 2000);
        EXPECT_EQ(loader.calls().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, DamagedSampleFile, ::testing::ValuesIn(damaged_cases()), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    return name + "_" + variant_name(info.param.variant);
});

}  // namespace damaged_sample
