#pragma once
// What the business-loan writers (Parts 1E-1H) do the same way, on the
// steps of holdings_writer.h:
//
//   1. refuse a grid that still has a red cell (or a required number left
//      empty): the Part's line and "all red cells must be defined before an
//      analysis can be run.", in the save and in the print copy alike;
//   2. run the Part's row checks, stopping at the first refusal; a matured
//      loan (1G, 1H) is marked and the checks go on, and once every row has
//      passed the one matured-loan reminder refuses the save;
//   3. write the data file from the rows' records, and sum each row into its
//      statement line;
//   4. read mbllines.dat, then save the data file, finance.dat and
//      fmvinc.dat as one unit, setting only the lines switched to the Part.
// The rebuild of a closed screen sums the saved file's records the same
// way, so a save and a rebuild of the same rows give the same lines.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

class GridScreen;

// The reminder of matured loans, on loading an individual-loan screen and
// from its save.
inline constexpr const char* matured_loans_reminder =
    "At least one MBL's original term or balloon term has matured.\n"
    "This information and the Loan Origination Date(s) must be updated if the loan was refinanced.\n"
    "Red cells appear in the MBLs that have matured.";

// What the row checks of one save found without stopping.
struct LoanFindings {
    bool matured = false;  // a loan whose original or balloon term has run out
};

struct LoanWriter {
    std::string part;       // "Part 1E", in the message of a failed save
    std::string part_line;  // the first line of the red-cell refusal
    // The print copy's first line where the Part words it otherwise.
    std::string print_part_line{};
    // The Part's screen object; nullptr when there is none.
    std::function<GridScreen*()> screen;
    const HoldingsLayout* layout = nullptr;  // the data file's record
    // The statement lines the Part may feed, in order (22-25, or 37-40 and 44).
    std::vector<int> lines;
    // Which screens the loan-line switches give those lines to: 1 the
    // portfolio screens (1E, 1F), 2 the individual-loan screens (1G, 1H).
    int feed = 1;
    // The rows its saved file may hold.
    int max_rows = 1000;
    // The Part's checks of a row, in their order; false once one refused
    // its cell (refuse_cell).
    std::function<bool(GridScreen&, int row, LoanFindings&)> row_passes;
    // The fields of a row's record no column fills by itself; none: every
    // field comes from its column.
    std::function<void(GridScreen&, int row, HoldingsRecord&)> complete_record;
    // What a record brings into its line's sums.
    std::function<void(LineSums&, const HoldingsRecord&)> add_to_sums;
};

// Save, the closing prompt, the run and the save-all. A file that cannot be
// read or written is reported and none changes. Status -1 on any refusal or
// failure, never reset.
void save_loans(const LoanWriter& writer, const std::string& file_name, Integer& status);
// The print copy: the data file's records of the rows as they are, refused
// only by a red cell. Throws rt::RuntimeError.
void save_loans_for_print(const LoanWriter& writer, const std::string& file_name, Integer& status);
// The Part's lines from its saved file while the screen is closed; a
// scenario without the file, or with the draft marker in it, keeps them.
// Throws rt::RuntimeError; the statement is then as it was.
void rebuild_loan_lines(const LoanWriter& writer, const std::string& data_file);
// The same rebuild in memory, for a save that rebuilds several Parts as one
// unit: the saved file's sums on the lines line_switch gives the Part as it
// stands (the others kept as stored); none for a scenario without the file
// or with the draft marker in it. Throws rt::RuntimeError.
std::optional<LineSums> rebuilt_loan_lines(const LoanWriter& writer, const std::string& data_file);

}  // namespace tessaly::alm
