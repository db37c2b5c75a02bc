/*
 * Checks how a library name becomes a loaded shared object, how its entries are called with or
 * without a text argument, and what message comes back on failure. Tests of the real loader copy
 * built modules into temporary folders under chosen file names and then call through them. The
 * last test puts a scripted loader in the shared slot, drives it through `loader()` and takes it
 * out again.
 */
#include "platform/library/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/test_support.h"

using namespace tessaly::library;
using tessaly::test::TempDir;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// GoogleTest builds a new fixture for each test, so the two folders start out empty and nothing
// installed by one test is found by another.
class RealLoader : public ::testing::Test {
protected:
    TempDir program;  // the program folder
    TempDir beside;   // stands for the executable's folder

    std::unique_ptr<DlLoader> make() {
        auto l = std::make_unique<DlLoader>(program.path());
        // The search list is set outright, so the folder of the running test program plays no
        // part. Order matters: the program folder comes before the other one.
        l->set_search_folders({program.path(), beside.path()});
        return l;
    }
    void install(const std::filesystem::path& module, const std::filesystem::path& as) {
        std::filesystem::copy_file(module, as, std::filesystem::copy_options::overwrite_existing);
    }
};

}  // namespace

TEST(LibraryNames, ProductNameMapsToLowerCaseSharedObject) {
    EXPECT_EQ(file_name_of("Quenlor"), "libquenlor.so");
    EXPECT_EQ(file_name_of("RIBBETAN"), "libribbetan.so");
    EXPECT_EQ(file_name_of("saltrim"), "libsaltrim.so");
}

TEST_F(RealLoader, MissingLibraryNamesTheLibraryAndWhereItWasSought) {
    auto l = make();
    CallResult r = l->call("Quenlor", "vorsk");
    EXPECT_FALSE(r);
    EXPECT_TRUE(contains(r.message, "Quenlor")) << r.message;
    EXPECT_TRUE(contains(r.message, "libquenlor.so")) << r.message;
    EXPECT_TRUE(contains(r.message, program.path().string())) << r.message;
    EXPECT_TRUE(contains(r.message, beside.path().string())) << r.message;
}

TEST_F(RealLoader, NameIsNeverAPath) {
    // A loadable module sits in a searched folder, so the refusals below are not for want of a
    // library there.
    install(QUENLOR_MODULE, beside / "libquenlor.so");
    auto l = make();
    for (const char* name : {"../libquenlor", "/tmp/quenlor", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(l->call(name, "vorsk"));
    }
}

TEST_F(RealLoader, MissingEntryNamesLibraryAndEntry) {
    install(QUENLOR_MODULE, program / "libquenlor.so");
    auto l = make();
    // The file is found and loads, and only the lookup of the entry fails. The message therefore
    // names library and entry without listing folders, and is compared whole.
    CallResult r = l->call("Quenlor", "vorsk_missing");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "The library Quenlor has no entry vorsk_missing.");
    std::string text = "x";
    EXPECT_EQ(l->call_with_text("Quenlor", "finance_rpt", text).message,
              "The library Quenlor has no entry finance_rpt.");
}

TEST_F(RealLoader, BrokenLibraryFileSaysItCouldNotBeLoaded) {
    // The name matches but the content cannot be loaded, which must read differently from a
    // library that was not found.
    program.write("libbroken.so", "not an ELF file");
    auto l = make();
    CallResult r = l->call("Broken", "entry");
    EXPECT_FALSE(r);
    EXPECT_TRUE(contains(r.message, "could not be loaded")) << r.message;
    EXPECT_TRUE(contains(r.message, "libbroken.so")) << r.message;
}

TEST_F(RealLoader, FileNameIsFoundWithoutRegardToCaseProgramFolderFirst) {
    // The derived name is `libprobe.so`, so on a case-sensitive file system an exact lookup would
    // miss this file.
    install(PROBE_MODULE, program / "LibProbe.SO");
    auto l = make();
    EXPECT_TRUE(l->call("PROBE", "probe_count"));
    // Bound once: the same loaded copy keeps its state between calls.
    EXPECT_TRUE(l->call("probe", "probe_count"));
}

