#include "keygui/screens/screen_list.h"

#include "keygui/shell/date_of_run.h"
#include "keygui/shell/growth_goals.h"
#include "keygui/shell/loan_sal.h"
#include "keygui/shell/main_window.h"
#include "keygui/shell/ytd_income.h"

namespace tessaly::key {

// One row per window that is built, in the order of the window table. A
// window without a row says "This screen is not available yet." when its
// menu item is chosen.
const std::vector<KeyScreenModule>& key_screen_modules() {
    static const std::vector<KeyScreenModule> modules{
        key_growth_module(),
        key_dates_module(),
        ytd_income_module(),
        loan_sal_module(),
        key_about_module(),
    };
    return modules;
}

void install_key_screens() { install_key_screen_modules(key_screen_modules()); }

}  // namespace tessaly::key
