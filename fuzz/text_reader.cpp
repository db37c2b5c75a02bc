// The sequential-input runtime (Input #, Line Input #, Input$) over any file:
// the first bytes choose the reads, the rest is the file.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The choosing bytes are cut off the front: 20 bytes give 16 reads over a 4-byte file, while
    // 16 or fewer leave the file empty.
    const std::size_t ops = std::min<std::size_t>(size, 16);
    const std::string_view all = fuzz::bytes_of(data, size);
    rt::TextReader in = rt::TextReader::from_bytes(std::string(all.substr(ops)), "fuzz.dat");
    for (std::size_t i = 0; i < ops && !in.eof(); ++i) {
        // The catch sits inside the loop, so a refused read does not end the run: the next one
        // starts from wherever the refusal left the reader.
        try {
            switch (data[i] % 10) {
                case 0: in.input_double(); break;
                case 1: in.input_single(); break;
                case 2: in.input_long(); break;
                case 3: in.input_integer(); break;
                case 4: in.input_bool(); break;
                case 5: in.input_string(); break;
                case 6: in.input_number_strict(); break;
                case 7: in.line_input(); break;
                // One byte gives both choice and count: 138 % 10 picks this case and 138 / 10 asks
                // for 13 characters.
                case 8: in.input_chars(data[i] / 10); break;
                default: in.rest(); break;
            }
        } catch (const rt::RuntimeError&) {
        }
    }
    return 0;
}