TEST_F(RealLoader, FallsBackToExecutableFolder) {
    install(PROBE_MODULE, beside / "libprobe.so");
    auto l = make();
    EXPECT_TRUE(l->call("Probe", "probe_count"));
}

TEST_F(RealLoader, TextArgumentIsPassedNulEndedAndCopiedBack) {
    install(PROBE_MODULE, program / "libprobe.so");
    auto l = make();
    // As the input-report printing builds it: folder, backslash, NUL, blanks to 255.
    std::string arg = program.path().string() + "\\";
    // The NUL is appended as a single character because a C string literal would end at it. The
    // blanks then fill the buffer to exactly 255 bytes.
    arg += '\0';
    arg.resize(255, ' ');
    std::string text = arg;
    ASSERT_TRUE(l->call_with_text("Probe", "probe_rpt", text));
    // The probe overwrites two bytes and writes no NUL of its own. The text must come back at full
    // length, not cut at the embedded NUL, with everything after `XY` as it was sent.
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 2), "XY");
    EXPECT_EQ(text.substr(2), arg.substr(2));
}

TEST_F(RealLoader, QuenlorStandInWritesItsOutputsIntoTheProgramFolder) {
    install(QUENLOR_MODULE, program / "libquenlor.so");
    // The trailing blanks and line end are there to be trimmed: the report must show the name
    // directly followed by `\c`.
    program.write("ident.dat", "First Sample FCU   \r\n");
    program.write("finance.dat", " 1 \r\n");
    auto l = make();
    ASSERT_TRUE(l->call("Quenlor", "vorsk"));
    EXPECT_EQ(std::getenv(kProgramFolderVariable), program.path().string());
    for (const char* out : {"almexec.rpt", "niichg.grf", "nichg.grf", "income.grf"})
        EXPECT_TRUE(std::filesystem::exists(program / out)) << out;
    std::string report = program.read("almexec.rpt");
    EXPECT_TRUE(contains(report, "\\CFirst Sample FCU\\c\r\n")) << report;
    // Change-in-NII layout: a point count, then shock and change pairs.
    std::string nii = program.read("niichg.grf");
    // Everything before the first line end is the point count, here 7.
    EXPECT_EQ(nii.substr(0, nii.find("\r\n")), "7");
    // A statement of one value is no statement: no change at any shock.
    EXPECT_TRUE(contains(nii, "\r\n-300,0.0\r\n")) << nii;
    // Income layout: a text line, then six records of six numbers.
    std::string income = program.read("income.grf");
    // One text line and six records give seven line ends, so the last record must be terminated
    // too.
    size_t lines = 0;
    for (char c : income) lines += c == '\n';
    EXPECT_EQ(lines, 7u);
}

TEST(FakeLoaderTest, RecordsCallsAndFailsLikeTheRealLoader) {
    FakeLoader fake;
    // The loader is installed by address, so it has to be removed before `fake` is destroyed at
    // the end of the test.
    set_loader(&fake);
    int runs = 0;
    fake.add("Quenlor", "vorsk", [&](std::string*) { ++runs; });
    fake.add("Ribbetan", "finance_rpt", [](std::string* text) { (*text)[0] = '#'; });
    EXPECT_TRUE(loader().call("QUENLOR", "vorsk"));
    EXPECT_EQ(runs, 1);
    // Library names match in any case, as `QUENLOR` did above, but entry names are exact, so
    // `VORSK` does not find `vorsk`.
    EXPECT_EQ(loader().call("Quenlor", "VORSK").message, missing_entry_message("Quenlor", "VORSK"));
    // The folder list is empty because the scripted loader searches no folders.
    EXPECT_EQ(loader().call("Saltrim", "ratio").message, missing_library_message("Saltrim", {}));
    std::string folder = "/prog\\";
    EXPECT_TRUE(loader().call_with_text("Ribbetan", "finance_rpt", folder));
    EXPECT_EQ(folder, "#prog\\");
    set_loader(nullptr);
    // The two failed calls are recorded along with the two that succeeded, which puts the text
    // call at index 3.
    ASSERT_EQ(fake.calls().size(), 4u);
    EXPECT_TRUE(fake.calls()[3].with_text);
    // The text is recorded as it was passed in, before the entry changed its first character to
    // `#`.
    EXPECT_EQ(fake.calls()[3].text, "/prog\\");
}
