// Every reader of Ostrina's data files over damaged and hostile copies of
// them: the screen's opening, the transfer or Analyze refuses with the file
// named and says that nothing was changed, and every file of the program
// folder is byte for byte as it was. A variant that the file's layout allows
// (a negative figure where one may stand) opens instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/date_of_run.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/entry/hist_transfer.h"
#include "keygui/entry/historical_alm.h"
#include "keygui/analysis/key_analysis.h"
#include "keygui/files/key_files.h"
#include "keygui/entry/key_financial.h"
#include "keygui/entry/loan_sal.h"
#include "keygui/entry/peer_group.h"
#include "keygui/entry/quarter_date_dialogs.h"
#include "keygui/entry/transfer_to_key.h"
#include "keygui/entry/ytd_income.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace damaged_files {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

Tree tree_of(const fs::path& root) {
    Tree out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = test::read_bytes(e.path());
    return out;
}

// How the file is reached, as the user reaches it.
enum class Road { Window, TransferBalances, TransferResults, Analyze };

struct Reader {
    std::string file;  // relative to the program folder
    Road road;
    const char* window;  // the window opened (for the transfers: the screen that opens the dialog)
    // Variants whose first field the layout allows ("-5", "99999999",
    // "1E+39"): the reader takes them.
    std::vector<std::string> lawful;
    // Variants that get the Part's own message (no results, another shock)
    // instead of a damaged-file message.
    std::vector<std::string> own_message;
};

struct Opener {
    Road road;
    const char* window;
};

// The windows and transfers through which the user opens a file of the
// files table; Analyze reaches every file the table says the engine reads.
const std::map<std::string, std::vector<Opener>>& openers() {
    static const std::map<std::string, std::vector<Opener>> o = {
        {"keyfinc.dat", {{Road::Window, "Key_financial"}}},
        {"krdates.dat", {{Road::Window, "Key_dates"}, {Road::TransferBalances, "Key_financial"}}},
        {"ytdinc.dat", {{Road::Window, "YTDIncome"}}},
        {"ytddate.dat", {{Road::Window, "YTDDate"}, {Road::Window, "YTDIncome"}}},
        {"loansal.dat", {{Road::Window, "LoanSal"}}},
        {"lnsldate.dat", {{Road::Window, "LoanSalDate"}}},
        {"keypeer.dat", {{Road::Window, "Key_ratios"}}},
        {"keyratio.ttl", {{Road::Window, "Key_ratios"}}},
        {"histalm.dat", {{Road::Window, "HistoricalALM"}}},
        {"histprt.dat", {{Road::Window, "HistoricalALM"}}},
        {"histdate.dat", {{Road::Window, "HistoricalALM"}, {Road::TransferResults, "HistoricalALM"}}},
        {"keygrwth.dat", {{Road::Window, "Key_growth"}}},
        {"notes.dat", {{Road::Window, "Key_growth"}}},
        {"finance.dat", {{Road::TransferBalances, "Key_financial"}}},
        {"almdates.dat", {{Road::TransferBalances, "Key_financial"}, {Road::TransferResults, "HistoricalALM"}}},
        {"histkey.rpt", {{Road::TransferResults, "HistoricalALM"}}},
    };
    return o;
}

