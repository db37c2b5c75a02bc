#pragma once
// The readers of the small scenario files that the opening, Analyze's checks,
// the screens and the restore's check of a backup all read: each file read in
// one place, every field as its layout says (rt::TextReader's strict rule),
// so that a damaged file is refused naming the file and the line - never a
// figure read as 0 from a file that did not read.
#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// ---- certs.dat: 68 buckets of six whole amounts (lines 98-103) ------------------
inline constexpr int certs_file_buckets = 68;
inline constexpr int certs_file_lines = 6;
inline constexpr std::int64_t certs_max_amount = 999999999;
using CertsAmounts = std::array<std::array<std::int64_t, certs_file_lines + 1>, certs_file_buckets + 1>;
// [bucket 1..68][line 1..6]; each a whole number from 0 to 999,999,999.
CertsAmounts read_certs_file(rt::TextReader& in);

// ---- armcap.dat: 18 blocks (lines 27-44) of a count (10), ten annual caps,
// ten lifetime rates and ten shares ----------------------------------------------
inline constexpr int armcap_blocks = 18;
inline constexpr int armcap_structures = 10;
struct ArmcapBlock {
    std::array<rt::Long, armcap_structures> caps{};
    std::array<rt::Single, armcap_structures> rates{};
    std::array<rt::Single, armcap_structures> shares{};
};
using ArmcapBlocks = std::array<ArmcapBlock, armcap_blocks + 1>;  // blocks 1..18
ArmcapBlocks read_armcap_file(rt::TextReader& in);

// ---- mbllines.dat: nine records of three whole-number switches -------------------
using MblsSwitchRecords = std::array<std::array<rt::Integer, 3>, 9>;
MblsSwitchRecords read_mbllines_file(rt::TextReader& in);

// ---- offer.dat: six whole-number switches (1 = on) --------------------------------
using OfferSwitchValues = std::array<rt::Long, 7>;  // [1..6]
OfferSwitchValues read_offer_file(rt::TextReader& in);

// ---- index.dat: the names of the two other indexes, then nine rates -------------
struct IndexFile {
    std::array<std::string, 3> names{};     // [1..2]
    std::array<rt::Single, 10> rates{};     // [1..9]
};
inline constexpr int index_rate_count = 9;
IndexFile read_index_file(rt::TextReader& in);

// ---- shock.dat: 19 lines, a number or a text each -------------------------------
inline constexpr int shock_line_count = 19;
struct ShockFile {
    std::array<double, shock_line_count + 1> numbers{};    // [line]; 0 on the text lines
    std::array<std::string, shock_line_count + 1> texts{};  // [line]: lines 4, 5, 8 and 9
};
// True for the lines that hold a text (the guidelines).
bool shock_text_line(int line);
ShockFile read_shock_file(rt::TextReader& in);

// ---- feeexptp.dat: the Part 5B layout in force (1 annualized, else by year) -----
rt::Integer read_fee_layout_file(rt::TextReader& in);

// ---- almdates.dat: the statement date (month, day, two-digit year); the date
// of the run after it is read by the Date of Run screen alone -------------------
struct AlmDates {
    rt::Long month = 0, day = 0, year_2digit = 0;
};
AlmDates read_almdates_file(rt::TextReader& in);

}  // namespace tessaly::alm
