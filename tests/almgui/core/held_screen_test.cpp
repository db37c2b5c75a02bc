// The holder that the screens built at their first opening share: which
// opening it takes, what its close-all closer and writer do before the
// screen exists and while it is closed, and the destroy of the tests.
#include "almgui/core/held_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {
namespace {

constexpr Screen kPlainId = Screen::Pct30Day;
constexpr Screen kOwnOpeningId = Screen::Financial_data;

// What the fakes did, in order.
std::vector<std::string> events;

// Shows its form to open; writes as the one-form screens do.
class PlainScreen {
public:
    PlainScreen() : form_(std::make_unique<forms::Form>("Plain", forms::FormKind::MdiChild)) {
        form_->on_load = [] {
            events.push_back("load");
            part_open[kPlainId] = true;
        };
        form_->on_unload = [](bool&) {
            events.push_back("closing prompt");
            part_open[kPlainId] = false;
        };
    }
    forms::Form& form() { return *form_; }
    void save_to(const std::string& file_name) { events.push_back("save " + file_name); }

private:
    std::unique_ptr<forms::Form> form_;
};

// Opens through its own opening (one that gives up when its files cannot be
// read), writes with a status and counts as open only while its form is
// loaded as well.
class OwnOpeningScreen {
public:
    OwnOpeningScreen() : form_(std::make_unique<forms::Form>("Own", forms::FormKind::MdiChild)) {
        form_->on_load = [] { part_open[kOwnOpeningId] = true; };
    }
    forms::Form& form() { return *form_; }
    void open() {
        events.push_back("own opening");
        form_->show();
    }
    void save_to(const std::string& file_name, Integer& status) {
        events.push_back("save " + file_name);
        status = -1;
    }
    bool is_open() const { return part_open[kOwnOpeningId] && form_->loaded(); }

private:
    std::unique_ptr<forms::Form> form_;
};

using Plain = HeldScreen<PlainScreen, kPlainId>;
using OwnOpening = HeldScreen<OwnOpeningScreen, kOwnOpeningId>;

class HeldScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        forms::app().reset();
        events.clear();
    }
    void TearDown() override {
        Plain::destroy();
        OwnOpening::destroy();
        forms::app().reset();
        reset_program_state();
    }
    static CloseResult close_all_step(const ScreenModule& m) {
        EXPECT_EQ(m.closers.size(), 1u);
        return m.closers.front().second.close();
    }
};

TEST_F(HeldScreenTest, Open_ShowsTheFormUnlessTheScreenHasItsOwnOpening) {
    const ScreenModule plain = Plain::module("Plain");
    const ScreenModule own = OwnOpening::module_without_writer("Own");
    plain.open();
    own.open();
    EXPECT_EQ(events, (std::vector<std::string>{"load", "own opening"}));
    EXPECT_TRUE(Plain::form().loaded());
    EXPECT_TRUE(OwnOpening::form().loaded());
    // A second opening builds no second screen.
    PlainScreen* first = Plain::built();
    plain.open();
    EXPECT_EQ(Plain::built(), first);
}

TEST_F(HeldScreenTest, BeforeTheFirstOpening_TheCloserClosesAndTheWriterWritesWithoutBuildingIt) {
    const ScreenModule m = Plain::module("Plain");
    EXPECT_EQ(m.window, "Plain");
    EXPECT_EQ(m.closers.front().first.screen, kPlainId);
    EXPECT_EQ(close_all_step(m), CloseResult::Closed);
    Integer status = 0;
    m.writer("pct30day.dat", status);
    EXPECT_EQ(Plain::built(), nullptr);
    EXPECT_EQ(OwnOpening::open_screen(), nullptr);
    EXPECT_EQ(OwnOpening::built(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(HeldScreenTest, Writer_WritesOnlyWhileTheScreenIsOpen) {
    const ScreenModule m = Plain::module("Plain");
    Integer status = 0;
    Plain::form();  // built, never shown
    m.writer("a.dat", status);
    m.open();
    m.writer("b.dat", status);
    EXPECT_EQ(close_all_step(m), CloseResult::Closed);
    m.writer("c.dat", status);
    EXPECT_EQ(events, (std::vector<std::string>{"load", "save b.dat", "closing prompt"}));
    EXPECT_EQ(status, 0);
}

TEST_F(HeldScreenTest, SaveTo_HandsTheStatusToTheScreen) {
    Integer status = 0;
    OwnOpening::open();
    OwnOpening::save_to("almdates.dat", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(events, (std::vector<std::string>{"own opening", "save almdates.dat"}));
}

TEST_F(HeldScreenTest, OpenScreen_GoesByTheScreensOwnIsOpen) {
    OwnOpening::open();
    EXPECT_EQ(OwnOpening::open_screen(), OwnOpening::built());
    // The flag alone is not enough for a screen that asks its form as well.
    OwnOpening::form().on_unload = nullptr;
    ASSERT_TRUE(OwnOpening::form().unload());
    part_open[kOwnOpeningId] = true;
    EXPECT_EQ(OwnOpening::open_screen(), nullptr);
}

TEST_F(HeldScreenTest, Destroy_DropsTheScreenWithoutItsClosingPromptAndClearsItsFlags) {
    Plain::open();
    part_changed[kPlainId] = true;
    Plain::destroy();
    EXPECT_EQ(Plain::built(), nullptr);
    EXPECT_FALSE(part_open[kPlainId]);
    EXPECT_FALSE(part_changed[kPlainId]);
    EXPECT_EQ(events, (std::vector<std::string>{"load"}));
    // The next opening builds a new one.
    Plain::open();
    EXPECT_NE(Plain::built(), nullptr);
    EXPECT_TRUE(part_open[kPlainId]);
}

}  // namespace
}  // namespace tessaly::alm