// What each layout allows of the variants, by file; the same on every road.
struct Allowed {
    std::vector<std::string> lawful, own_message;
};
const std::map<std::string, Allowed>& allowed() {
    static const std::map<std::string, Allowed> a = {
        // 99999999 is no Single: it would come back as 100000000.
        {"keyfinc.dat", {{"count -5"}, {}}},
        {"ytdinc.dat", {{"count -5"}, {}}},
        {"keyratio.ttl", {{"count 99999999", "first field 1E+39"}, {}}},
        // Title lines are free text; empty lines are empty titles.
        {"kr1rowt.ttl", {{"count -5", "count 99999999", "first field 1E+39", "LF only", "CR only"}, {}}},
        {"histalm.dat", {{"count -5", "count 99999999"}, {}}},
        // Half of "1" CR LF is still "1".
        {"histprt.dat", {{"count -5", "cut in half"}, {}}},
        // Half of "1027" CR LF is a version too.
        {"version.dat", {{"count -5", "cut in half"}, {}}},
        {"keygrwth.dat", {{"count -5", "count 99999999"}, {}}},
        // Notes are free text; empty lines are two empty notes.
        {"notes.dat", {{"count -5", "count 99999999", "first field 1E+39", "LF only", "CR only"}, {}}},
        {"finance.dat", {{"count -5", "count 99999999"}, {}}},
        // Only the first date of the scenario's file is read: its second
        // half is the workbench's.
        {"almdates.dat", {{"cut in half", "NUL bytes inside"}, {}}},
        {"histkey.rpt", {{}, {"empty", "LF only", "CR only", "count -5", "count 99999999"}}},
        // The identification's fields are free text within their widths; a
        // shorter file leaves its last fields empty.
        {"ident.dat", {{"empty", "cut in half", "count -5", "count 99999999", "first field 1E+39"}, {}}},
        // The scenario list's own reader (shared with the workbench) refuses
        // an index that is no whole number (line ends only among them) and
        // reads a name line as it stands: a NUL inside a name gives a list
        // with no usable scenario, and the transfer finds none.
        {"scenario.ctl", {{}, {"NUL bytes inside"}}},
    };
    return a;
}

// The rows come from the files table: every file of keydata and of a
// scenario that a screen, a transfer or the engine reads, on each road.
const std::vector<Reader>& readers() {
    static const std::vector<Reader> r = [] {
        std::vector<Reader> out;
        const auto add = [&](const std::string& file, const std::string& name, Road road, const char* window) {
            const auto a = allowed().find(name);
            out.push_back({file, road, window, a == allowed().end() ? std::vector<std::string>{} : a->second.lawful,
                           a == allowed().end() ? std::vector<std::string>{} : a->second.own_message});
        };
        for (const KeyFile& f : key_files()) {
            // Of the program folder's files, the identification the engine
            // reads where it runs.
            if (f.place == KeyFilePlace::ProgramFolder && !f.engine_reads) continue;
            const char* where = f.place == KeyFilePlace::KeyData    ? "keydata/"
                                : f.place == KeyFilePlace::Scenario ? "ALM01/"
                                                                    : "";
            const std::string file = where + std::string(f.name);
            if (const auto o = openers().find(f.name); o != openers().end())
                for (const Opener& w : o->second) add(file, f.name, w.road, w.window);
            if (f.engine_reads) add(file, f.name, Road::Analyze, "");
        }
        // Palvera's scenario list, read by the shared code both programs carry.
        add("scenario.ctl", "scenario.ctl", Road::TransferBalances, "Key_financial");
        return out;
    }();
    return r;
}

// The damaged copies of a good file.
std::map<std::string, std::string> variants_of(const std::string& good) {
    std::map<std::string, std::string> v;
    v["empty"] = "";
    v["cut in half"] = good.substr(0, good.size() / 2);
    std::mt19937 random(20061231);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    v["4 KB of random bytes"] = noise;
    v["NUL bytes inside"] = good.substr(0, good.size() / 2) + std::string(3, '\0') + good.substr(good.size() / 2);
    v["LF only"] = std::string(64, '\n');
    v["CR only"] = std::string(64, '\r');
    v["a 10 MB line"] = std::string(10 * 1024 * 1024, '9') + "\r\n";
    // The first field replaced, blanks before it kept.
    const size_t start = good.find_first_not_of(" \r\n");
    const size_t end = good.find_first_of(" ,\r\n", start);
    for (const auto& [name, field] : std::vector<std::pair<std::string, std::string>>{
             {"count -5", "-5"}, {"count 99999999", "99999999"}, {"first field 1E+39", "1E+39"}})
        v[name] = good.substr(0, start) + field + good.substr(end);
    return v;
}

struct Case {
    size_t reader;
    std::string variant;
};

void PrintTo(const Case& c, std::ostream* os) { *os << readers()[c.reader].file << ", " << c.variant; }

