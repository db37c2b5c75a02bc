/*
 * Checks the shared list of printers behind printers() and current_printer(): its order, the
 * lookup by name, and which entry is current or default. The list outlives a single test, so the
 * fixtures fill it before a test and clear it afterwards. The second fixture hands over a function
 * that fetches the system's printers later, and counts its calls to show when the list really
 * needs them. Comparing addresses, not names, proves which printer object was chosen.
 */
#include <gtest/gtest.h>

#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"

namespace tessaly::print {
namespace {

class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override {
        laser = std::make_shared<RecordingPrinter>("Office Laser");
        inkjet = std::make_shared<RecordingPrinter>("HP InkJet");
        pdf = std::make_shared<RecordingPrinter>("ZOMETPDF450");
        printers().reset({laser, inkjet, pdf});
    }
    void TearDown() override { printers().clear(); }

    // The test shares ownership with the list, so these printers stay usable after the list has
    // removed them.
    std::shared_ptr<RecordingPrinter> laser, inkjet, pdf;
};

TEST_F(PrintersTest, KeepsSystemOrder_FirstIsCurrentAndDefault) {
    EXPECT_EQ(printers().device_names(), (std::vector<std::string>{"Office Laser", "HP InkJet", "ZOMETPDF450"}));
    EXPECT_EQ(printers().current_name(), "Office Laser");
    EXPECT_EQ(printers().default_name(), "Office Laser");
    EXPECT_EQ(&current_printer(), laser.get());
}

TEST_F(PrintersTest, SwitchByName_IgnoresCaseUnlessExactIsAsked) {
    EXPECT_TRUE(printers().set_current("zometpdf450"));
    EXPECT_EQ(&current_printer(), pdf.get());
    // The name is there in another case, so an exact match fails, and a failed switch leaves the
    // PDF printer current.
    EXPECT_FALSE(printers().set_current("hp inkjet", Match::Exact));
    EXPECT_EQ(&current_printer(), pdf.get());
    EXPECT_TRUE(printers().set_current("HP InkJet", Match::Exact));
    EXPECT_EQ(&current_printer(), inkjet.get());
}

TEST_F(PrintersTest, UnknownName_LeavesCurrentPrinter) {
    printers().set_current("HP InkJet");
    // An existing name with more text after it is no match, and neither is an empty name.
    EXPECT_FALSE(printers().set_current("HP InkJet 2"));
    EXPECT_FALSE(printers().set_current(""));
    EXPECT_EQ(printers().current_name(), "HP InkJet");
}

TEST_F(PrintersTest, RequireUnknownName_ThrowsErrorNamingThePrinter) {
    EXPECT_EQ(&printers().require("office laser"), laser.get());
    try {
        printers().require("Plotter");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::no_such_printer);
        EXPECT_NE(std::string(e.what()).find("\"Plotter\" does not exist"), std::string::npos) << e.what();
    }
}

TEST_F(PrintersTest, RememberAndRestore_BringBackPrinterAndOrientation) {
    laser->set_orientation(Orientation::Landscape);
    PrinterChoice before = printers().remember();
    EXPECT_EQ(before.device_name, "Office Laser");

    printers().set_current("ZOMETPDF450");
    // The remembered choice carries the orientation as a value, Landscape, so it can be given to
    // another printer too.
    current_printer().set_orientation(before.orientation);
    laser->set_orientation(Orientation::Portrait);  // changed meanwhile by someone else

    // Restoring does two things: it makes the laser current and writes Landscape back over the
    // Portrait set meanwhile.
    EXPECT_TRUE(printers().restore(before));
    EXPECT_EQ(&current_printer(), laser.get());
    EXPECT_EQ(laser->orientation(), Orientation::Landscape);
    EXPECT_EQ(pdf->orientation(), Orientation::Landscape);  // the chosen printer keeps what it was given
}

TEST_F(PrintersTest, RestoreOfARemovedPrinter_FailsAndKeepsCurrent) {
    PrinterChoice before = printers().remember();
    printers().set_current("HP InkJet");
    printers().remove("Office Laser");
    // The choice is found again by device name. With that printer gone, restore reports false and
    // the inkjet stays current.
    EXPECT_FALSE(printers().restore(before));
    EXPECT_EQ(printers().current_name(), "HP InkJet");
}

TEST_F(PrintersTest, RemovingTheCurrentPrinter_MakesTheFirstCurrent) {
    printers().set_current("ZOMETPDF450");
    EXPECT_TRUE(printers().remove("zometpdf450"));
    EXPECT_EQ(printers().current_name(), "Office Laser");
    EXPECT_FALSE(printers().remove("ZOMETPDF450"));
}

TEST_F(PrintersTest, DuplicateNames_AreNotAdded) {
    // Names that differ in case alone count as duplicates, so the list keeps its three entries.
    EXPECT_FALSE(printers().add(std::make_shared<RecordingPrinter>("office LASER")));
    EXPECT_FALSE(printers().add(nullptr));
    EXPECT_EQ(printers().count(), 3);
}

TEST_F(PrintersTest, DefaultPrinter_IsSwitchedByNameWithoutTouchingCurrent) {
    EXPECT_TRUE(printers().set_default("hp inkjet"));
    EXPECT_EQ(printers().default_name(), "HP InkJet");
    EXPECT_EQ(printers().current_name(), "Office Laser");
    EXPECT_FALSE(printers().set_default("Plotter"));
    EXPECT_EQ(printers().default_name(), "HP InkJet");
}

TEST_F(PrintersTest, IndexOutOfRange_Throws) {
    // The fixture's three printers have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(printers().at(3), std::out_of_range);
    EXPECT_THROW(printers().at(-1), std::out_of_range);
}

