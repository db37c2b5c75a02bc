// Damaged, cut-short and hostile copies of the shipped program folder's own
// files (the control files and ident.dat), each read through the program's
// reader of it: a file that is not what its layout says is refused or gives
// the setting's default - never a value read out of the damage - and no other
// file of the program folder or of its scenarios changes by one byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/kept_files.h"
#include "almgui/core/program_state.h"
#include "almgui/other_params/nev_switches.h"
#include "almgui/output/report_sets.h"
#include "almgui/shell/program_upgrade.h"
#include "common/data_files.h"
#include "common/main_window.h"
#include "common/print_settings.h"
#include "common/report_printing.h"
#include "common/scenario_list.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "tests/almgui/program/damaged_variants.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace damaged_program {

using test::damaged::Variant;
using test::damaged::variant_name;

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// What the program took from the file: its value as a text, or nothing when
// it refused the file (or fell back on the setting's default); `message` is
// the refusal's text where it gives one.
struct Reading {
    std::optional<std::string> value;
    std::string message;
};

// The program's reader of each file, as the program calls it.
struct FileRoad {
    const char* file;
    int count_line;  // the line the count variants replace; 0: the file has no count
    std::function<Reading()> read;
    // True when the file is free text: every variant reads as the runtime
    // splits its lines, and only the other files' bytes are checked.
    bool free_text = false;
};

Reading refused(const rt::RuntimeError& e) { return {std::nullopt, e.what()}; }

std::string joined(const std::array<std::string, 8>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "|";
    return out;
}

// A print setting as the screens read it: nothing when the file does not read.
Reading setting(const char* file) {
    const std::optional<double> v = common::read_setting_number(program_folder, file);
    if (!v) return {};
    return Reading{std::to_string(*v), {}};
}

const std::vector<FileRoad>& roads() {
    static const std::vector<FileRoad> table = {
        {"scenario.ctl", 2,
         [] {
             try {
                 common::read_scenario_list();
             } catch (const rt::RuntimeError& e) {
                 return refused(e);
             }
             std::string v = std::to_string(common::current_scenario) + "/" + std::to_string(common::last_scenario_index);
             for (int i = 0; i <= common::last_scenario_index; ++i)
                 v += "|" + common::scenario_names[i] + "|" + common::scenario_folders[i];
             return Reading{v, {}};
         }},
        {"version.ctl", 0,
         [] {
             try {
                 // A version the chain does not know gets the start's own
                 // message, which names no file.
                 if (!upgrade_program_data()) return Reading{};
             } catch (const rt::RuntimeError& e) {
                 return refused(e);
             }
             return Reading{"up to date", {}};
         }},
        {"reports.ctl", 2,
         [] {
             if (!read_report_set_list()) return Reading{};
             std::string v = std::to_string(current_report_set) + "/" + std::to_string(last_report_set);
             for (int i = 0; i <= last_report_set; ++i) v += "|" + report_set_names[static_cast<size_t>(i)];
             return Reading{v, {}};
         }},
        {"pageno.ctl", 0, [] { return setting("pageno.ctl"); }},
        {"shading.ctl", 0, [] { return setting("shading.ctl"); }},
        {"rptwidth.ctl", 0, [] { return setting("rptwidth.ctl"); }},
        {"under.ctl", 0, [] { return setting("under.ctl"); }},
        {"rptport.ctl", 0, [] { return setting("rptport.ctl"); }},
        // The shipped file says 0 (the screen), which is also what a file that
        // does not read gives: a damaged one must never say the printer.
        {"rptprntr.ctl", 0, [] { return Reading{std::to_string(common::report_print_route()), {}}; }},
        // Shipped as 1 (on); a file that does not read leaves the test off.
        {"suptest.ctl", 0, [] { return suptest_on_in_file() ? Reading{"on", {}} : Reading{}; }},
        {"ident.dat", 0, [] { return Reading{joined(common::read_identification_lines()), {}}; }, true},
        {"fontname.ctl", 0, [] { return Reading{common::report_font_setting(common::program_folder), {}}; }, true},
    };
    return table;
}

std::string variant_bytes(const FileRoad& road, const std::string& original, Variant v) {
    return test::damaged::variant_bytes(original, v, {road.count_line, 0}, 20261217);
}

struct DamagedCase {
    size_t road;
    Variant variant;
};

// The road of a file of the files table; roads().size() when it has none.
size_t road_of(const std::string& file) {
    for (size_t r = 0; r < roads().size(); ++r)
        if (rt::same_name(roads()[r].file, file)) return r;
    return roads().size();
}

