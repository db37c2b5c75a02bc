// The one reader of ident.dat, which both programs' Analyze use: what the
// Identification screen can write reads, anything else is refused with the
// file's line.
#include "common/identification_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/errors.h"

namespace tessaly::common {
namespace {

std::string eight(const std::string& first, const std::string& seventh = "555-0100") {
    return first + "\r\n2 Main St\r\nPoint, ME\r\n04101\r\nPat Doe\r\nCFO\r\n" + seventh + "\r\npat@cu.org\r\n";
}

struct IdentCase {
    const char* what;
    std::string bytes;
    int refused_line;  // 0: it reads
};

TEST(IdentificationFile, ReadsWhatTheScreenWritesAndRefusesTheRestAtItsLine) {
    const IdentCase cases[] = {
        {"eight fields", eight("Smith & Jones CU   "), 0},
        {"every field as wide as typing allows",
         std::string(48, 'a') + "\r\n" + std::string(42, 'b') + "\r\n" + std::string(28, 'c') + "\r\n" +
             std::string(10, 'd') + "\r\n" + std::string(30, 'e') + "\r\n" + std::string(30, 'f') + "\r\n" +
             std::string(19, 'g') + "\r\n" + std::string(50, 'h') + "\r\n",
         0},
        {"accents and the euro sign", eight("Caisse \xC9rable \x80"), 0},
        {"line feeds alone", "Harbor CU\n\n\n\n\n\n\n\n", 0},
        {"a name alone, the rest never saved", "Harbor CU\r\n", 0},
        {"empty", "", 0},
        {"the last line without its end", "Harbor CU\r\n\r\n\r\n\r\n\r\n\r\n\r\nx@y.org", 0},
        {"a name one wider than its field", eight(std::string(49, 'a')), 1},
        {"a ZIP one wider than its field", "a\r\nb\r\nc\r\n12345678901\r\n", 4},
        {"an e-mail one wider than its field", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + std::string(51, 'm') + "\r\n", 8},
        {"a tab", eight("Harbor\tCU"), 1},
        {"a NUL in the telephone", eight("Harbor CU", std::string("555\0", 4) + "0100"), 7},
        {"DEL", eight("Harbor\x7F"), 1},
        {"a byte with no character", eight("Harbor \x9D"), 1},
        {"a ninth line", eight("Harbor CU") + "more\r\n", 9},
        {"sixty-four line feeds", std::string(64, '\n'), 9},
        {"a lone CR splitting the name", eight("Harbor\rPoint"), 1},
        {"a lone CR ending the file", "Harbor CU\r", 1},
        {"a Ctrl-Z hiding the rest", "Harbor CU\r\n\x1A" + std::string(200, 'x'), 2},
    };
    for (const IdentCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused_line == 0) {
            EXPECT_NO_THROW(read_identification_file(c.bytes, "ident.dat"));
            continue;
        }
        try {
            read_identification_file(c.bytes, "ident.dat");
            ADD_FAILURE() << "read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::type_mismatch);
            EXPECT_EQ(e.detail().rfind("ident.dat, line " + std::to_string(c.refused_line) + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace tessaly::common
