#pragma once
// What a restore writes in place of three files of a backup: the prepayment
// modes of Part 8 and the seasonality modes of Part 9, each with the
// program's standard modes put back and the user's own modes kept, and the
// chart of accounts with its fixed first line. Every restore screen calls
// these same conversions.
//
// They see each file as lines of text, never as values: a line kept is
// written as it was read, and every line written ends with CR LF. A
// conversion never writes a shorter file than a complete one: an input too
// short for it throws RestoreConversionError and gives nothing.
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaly::alm {

// A backup's file that a conversion cannot take; what() names the file.
class RestoreConversionError : public std::runtime_error {
public:
    RestoreConversionError(std::string file, const std::string& what)
        : std::runtime_error(what), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// The 24 modes of prepay.dat: P-2 to P-4, P-8 to P-10, P-14 to P-16 and P-20
// to P-22 written as the standard modes, the twelve others as read. Lines
// past the 24th are dropped.
std::string Restore_Pt_8(std::string_view prepay_dat);
// The 24 modes of season.dat: S-1 to S-4 of each group of six written as the
// standard modes, S-5 and S-6 of each as read.
std::string Restore_Pt_9(std::string_view season_dat);
// financex.ttl with line 1 the fixed cash line and every later line as read.
std::string Restore_Finance_titles(std::string_view financex_ttl);

// ---- frmbs.dat of version 8 ---------------------------------------------------------

// The statement date a conversion works from, read from the almdates.dat
// being restored into local values (the program's own date is not used).
struct RestoreStatementDate {
    long month = 0;
    long year_2digit = 0;
    long key = 0;  // yyyymmdd
};
// Throws RestoreConversionError naming almdates.dat when it holds no valid date.
RestoreStatementDate restore_statement_date(std::string_view almdates_dat);

// True when every counted record of frmbs.dat holds the 21 values of the
// version 8 layout after its two texts (and the file holds every record).
bool frmbs_holds_version_8_records(std::string_view frmbs_dat);

// frmbs.dat of version 8 in the layout of data version 910: each record
// gains the interest-only end date, and its original term and origination
// date change places. A DUS bond (type 3) gets a term of 30 years and an
// origination date ten years before its maturity, or the statement date
// when that lies later; `date` is read only for such a record (nullptr
// then refuses the file, naming almdates.dat). Throws RestoreConversionError
// for a file that is not complete in the version 8 layout.
std::string restore_pt_1b(std::string_view frmbs_dat, const RestoreStatementDate* date);

// The fixed first line of the restored chart of accounts.
inline constexpr std::string_view restored_cash_title = "  1,CASH                    ,CASH            ,";

// The lines of a file as the runtime reads them (CR LF, LF or a lone CR
// ends one; a Ctrl-Z ends the file).
size_t count_text_lines(std::string_view bytes);

}  // namespace tessaly::alm

namespace tessaly::alm {

// ---- The other version 8 files -------------------------------------------------------
// Each takes the version 8 file of the backup and gives it in the layout of
// data version 910; a file that is not complete for its layout (every
// counted record; 13, 88, 24, 18 and 9 lines) throws RestoreConversionError.

// vrbonds.dat: each record gains the sixteen values of the floating-rate
// kinds, set to their neutral values, and investment type 1.
std::string restore_pt_1c(std::string_view vrbonds_dat);
// frmbls.dat: "$ per 100" (5) becomes 6; the one further term becomes both
// the interest-only and the balloon term.
std::string restore_pt_1e(std::string_view frmbls_dat);
// vrmbls.dat: "$ per 100" (7) becomes 8; the further term as for 1E.
std::string restore_pt_1f(std::string_view vrmbls_dat);
// shock.dat: the four index-rate lines and the four stress lines added.
std::string restore_pt_5a(std::string_view shock_dat);
// fmvinc.dat: the market rate and the % of par each in a field of its own.
std::string restore_pt_5c(std::string_view fmvinc_dat);
// frate.dat and vrate.dat: the balloon term repeated as the interest-only term.
std::string restore_pt_6(std::string_view frate_dat);
std::string restore_pt_7(std::string_view vrate_dat);
// mbllines.dat: the individual-loan switch (off) between the two of version 8.
std::string restore_mbllines(std::string_view mbllines_dat);

}  // namespace tessaly::alm
