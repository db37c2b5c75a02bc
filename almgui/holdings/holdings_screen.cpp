/*
 * Builds the descriptions from which the holdings grids are made: the basic settings, the button
 * rows, the shared columns and the module that ties a screen to its writers and checks. A screen
 * starts from holdings_spec, adds its own columns in order and calls end_holdings_columns last,
 * because that step derives column numbers from how many columns are already there.
 */
#include "almgui/holdings/holdings_screen.h"

#include "almgui/statement/line_data.h"

namespace tessaly::alm {

// Leaves the columns, the buttons and the column numbers for the screen to fill in. The stem
// "frmbs" gives the files "frmbs.dat" and "frmbs.ss2".
GridScreenSpec holdings_spec(const HoldingsScreenName& name) {
    GridScreenSpec s;
    s.form_name = name.form_name;
    s.screen = name.screen;
    s.draft_question = "Part " + name.part + " input has errors or is incomplete.";
    s.data_file = name.file_stem + ".dat";
    s.sheet_file = name.file_stem + ".ss2";
    s.note = "*Right-click on cell for description; right-click again on cell to condense column.";
    // The message below repeats this limit as text, so change the two together.
    s.max_rows = 1000;
    s.too_many_rows_message = "Number of bonds must be <= 1000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 40;
    s.layout = GridLayout{.fit = {.extra_height = 2700, .screen_width_margin = 500, .screen_height_margin = 2000},
                          .buttons_above_bottom = 1700,
                          .note_below_buttons = 600,
                          .note_under = ButtonRole::AddRow};
    return s;
}

// The control names go with the roles and not with the place in the row: Command3 stands ahead of
// Command2.
std::vector<GridButton> holdings_buttons(std::string find_caption, int find_width, bool takes_imports) {
    std::vector<GridButton> row;
    if (takes_imports) row.push_back({ButtonRole::Update, "Command7", "&Update with Imported Data", 2895});
    row.push_back({ButtonRole::AddRow, "Command3", "&Add Row", 1400});
    row.push_back({ButtonRole::Find, "Command6", std::move(find_caption), find_width});
    row.push_back({ButtonRole::DeleteRow, "Command4", "&Delete Row", 1400});
    row.push_back({ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1575});
    row.push_back({ButtonRole::Save, "Command2", "&Save", 1200});
    row.push_back({ButtonRole::Close, "Command1", "&Close", 1200});
    return row;
}

// The caller passes the whole update button, or nullopt for none. Buttons given no width here keep
// GridButton's default.
std::vector<GridButton> bond_buttons(std::optional<GridButton> update, std::string find_name) {
    std::vector<GridButton> row;
    if (update) row.push_back(std::move(*update));
    row.push_back({ButtonRole::AddRow, "Command3", "&Add Row"});
    row.push_back({ButtonRole::Find, std::move(find_name), "&Find ID"});
    row.push_back({ButtonRole::DeleteRow, "Command4", "&Delete Row"});
    row.push_back({ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1455});
    row.push_back({ButtonRole::Save, "Command2", "&Save"});
    row.push_back({ButtonRole::Close, "Command1", "&Close"});
    return row;
}

// The limit of 12 characters equals the width of "id" in the file layouts, so a typed ID is not
// cut when written.
GridColumn id_column(std::vector<std::string> header, double toggle_narrow) {
    return {.key = "id", .header = std::move(header), .width = 16, .toggle_above = 10, .toggle_narrow = toggle_narrow,
            .toggle_wide = 16, .kind = CellKind::Text, .max_length = 12, .required = true, .fields = {"id"}};
}

// The wide state is 24 whatever starting `width` the caller gives. The limit of 25 matches the
// file's issuer field.
GridColumn issuer_column(std::vector<std::string> header, double width, double toggle_narrow) {
    return {.key = "issuer", .header = std::move(header), .width = width, .toggle_above = 20,
            .toggle_narrow = toggle_narrow, .toggle_wide = 24, .kind = CellKind::Text, .max_length = 25,
            .new_row_length = 24, .required = true, .fields = {"issuer"}};
}

// Hands on the pointer to `items`, not a copy of the list. The result of statement_line_items must
// therefore be stored somewhere that outlives the column.
GridColumn line_column(std::vector<std::string> header, const TextList* items, int first_line, double toggle_narrow,
                       RedWithoutItem red_without_item) {
    return {.key = "line", .header = std::move(header), .width = 24, .toggle_above = 23,
            .toggle_narrow = toggle_narrow, .toggle_wide = 24, .kind = CellKind::List, .items = items,
            .required = true, .fields = {"line"}, .first_line = first_line, .red_without_item = red_without_item};
}

// The plain width of 0 keeps the column out of sight outside the bank edition, and each edition
// has its own new-row default.
GridColumn risk_weight_column(std::vector<std::string> header, NewRowDefault bank_new_row) {
    return {.key = "risk_weight", .header = std::move(header), .width = 0, .bank_width = 8,
            .kind = CellKind::Percent, .required = true, .new_row = NewRowDefault::not_applicable(),
            .bank_new_row = std::move(bank_new_row), .fields = {"risk_weight"}, .bank_only = true};
}

// Names no file field, unlike the record flag column.
GridColumn hidden_column(std::string key) {
    return {.key = std::move(key), .kind = CellKind::Hidden, .new_row = NewRowDefault::of("0")};
}

// The column key is "record_flag" but the file field is "flag". The blank default fills the single
// character that the field takes in a record.
GridColumn record_flag_column() {
    return {.key = "record_flag", .kind = CellKind::Text, .max_length = 1, .new_row = NewRowDefault::of(" "),
            .fields = {"flag"}};
}

void end_holdings_columns(GridScreenSpec& s, HoldingsTail tail) {
    // Column numbers count from 1, so this must be taken before the pushes below. With 20 columns
    // already there, the risk weight is 21, the sort key 22, the position 23 and the flag, if
    // wanted, 24; the last input is then 20, or 21 in the bank edition.
    const int risk_weight = static_cast<int>(s.columns.size()) + 1;
    s.columns.push_back(risk_weight_column(std::move(tail.risk_header), std::move(tail.bank_new_row)));
    s.columns.push_back(hidden_column("sort_key"));
    s.columns.push_back(hidden_column("position"));
    // Comes after the position column so that its presence shifts none of the numbers set below.
    if (tail.record_flag) s.columns.push_back(record_flag_column());
    s.last_input_col = risk_weight - 1;
    s.bank_last_input_col = risk_weight;
    s.first_hidden_col = risk_weight + 1;
    s.position_col = risk_weight + 2;
}

// The titles must be read before the loop uses them. Each line number is itself the index into
// finance_title, so the list may hold only numbers that have an entry there.
TextList statement_line_items(const std::vector<int>& lines) {
    read_finance_titles();
    TextList items;
    for (int n : lines) items.push_back(std::to_string(n) + "  *" + finance_title[static_cast<size_t>(n)]);
    return items;
}

TextList statement_line_items(int first, int last) {
    std::vector<int> lines;
    for (int n = first; n <= last; ++n) lines.push_back(n);
    return statement_line_items(lines);
}

// Each of these members is assigned even when the caller left it out of `parts`, so an omitted one
// ends up empty whatever grid_screen_module had put there.
ScreenModule holdings_module(const std::string& window, std::function<std::unique_ptr<GridScreen>()> make,
                             HoldingsModuleParts parts) {
    ScreenModule m = grid_screen_module(window, std::move(make));
    m.writer = std::move(parts.writer);
    m.print_writer = std::move(parts.print_writer);
    m.part1 = parts.part1;
    m.rebuild = std::move(parts.rebuild);
    m.rebuild_sources = std::move(parts.rebuild_sources);
    m.checks = std::move(parts.checks);
    return m;
}

}  // namespace tessaly::alm