// A file of keydata that an input screen writes is opened by some window:
// a row added to the files table without a road here fails.
TEST(DamagedKeyFileRoads, EveryFileAScreenWritesAndEveryFileTheTransfersReadHasAWindow) {
    for (const KeyFile& f : key_files()) {
        const std::string name = f.name;
        const bool saved_input = f.writer == KeyFileWriter::Screen && f.engine_reads;
        if (saved_input || f.place == KeyFilePlace::Scenario) {
            EXPECT_TRUE(openers().count(name)) << name;
        }
    }
}

// The cases of one kind of road: the windows, the transfers or Analyze
// (each suite stays well within a test's time).
enum class RoadKind { Windows, BalanceTransfer, ResultsTransfer, Analyze };
RoadKind kind_of(Road r) {
    switch (r) {
        case Road::Window: return RoadKind::Windows;
        case Road::TransferBalances: return RoadKind::BalanceTransfer;
        case Road::TransferResults: return RoadKind::ResultsTransfer;
        case Road::Analyze: break;
    }
    return RoadKind::Analyze;
}
// The windows' and the run's cases come in two halves of the variants.
enum class Variants { All, FirstHalf, SecondHalf };
std::vector<Case> all_cases(RoadKind kind, Variants which = Variants::All) {
    static const char* const variants[] = {"empty",    "cut in half", "4 KB of random bytes", "NUL bytes inside",
                                           "LF only",  "CR only",     "a 10 MB line",         "count -5",
                                           "count 99999999", "first field 1E+39"};
    std::vector<Case> cases;
    for (size_t r = 0; r < readers().size(); ++r) {
        if (kind_of(readers()[r].road) != kind) continue;
        for (size_t v = 0; v < std::size(variants); ++v) {
            if (which == Variants::FirstHalf && v >= std::size(variants) / 2) continue;
            if (which == Variants::SecondHalf && v < std::size(variants) / 2) continue;
            cases.push_back({r, variants[v]});
        }
    }
    return cases;
}

class DamagedKeyFile : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        forms::app().reset();
        forms::screen().set_size(1600 * 15, 1200 * 15);
        common::program_folder = dir.path().string();
        common::data_location = key_data_location;
        fs::copy(shipped / "keydata", dir / "keydata");
        fs::create_directories(dir / "ALM01");
        for (const char* name : {"almdates.dat", "finance.dat"})
            fs::copy_file(shipped / "ALM01" / name, dir / "ALM01" / name);
        fs::copy_file(shipped / "scenario.ctl", dir / "scenario.ctl");
        // A finished analysis with a shock of 300, and saved notes.
        dir.write("ALM01/histkey.rpt", " 300 \r\n 1.5 \r\n 2.5 \r\n 3.5 \r\n 10.25 \r\n 8.5 \r\n-12.5 \r\n-175 \r\n");
        dir.write("keydata/notes.dat", "First note\r\nSecond note\r\n");
        dir.write("ident.dat", "Lakeside CU\r\n2 Main St\r\nPoint, ME\r\n04101\r\nPat Doe\r\nCFO\r\n555-0100\r\npat@cu.org\r\n");
        for (const KeyScreenModule& m :
             {key_financial_module(), key_dates_module(), ytd_income_module(), ytd_date_module(), loan_sal_module(),
              loan_sal_date_module(), peer_group_module(), historical_alm_module(), key_growth_module(),
              transfer_to_key_module(), hist_transfer_module()})
            install_key_screen_module(m);
        engine.add(key_engine_library, key_engine_entry, [](std::string*) {});
        library::set_loader(&engine);
        user.install();
        user.on_unexpected([](const std::string&) {});  // each box takes its default
    }
    void TearDown() override {
        // The dialogs first: they write into their screens.
        TransferToKeyHeld::destroy();
        HistTransferScreen::destroy();
        YtdDateHolder::destroy();
        LoanSalDateHolder::destroy();
        destroy_key_dates();
        destroy_key_growth();
        KeyFinancialHolder::destroy();
        YtdIncomeHolder::destroy();
        LoanSalHolder::destroy();
        PeerGroupHolder::destroy();
        HistoricalAlmHolder::destroy();
        part_open.clear();
        part_changed.clear();
        forms::app().reset();
        library::set_loader(nullptr);
    }

    void walk(const Reader& r) {
        switch (r.road) {
            case Road::Window:
                common::show_window(r.window);
                break;
            case Road::Analyze:
                run_key_analysis();
                break;
            case Road::TransferBalances: {
                common::show_window(r.window);
                user.clear_log();
                if (!common::show_window("TransferToKey") || !TransferToKeyHeld::built()) return;
                TransferToKeyScreen& s = TransferToKeyHeld::screen();
                if (!s.is_open()) return;
                select(s.list(), "Sample Credit Union");
                user.answer_when("Balance Sheet data already exists", dialogs::Answer::Yes);
                s.transfer_button().user_click();
                break;
            }
            case Road::TransferResults: {
                common::show_window(r.window);
                user.clear_log();
                common::show_window("TransferHistToKey");
                if (!HistTransferScreen::built() || !HistTransferScreen::form().loaded()) return;
                TransferHistToKey& s = HistTransferScreen::screen();
                select(s.scenario_list(), "Sample Credit Union");
                user.answer_when("already exists", dialogs::Answer::Yes);
                s.transfer_button().user_click();
                break;
            }
        }
    }
    static void select(forms::ListBox& list, const std::string& name) {
        for (int i = 0; i < list.list_count(); ++i)
            if (list.list(i) == name) list.user_select(i);
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    library::FakeLoader engine;
};

