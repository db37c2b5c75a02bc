#pragma once
// The data files of the other-parameter screens, each read and written in
// this one place, on the readers of the parameter frame (param_files.h),
// with their problems told as those say.
#include <array>
#include <string>
#include <vector>

#include "almgui/param_frame/param_files.h"
#include "common/data_file_in.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

// ---- almpolcy.dat: eight shock tests of four lines each -------------------------
// Per test: the shock in basis points (a whole number as shown) and the three
// guideline texts, the second of which the screen keeps hidden.
struct NevGuidelineTest {
    rt::Single shock = 0;
    std::array<std::string, 3> guidelines{};
};
constexpr int nev_test_count = 8;
using NevGuidelines = std::array<NevGuidelineTest, nev_test_count>;
// Reads the data location's file.
NevGuidelines read_nev_guidelines(const common::DataFileIn& file, std::string& problem);

// ---- decay.dat: fourteen accounts of eight lines ------------------------------
constexpr int decay_account_count = 14;
constexpr int decay_quarter_count = 60;
// Per account: the two averages (quarterly, annualized), then the rows a, b,
// c, d, e and f, each with 60 quarters, the latest first. Numbers as read:
// balances whole and exact, rates as the file holds them.
struct DecayAccount {
    double average_quarterly = 0, average_annualized = 0;
    std::array<std::array<double, decay_quarter_count>, 6> rows{};
};
using DecayAccounts = std::array<DecayAccount, decay_account_count>;
DecayAccounts read_decay(const common::DataFileIn& file, std::string& problem);
// The same layout as texts (each value as its cell holds it): the averages
// one a line, each row's 60 values in 14-column print zones.
struct DecayAccountText {
    std::string average_quarterly, average_annualized;
    std::array<std::array<std::string, decay_quarter_count>, 6> rows{};
};
void write_decay(const std::string& file_name, const std::vector<DecayAccountText>& accounts);

// ---- nmddate.dat: the latest decay-rate quarter end ------------------------------
struct QuarterDate {
    int month = 0, day = 0, two_digit_year = 0;
};
QuarterDate read_nmd_date(const common::DataFileIn& file, std::string& problem);

// ---- value.dat: the model switch and fourteen accounts --------------------------
struct ValueAccount {
    double decay_rate = 0;
    int maturity_years = 0, maturity_months = 0;
    double non_interest_cost = 0, discount_rate = 0;
};
struct ValueFile {
    int active = 0;  // 1: the model is active
    std::array<ValueAccount, decay_account_count> accounts{};
};
ValueFile read_value_file(const common::DataFileIn& file, std::string& problem);
// Per account its five texts: decay rate, years, months, cost, discount rate
// (years and months as whole numbers, written in print form).
struct ValueAccountText {
    std::string decay_rate;
    int years = 0, months = 0;
    std::string non_interest_cost, discount_rate;
};
void write_value_file(const std::string& file_name, bool active, const std::vector<ValueAccountText>& accounts);

// ---- armcap.dat: 18 blocks of four lines ----------------------------------------
// Per block (grid row 1 to 18, statement lines 27 to 44): the count of cap
// structures (10), the ten annual caps, the ten lifetime rates and the row's
// ten percentages, each line of numbers in print form. The caps and rates
// repeat in every block; only block 1's are read.
constexpr int cap_structure_count = 10;
constexpr int cap_row_count = 18;
constexpr int armcap_line_count = cap_row_count * 4;
struct ArmcapFile {
    std::array<rt::Long, cap_structure_count> caps{};
    std::array<rt::Single, cap_structure_count> rates{};
    // Rows 1 to 18 at 0 to 17.
    std::array<std::array<rt::Single, cap_structure_count>, cap_row_count> pcts{};
};
ArmcapFile read_armcap(const std::string& file_name, std::string& problem);
void write_armcap(const std::string& file_name, const ArmcapFile& file);

// ---- stress.dat: 55 lines --------------------------------------------------------
// Lines 1 and 2 the two stress tests (percentage and months, blank-separated),
// then four borrowing lines (title, amount), the deposit capacity, and four
// liquidity lines (title, ten amounts).
struct StressLiquidityLine {
    std::string title;
    std::array<rt::Single, 10> amounts{};
};
struct StressFile {
    std::array<std::array<rt::Single, 2>, 2> tests{};
    std::array<std::string, 4> borrowing_titles{};
    std::array<rt::Single, 4> borrowing{};
    rt::Long capacity = 0;
    std::array<StressLiquidityLine, 4> liquidity{};  // A. 7a, A. 7b, B. 3a, B. 3b
};
constexpr int stress_line_count = 55;
StressFile read_stress(const common::DataFileIn& file, std::string& problem);
// A stress test's line: the percentage in the first 14-column print zone, a
// blank, the months in the second, a blank and one more.
std::string stress_test_line(const std::string& pct, const std::string& months);

// ---- The files above that only the engine reads besides their screens ---------
// armcap.dat is not among them: the run's check of the caps reads it whole.
struct EngineParamFile {
    const char* file;
    const char* part;  // the Part whose screen edits it: "Part 11A"
    void (*read)(const common::DataFileIn& file, std::string& problem);
};
const std::vector<EngineParamFile>& engine_param_files();
// The run's check of them: each one the scenario holds reads whole, or the
// run stops naming it; a file the scenario lacks is left to the engine.
void check_engine_param_files(bool& passed, bool& stop);

}  // namespace tessaly::alm
