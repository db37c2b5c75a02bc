// Test entry point: a message box or file choice that no test scripted fails
// the test that caused it instead of passing silently.
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "platform/runtime/state_reset.h"

namespace {

// Every test starts from the program's first state, whatever the test
// before it left: the boxes go to the stand-in user again and each
// library's program-wide state is put back (platform/runtime/state_reset.h).
class FirstState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        tessaly::dialogs::set_service(&tessaly::dialogs::stand_in_user());
        tessaly::rt::reset_registered_state();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FirstState);
    tessaly::dialogs::stand_in_user().on_unexpected(
        [](const std::string& what) { ADD_FAILURE() << what; });
    const int failed = RUN_ALL_TESTS();
    // What the last test left goes too, while the runtimes it hangs on still
    // live: static teardown would otherwise run in whatever order it likes.
    tessaly::rt::reset_registered_state();
    return failed;
}