TEST_P(DamagedKeyFile, IsRefusedWithItsNameAndEveryFileStaysAsItWas) {
    const Reader& r = readers()[GetParam().reader];
    const fs::path path = dir / r.file;
    const std::string bare = path.filename().string();
    const std::map<std::string, std::string> variants = variants_of(test::read_bytes(path));
    test::write_bytes(path, variants.at(GetParam().variant));
    const Tree before = tree_of(dir.path());

    walk(r);

    const auto listed = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), GetParam().variant) != names.end();
    };
    // A file the layout allows goes on to do its work (a run stages files).
    if (!listed(r.lawful)) {
        EXPECT_EQ(tree_of(dir.path()), before) << "a file was changed";
    }
    if (listed(r.lawful)) {
        for (const std::string& text : user.texts()) EXPECT_EQ(text.find(bare), std::string::npos) << text;
        return;
    }
    ASSERT_FALSE(user.texts().empty()) << "nothing was said";
    if (listed(r.own_message)) return;
    const std::vector<std::string> texts = user.texts();
    const std::string& told = texts.back();
    EXPECT_NE(told.find(bare), std::string::npos) << told;
    if (bare != "scenario.ctl") {
        EXPECT_NE(told.find("Nothing was changed."), std::string::npos) << told;
    }
    EXPECT_LT(told.size(), 1000u) << "a value of the file is quoted whole: " << told.substr(0, 200);
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    const Reader& r = readers()[info.param.reader];
    std::string name = r.file + "_" + (r.window[0] ? r.window : "Analyze") + "_" +
                       (r.road == Road::TransferBalances ? "balances_" : r.road == Road::TransferResults ? "results_" : "") +
                       info.param.variant;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, DamagedKeyFile,
                         ::testing::ValuesIn(all_cases(RoadKind::Windows, Variants::FirstHalf)), case_name);
INSTANTIATE_TEST_SUITE_P(EveryReaderMore, DamagedKeyFile,
                         ::testing::ValuesIn(all_cases(RoadKind::Windows, Variants::SecondHalf)), case_name);
INSTANTIATE_TEST_SUITE_P(EveryBalanceTransfer, DamagedKeyFile, ::testing::ValuesIn(all_cases(RoadKind::BalanceTransfer)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(EveryResultsTransfer, DamagedKeyFile, ::testing::ValuesIn(all_cases(RoadKind::ResultsTransfer)),
                         case_name);
// The Analyze road starts a whole run for each case: in two halves, which
// ctest runs side by side.
INSTANTIATE_TEST_SUITE_P(EveryEngineInput, DamagedKeyFile,
                         ::testing::ValuesIn(all_cases(RoadKind::Analyze, Variants::FirstHalf)), case_name);
INSTANTIATE_TEST_SUITE_P(EveryEngineInputMore, DamagedKeyFile,
                         ::testing::ValuesIn(all_cases(RoadKind::Analyze, Variants::SecondHalf)), case_name);

}  // namespace damaged_files
}  // namespace tessaly::key
