// Test entry point: a message box or file choice that no test scripted fails
// the test that caused it instead of passing silently, and so does what a
// test scripted for a box or a window that never came, or a modal window it
// left open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/state_reset.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

namespace {
std::vector<std::function<void()>>& end_of_test_checks() {
    static std::vector<std::function<void()>> checks;
    return checks;
}
}  // namespace

void add_end_of_test_check(std::function<void()> check) { end_of_test_checks().push_back(std::move(check)); }

}  // namespace tessaly::test

namespace {

using namespace tessaly;

// Every test starts from the program's first state, whatever the test
// before it left: the boxes go to the stand-in user again and each
// library's program-wide state is put back (platform/runtime/state_reset.h).
// At its end, what it scripted and nothing took fails it.
class FirstState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        dialogs::set_service(&dialogs::stand_in_user());
        dialogs::stand_in_user().forget_script();
        rt::reset_registered_state();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (dialogs::stand_in_user().pending_answers() > 0) {
            ADD_FAILURE() << dialogs::stand_in_user().describe_pending();
            dialogs::stand_in_user().forget_script();
        }
        if (const size_t n = forms::app().pending_modal_scripts(); n > 0)
            ADD_FAILURE() << n << " scripted modal window(s) never opened";
        for (forms::Form* f : forms::app().forms())
            if (f->is_modal() && f->visible()) ADD_FAILURE() << "a modal window left open: " << f->name();
        for (const auto& check : test::end_of_test_checks()) check();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The forms application first: it then outlives every holder of a window
    // that a reset or a test makes later, whose windows go at the static end.
    (void)forms::app();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FirstState);
    dialogs::stand_in_user().on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    const int failed = RUN_ALL_TESTS();
    // What the last test left goes too, while the runtimes it hangs on still
    // live: static teardown would otherwise run in whatever order it likes.
    rt::reset_registered_state();
    return failed;
}
