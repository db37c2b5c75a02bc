// The Import menu of the main window as the program builds it: each item runs
// the import of its format code, in both editions as far as they show it.
#include <gtest/gtest.h>

#include <memory>

#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

class ImportMenu : public test_rig::ImportRig {
protected:
    void SetUp() override {
        ImportRig::SetUp();
        clear_screen_modules();
    }
    void TearDown() override {
        main.reset();
        clear_screen_modules();
        set_import_investments_driver(nullptr);
        set_import_mbls_driver(nullptr);
        ImportRig::TearDown();
    }
    void build(bool bank) {
        bank_edition = bank;
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    std::unique_ptr<forms::Form> main;
};

TEST_F(ImportMenu, EachItemRunsTheImportOfItsCode) {
    build(false);
    for (const ImportFormat& f : import_formats()) {
        SCOPED_TRACE(f.menu_item);
        user.clear_log();
        if (f.parser) {
            // The run shows the file choice; Cancel ends it without a word.
            cancel_choice();
        } else {
            user.answer(dialogs::Answer::OK);
        }
        EXPECT_TRUE(main->menu().item(f.menu_item).user_click());
        EXPECT_EQ(import_format_code, f.code);
        if (!f.parser)
            EXPECT_EQ(user.texts(),
                      (std::vector<std::string>{"The " + std::string(f.format_name) + " import is not available yet."}));
        else
            EXPECT_TRUE(user.boxes().empty());
    }
}

TEST_F(ImportMenu, TheBankEditionShowsOnlyTheInvestmentImports) {
    build(true);
    EXPECT_FALSE(main->menu().item("import_mbls_data_menu").visible());
    EXPECT_TRUE(main->menu().item("import_investment_data_menu").visible());
    const ImportFormat& finser = *import_format(1);
    if (finser.parser) cancel_choice();
    else user.answer(dialogs::Answer::OK);
    EXPECT_TRUE(main->menu().item(finser.menu_item).user_click());
    EXPECT_EQ(import_format_code, 1);
}

}  // namespace
}  // namespace tessaly::alm::import
