// The barrier where the user's events enter the program: a failed file or
// device is told and the program goes on; a fault of the program is logged
// and ends it.
#include "platform/forms/event_barrier.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::forms {
namespace {

class EventBarrier : public ::testing::Test {
protected:
    void SetUp() override {
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { set_crash_log(""); }

    dialogs::ScriptedUser user;
    test::TempDir dir;
};

TEST_F(EventBarrier, ARuntimeFailureIsToldAndTheProgramGoesOn) {
    const struct {
        const char* name;
        std::function<void()> fails;
        const char* told;
    } cases[] = {
        {"file error", [] { throw rt::RuntimeError(rt::err::disk_full, "frbonds.dat"); },
         "This could not be done:\nDisk full: frbonds.dat"},
        {"plain runtime error", [] { throw std::runtime_error("the printer went away"); },
         "This could not be done:\nthe printer went away"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        bool after = false;
        run_event("click", [&] {
            k.fails();
            after = true;
        });
        EXPECT_FALSE(after);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, k.told);
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    }
    bool ran = false;
    run_event("click", [&] { ran = true; });  // the next event runs as ever
    EXPECT_TRUE(ran);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(EventBarrier, AFaultOfTheProgramIsLoggedAndEndsIt) {
    const std::string log = (dir / "crash.log").string();
    set_crash_log(log);
    user.answer(dialogs::Answer::OK);
    EXPECT_DEATH(run_event("grid1 Change", [] { throw std::out_of_range("no column 18 on Fixed_Rate_Bonds"); }),
                 "grid1 Change: std::out_of_range: no column 18 on Fixed_Rate_Bonds");
    user.forget_script();  // the box was the dying child's, answered there
    const std::string logged = dir.read("crash.log");
    EXPECT_NE(logged.find("grid1 Change: std::out_of_range: no column 18 on Fixed_Rate_Bonds\n"), std::string::npos)
        << logged;
}

}  // namespace
}  // namespace tessaly::forms
