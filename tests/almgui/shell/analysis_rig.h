#pragma once
// A program folder with one scenario whose files pass every cross-Part check,
// a scripted user and a fake engine loader, for the tests of the analysis run
// and of the checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/cross_checks.h"
#include "platform/dialogs/dialogs.h"
#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::testing {

inline std::string lines_of(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// finance.dat in the print form, every line 0 except the ones given.
inline std::string finance_file(const std::map<int, long>& amounts) {
    std::string out;
    for (int line = 1; line <= 119; ++line) {
        auto it = amounts.find(line);
        const long v = it == amounts.end() ? 0 : it->second;
        out += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " \r\n";
    }
    return out;
}

// certs.dat: 68 buckets of six columns, every amount `each`.
inline std::string certs_file(int each) {
    std::string out;
    for (int bucket = 1; bucket <= 68; ++bucket) {
        for (int c = 0; c < 6; ++c) out += std::to_string(each) + " ";
        out += "\r\n";
    }
    return out;
}

inline std::string shock_file(int kind, int ramp_months) {
    return lines_of({"5.5", "3", "1", "Guide A", "Guide A2", "1", "12", "Guide B", "Guide C", std::to_string(kind),
                     std::to_string(ramp_months), "1", "25", "6", "25", "6", "0", "0", "0"});
}

// armcap.dat with the ten shares of every line; `line_shares` replaces them
// for single lines (27-44).
inline std::string armcap_file(const std::map<int, std::vector<double>>& line_shares = {}) {
    std::string out;
    for (int line = 27; line <= 44; ++line) {
        out += " 10 \r\n 1  2  3  4  5  6  7  8  9  10 \r\n 18  18  18  18  18  18  18  18  18  18 \r\n";
        std::vector<double> shares(10, 10.0);
        if (auto it = line_shares.find(line); it != line_shares.end()) shares = it->second;
        for (double s : shares) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g ", s);
            out += buf;
        }
        out += "\r\n";
    }
    return out;
}

// mbllines.dat: the nine switch lines 22-25, 37-40, 44; `portfolio_lines` are
// fed by the business-loan portfolio Parts.
inline std::string mbllines_file(const std::vector<int>& portfolio_lines = {}) {
    std::string out;
    for (int line : {22, 23, 24, 25, 37, 38, 39, 40, 44}) {
        bool fed = false;
        for (int p : portfolio_lines) fed = fed || p == line;
        out += std::string(fed ? "1" : "0") + " 0 0\r\n";
    }
    return out;
}

inline std::string financex_file() {
    std::string out;
    for (int line = 1; line <= 119; ++line) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%3d,%-24s,%-16s,\r\n", line, ("TITLE " + std::to_string(line)).c_str(),
                      ("T" + std::to_string(line)).c_str());
        out += buf;
    }
    return out;
}

// The data files of a scenario that passes every check owned by the shell.
inline std::map<std::string, std::string> valid_scenario() {
    std::string fmvinc;
    for (int r = 1; r <= 88; ++r) fmvinc += " 0  0  0  0  0  0  0  0  0  0  0 \r\n";
    std::string frate, vrate;
    for (int r = 1; r <= 24; ++r) frate += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    for (int r = 1; r <= 18; ++r) vrate += "0 0 0 0 1 0 0 0 0 0 0 0 0 0 A 0 0 0 0 0 0 0 0\r\n";
    std::string feeexp2;
    for (int row = 1; row <= 4; ++row) feeexp2 += "1 100 1 100 1 100 1 100 1 100 1 100\r\n";
    return {
        {"finance.dat", finance_file({{80, 1000}, {98, 68}, {99, 68}, {100, 68}, {101, 68}, {102, 68}, {103, 68}})},
        {"certs.dat", certs_file(1)},
        {"shock.dat", shock_file(1, 12)},
        {"index.dat", lines_of({"Other one", "Other two", "2.5", "2.5", "2.5", "2.5", "2.5", "2.5", "2.5", "2.5",
                                "2.5"})},
        {"offer.dat", lines_of({"0   ", "0   ", "0   ", "0   ", "0   ", "0   "})},
        {"almdates.dat", lines_of({"12", "31", "24"})},
        {"fmvinc.dat", fmvinc},
        {"feeexptp.dat", lines_of({"1"})},
        {"feeexp.dat", lines_of({"1 100", "1 50", "1 200", "1 10"})},
        {"feeexp2.dat", feeexp2},
        {"armcap.dat", armcap_file()},
        {"mbllines.dat", mbllines_file()},
        {"financex.ttl", financex_file()},
        // Holdings, business loans and loan parameters as a new scenario has
        // them (the Part 1A bonds are each test's own).
        {"vrbonds.dat", lines_of({"0", "0"})},
        {"frmbs.dat", lines_of({"0", "0"})},
        {"vrmbs.dat", lines_of({"0", "0"})},
        {"borrow.dat", lines_of({"0", "0"})},
        {"frmbls.dat", lines_of({"0", "0"})},
        {"vrmbls.dat", lines_of({"0", "0"})},
        {"ifrmbls.dat", lines_of({"0", "0"})},
        {"ivrmbls.dat", lines_of({"0", "0"})},
        {"frate.dat", frate},
        {"vrate.dat", vrate},
    };
}

// A writer that records its calls and, when told to, fails its check the way
// the screens do: its own message, then status -1. Otherwise it writes
// "edited <screen>" to the file it is handed.
struct WriterLog {
    struct Call {
        Screen screen;
        std::string file_name;
        std::string location;
        Integer status_seen;
    };
    std::vector<Call> calls;
    std::map<Screen, bool> failing;

    ScreenWriter writer(Screen screen) {
        return [this, screen](const std::string& file, Integer& status) {
            calls.push_back({screen, file, data_location, status});
            if (failing[screen]) {
                dialogs::msgbox(std::string("check failed in ") + screen_info(screen).name);
                status = -1;
                return;
            }
            if (file.empty()) return;
            auto out = common::open_data_file_out(file);
            out.write_line(std::string("edited ") + screen_info(screen).name);
            out.close();
        };
    }
    std::vector<Screen> screens() const {
        std::vector<Screen> out;
        for (const Call& c : calls) out.push_back(c.screen);
        return out;
    }
};

class AnalysisRig : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        clear_screen_writers();
        clear_cross_checks();
        common::program_folder = dir.path().string();
        std::filesystem::create_directory(dir / "ALM01");
        scenario_folders[0] = "ALM00";
        scenario_folders[1] = "ALM01";
        scenario_names[1] = "Test";
        current_scenario = 1;
        last_scenario_index = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
        library::set_loader(&loader);
        for (const auto& [name, bytes] : valid_scenario()) scenario(name, bytes);
    }
    void TearDown() override {
        library::set_loader(nullptr);
        clear_screen_writers();
        clear_cross_checks();
        reset_program_state();
    }

    void scenario(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    void program(const std::string& name, const std::string& bytes) { dir.write(name, bytes); }
    // The scenario's files as in the program folder after staging.
    void stage_valid_scenario() {
        for (const auto& [name, bytes] : valid_scenario()) program(name, bytes);
    }
    std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder) const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file()) out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    }
    void open_changed(Screen s) {
        part_open[s] = true;
        part_changed[s] = true;
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    library::FakeLoader loader;
};

}  // namespace tessaly::alm::testing
