// Part 10B: the months rule, Save that always writes in the writer's form,
// the closing prompt in both editions, the bank captions and the focus after
// Save.
#include "almgui/other_params/certificate_withdrawal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/forms.h"
#include "tests/almgui/other_params/field_screen_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using Block = WithdrawalBlock;

// The empty body keeps the rig as it is. The name groups this Part's tests and is the base from
// which the parameterized fixtures below take open_10b, scenario and user.
class Part10B : public test_rig::FieldScreenRig {};

// One way of leaving a months field without a usable number. Typing 0 and emptying the field must
// both end as 1.
struct MonthsCase {
    const char* name;
    Block block;
    const char* entry;  // what the user leaves in the field
};

class MonthsLeftAtZero : public Part10B, public ::testing::WithParamInterface<MonthsCase> {};

// The check runs when the focus tries to leave the field, so the test types the entry and then
// asks for the focus on the same block's trigger. The refusal, the beep and the corrected 1 all
// come out of that one attempt.
TEST_P(MonthsLeftAtZero, BeepsShowsOneKeepsTheFocusAndMarksTheScreenChanged) {
    const MonthsCase& c = GetParam();
    CertificateWithdrawal& s = open_10b();
    forms::EditDouble& months = s.months(c.block);
    ASSERT_TRUE(months.set_focus());
    ASSERT_TRUE(months.user_enter(c.entry));
    // The beep count runs on for the whole program, so only the difference across the refused move
    // is compared.
    const int beeps = forms::app().beeps();
    EXPECT_FALSE(s.trigger(c.block).set_focus()) << "the focus stays in the months field";
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(months.text(), "1");
    EXPECT_TRUE(months.has_focus());
    EXPECT_TRUE(part_changed[Screen::Withdrawal_of_CERTS]);
    // Once it holds 1 the focus may go, and Save writes the 1.
    EXPECT_TRUE(s.trigger(c.block).set_focus());
    ASSERT_TRUE(s.save_button().user_click());
    const std::string file = scenario("certwith.dat");
    // Counts the lines to skip. Each block takes seven: its trigger, its months and five rates.
    // The first months field follows one line, the shocked one follows 7 + 1 = 8.
    const size_t line = c.block == Block::NoShock ? 1 : 8;
    size_t at = 0;
    // Steps from the found line end past both of its characters, so that at stands on the first
    // character of the next line.
    for (size_t k = 0; k < line; ++k) at = file.find("\r\n", at) + 2;
    // Comparing the line end along with the digit proves that 1 is the whole line; a 12 or a 1.0
    // would fail.
    EXPECT_EQ(file.substr(at, 3), "1\r\n") << file;
}

INSTANTIATE_TEST_SUITE_P(BothBlocks, MonthsLeftAtZero,
                         ::testing::Values(MonthsCase{"NoShockZero", Block::NoShock, "0"},
                                           MonthsCase{"ShockedZero", Block::Shocked, "0"},
                                           MonthsCase{"NoShockEmptied", Block::NoShock, ""}),
                         [](const ::testing::TestParamInfo<MonthsCase>& info) { return std::string(info.param.name); });

// The two fields of a block have different rules. Zero is corrected in months but stands in the
// trigger, while 13 is turned down as it is entered and the field keeps the 3 it had.
TEST_F(Part10B, ATriggerOfZeroStands_AndMonthsBeyondTwelveAreRefused) {
    CertificateWithdrawal& s = open_10b();
    ASSERT_TRUE(s.trigger(Block::NoShock).set_focus());
    ASSERT_TRUE(s.trigger(Block::NoShock).user_enter("0"));
    EXPECT_TRUE(s.months(Block::NoShock).set_focus()) << "a trigger may be 0";
    EXPECT_FALSE(s.months(Block::NoShock).user_enter("13"));
    EXPECT_EQ(s.months(Block::NoShock).value(), 3);
}

// Here the enabled state of Save does not follow the changed flag: the button is live on opening
// with the flag still false, and it goes dead once the file is written. The golden file fixes
// every byte of that unprompted rewrite.
TEST_F(Part10B, SaveRightAfterOpeningRewritesTheFileInTheWritersForm) {
    CertificateWithdrawal& s = open_10b();
    EXPECT_TRUE(s.save_button().enabled()) << "Save writes without changes";
    EXPECT_FALSE(part_changed[Screen::Withdrawal_of_CERTS]);
    EXPECT_EQ(s.rate(Block::NoShock, 0).text(), "1.3") << "a rate shows one decimal";
    ASSERT_TRUE(s.save_button().user_click());
    test::expect_golden("other_params/certwith.dat", scenario("certwith.dat"));
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_TRUE(s.is_open());
}

struct PromptCase {
    const char* name;
    bool bank;
};

