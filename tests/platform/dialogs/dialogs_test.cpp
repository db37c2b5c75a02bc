#include "platform/dialogs/dialogs.h"

#include <gtest/gtest.h>

using namespace tessaly::dialogs;

TEST(ScriptedUser, AnswersInOrderAndLogsTitles) {
    ScriptedUser user;
    user.install();
    set_default_title("CU/Tessaly");
    // The plain answer serves "Save?", while the second is picked because its box text contains
    // "closing".
    user.answer(Answer::No).answer_when("closing", Answer::Cancel);
    EXPECT_EQ(msgbox("Save?", Buttons::YesNo, Icon::Question), Answer::No);
    EXPECT_EQ(msgbox("before closing the screen?", Buttons::YesNoCancel, Icon::Question, "Reminder:"),
              Answer::Cancel);
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(user.boxes()[1].shown_title, "Reminder:");
    EXPECT_TRUE(user.unexpected().empty());
}

TEST(ScriptedUser, ReportsBoxesNobodyExpected) {
    ScriptedUser user;
    user.install();
    std::vector<std::string> failures;
    user.on_unexpected([&](const std::string& w) { failures.push_back(w); });
    user.answer(Answer::Yes);  // not a button of an OK box
    msgbox("first");
    msgbox("second");
    // The third report: the first box cannot take Yes, the second has no answer left, and no
    // folder was scripted.
    EXPECT_EQ(user.choose_folder({"Pick", ""}), std::nullopt);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[1].find("second"), std::string::npos);
}

TEST(ScriptedUser, CancelledChoiceIsNulloptNotFailure) {
    ScriptedUser user;
    user.install();
    user.choose(std::nullopt).choose(std::string("/tmp/a.rtf"));
    EXPECT_EQ(service().open_file({"Open", "", "", ""}), std::nullopt);
    EXPECT_EQ(service().save_file({"Save", "", "", ""}), std::optional<std::string>("/tmp/a.rtf"));
    EXPECT_TRUE(user.unexpected().empty());
}
