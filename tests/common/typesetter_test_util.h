#pragma once
// A typesetter job on a recording printer in a scratch program folder.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/typesetter.h"
#include "platform/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

struct TypesetterRig {
    TempDir folder;
    std::shared_ptr<print::RecordingPrinter> printer;
    common::Typesetter typesetter;

    explicit TypesetterRig(print::RecordingPrinter::Options options = blank_free(),
                           std::shared_ptr<const print::FontMetrics> metrics = nullptr) {
        printer = std::make_shared<print::RecordingPrinter>("Test Printer", options, std::move(metrics));
        typesetter.program_folder = folder.path().string();
        settings(false, false);
    }

    // The measuring and page-opening blanks show nothing; leaving them out
    // keeps the logs to what reaches the paper.
    static print::RecordingPrinter::Options blank_free() {
        print::RecordingPrinter::Options o;
        o.skip_blank_text = true;
        return o;
    }

    void settings(bool page_numbers, bool shading) {
        folder.write("pageno.ctl", page_numbers ? " 1 \r\n" : " 0 \r\n");
        folder.write("shading.ctl", shading ? " 1 \r\n" : " 0 \r\n");
    }

    // Prints the markup as one job and gives back the printer's log.
    std::string print(const std::string& markup) {
        folder.write("report.rpt", markup);
        typesetter.typeset_file_name = "report.rpt";
        printer->clear_log();
        typesetter.init_velbris(*printer);
        typesetter.perf_velbris();
        typesetter.typeset_end();
        return printer->log_text();
    }

    std::string print_fixture(const std::string& name) { return print(read_bytes(fixture("typesetter/" + name))); }
};

// Compares with tests/golden/typesetter/<name> (test::expect_golden).
inline void expect_typesetter_golden(const std::string& name, const std::string& actual) {
    expect_golden("typesetter/" + name, actual);
}

}  // namespace tessaly::test
