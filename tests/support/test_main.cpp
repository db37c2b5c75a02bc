// Test entry point: a message box or file choice that no test scripted fails
// the test that caused it instead of passing silently.
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tessaly::dialogs::stand_in_user().on_unexpected(
        [](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
