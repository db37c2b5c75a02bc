// The advisory lock between processes: refused while another process holds
// it, given again once that process lets go or ends, shared by nested
// holders of one process and let go only by the last of them.
#include "platform/runtime/file_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/errors.h"
#include "tests/support/other_process_lock.h"
#include "tests/support/test_support.h"

namespace tessaly::rt {
namespace {

TEST(FileLock, RefusedWhileAnotherProcessHoldsItAndGivenAfter) {
    test::TempDir dir;
    const std::string path = (dir.path() / "work.lock").string();
    {
        test::OtherProcessHoldsLock other(path);
        EXPECT_FALSE(FileLock::try_lock(path).has_value());
        other.release();
        EXPECT_TRUE(FileLock::try_lock(path).has_value());
    }
}

TEST(FileLock, NestedHoldersShareItAndTheLastLetsGo) {
    test::TempDir dir;
    const std::string path = (dir.path() / "work.lock").string();
    std::optional<FileLock> outer = FileLock::try_lock(path);
    ASSERT_TRUE(outer.has_value());
    {
        std::optional<FileLock> inner = FileLock::try_lock(path);
        EXPECT_TRUE(inner.has_value()) << "a second holder in the same process";
    }
    // The inner holder's release leaves the lock held: another process is refused.
    EXPECT_THROW(test::OtherProcessHoldsLock{path}, std::runtime_error);
    outer.reset();
    EXPECT_NO_THROW(test::OtherProcessHoldsLock{path});
}

TEST(FileLock, AFolderThatIsNotThereIsAnError) {
    test::TempDir dir;
    EXPECT_THROW(FileLock::try_lock((dir.path() / "missing" / "work.lock").string()), RuntimeError);
}

}  // namespace
}  // namespace tessaly::rt
