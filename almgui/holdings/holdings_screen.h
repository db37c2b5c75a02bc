#pragma once
// What the holdings screens' descriptors and modules hold alike, said once:
// the names, texts, limits and layout a descriptor starts from, the button
// row of the grids designed on 1B's, the columns every holding carries at
// its end, the statement-line list and the module with its writers.
// A screen states only what is its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"

namespace tessaly::alm {

struct HoldingsScreenName {
    std::string form_name;  // "Fixed_Rate_MBS"
    Screen screen = Screen::Fixed_Rate_Bonds;
    std::string part;       // "1B": the draft question names it
    std::string file_stem;  // "frmbs": the data file and the draft sheet
};

// The note under the buttons of 1B and the business-loan grids; the others
// say "right-click again on cell" (holdings_spec's).
inline constexpr const char* condense_note =
    "*Right-click on cell for description; right-click again to condense column.";

// A descriptor with its names and files (`<stem>.dat`, `<stem>.ss2`), the
// draft question "Part <part> input has errors or is incomplete.", and what
// most holdings grids show: the note, at most 1000 rows refused with "Number
// of bonds must be <= 1000.", the clear-all question, a header row of 40
// and the layout of a grid whose buttons stand 1700 twips above the bottom.
GridScreenSpec holdings_spec(const HoldingsScreenName& name);

// The button row as 1B and the business-loan grids have it: "&Update with
// Imported Data" first where the screen takes imports, then Add Row, Find
// (its caption and width), Delete Row, Clear All Rows, Save and Close.
std::vector<GridButton> holdings_buttons(std::string find_caption, int find_width, bool takes_imports);

// The button row as 1A, 1C and Part 2 have it, each button 1215 twips and
// Clear All Rows 1455: `update` first where the screen takes imports, then
// Add Row, Find ID (its control name), Delete Row, Clear All Rows, Save and
// Close.
std::vector<GridButton> bond_buttons(std::optional<GridButton> update, std::string find_name);

// The columns every security row starts with: the ID or CUSIP (12
// characters), the issuer (25; 24 in a new row) and the statement line. A
// right click narrows each to `toggle_narrow` and widens it back.
GridColumn id_column(std::vector<std::string> header, double toggle_narrow);
GridColumn issuer_column(std::vector<std::string> header, double width, double toggle_narrow);
GridColumn line_column(std::vector<std::string> header, const TextList* items, int first_line, double toggle_narrow,
                       RedWithoutItem red_without_item = RedWithoutItem::No);

// The risk weight: loaded in both editions, shown (width 8) and saved only
// in the bank edition; a new row there starts with `bank_new_row`.
GridColumn risk_weight_column(std::vector<std::string> header,
                              NewRowDefault bank_new_row = NewRowDefault::empty());
// A hidden whole number a new row starts at 0 (the sort key, the position).
GridColumn hidden_column(std::string key);
// The one-character record flag a file keeps per row, a blank for a new row.
GridColumn record_flag_column();

// Ends the columns as a security or loan row ends: the risk weight (the
// bank edition's last input; the credit union's is the column before it),
// then the hidden sort key and position, the first hidden columns, and with
// `record_flag` the file's flag.
struct HoldingsTail {
    std::vector<std::string> risk_header;
    NewRowDefault bank_new_row = NewRowDefault::empty();
    bool record_flag = false;
};
void end_holdings_columns(GridScreenSpec& s, HoldingsTail tail);

// "<n>  *<title of line n>" for each statement line, read afresh (the chart
// of accounts may have renamed a line).
TextList statement_line_items(const std::vector<int>& lines);
TextList statement_line_items(int first, int last);

// What a holdings module carries beside its screen.
struct HoldingsModuleParts {
    ScreenWriter writer;
    ScreenWriter print_writer;
    std::optional<Part1> part1{};
    Rebuild rebuild{};
    std::vector<std::pair<CheckId, CrossCheck>> checks{};
    RebuildSources rebuild_sources{};
};

ScreenModule holdings_module(const std::string& window, std::function<std::unique_ptr<GridScreen>()> make,
                             HoldingsModuleParts parts);
template <class S>
ScreenModule holdings_module(const std::string& window, HoldingsModuleParts parts) {
    return holdings_module(window, [] { return std::make_unique<S>(); }, std::move(parts));
}

}  // namespace tessaly::alm
