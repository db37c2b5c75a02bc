#pragma once
// Part 3 `Member_certs`: the certificates of statement lines 98-103 spread
// over 68 maturity buckets (the 60 months after the statement date, years 6
// to 12, after 12 years), with live row and column totals. Saving writes
// certs.dat and puts the line totals into the statement's lines 98-103 and
// their grand total into line 104, with the statement's totals and balancing
// line recomputed; both files are replaced together or not at all.
//
// Totals are summed in 64 bits. A total the statement cannot hold (beyond
// 2,147,483,647 thousand) shows red and the save is refused with a message,
// instead of wrapping into a wrong statement.
#include <cstdint>
#include <memory>
#include <string>

#include "almgui/core/grid_base.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

enum class CertsButton { MoveUp, ZeroOut, Save, Close };

inline constexpr int certs_bucket_count = 68;  // grid rows 1..68
inline constexpr int certs_line_count = 6;     // statement lines 98..103, grid columns 1..6
inline constexpr int certs_total_row = 69;
inline constexpr int certs_total_col = 7;

// On the grid base: open(), is_open(), the changed flag, Save, Close and the
// closing prompt are the base's; the question names the edition's Part.
class MemberCertsScreen : public GridBase {
public:
    MemberCertsScreen();
    ~MemberCertsScreen() override;

    grid::Sheet& grid();
    forms::Control& button(CertsButton which);

    // The build-up steps of opening, in this order.
    void A_Locate_Controls();
    void B_set_cell_properties();
    void C_set_headers();
    void D_set_row_titles();
    void E_set_data_fields();

    // Recomputes every row and column total from the input cells.
    void pt_2_total();
    void set_cell_to_total(int row, int col, std::int64_t amount);

    // The amount a cell shows (input or total).
    std::int64_t amount(int row, int col) const;

    // Writes the grid to the named file (placed by data_location); with
    // `update_statement`, also finance.dat at the same place, as one unit.
    // False, after the message, when a total does not fit the statement
    // (nothing is written). Throws rt::RuntimeError when a file cannot be
    // written or the statement read; then no file changes.
    bool write(const std::string& file_name, bool update_statement);

    std::string closing_question() const override;

private:
    void load_screen() override;
    bool write_for_save() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

MemberCertsScreen* member_certs_screen();
void open_member_certs();
void destroy_member_certs();  // tests

ScreenModule member_certs_module();

// Save, the closing question, the run and the save-all: the open screen's
// grid to the named file and its totals into the statement. False (status
// -1 for the callers that keep one) when a total does not fit. Nothing
// while the screen is closed.
bool save_pt_3(const std::string& file_name);

// The column heading of a short title: its two lines, split at the first "\"
// or "#" in characters 2 to 12 ("#" shows as "/"), else after character 6,
// each trimmed.
std::string certs_heading_of_short_title(const std::string& short_title);

extern const char* const certs_move_up_question;
extern const char* const certs_move_up_notice;
extern const char* const certs_zero_out_question;
extern const char* const certs_total_too_large_message;

}  // namespace tessaly::alm
