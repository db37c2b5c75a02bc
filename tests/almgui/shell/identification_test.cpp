// The identification screen and the Monthly NII Adjustment screen: what
// they read, what they write byte for byte, the main window's labels and
// the closing questions.
#include <gtest/gtest.h>

#include "almgui/shell/identification.h"
#include "almgui/shell/pct30day.h"
#include "tests/almgui/shell/small_screen_rig.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

const std::string kIdent =
    "First Federal CU\r\n12 Main St\r\nSpringfield, IL\r\n62701\r\nPat Doe\r\nCFO\r\n(217) 555-0100\r\npat@ffcu.org\r\n";

// The helpers look their control up again on each call, so no test holds on to a control across a
// close and a reopening.
class Identification : public test::SmallScreenRig {
protected:
    // The screen is destroyed before the rig's own teardown, while what the rig set up is still in
    // place.
    void TearDown() override {
        destroy_identification();
        SmallScreenRig::TearDown();
    }
    // The index counts from zero, so text(4) is the fifth line of ident.dat, the contact's name,
    // and text(6) the telephone.
    forms::TextBox& text(int i) { return identification_form().get<forms::TextBox>("Text", i); }
    forms::CommandButton& save() { return identification_form().get<forms::CommandButton>("Command2"); }
    // The click only asks to close. After an edit the answer to the question decides whether the
    // form unloads, so tests check loaded() afterwards.
    void close() { identification_form().get<forms::CommandButton>("Command1").user_click(); }
    std::string label(const char* name) { return main->get<forms::Label>(name).display_text(); }
};

TEST_F(Identification, Open_ShowsTheEightLinesAndStartsUnchanged) {
    folder.write("ident.dat", kIdent);
    open_identification();
    EXPECT_EQ(text(0).text(), "First Federal CU");
    EXPECT_EQ(text(3).text(), "62701");
    EXPECT_EQ(text(7).text(), "pat@ffcu.org");
    EXPECT_EQ(text(0).max_length(), 48);
    EXPECT_EQ(text(6).max_length(), 19);
    // Opening marks the part open but not changed, and Save stays disabled until an edit. Closing
    // in that state asks nothing and leaves the file's bytes alone.
    EXPECT_TRUE(part_open[Screen::Identification]);
    EXPECT_FALSE(part_changed[Screen::Identification]);
    EXPECT_FALSE(save().enabled());
    close();
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(kIdent, folder.read("ident.dat"));
}

// One edit has to come out in two forms: the file keeps the three trailing blanks as typed, while
// the main window's label drops them and still displays the ampersand.
TEST_F(Identification, Save_KeepsTrailingBlanksInTheFileAndShowsTheNameTrimmedWithItsAmpersand) {
    folder.write("ident.dat", kIdent);
    open_identification();
    text(0).user_replace("Smith & Jones   ");
    EXPECT_TRUE(save().enabled());
    save().user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(std::string("Smith & Jones   \r\n12 Main St\r\nSpringfield, IL\r\n62701\r\nPat Doe\r\nCFO\r\n"
                                "(217) 555-0100\r\npat@ffcu.org\r\n"),
                    folder.read("ident.dat"));
    EXPECT_EQ(label("Label1"), "Smith & Jones");
    EXPECT_EQ(label("Label2"), "Pat Doe");
    EXPECT_EQ(label("Label3"), "(217) 555-0100");
    EXPECT_FALSE(part_changed[Screen::Identification]);
    EXPECT_FALSE(save().enabled());
    // The caret waits at the start of the name; the next field selects all.
    EXPECT_TRUE(text(0).has_focus());
    EXPECT_EQ(text(0).sel_start(), 0);
    EXPECT_EQ(text(0).sel_length(), 0);
    identification_form().user_tab();
    EXPECT_TRUE(text(1).has_focus());
    EXPECT_EQ(text(1).sel_length(), static_cast<int>(text(1).text().size()));
}