// The files come from the files table: every file of the program folder that
// the program reads back. The roads from `first` up to `end` (the end of the
// roads at most) are one slice, each slice a suite of its own.
std::vector<DamagedCase> damaged_cases(size_t first, size_t end) {
    std::vector<DamagedCase> cases;
    for (const KeptFile& f : kept_files()) {
        if (f.home != FileHome::ProgramFolder) continue;
        const size_t r = road_of(f.name);
        if (r < first || r >= std::min(end, roads().size())) continue;
        for (Variant v : {Variant::Empty, Variant::CutInHalf, Variant::RandomBytes, Variant::NulInside, Variant::LfOnly,
                          Variant::CrOnly, Variant::HugeLine, Variant::CountMinus5, Variant::CountHuge,
                          Variant::FirstField1E39}) {
            const bool count_variant = v == Variant::CountMinus5 || v == Variant::CountHuge;
            if (count_variant && !roads()[r].count_line) continue;
            // A free text has no first field to put 1E+39 into.
            if (v == Variant::FirstField1E39 && roads()[r].free_text) continue;
            cases.push_back({r, v});
        }
    }
    return cases;
}

// A file of the program folder that the program reads back has its road
// here, and every road is a file of the table: a new setting file cannot be
// left out of the hostile cases. Only the files the program itself writes
// whole (the edition flag, the data version) or carries over from an older
// version are read by no road of their own.
TEST(DamagedProgramFileTable, EveryProgramFolderFileOfTheTableHasARoad) {
    for (const FileRoad& road : roads()) {
        SCOPED_TRACE(road.file);
        const KeptFile* row = kept_file(road.file);
        ASSERT_NE(row, nullptr) << "the files table lacks it";
        EXPECT_EQ(row->home, FileHome::ProgramFolder);
    }
    for (const KeptFile& f : kept_files()) {
        if (f.home != FileHome::ProgramFolder || f.writer == FileWriter::Program) continue;
        EXPECT_LT(road_of(f.name), roads().size()) << f.name << " has no road in the hostile cases";
    }
}

class DamagedProgramFile : public ::testing::TestWithParam<DamagedCase> {
protected:
    void SetUp() override {
        reset_program_state();
        fs::copy(shipped, folder.path(), fs::copy_options::recursive);
        program_folder = folder.path().string();
        data_location = "alm";
        user.install();
    }
    void TearDown() override { reset_program_state(); }

    std::map<std::string, std::string> folder_bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder.path()))
            if (e.is_regular_file()) out[fs::relative(e.path(), folder.path()).string()] = test::read_bytes(e.path());
        return out;
    }

    test::TempDir folder;
    dialogs::ScriptedUser user;
};

TEST_P(DamagedProgramFile, IsRefusedOrReadsAsItsOwnAndNoOtherFileChanges) {
    const FileRoad& road = roads()[GetParam().road];
    const fs::path path = folder.path() / road.file;
    const std::string original = test::read_bytes(path);
    const Reading sound = road.read();
    ASSERT_TRUE(sound.value.has_value()) << "the shipped file does not read: " << sound.message;
    reset_program_state();
    program_folder = folder.path().string();
    data_location = "alm";

    const std::string damaged = variant_bytes(road, original, GetParam().variant);
    test::write_bytes(path, damaged);
    std::map<std::string, std::string> before = folder_bytes();
    const Reading read = road.read();
    const std::map<std::string, std::string> after = folder_bytes();

    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(after.count(name)) << "removed";
        EXPECT_TRUE(after.at(name) == bytes) << "changed";
    }
    EXPECT_EQ(after.size(), before.size());
    if (road.free_text) return;
    // Whatever was taken is the file's own reading; a refusal names the file
    // and keeps a 10 MB line out of its text.
    if (read.value) {
        EXPECT_EQ(*read.value, *sound.value) << "a value read out of the damage";
    }
    if (!read.message.empty()) {
        EXPECT_NE(read.message.find(road.file), std::string::npos) << read.message.substr(0, 300);
        EXPECT_LT(read.message.size(), 2000u);
    }
    for (const std::string& t : user.texts()) EXPECT_LT(t.size(), 2000u);
    // The line-end forms the runtime takes read as the file itself.
    if (GetParam().variant == Variant::LfOnly || GetParam().variant == Variant::CrOnly) {
        EXPECT_TRUE(read.value.has_value()) << read.message;
    }
}

std::string case_name(const ::testing::TestParamInfo<DamagedCase>& info) {
    std::string name = roads()[info.param.road].file;
    name = name.substr(0, name.find('.')) + "_" + name.substr(name.find('.') + 1);
    return name + "_" + variant_name(info.param.variant);
}

// Every case builds a program folder of its own: the table in three suites
// (a ctest test each, run side by side), the last taking whatever roads the
// table gains.
INSTANTIATE_TEST_SUITE_P(Variants, DamagedProgramFile, ::testing::ValuesIn(damaged_cases(0, 4)), case_name);
INSTANTIATE_TEST_SUITE_P(VariantsMore, DamagedProgramFile, ::testing::ValuesIn(damaged_cases(4, 8)), case_name);
INSTANTIATE_TEST_SUITE_P(VariantsLast, DamagedProgramFile, ::testing::ValuesIn(damaged_cases(8, size_t(-1))),
                         case_name);

}  // namespace damaged_program
