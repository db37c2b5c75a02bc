// The offer of imported rows to a Part 1 screen: read at opening, consumed by
// the merge, withdrawn by the reset only after a merge of the same opening.
#include "almgui/import/update_status.h"
#include "platform/runtime/errors.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using test_rig::ImportRig;

// Plays both sides of the Part 1B status file: a test writes "1" as an import run would, then
// makes the screen's calls and reads the file back. The offer sets the part's import_pending entry
// from the file, noting a merge clears that entry, and the reset writes "0" only while a noted
// merge is outstanding. The mark lives between calls, outside the file, so the order of calls
// decides each result.
class UpdateStatus : public ImportRig {
protected:
    void status(const std::string& bytes) { scenario_file("Part1B_update_status.dat", bytes); }
    std::string status() { return scenario_bytes("Part1B_update_status.dat"); }
};

TEST_F(UpdateStatus, OpeningOffersTheRowsOnlyWhenTheFileHoldsOne) {
    struct Case {
        const char* bytes;  // nullptr: no file
        bool offered;
    };
    // Blanks around the 1 are accepted; any other content, an empty file or no file at all means
    // no offer.
    const Case cases[] = {{"1\r\n", true}, {" 1 \r\n", true}, {"0\r\n", false}, {"2\r\n", false},
                          {"", false},     {"x\r\n", false},  {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "no file");
        // Without this the no-file case would find the file left by the case before it.
        std::filesystem::remove(dir / "ALM01" / "Part1B_update_status.dat");
        if (c.bytes) status(c.bytes);
        // Starts the flag at the opposite of the expected value, so an offer that left it
        // untouched would fail: for "1" it begins false and must become true.
        import_pending[2] = !c.offered;
        EXPECT_EQ(offer_imported_rows(ImportPart::P1B), c.offered);
        EXPECT_EQ(import_pending[2], c.offered);
    }
}

TEST_F(UpdateStatus, UnmergedRowsStayOfferedThroughSavesAndCloses) {
    status("1\r\n");
    ASSERT_TRUE(offer_imported_rows(ImportPart::P1B));
    reset_part1b_update_status();
    EXPECT_EQ(status(), "1\r\n");
    // The next opening offers them again.
    EXPECT_TRUE(offer_imported_rows(ImportPart::P1B));
}

TEST_F(UpdateStatus, AMergeIsWithdrawnByTheNextResetOnce) {
    status("1\r\n");
    ASSERT_TRUE(offer_imported_rows(ImportPart::P1B));
    note_imported_rows_merged(ImportPart::P1B);
    EXPECT_FALSE(import_pending[2]);
    reset_part1b_update_status();
    EXPECT_EQ(status(), "0\r\n");

    // Still the same opening: a new import is not withdrawn by later saves.
    status("1\r\n");
    // The first reset used up the mark, so this one must leave the new "1" alone.
    reset_part1b_update_status();
    EXPECT_EQ(status(), "1\r\n");
}

TEST_F(UpdateStatus, AnImportWhileTheScreenIsOpenIsNotWithdrawnByItsSave) {
    status("0\r\n");
    ASSERT_FALSE(offer_imported_rows(ImportPart::P1B));
    status("1\r\n");  // the import run, while the screen is open
    reset_part1b_update_status();
    EXPECT_EQ(status(), "1\r\n");
}

TEST_F(UpdateStatus, AResetThatCannotWriteKeepsItsMarkForTheNextOne) {
    status("1\r\n");
    offer_imported_rows(ImportPart::P1B);
    note_imported_rows_merged(ImportPart::P1B);
    // Makes the next write fail, which is the reset's own; the 0 below turns the failure off
    // again.
    rt::fail_nth_write_for_tests(1);
    EXPECT_THROW(reset_part1b_update_status(), rt::RuntimeError);
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(status(), "1\r\n");
    // No second merge is noted here, so writing "0" proves the mark outlived the throw.
    reset_part1b_update_status();
    EXPECT_EQ(status(), "0\r\n");
}

TEST_F(UpdateStatus, EachResetWritesItsOwnPartsFile) {
    const std::pair<ImportPart, void (*)()> resets[] = {
        {ImportPart::P1A, reset_part1a_update_status}, {ImportPart::P1B, reset_part1b_update_status},
        {ImportPart::P1C, reset_part1c_update_status}, {ImportPart::P1D, reset_part1d_update_status},
        {ImportPart::P1G, reset_part1g_update_status}, {ImportPart::P1H, reset_part1h_update_status},
    };
    for (const auto& [part, reset] : resets) {
        SCOPED_TRACE(std::string(part_label(part)));
        const std::string file = update_status_file(part);
        scenario_file(file, "1\r\n");
        offer_imported_rows(part);
        note_imported_rows_merged(part);
        EXPECT_EQ(import_pending[static_cast<size_t>(part)], false);
        reset();
        EXPECT_EQ(scenario_bytes(file), "0\r\n");
    }
    // The loop takes its file names from update_status_file itself, so one name is spelled out
    // here.
    EXPECT_EQ(update_status_file(ImportPart::P1H), "Part1H_update_status.dat");
}

}  // namespace
}  // namespace tessaly::alm::import