// Answering Yes has to do all that Save does, the file and the labels, and then let the form
// unload.
TEST_F(Identification, CloseChanged_AsksAndYesRewritesTheFileAndTheLabels) {
    folder.write("ident.dat", kIdent);
    open_identification();
    text(4).user_replace("Lee Roe");
    user.answer(dialogs::Answer::Yes);
    close();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n the identification?");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_FALSE(identification_form().loaded());
    EXPECT_NE(folder.read("ident.dat").find("\r\nLee Roe\r\n"), std::string::npos);
    EXPECT_EQ(label("Label2"), "Lee Roe");
}

// The two answers are used in order: the first close gets Cancel and the second gets No.
TEST_F(Identification, CloseChanged_NoWritesNothingCancelStaysOpen) {
    folder.write("ident.dat", kIdent);
    open_identification();
    text(1).user_replace("1 Elm St");
    user.answer(dialogs::Answer::Cancel).answer(dialogs::Answer::No);
    close();
    // Cancel keeps the form loaded, raises close_cancelled and puts the focus on the first field,
    // although the edit was made in the second.
    EXPECT_TRUE(identification_form().loaded());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(text(0).has_focus());
    close();
    EXPECT_FALSE(identification_form().loaded());
    EXPECT_BYTES_EQ(kIdent, folder.read("ident.dat"));
}

// Clicking the label makes the close ask its question although no text was edited and Save is
// still disabled. Yes then writes back the same bytes.
TEST_F(Identification, NameLabelClick_OffersToSaveTheUneditedTexts) {
    folder.write("ident.dat", "Smith & Jones\r\n\r\n\r\n\r\nPat\r\n\r\n555\r\n\r\n");
    open_identification();
    identification_form().get<forms::Label>("Label", 0).user_click();
    EXPECT_FALSE(save().enabled());
    user.answer(dialogs::Answer::Yes);
    close();
    EXPECT_EQ(shown().size(), 1u);
    // Empty fields are written as bare line ends, so the lines after them keep their positions.
    EXPECT_BYTES_EQ(std::string("Smith & Jones\r\n\r\n\r\n\r\nPat\r\n\r\n555\r\n\r\n"), folder.read("ident.dat"));
    EXPECT_EQ(label("Label1"), "Smith & Jones");
}

TEST_F(Identification, MissingOrShortFile_OpensWithEmptyFieldsAndSavesEightLines) {
    folder.write("ident.dat", "Only a name\r\n");
    open_identification();
    EXPECT_EQ(text(0).text(), "Only a name");
    EXPECT_EQ(text(7).text(), "");
    text(7).user_replace("x@y.org");
    save().user_click();
    EXPECT_BYTES_EQ(std::string("Only a name\r\n\r\n\r\n\r\n\r\n\r\n\r\nx@y.org\r\n"), folder.read("ident.dat"));
    close();

    // With no file at all the screen opens empty, and closing it unchanged must not create one.
    std::filesystem::remove(folder / "ident.dat");
    open_identification();
    EXPECT_EQ(text(0).text(), "");
    close();
    EXPECT_FALSE(std::filesystem::exists(folder / "ident.dat"));
}

// The first write is made to fail. The old bytes have to survive and the part must stay changed
// with Save enabled, so that the user can try again.
TEST_F(Identification, FailedWrite_KeepsTheFileAndTheChanges) {
    folder.write("ident.dat", kIdent);
    open_identification();
    text(0).user_replace("New Name");
    rt::fail_nth_write_for_tests(1);
    user.answer(dialogs::Answer::OK);
    save().user_click();
    // The failure switch is set back to 0 here, so that later writes are not affected.
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_BYTES_EQ(kIdent, folder.read("ident.dat"));
    EXPECT_TRUE(part_changed[Screen::Identification]);
    EXPECT_TRUE(save().enabled());
    // The label is still empty because opening the screen does not fill it and the failed save
    // must not.
    EXPECT_EQ(label("Label1"), "");
}

// ---- Monthly NII adjustment ---------------------------------------------------

class Pct30Day : public test::SmallScreenRig {
protected:
    // As above, the screen is destroyed before the rig is taken down.
    void TearDown() override {
        destroy_pct30day();
        SmallScreenRig::TearDown();
    }
    forms::EditDouble& field() { return pct30day_form().get<forms::EditDouble>("fppct30day"); }
    forms::CommandButton& save() { return pct30day_form().get<forms::CommandButton>("Command2"); }
    void close() { pct30day_form().get<forms::CommandButton>("Command1").user_click(); }
};