TEST(PrintersEmpty, CurrentPrinterIsAStandInThatPrintsNowhere) {
    printers().clear();
    EXPECT_EQ(printers().count(), 0);
    EXPECT_EQ(printers().current_name(), "");
    // With an empty list, current_printer() still gives something that can be printed on, so
    // callers need no check first. The list does not count it or find it by name.
    current_printer().print_line("nothing");
    current_printer().end_doc();
    EXPECT_EQ(printers().find("anything"), -1);
}

// The program adds its own PDF printer and defers asking the system for the
// rest; every use but a hit of contains() must see what an eager fill gives.
class DeferredSystemPrinters : public ::testing::Test {
protected:
    void SetUp() override {
        printers().clear();
        printers().add(pdf);
    }
    // A lookup that has not run still holds this fixture's address. Clearing the list drops it
    // before the fixture is gone.
    void TearDown() override { printers().clear(); }

    void defer(std::vector<std::shared_ptr<Printer>> system, std::string default_name) {
        // The list and the default name are captured by value because the function runs after
        // defer() has returned; this is captured to count the calls.
        printers().defer_system_printers([this, system, default_name] {
            ++lookups;
            return SystemPrinters{system, default_name};
        });
    }

    std::shared_ptr<RecordingPrinter> laser = std::make_shared<RecordingPrinter>("Office Laser");
    std::shared_ptr<RecordingPrinter> inkjet = std::make_shared<RecordingPrinter>("HP InkJet");
    std::shared_ptr<RecordingPrinter> pdf = std::make_shared<RecordingPrinter>("ZOMETPDF450");
    int lookups = 0;
};

TEST_F(DeferredSystemPrinters, AskingForAPrinterAlreadyThere_DoesNotLookUp) {
    defer({laser, inkjet}, "HP InkJet");
    EXPECT_TRUE(printers().contains("ZOMETPDF450", Match::Exact));
    EXPECT_EQ(lookups, 0);
    // This name is not in the list yet, so the miss makes the lookup run, and the laser it brings
    // then matches.
    EXPECT_TRUE(printers().contains("office laser"));
    EXPECT_EQ(lookups, 1);
}

TEST_F(DeferredSystemPrinters, FirstUse_GivesWhatAFillInSystemOrderGives) {
    defer({laser, inkjet}, "HP InkJet");
    EXPECT_EQ(printers().current_name(), "HP InkJet");
    // The PDF printer was added first but comes last: system printers go in front of the program's
    // own.
    EXPECT_EQ(printers().device_names(), (std::vector<std::string>{"Office Laser", "HP InkJet", "ZOMETPDF450"}));
    EXPECT_EQ(printers().default_name(), "HP InkJet");
    EXPECT_EQ(printers().find("ZOMETPDF450"), 2);
    // One more use, to show that the lookup does not run a second time.
    printers().count();
    EXPECT_EQ(lookups, 1);
}

TEST_F(DeferredSystemPrinters, WithoutADefault_TheFirstSystemPrinterIsCurrent) {
    defer({laser, inkjet}, "");
    // The PDF printer was alone in the list before the lookup, yet it does not stay current once
    // the system has a printer.
    EXPECT_EQ(&current_printer(), laser.get());
    EXPECT_EQ(printers().default_name(), "Office Laser");
}

TEST_F(DeferredSystemPrinters, WithoutSystemPrinters_TheProgramsOwnStaysCurrent) {
    defer({}, "");
    EXPECT_EQ(&current_printer(), pdf.get());
    EXPECT_EQ(printers().default_name(), "ZOMETPDF450");
    EXPECT_EQ(printers().count(), 1);
}

TEST_F(DeferredSystemPrinters, ASystemPrinterOfTheSameName_TakesItsPlace) {
    auto system_pdf = std::make_shared<RecordingPrinter>("ZOMETPDF450");
    defer({laser, system_pdf}, "");
    EXPECT_EQ(printers().device_names(), (std::vector<std::string>{"Office Laser", "ZOMETPDF450"}));
    // One entry is left for the shared name, and it is the system's object, not the one the
    // program added.
    EXPECT_EQ(&printers().require("ZOMETPDF450"), system_pdf.get());
}

TEST_F(DeferredSystemPrinters, AddingAndSwitching_ComeAfterTheLookup) {
    defer({laser}, "");
    auto later = std::make_shared<RecordingPrinter>("Later");
    EXPECT_TRUE(printers().add(later));
    // The order is the one an eager fill would give: system printers, the program's own, then the
    // late addition. A single lookup serves both the add and the listing.
    EXPECT_EQ(printers().device_names(), (std::vector<std::string>{"Office Laser", "ZOMETPDF450", "Later"}));
    EXPECT_EQ(lookups, 1);
}

TEST_F(DeferredSystemPrinters, ClearDropsALookupNotYetRun) {
    defer({laser}, "");
    printers().clear();
    // Counting would normally run the lookup, so a count of 0 shows that clear() dropped it.
    EXPECT_EQ(printers().count(), 0);
    EXPECT_EQ(lookups, 0);
}

TEST(DeviceNames, CompareWithoutRegardToAsciiCaseOnly) {
    EXPECT_TRUE(same_device_name("ZometPDF450", "ZOMETPDF450"));
    EXPECT_FALSE(same_device_name("ZOMETPDF45", "ZOMETPDF450"));
    // These two bytes differ by 0x20, just as ASCII upper and lower case do, but lie outside ASCII
    // and so must stay different.
    EXPECT_FALSE(same_device_name("\xe9", "\xc9"));
}

}  // namespace
}  // namespace tessaly::print
