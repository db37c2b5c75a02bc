/*
 * Turns the historical ALM figures into the text of their data files and back, and saves them
 * together with the Yes/No print answer. Reading divides the file's percentages by 100 and takes
 * the basis points as they stand; writing multiplies the fractions back, while the basis points go
 * out as texts the caller supplies. No state is kept between calls: the figures travel in a
 * HistAlmData or in the arguments.
 */
#include "keygui/entry/historical_alm_files.h"

#include <cmath>

#include "common/data_files.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::key {

int hist_row_of_line(int line) { return line <= 3 ? line : line + 1; }

double hist_fraction_of_percent(Single percent) { return static_cast<double>(percent) / 100.0; }

Single hist_percent_of_fraction(double fraction) { return rt::csng(fraction * 100.0); }

HistAlmData read_histalm(KeyFileReader& in) {
    HistAlmData data;
    for (auto& line : data.fractions)
        for (double& v : line) v = hist_fraction_of_percent(in.single());
    // Written as whole numbers: a fraction would come back rounded.
    for (double& v : data.basis_points) v = in.cell("-9999999", "9999999", 0);
    in.expect_end();
    return data;
}

void write_histalm(rt::TextWriter& out, const HistAlmData& data,
                   const std::array<std::string, hist_quarter_count>& basis_point_texts) {
    for (const auto& line : data.fractions) {
        for (double v : line) out.print(hist_percent_of_fraction(v)).zone().print(" ");
        out.print(" ").end_line();
    }
    for (const std::string& text : basis_point_texts) out.print(text).zone().print(" ");
    out.print(" ").end_line();
}

std::array<std::string, hist_quarter_count> hist_basis_point_texts(const HistAlmData& data) {
    std::array<std::string, hist_quarter_count> texts;
    // A number cell without decimals holds the whole number.
    for (size_t q = 0; q < texts.size(); ++q) {
        // Halves round away from zero, so 2.5 becomes 3, while -0.4 becomes a negative zero, which
        // compares equal to 0 and is replaced below.
        double whole = std::round(data.basis_points[q]);
        if (whole == 0) whole = 0;  // no "-0"
        texts[q] = rt::cstr(whole);
    }
    return texts;
}

bool read_histprt(KeyFileReader& in) {
    // Any other whole number is "No", as the screen has always read it.
    const bool yes = in.integer() == 1;
    in.expect_end();
    return yes;
}

void write_histprt(rt::TextWriter& out, bool yes) { out.print(yes ? "1" : "0").end_line(); }

void save_histalm_files(const std::string& file_name, const HistAlmData& data,
                        const std::array<std::string, hist_quarter_count>& basis_point_texts, bool print_yes) {
    // Both files go into one unit that is committed last, so an error thrown by either writer
    // comes before the commit and leaves both files as they were.
    rt::SaveUnit unit;
    write_histalm(unit.add(common::open_data_file_out(file_name)), data, basis_point_texts);
    if (rt::same_name(file_name, histalm_file)) write_histprt(unit.add(common::open_data_file_out(histprt_file)), print_yes);
    unit.commit();
}

}  // namespace tessaly::key
