// Files as spreadsheet programs save them: two holdings files typed into a
// spreadsheet (amounts with thousands commas, dates month first, one with a
// date typed year first), saved as CSV by LibreOffice Calc and by gnumeric
// with their default options, and once by LibreOffice with semicolons.
// Each imports as the file it was made from, or is refused by line and
// column, through the Import menu's drivers.
#include <gtest/gtest.h>

#include "almgui/import/import_run.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using dialogs::Answer;

class SpreadsheetExports : public test_rig::ImportRig {
protected:
    // The user chooses the fixture and imports it in the format of `code`;
    // the boxes shown.
    std::vector<std::string> import(const std::string& name, Integer code) {
        export_file(name, test::read_bytes(test::fixture("import/spreadsheets/" + name)));
        choose(name);
        user.clear_log();
        user.answer(Answer::OK);
        if (code < 10)
            import_investments(code);
        else
            import_mbls(code);
        return user.texts();
    }
    std::vector<std::string> staged(const std::vector<const char*>& files) {
        std::vector<std::string> bytes;
        for (const char* f : files) bytes.push_back(scenario_bytes(f));
        return bytes;
    }
    std::string unreadable(const std::string& name, int line, const std::string& why) {
        return "Line " + std::to_string(line) + " of the CSV file " + export_path(name) + " could not be read: " +
               why + "\nNothing was imported; the data of the last import is kept.";
    }
};

const std::vector<const char*> kInvest = {"Part1AInvest.dat", "Part1BInvest.dat", "Part1CInvest.dat",
                                          "Part1DInvest.dat"};
const std::vector<const char*> kLoans = {"Part1GMBLS.dat", "Part1HMBLS.dat"};

// A bond whose CPR and average life say "n/a", a fixed and a variable
// mortgage pool, and a total whose factor is -1.
TEST_F(SpreadsheetExports, ViningSparksFromLibreOfficeStagesWhatItsSourceStagesAndGnumericsDatesAreRefused) {
    EXPECT_EQ(import("vining_source.csv", 4),
              (std::vector<std::string>{"REMINDER MESSAGE!\n\nIn order to complete the Investment Import Process,\n"
                                        "activate the Enter Data screens for Parts 1A, 1B and 1D\n"
                                        "and click the Update with Imported Data Commands."}));
    const auto source = staged(kInvest);
    EXPECT_EQ(source[0].rfind("912828AB1    US Treasury", 0), 0u) << source[0];
    EXPECT_EQ(import("vining_libreoffice.csv", 4).size(), 1u);
    EXPECT_EQ(staged(kInvest), source);

    const auto before = scenario_snapshot();
    EXPECT_EQ(import("vining_iso_date_libreoffice.csv", 4),
              (std::vector<std::string>{unreadable("vining_iso_date_libreoffice.csv", 2,
                                                   "the maturity date \"2031-06-15\" in column 5 is not a date in the "
                                                   "form month/day/year, such as 06/15/2031")}));
    EXPECT_EQ(import("vining_gnumeric.csv", 4),
              (std::vector<std::string>{unreadable("vining_gnumeric.csv", 2,
                                                   "the maturity date \"2031/06/15\" in column 5 is not a date in the "
                                                   "form month/day/year, such as 06/15/2031")}));
    EXPECT_EQ(import("vining_semicolons_libreoffice.csv", 4),
              (std::vector<std::string>{"The file " + export_path("vining_semicolons_libreoffice.csv") +
                                        " separates its columns with semicolons, not commas. Save it again as CSV "
                                        "with commas between the columns (in the spreadsheet's CSV options, choose "
                                        "the comma as the field separator), then import it."}));
    EXPECT_EQ(scenario_snapshot(), before);
}

// Amounts with "$" and "%", a line of credit, and a total without a payment
// type that ends the loans.
TEST_F(SpreadsheetExports, GenericLoansFromLibreOfficeStageWhatTheirSourceStagesAndOtherDatesAreRefused) {
    EXPECT_EQ(import("generic_source.csv", 14),
              (std::vector<std::string>{"REMINDER MESSAGE!\n\nIn order to complete the MBL Import Process,\n"
                                        "activate the Enter Data screens for Parts 1G and 1H\n"
                                        "and click the Update with Imported Data Commands."}));
    const auto source = staged(kLoans);
    EXPECT_EQ(import("generic_libreoffice.csv", 14).size(), 1u);
    EXPECT_EQ(staged(kLoans), source);

    const auto before = scenario_snapshot();
    EXPECT_EQ(import("generic_iso_date_libreoffice.csv", 14),
              (std::vector<std::string>{unreadable("generic_iso_date_libreoffice.csv", 3,
                                                   "the date \"2010-01-01\" in column 4 is not a date in the form "
                                                   "month/day/year, such as 06/15/2031")}));
    EXPECT_EQ(import("generic_gnumeric.csv", 14),
              (std::vector<std::string>{unreadable("generic_gnumeric.csv", 2,
                                                   "the date \"2005/06/15\" in column 4 is not a date in the form "
                                                   "month/day/year, such as 06/15/2031")}));
    EXPECT_EQ(scenario_snapshot(), before);
}

}  // namespace
}  // namespace tessaly::alm::import