// Runs the same prompt through both editions, because its wording must not follow the edition
// although the screen's own captions do.
class Part10BPrompt : public Part10B, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(Part10BPrompt, ClosingWithChangesAsksTheMemberCertificatesTitle_CancelFocusesClose) {
    // The edition is chosen before the screen is opened, since the screen under test must be built
    // in that edition.
    restart_in(GetParam().bank);
    CertificateWithdrawal& s = open_10b();
    ASSERT_TRUE(s.rate(Block::Shocked, 2).set_focus());
    ASSERT_TRUE(s.rate(Block::Shocked, 2).user_enter("9.5"));
    // The answer is queued before the click because the box comes up, and has to be answered,
    // while the click is still being handled.
    user.answer(Answer::Cancel);
    ASSERT_TRUE(s.close_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    // The match is exact, including the blank before the first line break.
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in \nPart 10B - ADJUSTMENT FOR EARLY WITHDRAWAL OF MEMBER "
              "CERTIFICATES\nbefore closing the screen?");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.close_button().has_focus());
    EXPECT_FALSE(item("enter_date_of_run").enabled()) << "held back while 10B is open";

    // The second round starts from the same unsaved 9.5. Yes has to write it, close the Part and
    // so release the menu item that was held back.
    user.answer(Answer::Yes);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(part_open[Screen::Withdrawal_of_CERTS]);
    EXPECT_TRUE(item("enter_date_of_run").enabled());
    // With a line end on both sides, the rate is found only as a complete line and not as part of
    // a longer number.
    EXPECT_NE(scenario("certwith.dat").find("\r\n9.5\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Part10BPrompt,
                         ::testing::Values(PromptCase{"CreditUnion", false}, PromptCase{"Bank", true}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(Part10B, TheBankEditionSpeaksOfFixedRateCertificates) {
    struct Captions {
        const char* title;
        const char* rate;
        const char* heading;
        int heading_shift;
    };
    const Captions cu{"B.  MODEL FOR EARLY WITHDRAWAL OF MEMBER CERTIFICATES:",
                      "3. Estimated withdrawal rate per month for Certificates:",
                      "Remaining Maturity Range for Member Certificates in Months:", 0};
    const Captions bank{"B. ADJUSTMENT FOR EARLY WITHDRAWAL OF CERTIFICATES",
                        "3. Estimated withdrawal rate/month for FR Certificates:",
                        "Remaining Maturity Range for FR Certificates in Months:", 300};
    // Holds the credit-union position of the heading as the base for the bank's shift. The loop
    // must therefore take the credit union first. Block2 is the last to set it, so both bank
    // headings are measured against that one position.
    int cu_left = 0;
    for (bool in_bank : {false, true}) {
        SCOPED_TRACE(in_bank ? "bank" : "credit union");
        restart_in(in_bank);
        const Captions& want = in_bank ? bank : cu;
        forms::Form& f = open_10b().form();
        EXPECT_EQ(f.caption(), "Part 10:  OTHER PARAMETERS");
        EXPECT_EQ(f.get<forms::Label>("Lable1").caption(), want.title);
        for (const char* block : {"Block1", "Block2"}) {
            const std::string b = block;
            EXPECT_EQ(f.get<forms::Label>(b + "RateCaption").caption(), want.rate);
            const forms::Label& heading = f.get<forms::Label>(b + "MaturityHeading");
            EXPECT_EQ(heading.caption(), want.heading);
            if (!in_bank) cu_left = heading.left();
            EXPECT_EQ(heading.left() - cu_left, want.heading_shift);
        }
    }
}

// Clicking Save must not leave the user on the button: the edited rate has the focus again
// afterwards, with the flag cleared and the new value in the file.
TEST_F(Part10B, SaveGivesTheFocusBackToTheFieldChangedLast) {
    CertificateWithdrawal& s = open_10b();
    forms::EditDouble& third_shocked = s.rate(Block::Shocked, 2);
    ASSERT_TRUE(third_shocked.set_focus());
    ASSERT_TRUE(third_shocked.user_enter("6.5"));
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_TRUE(third_shocked.has_focus());
    EXPECT_FALSE(part_changed[Screen::Withdrawal_of_CERTS]);
    EXPECT_NE(scenario("certwith.dat").find("\r\n6.5\r\n"), std::string::npos);
}

// Only the first trigger and months are in the file. They are kept as read, the remaining fields
// open at zero, and one message covers the whole shortfall.
TEST_F(Part10B, AShortFileOpensWithOneMessage_TheSaveWritesAllFourteenLines) {
    dir.write("ALM01/certwith.dat", "150\r\n3\r\n");
    user.answer_when("certwith.dat", Answer::OK);
    CertificateWithdrawal& s = open_10b();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(s.trigger(Block::NoShock).text(), "150");
    EXPECT_EQ(s.rate(Block::Shocked, 4).text(), "0.0");
    ASSERT_TRUE(s.save_button().user_click());
    const std::string file = scenario("certwith.dat");
    // Eight characters are the two original lines: five for 150 and its line end, three for 3 and
    // its line end.
    EXPECT_EQ(file.substr(0, 8), "150\r\n3\r\n");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), withdrawal_field_count);
}

}  // namespace
}  // namespace tessaly::alm
