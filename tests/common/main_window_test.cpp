// The shared main-window pieces driven headless with a program of the test's
// own: its toolbar table, icon folder, help file and lookup and about box, so
// that nothing of Palvera's comes in through the back door.
#include "common/main_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::common {
namespace {

// Each row gives the control's name, its left edge, the balloon text and the icon file. The
// balloon is expected at the same left edge as its button.
const std::vector<ToolbarButton> key_toolbar = {
    {"analysis_icon", 0, "Run Analysis", "run.svg"},
    {"help_icon", 600, "Help", "help.svg"},
    {"exit_icon", 1200, "Exit Program", "exit.svg"},
};

// Topics it does not know get 1, which is also the page expected when no child window is open.
int key_help_context(const std::string& topic) {
    if (topic == "Key_dates") return 11;
    if (topic == "Key_growth") return 201;
    return 1;
}

class MainWindowPieces : public ::testing::Test {
protected:
    void SetUp() override {
        reset_data_context();
        forms::app().reset();
        help::stand_in().clear();
        program_folder = folder.path().string();
        toolbar_tip_text.clear();
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        main->show();
    }
    void TearDown() override {
        // The window goes before the application it belongs to is reset.
        main.reset();
        forms::app().reset();
        reset_data_context();
    }
    test::TempDir folder;
    std::unique_ptr<forms::Form> main;
};

TEST_F(MainWindowPieces, ToolbarFromTheTable_PicturesFromTheFolder_BalloonOfEachButton) {
    forms::PictureBox& bar = build_toolbar(*main, key_toolbar, ":/key/");
    EXPECT_EQ(&main->get<forms::PictureBox>("Picture1"), &bar);
    for (const auto& b : key_toolbar) {
        SCOPED_TRACE(b.name);
        const auto& button = main->get<forms::ThreeDButton>(b.name);
        EXPECT_EQ(button.container(), &bar);
        EXPECT_EQ(button.left(), b.left);
        EXPECT_EQ(button.picture().path, std::string(":/key/") + b.icon);
    }
    auto& exit_icon = main->get<forms::ThreeDButton>("exit_icon");
    auto& balloon = main->get<forms::PictureBox>("pctHelpBalloon");
    exit_icon.user_mouse_move(300, 300);
    // Stops one millisecond short of the delay, so the next step proves that the balloon comes
    // exactly when the delay is over.
    forms::app().advance(help_balloon_delay_ms - 1);
    EXPECT_FALSE(balloon.visible());
    forms::app().advance(1);
    ASSERT_TRUE(balloon.visible());
    EXPECT_EQ(toolbar_tip_text, "Exit Program");
    EXPECT_EQ(balloon.left(), 1200);
    EXPECT_EQ(balloon.top(), 420) << "the help button's foot less 180";
    // An x of -1 lies just outside the left edge. The balloon must go at once, with no time
    // advanced.
    exit_icon.user_mouse_move(-1, 300);
    EXPECT_FALSE(balloon.visible());

    // The next button gives its own text from this table.
    main->get<forms::ThreeDButton>("help_icon").user_mouse_move(10, 10);
    forms::app().advance(help_balloon_delay_ms);
    EXPECT_EQ(toolbar_tip_text, "Help");
    EXPECT_EQ(balloon.left(), 600);
}

TEST_F(MainWindowPieces, HelpGoesToTheProgramsFileAtItsLookupOfTheActiveChild) {
    // Called three times as the active child changes: with none open it asks for 1, with the dates
    // window for 11, and with the growth window, shown last, for 201.
    help_command("keyhelp.chm", key_help_context);
    forms::Form dates("Key_dates", forms::FormKind::MdiChild);
    dates.set_link_topic("Key_dates");
    dates.show();
    help_command("keyhelp.chm", key_help_context);
    forms::Form growth("Key_growth", forms::FormKind::MdiChild);
    growth.set_link_topic("Key_growth");
    growth.show();
    EXPECT_EQ(active_help_context(key_help_context), 201);
    help_command("keyhelp.chm", key_help_context);
    // An assertion that ends the test, because the loop below indexes the calls.
    ASSERT_EQ(help::stand_in().calls().size(), 3u);
    const int expected[] = {1, 11, 201};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(help::stand_in().calls()[i].help_file, "keyhelp.chm");
        EXPECT_EQ(help::stand_in().calls()[i].context, expected[i]) << i;
    }
}

TEST_F(MainWindowPieces, AboutBox_DrawsAMissingPicture_TellsItsOpening_AndTheSplashClosesItOnce) {
    // Takes down each opening as true and each closing as false. It and the picture stand before
    // the box because the box's callbacks hold references to them, and locals are destroyed in
    // reverse order.
    std::vector<bool> told;
    const AboutPicture picture{{10, 20, 30}, {40, 50, 60}, "TESSALY", "OSTRINA", "10.2", "KEY", "RATIOS"};
    std::unique_ptr<forms::Form> about = make_about_box(AboutBox{
        "CopyRight", "CopyRight", "CU/Tessaly Ver 10.2 -- Key Ratios", "ostrina.bmp",
        [&] { return about_picture_bmp(picture); }, [&](bool open) { told.push_back(open); }});
    // The timer belongs to the main window, which outlives this test's body, while the callback
    // refers to a local. Time may therefore be advanced only while the box is in scope.
    add_splash_timer(*main, [&] { return about.get(); });
    about->show();
    EXPECT_EQ(about->caption(), "CU/Tessaly Ver 10.2 -- Key Ratios");
    // The folder held no such file, so the bytes come from the drawing callback and were written
    // under the name given.
    EXPECT_EQ(folder.read("ostrina.bmp"), about_picture_bmp(picture));
    EXPECT_EQ(told, (std::vector<bool>{true}));

    main->get<forms::Timer>("TmrSplash").set_enabled(true);
    forms::app().advance(splash_interval_ms - 1);
    EXPECT_TRUE(about->loaded());
    forms::app().advance(1);
    EXPECT_FALSE(about->loaded());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    about->show();
    // Twice the interval, so a timer that was still running would have closed the box again.
    forms::app().advance(splash_interval_ms * 2);
    EXPECT_TRUE(about->loaded()) << "the splash closes it once; About later keeps it";
}