// The two scenarios hold different values, .75 and 40, so the second opening shows that the file
// is read again from whichever scenario is current.
TEST_F(Pct30Day, Open_ShowsTheScenariosOwnValueAndTheExplanation) {
    scenario_file("pct30day.dat", " .75 \r\n", 1);
    scenario_file("pct30day.dat", " 40 \r\n", 2);
    open_pct30day();
    EXPECT_DOUBLE_EQ(field().value(), 0.75);
    EXPECT_EQ(pct30day_form().get<forms::TextBox>("Text1").text(), pct30day_explanation);
    EXPECT_FALSE(save().enabled());
    close();
    EXPECT_TRUE(shown().empty());
    current_scenario = 2;
    open_pct30day();
    EXPECT_DOUBLE_EQ(field().value(), 40);
}

// The number is written with a blank before and after it: 2.5 becomes " 2.5 " and the line end.
TEST_F(Pct30Day, Save_WritesThePercentInPrintForm) {
    scenario_file("pct30day.dat", " 0 \r\n");
    open_pct30day();
    EXPECT_TRUE(field().user_enter("2.5"));
    EXPECT_TRUE(save().enabled());
    save().user_click();
    EXPECT_BYTES_EQ(std::string(" 2.5 \r\n"), scenario_bytes("pct30day.dat"));
    EXPECT_FALSE(save().enabled());
    EXPECT_FALSE(part_changed[Screen::Pct30Day]);
    // The file's single-precision value is taken as its text reads, so that
    // saving it again writes .1, not a float's nearest double.
    close();
    scenario_file("pct30day.dat", " .1 \r\n");
    open_pct30day();
    // The comparison is exact on purpose. The float nearest .1, widened to double, is about
    // 0.100000001490116 and would fail here.
    EXPECT_EQ(field().value(), 0.1);
}

// Too large, empty and not a number are each refused: the entry returns false, the old 5 stays and
// the part is not marked changed. An empty entry does not count as zero.
TEST_F(Pct30Day, EntryOutsideZeroToHundred_IsRefused) {
    scenario_file("pct30day.dat", " 5 \r\n");
    open_pct30day();
    EXPECT_FALSE(field().user_enter("150"));
    EXPECT_FALSE(field().user_enter(""));
    EXPECT_FALSE(field().user_enter("ten"));
    EXPECT_DOUBLE_EQ(field().value(), 5);
    EXPECT_FALSE(part_changed[Screen::Pct30Day]);
}

TEST_F(Pct30Day, CloseChanged_AsksYesWritesCancelStays) {
    scenario_file("pct30day.dat", " 5 \r\n");
    open_pct30day();
    // Zero is the lower end of the range and is accepted, so it counts as a change from 5.
    field().user_enter("0");
    user.answer(dialogs::Answer::Cancel).answer(dialogs::Answer::Yes);
    close();
    EXPECT_TRUE(pct30day_form().loaded());
    EXPECT_TRUE(close_cancelled);
    close();
    // The question appears once for each close, first answered with Cancel and then with Yes,
    // hence two equal texts.
    EXPECT_EQ(shown(), (std::vector<std::string>(
                           2, "Do you wish to save the changes in\n the % of Interest Income on a 30 Day Basis?")));
    EXPECT_FALSE(pct30day_form().loaded());
    EXPECT_BYTES_EQ(std::string(" 0 \r\n"), scenario_bytes("pct30day.dat"));
    open_pct30day();
    EXPECT_DOUBLE_EQ(field().value(), 0);
}

// With no file the field starts at zero, and the first save creates the file.
TEST_F(Pct30Day, MissingFile_ShowsZeroAndTheFirstSaveWritesIt) {
    open_pct30day();
    EXPECT_DOUBLE_EQ(field().value(), 0);
    field().user_enter("12");
    save().user_click();
    EXPECT_BYTES_EQ(std::string(" 12 \r\n"), scenario_bytes("pct30day.dat"));
}

}  // namespace
