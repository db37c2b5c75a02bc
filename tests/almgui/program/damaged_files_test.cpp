// Damaged, cut-short and hostile data files of the shipped sample scenario:
// opening the scenario (with its rebuild of the Part 1 statement lines) and
// Analyze refuse each one with a message naming the file, and no file of the
// scenario - finance.dat and fmvinc.dat above all - changes by one byte;
// line-end forms the runtime takes read as the file's own figures.
// Every variant is built in memory from the sample's own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "almgui/backup/backup_readers.h"
#include "almgui/core/cross_check_registry.h"
#include "almgui/core/kept_files.h"
#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/scenarios/scenario_store.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/library/library.h"
#include "platform/runtime/file_reads.h"
#include "tests/almgui/program/damaged_variants.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace damaged_sample {

using test::damaged::Variant;
using test::damaged::variant_name;

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";
const char* const sample_folder = "ALM01";

// What the reader must do with the variant.
enum class Outcome {
    Refused,   // the opening or Analyze names the file; the engine is not called
    ReadSame,  // the runtime's line rules take it: the figures are the file's own
};

struct DamagedCase {
    std::string file;
    Variant variant;
    Outcome outcome;
};

// Where a file's count and its first number stand (line 0: none).
struct FileLayout {
    const char* file;
    int count_line;         // the line the count variants replace
    int first_number_line;  // 1E+39 replaces its first field; 0: the file's first field
};

// The files whose layout has a count line or does not start with a number:
// the count variants replace that line, 1E+39 that field.
const FileLayout layouts_of_note[] = {
    {"frbonds.dat", 2, 0}, {"vrbonds.dat", 2, 0}, {"frmbs.dat", 2, 0},   {"vrmbs.dat", 2, 0},
    {"borrow.dat", 2, 0},  {"frmbls.dat", 2, 0},  {"vrmbls.dat", 2, 0},  {"ifrmbls.dat", 2, 0},
    {"ivrmbls.dat", 2, 0}, {"armcap.dat", 1, 0},  {"index.dat", 0, 3},
};

FileLayout layout_of(const std::string& file) {
    for (const FileLayout& l : layouts_of_note)
        if (file == l.file) return l;
    return {nullptr, 0, 0};
}

// The files the opening and Analyze read, from the files table: every file of
// a scenario that the engine reads through a reader of its layout. The table
// knows its readers once the screen list is installed.
std::vector<std::string> damaged_files() {
    install_file_readers();
    std::vector<std::string> files;
    for (const KeptFile& f : kept_files()) {
        if (!f.engine_reads || f.home != FileHome::Scenario || file_reader_kind(f.name) != ReaderKind::Layout) continue;
        // The sample's own spelling of the name.
        rt::EntryType type = rt::EntryType::Missing;
        const std::string path = rt::resolve((shipped / sample_folder).string(), f.name, type);
        if (type == rt::EntryType::File) files.push_back(fs::path(path).filename().string());
    }
    clear_file_readers();
    return files;
}

std::string variant_bytes(const std::string& file, const std::string& original, Variant v) {
    const FileLayout layout = layout_of(file);
    return test::damaged::variant_bytes(original, v, {layout.count_line, layout.first_number_line}, 20261216);
}

// What the runtime's rules take as the file's own, a few bytes too short to
// lose a field or a free text with NUL bytes in it: the figures read the same.
bool read_same(const std::string& file, Variant v) {
    // The chart of accounts is records of fixed width, CR LF their last two
    // bytes: no line rule reads it, and one byte less a record shifts them all.
    if (file == "financex.ttl") return false;
    if (v == Variant::LfOnly || v == Variant::CrOnly) return true;
    // " 12  31 24" of the statement date is the first half: the date of the
    // run after it is optional (older files hold the statement date alone).
    if (file == "almdates.dat" && v == Variant::CutInHalf) return true;
    // "1" of "1\r\n".
    if (file == "feeexptp.dat" && v == Variant::CutInHalf) return true;
    // The first line of index.dat is the name of an index, a free text.
    if (file == "index.dat" && v == Variant::NulInside) return true;
    // The averages of a decay account, the yield table's figures and the
    // bank's valuation and capital amounts are doubles, as their screens
    // keep them.
    if ((file == "decay.dat" || file == "frmbsyld.dat" || file == "valuaton.dat" || file == "adjust.dat") &&
        v == Variant::FirstField1E39)
        return true;
    // " 0" of the one line " 0 \r\n", "0" of "0\r\n".
    if ((file == "pct30day.dat" || file == "rateshok.dat" || file == "risk.dat") && v == Variant::CutInHalf)
        return true;
    return false;
}

