/*
 * Checks that quoted values stay short in messages, however large the input.
 */
#include "platform/runtime/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly::rt {
namespace {

TEST(QuoteForMessage, KeepsAShortValueAndCutsALongOneAtFortyCharacters) {
    EXPECT_EQ(quote_for_message("121%"), "121%");
    EXPECT_EQ(quote_for_message(std::string(40, '7')), std::string(40, '7'));
    const std::string ten_megabytes(10 * 1024 * 1024, '9');
    // Byte 85 is the Windows-1252 ellipsis, added only after a cut; exactly 40 characters stay
    // whole.
    EXPECT_EQ(quote_for_message(ten_megabytes), std::string(40, '9') + "\x85");
}

}  // namespace
}  // namespace tessaly::rt