TEST(AboutPicture, ATwentyFourBitBitmapOfItsSizeDrawnFromItsTexts) {
    const AboutPicture cu{{12, 40, 96}, {20, 150, 150}, "TESSALY", "PALVERA", "10.2", "CU", "ALM"};
    AboutPicture other = cu;
    other.program = "OSTRINA";
    const std::string bmp = about_picture_bmp(cu);
    // The header reads below index straight into the string, so a shorter result has to end the
    // test here.
    ASSERT_GE(bmp.size(), 54u);
    // Reads four bytes, lowest first, as bitmap headers store them. Each goes through unsigned
    // char because a plain char may be signed, and a byte of 0x80 or more would then fill the
    // higher bits with ones. The top byte is widened to unsigned so that its shift cannot run into
    // a sign bit.
    const auto u32 = [&](size_t at) {
        return static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8 |
               static_cast<unsigned char>(bmp[at + 2]) << 16 | static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), bmp.size());
    // In a bitmap header the width stands at offset 18, the height at 22 and the bits per pixel at
    // 28.
    EXPECT_EQ(u32(18), 420u);
    EXPECT_EQ(u32(22), 260u);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    // The headers take 14 + 40 = 54 bytes. A row is 420 * 3 = 1260 bytes, already a multiple of
    // four, so it needs no padding, and the whole file is 327654 bytes.
    EXPECT_EQ(bmp.size(), 54u + 420u * 3u * 260u);
    // The same sizes and colours with another program name must give other bytes, which shows that
    // the text really is drawn.
    EXPECT_NE(about_picture_bmp(other), bmp);
}

// The pictures the programs draw are the ones earlier versions drew, byte for
// byte: a folder holding one is left as it is, not written again at a start.
TEST(AboutPicture, TheProgramsPicturesAreDrawnAsBefore) {
    struct Case {
        const char* name;
        AboutPicture picture;
        std::uint64_t fingerprint;  // FNV-1a of the bitmap
    } cases[] = {
        {"vorsk102.bmp", {{12, 40, 96}, {20, 150, 150}, "TESSALY", "PALVERA", "10.2", "CU", "ALM"}, 15366205606437692702ull},
        {"pellor102.bmp", {{92, 16, 38}, {196, 142, 40}, "TESSALY", "PALVERA", "10.2T17", "BANK", "ALM"}, 13200984115895889245ull},
        {"ostrina102.bmp", {{10, 52, 60}, {28, 132, 110}, "TESSALY", "OSTRINA", "10.2", "CU", "KEY RATIOS"}, 2848172358157674285ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FNV-1a takes in the byte first and multiplies afterwards; the other order would give
        // different numbers. The cast keeps bytes of 0x80 and above from being sign-extended into
        // the hash.
        std::uint64_t hash = 14695981039346656037ull;
        for (const char byte : about_picture_bmp(c.picture)) {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 1099511628211ull;
        }
        EXPECT_EQ(hash, c.fingerprint);
    }
}

TEST_F(MainWindowPieces, IdentificationLabelsFromTheLinesGiven) {
    // The fixture's window has no labels, so the test adds the three that are to be filled.
    for (const char* name : {"Label1", "Label2", "Label3"}) main->add<forms::Label>(name);
    folder.write("ident.dat", "Smith & Jones CU   \r\naddr\r\ncity\r\nzip\r\nPat & Doe  \r\ntitle\r\n 555-1234 \r\n");
    show_identification_labels(*main, read_identification_lines());
    // An ampersand in a caption marks an access key, so the name's is doubled to be shown as one.
    EXPECT_EQ(main->get<forms::Label>("Label1").caption(), "Smith && Jones CU");
    EXPECT_EQ(main->get<forms::Label>("Label1").display_text(), "Smith & Jones CU");
    EXPECT_EQ(main->get<forms::Label>("Label2").caption(), "Pat & Doe") << "an access key, not doubled";
    // The telephone keeps its blanks at both ends, while the name and the contact lose their
    // trailing ones.
    EXPECT_EQ(main->get<forms::Label>("Label3").caption(), " 555-1234 ");

    folder.write("ident.dat", "Only a name\r\n");
    // The lines are numbered from 1, and those the file does not have come back empty. Only a file
    // that is not there at all raises an error, as the last check shows.
    const auto short_file = read_identification_lines();
    EXPECT_EQ(short_file[1], "Only a name");
    EXPECT_EQ(short_file[5], "");
    std::filesystem::remove(folder / "ident.dat");
    EXPECT_THROW(read_identification_lines(), rt::RuntimeError);
}

}  // namespace
}  // namespace tessaly::common