// The cases of the files from `first` up to `end` (the end of the list at
// most): slices of one list, each a suite of its own.
std::vector<DamagedCase> damaged_cases(size_t first, size_t end) {
    std::vector<DamagedCase> cases;
    const std::vector<std::string> files = damaged_files();
    for (size_t k = first; k < std::min(end, files.size()); ++k) {
        const std::string& file = files[k];
        const FileLayout layout = layout_of(file);
        for (Variant v : {Variant::Empty, Variant::CutInHalf, Variant::RandomBytes, Variant::NulInside,
                          Variant::LfOnly, Variant::CrOnly, Variant::HugeLine, Variant::CountMinus5,
                          Variant::CountHuge, Variant::FirstField1E39}) {
            const bool count_variant = v == Variant::CountMinus5 || v == Variant::CountHuge;
            // A file without a count has nothing to put -5 into.
            if (count_variant && !layout.count_line) continue;
            // The chart of accounts is read in fixed widths, as it always was:
            // bytes added inside it shift its titles without an error. Test
            // rigs and older backups write it with other separators, so its
            // reader cannot refuse them yet.
            if (file == "financex.ttl" && (v == Variant::NulInside || v == Variant::HugeLine)) continue;
            cases.push_back({file, v, read_same(file, v) ? Outcome::ReadSame : Outcome::Refused});
        }
    }
    return cases;
}

// The by-year Part 5B layout in force, with figures that pass the run's
// checks, so that its file is the one the run reads.
void use_by_year_fees(const fs::path& scenario) {
    test::write_bytes(scenario / "feeexptp.dat", "2\r\n");
    std::string row;
    for (int p = 0; p < 6; ++p) row += "1             780            ";
    std::string bytes;
    for (int r = 0; r < 4; ++r) bytes += row + "\r\n";
    test::write_bytes(scenario / "feeexp2.dat", bytes);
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
    if (c.file == "feeexp2.dat") use_by_year_fees(folder.path() / sample_folder);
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

std::string damaged_case_name(const ::testing::TestParamInfo<DamagedCase>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    return name + "_" + variant_name(info.param.variant);
}

// Every case opens the scenario and runs Analyze on a folder of its own: the
// list in suites of eight files (a ctest test each, run side by side), the
// last taking whatever files the table gains.
INSTANTIATE_TEST_SUITE_P(Variants, DamagedSampleFile, ::testing::ValuesIn(damaged_cases(0, 8)), damaged_case_name);
INSTANTIATE_TEST_SUITE_P(VariantsSecondEight, DamagedSampleFile, ::testing::ValuesIn(damaged_cases(8, 16)),
                         damaged_case_name);
INSTANTIATE_TEST_SUITE_P(VariantsThirdEight, DamagedSampleFile, ::testing::ValuesIn(damaged_cases(16, 24)),
                         damaged_case_name);
INSTANTIATE_TEST_SUITE_P(VariantsFourthEight, DamagedSampleFile, ::testing::ValuesIn(damaged_cases(24, 32)),
                         damaged_case_name);
INSTANTIATE_TEST_SUITE_P(VariantsFifthEight, DamagedSampleFile, ::testing::ValuesIn(damaged_cases(32, 40)),
                         damaged_case_name);
INSTANTIATE_TEST_SUITE_P(VariantsLast, DamagedSampleFile, ::testing::ValuesIn(damaged_cases(40, size_t(-1))),
                         damaged_case_name);

}  // namespace damaged_sample

