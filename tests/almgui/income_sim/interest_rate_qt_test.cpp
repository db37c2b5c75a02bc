// Part 5A drawn through Qt: ramp months of 25 typed into the real field and
// left with Tab bring the message, and the focus stays in the field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "almgui/income_sim/interest_rate.h"
#include "almgui/income_sim/yield_tables.h"
#include "tests/almgui/statement/qt_rig.h"

namespace tessaly::alm {
namespace {

class Part5AQt : public test_rig::QtStatementRig {
protected:
    void SetUp() override {
        QtStatementRig::SetUp();
        std::string shock;
        for (const char* line : {" 8.5 ", "-2 ", " 3 ", "a", "b", " 2 ", " 12 ", "c", "d", "0", " 12 ", "1", " 25 ",
                                 " 6 ", " 30 ", " 8 ", "0", "0", "0"})
            shock += std::string(line) + "\r\n";
        dir.write("ALM01/shock.dat", shock);
    }
    void TearDown() override {
        destroy_yield_tables();
        destroy_interest_rate();
        QtStatementRig::TearDown();
    }
};

TEST_F(Part5AQt, RampMonths25LeftWithTab_TheMessageAndTheFocusStays) {
    ASSERT_TRUE(item("enter_part5a").user_click());
    InterestRateScreen* s = interest_rate_screen();
    ASSERT_TRUE(s && s->is_open());
    qtui::window_of(s->form())->show();
    settle();
    auto* ramp = qobject_cast<QLineEdit*>(qtui::widget_of(s->ramp_months()));
    ASSERT_NE(ramp, nullptr);
    ASSERT_TRUE(s->ramp_months().set_focus());
    settle();
    ramp->selectAll();
    for (QChar ch : QString("25")) key(ramp, ch.unicode(), QString(ch));
    EXPECT_EQ(ramp->text().toStdString(), "25");
    user.answer(dialogs::Answer::OK);
    key(ramp, Qt::Key_Tab);
    settle();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "The maximium number of ramp months is 24.");
    EXPECT_EQ(QApplication::focusWidget(), ramp);
    EXPECT_TRUE(s->ramp_months().has_focus());
    EXPECT_EQ(s->ramp_months().value(), 25);
    // Closing: the closing steps say it, once, and the window goes.
    user.answer(dialogs::Answer::OK).answer(dialogs::Answer::No);
    EXPECT_TRUE(s->close());
    settle();
    EXPECT_EQ(user.boxes().size(), 3u);
    EXPECT_EQ(user.boxes()[1].box.text, "The maximium number of ramp months is 24. The data cannot be saved.");
}

// After one refusal the rule judges what the field holds now: 12 typed over
// the 25 leaves with Tab, without the message again, and so does 14 after it.
TEST_F(Part5AQt, RampMonthsRefusedThenMadeValid_TabLeavesTheField) {
    ASSERT_TRUE(item("enter_part5a").user_click());
    InterestRateScreen* s = interest_rate_screen();
    ASSERT_TRUE(s && s->is_open());
    qtui::window_of(s->form())->show();
    settle();
    auto* ramp = qobject_cast<QLineEdit*>(qtui::widget_of(s->ramp_months()));
    ASSERT_NE(ramp, nullptr);
    ASSERT_TRUE(s->ramp_months().set_focus());
    settle();
    ramp->selectAll();
    for (QChar ch : QString("25")) key(ramp, ch.unicode(), QString(ch));
    user.answer(dialogs::Answer::OK);
    key(ramp, Qt::Key_Tab);
    settle();
    ASSERT_EQ(user.boxes().size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), ramp);

    for (const char* valid : {"12", "14"}) {
        SCOPED_TRACE(valid);
        ASSERT_TRUE(s->ramp_months().set_focus());
        settle();
        ramp->selectAll();
        for (QChar ch : QString(valid)) key(ramp, ch.unicode(), QString(ch));
        key(ramp, Qt::Key_Tab);
        settle();
        EXPECT_EQ(user.boxes().size(), 1u) << "no second message for a valid entry";
        EXPECT_NE(QApplication::focusWidget(), ramp) << "Tab leaves the field";
        EXPECT_FALSE(s->ramp_months().has_focus());
        EXPECT_EQ(s->ramp_months().value(), std::stoi(valid));
    }
}

}  // namespace
}  // namespace tessaly::alm
