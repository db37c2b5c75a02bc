#pragma once
// The Part 12A screen `DecayRates`: up to 60 quarters of balances (or
// numbers of accounts) of the fourteen non-maturity accounts, newest quarter
// first, with each quarter's decay rate and every account's average decay
// rates, kept in decay.dat. The quarter columns are titled back from the
// latest decay-rate quarter of nmddate.dat.
//
// Balances are whole numbers held and written exactly; the rates are
// computed in single precision, as the engine reads them.
#include <array>
#include <string>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::alm {

// The title row of each account's block of eleven rows, accounts 1 to 14
// (index 0 unused).
inline constexpr std::array<int, 15> decay_account_row = {0,  2,  13, 24,  35,  47,  58, 69,
                                                          80, 91, 103, 114, 125, 136, 147};
// The statement line of each account.
inline constexpr std::array<int, 15> decay_account_line = {0,  81, 82, 83, 84, 86, 87, 88,
                                                           89, 90, 92, 93, 94, 95, 96};

// The rows of an account block, from its title row r.
namespace decay_row {
constexpr int ending = 1;        // a: typed
constexpr int beginning = 2;     // b: the older quarter's a
constexpr int new_balances = 3;  // c: typed
constexpr int change = 4;        // d = a - b - c (hidden)
constexpr int change_shown = 5;  // d, or "Positive"
constexpr int quarterly = 6;     // e (hidden)
constexpr int quarterly_shown = 7;
constexpr int annualized = 8;  // f = 4e (hidden)
constexpr int annualized_shown = 9;
}  // namespace decay_row

constexpr int decay_average_col = 2;
constexpr int decay_first_quarter_col = 3;  // the latest quarter
constexpr int decay_last_quarter_col = 62;  // 59 quarters before it

enum class DecayButton { ZeroOut, Move, LatestQuarter };

// The 60 quarter titles from a quarter end's month and two-digit year,
// latest first (" Dec-05", " Sep-05", ...).
std::array<std::string, 60> calc_header_dates(int month, int two_digit_year);

class DecayRatesScreen : public ParamScreen {
public:
    DecayRatesScreen();
    ~DecayRatesScreen() override;

    forms::CommandButton& button(DecayButton which);

    // The account a grid row belongs to (1 to 14).
    static int account_of_row(int row);
    // update_account_info: one account's quarters and averages from its a, b and c.
    void update_account_info(int account);

    // The header row from nmddate.dat: as the screen opens, or in the form
    // the quarter dialog gives it once it has saved ("Account", "Oldest").
    void set_quarter_headers(bool after_quarter_saved);

    // save_pt_12a: the grid to decay.dat's layout. No checks.
    void write(const std::string& file_name, Integer& status) override;

private:
    void read_shared_tables() override;
    void set_cell_properties() override;
    void set_headers() override;
    std::string set_data_fields() override;
    void locate_controls() override;
    void cell_changed(int col, int row) override;
    // The quarter dialog closes first; a Cancel at its question keeps the
    // dialog open and lets this screen close.
    bool close_dependents() override;

    void on_key_down(int& key);
    void move_one_quarter();
    void zero_out();

    forms::Label* heading_ = nullptr;
    forms::CommandButton* zero_ = nullptr;
    forms::CommandButton* move_ = nullptr;
    forms::CommandButton* latest_ = nullptr;
    std::string titles_problem_;
};

const ParamScreenSpec& decay_rates_spec();
ScreenModule decay_rates_module();
// The open screen's writer; nothing while it is not open.
void save_pt_12a(const std::string& file_name);

extern const char* const decay_move_question;
extern const char* const decay_zero_question;

}  // namespace tessaly::alm