namespace damaged_sample {

// The validity line of a holdings or business-loan file is 0 (records
// follow) or 1 (a draft); any other number is a damaged file, never a draft
// whose statement lines read as zeros.
class DamagedValidity : public DamagedSampleFile {};

TEST_F(DamagedValidity, OtherThanZeroOrOneIsRefusedByName) {
    for (const char* file : {"frbonds.dat", "ifrmbls.dat", "borrow.dat"}) {
        for (const char* validity : {" 7 ", " -5 ", " 2 "}) {
            SCOPED_TRACE(std::string(file) + " with validity" + validity);
            const fs::path path = folder.path() / sample_folder / file;
            const std::string original = test::read_bytes(path);
            test::write_bytes(path, validity + original.substr(original.find("\r\n")));
            const std::map<std::string, std::string> before = scenario_bytes();
            user.clear_log();

            open_scenario_data();
            run_analysis();

            std::string shown;
            for (const std::string& t : user.texts()) shown += t + "\n---\n";
            EXPECT_TRUE(loader.calls().empty()) << "the engine ran";
            EXPECT_NE(shown.find(file), std::string::npos) << shown;
            EXPECT_TRUE(scenario_bytes() == before) << "a file of the scenario changed";
            test::write_bytes(path, original);
        }
    }
}

}  // namespace damaged_sample

namespace damaged_sample {

// The program folder's identification, which the engine prints on every
// report: Analyze reads it with its own reader before anything is staged.
// A damaged one is refused by name, the engine never called and no file of
// the program folder or the scenario touched; what the screen writes (and a
// short file of an installation that never saved it) runs.
class DamagedIdentification : public DamagedSampleFile {
protected:
    std::map<std::string, std::string> program_bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.is_regular_file()) out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    }
};

TEST_F(DamagedIdentification, AnalyzeRefusesItByNameBeforeStagingAnything) {
    std::string random_bytes(4096, '\0');
    std::mt19937 random(20261218);
    for (char& c : random_bytes) c = static_cast<char>(random() & 0xFF);
    const std::string rest = "\r\n2 Main St\r\nPoint, ME\r\n04101\r\nPat Doe\r\nCFO\r\n555-0100\r\npat@cu.org\r\n";
    struct IdentCase {
        const char* what;
        std::string bytes;
        bool runs;
    };
    const IdentCase cases[] = {
        {"four kilobytes of random bytes", random_bytes, false},
        {"a tab in the name", "Harbor\tPoint CU" + rest, false},
        {"a bell in the telephone", "Harbor CU\r\n\r\n\r\n\r\n\r\n\r\n555\a0100\r\n\r\n", false},
        {"a byte Windows-1252 leaves undefined", "Harbor \x81 CU" + rest, false},
        {"a name one character wider than its field", std::string(49, 'N') + rest, false},
        {"a ninth line", "Harbor CU" + rest + "more\r\n", false},
        {"the name as wide as its field, an accent in it", std::string(47, 'N') + "\xE9" + rest, true},
        {"the eight lines of the screen, all empty", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", true},
        {"a name alone", "Sample Credit Union\r\n", true},
    };
    for (const IdentCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::write_bytes(folder.path() / "ident.dat", c.bytes);
        open_scenario_data();
        user.clear_log();
        const size_t calls_before = loader.calls().size();
        const auto program_before = program_bytes();
        const auto scenario_before = scenario_bytes();

        run_analysis();

        std::string shown;
        for (const std::string& t : user.texts()) shown += t + "\n---\n";
        if (c.runs) {
            EXPECT_EQ(loader.calls().size(), calls_before + 1) << shown;
            EXPECT_EQ(shown.find("ident.dat"), std::string::npos) << shown;
            continue;
        }
        EXPECT_EQ(loader.calls().size(), calls_before) << "the engine ran on a damaged identification";
        EXPECT_NE(shown.find("ident.dat"), std::string::npos) << shown;
        EXPECT_NE(shown.find("line "), std::string::npos) << "the line is not named: " << shown;
        EXPECT_TRUE(program_bytes() == program_before) << "a file of the program folder changed: " << shown;
        EXPECT_TRUE(scenario_bytes() == scenario_before) << "a file of the scenario changed";
    }
}

}  // namespace damaged_sample
