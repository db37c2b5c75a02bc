#pragma once
// Part 1, financial data (the window Key_financial): sixteen quarters of the
// balance sheet, last-twelve-months income and other historical figures on
// the key-ratio grid frame, with their totals, the transfers from Part 2,
// Part 3 and a Palvera scenario, and keyfinc.dat, whose writer asks before
// it saves a column whose total assets differ from its total liabilities
// and net worth.
#include <optional>
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/entry/key_financial_data.h"
#include "keygui/entry/key_grid.h"

namespace tessaly::key {

inline constexpr const char* key_financial_caption = "PART 1 FINANCIAL DATA  (000s)";
inline constexpr const char* close_without_saving_question = "Do you wish to close the form without saving the data?";
inline constexpr const char* key_financial_instructions =
    "To facilitate data entry on Lines 15-17 & 19-21, enter 2 years of YTD data in Part 2-YTD Income Data screen so "
    "the Program can translate that into Last-12 Months data. Then, in Part 1-Financial Data, select the \"Transfer "
    "Income\" button to transfer Last 12-Months data. For data on Lines 28-30, simply enter 2 Years of YTD data in "
    "Part 3-YTD Loan Charge-Offs, Recoveries, Salaries & Benefits screen. Then, in Part 1-Financial Data, select the "
    "\"Transfer Ln Charge-offs/ Salaries\" button to transfer in Last-12-Months data computed by the Program.\r\n";

const KeyGridSpec& key_financial_spec();

enum class KeyFinancialButton { TransferBalances, TransferIncome, TransferLoanSal };

class KeyFinancialScreen : public KeyGrid {
public:
    KeyFinancialScreen();

    // Opens the screen and lays it out for its window.
    void open();

    // The computed rows (net loans, the four totals) of every column.
    void compute_key_financial_totals();
    // The checking writer: totals, one question per unbalanced column, the
    // file at the data location; status -1 when the user refused.
    void save_keyfinc(const std::string& file_name, Integer& status);
    // The print copy: the grid as it is, no recompute, no check.
    void write_keyfinc_print_file(const std::string& file_name);

    // The figures as the grid shows them, and back onto the grid.
    KeyFinancialData values() const;
    void show_values(const KeyFinancialData& data);

    forms::CommandButton& transfer_button(KeyFinancialButton b);
    forms::TextBox& instructions() { return *text1_; }

    // The resize layout (only once the screen is open).
    void lay_out();

protected:
    void loaded() override;
    void recompute() override { compute_key_financial_totals(); }
    void write(const std::string& file_name, Integer& status) override { save_keyfinc(file_name, status); }
    bool write_for_closing() override;
    void place_controls() override;

private:
    // Transfer Income and Transfer Loan/Sal: the dates, the question over the
    // rows they write, then the file's twelve-month rows.
    struct TwelveMonthTransfer {
        const char* date_file;
        const char* reminder;
        int first_row, last_row;
        const char* question;
        const char* data_file;
        void (*take)(KeyFinancialData&, KeyFileReader&);
        const char* failure;
    };
    void transfer_twelve_months(const TwelveMonthTransfer& t);
    void transfer_balances();
    void transfer_income();
    void transfer_loansal();
    // Each true when the dates agree; else the Reminder message.
    bool dates_match(const char* date_file, const char* message);
    // The file's twelve-month rows onto the grid.
    void take_rows(const char* data_file, void (*take)(KeyFinancialData&, KeyFileReader&));

    forms::CommandButton* command5_ = nullptr;
    forms::CommandButton* command6_ = nullptr;
    forms::CommandButton* command7_ = nullptr;
    forms::TextBox* text1_ = nullptr;
};

using KeyFinancialHolder = KeyHeldScreen<KeyFinancialScreen, KeyWindow::Key_financial>;

// The module of the row in the screen list: the run writes it through
// save_keyfinc, Print Data through keyfinc.tmp and Gorlap's kr1rpt.
KeyScreenModule key_financial_module();

// The open screen's figures after compute_key_financial_totals has run over
// them (the screen shows the new totals too); nothing while it is closed.
std::optional<KeyFinancialData> key_financial_with_totals();
// The open screen's figures as shown; nothing while it is closed.
std::optional<KeyFinancialData> key_financial_values();
// Shows the figures on the open screen (nothing while it is closed).
void set_key_financial_values(const KeyFinancialData& data);

}  // namespace tessaly::key
