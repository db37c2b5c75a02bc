// Part 5A drawn through Qt: ramp months of 25 typed into the real field and
// left with Tab bring the message, and the focus stays in the field; a valid
// entry typed over it then leaves with Tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QWidget>

#include "almgui/income_sim/interest_rate.h"
#include "almgui/income_sim/yield_tables.h"
#include "platform/qt/dialogs_qt.h"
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
    EXPECT_EQ(user.boxes()[1].box.text,
              "The maximium number of ramp months is 24. The data cannot be saved.\n\nPart 5A, Ramp Months");
}

// After one refusal the rule judges what the field holds now. The refusal
// is the real box, answered with Enter; once it closes, a desktop without a
// window manager hands the keyboard back to no window, so Qt has no focus
// widget while the keys still go to the field. 12 typed over the 25 then
// leaves with Tab, without the message again, and so does 14 after it.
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
    QTest::keyClick(ramp, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : QString("25")) key(ramp, ch.unicode(), QString(ch));

    qtui::QtDialogs real;
    dialogs::set_service(&real);
    std::string asked;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        asked = box->text().toStdString();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    key(ramp, Qt::Key_Tab);
    settle();
    dialogs::set_service(&user);
    EXPECT_EQ(asked, "The maximium number of ramp months is 24.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still up";
    ASSERT_TRUE(s->ramp_months().has_focus());
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    for (const char* valid : {"12", "14"}) {
        SCOPED_TRACE(valid);
        QTest::keyClick(ramp, Qt::Key_A, Qt::ControlModifier);
        for (QChar ch : QString(valid)) key(ramp, ch.unicode(), QString(ch));
        ASSERT_EQ(ramp->text().toStdString(), valid);
        key(ramp, Qt::Key_Tab);
        settle();
        EXPECT_TRUE(user.boxes().empty()) << "the message again for a valid entry";
        EXPECT_FALSE(s->ramp_months().has_focus()) << "Tab did not leave the field";
        EXPECT_EQ(s->ramp_months().value(), std::stoi(valid));
        // Back into the field, as Shift+Tab takes the user there.
        ASSERT_TRUE(s->ramp_months().set_focus());
        settle();
        QApplication::setActiveWindow(nullptr);
    }
}

}  // namespace
}  // namespace tessaly::alm
