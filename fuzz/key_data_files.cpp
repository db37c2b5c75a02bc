// Ostrina's strict readers of its key-data files over any bytes, each with
// its writer: the first byte picks the file, the rest is its content. What
// a reader accepts is written, read again and written again, and the two
// writes must be the same bytes; a reader that accepts what its writer then
// writes differently (a figure changed by the round trip) is a finding, and
// so is any error that is not the runtime's (a crash, a std exception).
#include <array>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "keygui/core/key_dates.h"
#include "keygui/core/key_file_reader.h"
#include "keygui/core/key_ratio_titles.h"
#include "keygui/entry/historical_alm_files.h"
#include "keygui/entry/key_financial_data.h"
#include "keygui/entry/peer_group_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace {

namespace key = tessaly::key;
namespace rt = tessaly::rt;

template <class Write>
std::string written(Write&& write) {
    const std::string path = tessaly::fuzz::scratch_folder() + "/written.dat";
    rt::TextWriter out(path, rt::OpenMode::Output, rt::Durability::Staged);
    write(out);
    out.close();
    return rt::read_whole_file(path);
}

// Reads with `read`, writes with `write`; nothing when the reader refuses.
template <class Read, class Write>
void round_trip(const char* name, std::string bytes, Read&& read, Write&& write) {
    std::string first;
    try {
        key::KeyFileReader in = key::KeyFileReader::of_bytes(std::move(bytes), name);
        const auto data = read(in);
        first = written([&](rt::TextWriter& out) { write(out, data); });
    } catch (const rt::RuntimeError&) {
        return;
    }
    key::KeyFileReader again = key::KeyFileReader::of_bytes(first, name);
    try {
        const auto data = read(again);
        const std::string second = written([&](rt::TextWriter& out) { write(out, data); });
        if (second != first) tessaly::fuzz::fail(name, first, second);
    } catch (const rt::RuntimeError& e) {
        tessaly::fuzz::fail(name, "its own writing read back", e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    tessaly::fuzz::quiet_dialogs();
    const std::string bytes(tessaly::fuzz::bytes_of(data + 1, size - 1));
    switch (data[0] % 6) {
        case 0:
            round_trip("keyfinc.dat", bytes, [](key::KeyFileReader& in) { return key::read_keyfinc(in); },
                       [](rt::TextWriter& out, const key::KeyFinancialData& d) { key::write_keyfinc(out, d); });
            break;
        case 1:
            round_trip("keypeer.dat", bytes, [](key::KeyFileReader& in) { return key::read_keypeer(in); },
                       [](rt::TextWriter& out, const key::PeerGroupData& d) {
                           key::write_keypeer(out, key::peer_date_text(d.month, d.year), key::peer_lines_of(d));
                       });
            break;
        case 2:
            round_trip("histalm.dat", bytes, [](key::KeyFileReader& in) { return key::read_histalm(in); },
                       [](rt::TextWriter& out, const key::HistAlmData& d) {
                           key::write_histalm(out, d, key::hist_basis_point_texts(d));
                       });
            break;
        case 3:
            round_trip("histprt.dat", bytes, [](key::KeyFileReader& in) { return key::read_histprt(in); },
                       [](rt::TextWriter& out, bool yes) { key::write_histprt(out, yes); });
            break;
        case 4:
            round_trip("krdates.dat", bytes,
                       [](key::KeyFileReader& in) {
                           std::array<key::KeyDate, 2> dates{key::read_key_date(in), key::read_key_date(in)};
                           in.expect_end();
                           return dates;
                       },
                       [](rt::TextWriter& out, const std::array<key::KeyDate, 2>& dates) {
                           for (const key::KeyDate& d : dates) key::write_key_date_line(out, d);
                       });
            break;
        case 5:
            // The upgrade writes the title lines back as they were read.
            round_trip("keyratio.ttl", bytes, [](key::KeyFileReader& in) { return key::read_key_ratio_titles(in); },
                       [](rt::TextWriter& out, const std::vector<std::string>& lines) {
                           for (const std::string& line : lines) out.write_line(line);
                       });
            break;
    }
    return 0;
}
