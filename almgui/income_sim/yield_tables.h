#pragma once
// The two tables that Part 5A's buttons open: the yield-curve table
// `YieldCurve` (the non-parallel shocks per term and their two limits, in
// yldcurve.dat) and the fixed-rate MBS yield table `YieldFRMBS` (the yield
// change of lines 55-57 per shock test, in frmbsyld.dat).
#include <string>
#include <utility>

#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/core/screen_registry.h"
#include "platform/runtime/textfile.h"

namespace tessaly::forms {
class EditLong;
class Label;
class ThreeDButton;
}  // namespace tessaly::forms
namespace tessaly::grid {
class Sheet;
}

namespace tessaly::alm {

// yldcurve.dat: the two limits (months), one a line, then the four curves'
// shifts in basis points, three a line. The reader takes them one after
// another and refuses what is not that: a limit that is not a whole number,
// a shift that is not a number, a short file or anything after the last
// shift (rt::RuntimeError naming the file and line: 13, 6, 62).
struct YieldCurveFile {
    Long limit_short = 0;
    Long limit_medium = 0;
    double shifts[4][3] = {};
};
YieldCurveFile read_yield_curve_file(rt::TextReader& in);
// frmbsyld.dat: four lines of six numbers, the shock tests then the yield
// change of lines 55, 56 and 57 under each; refused as read_yield_curve_file
// refuses.
struct FrmbsYieldFile {
    double values[4][6] = {};
};
FrmbsYieldFile read_frmbs_yield_file(rt::TextReader& in);
// The run's reading of the staged yldcurve.dat, which otherwise only the
// engine reads: refused when it is there but not its layout.
void check_yield_curve(bool& passed, bool& stop);

class YieldTableScreen : public GridBase {
public:
    ~YieldTableScreen() override;
    grid::Sheet& grid() { return *grid_; }
    forms::ThreeDButton& save_button() { return *save_; }
    forms::CommandButton& close_button() { return *close_; }
    // Writes the table; a check that fails says why and sets status to -1.
    virtual void save_to(const std::string& file_name, Integer& status) = 0;

protected:
    YieldTableScreen(const std::string& window, Screen id, const std::string& caption);
    bool write_for_save() override;
    bool write_for_closing() override;
    void refocus() override;
    void open_screens_changed() override;
    void highlight(int row);

    grid::Sheet* grid_ = nullptr;
    forms::ThreeDButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
};

class YieldCurveScreen : public YieldTableScreen {
public:
    YieldCurveScreen();
    forms::EditLong& max_short_term() { return *short_; }
    forms::EditLong& max_medium_term() { return *medium_; }
    void save_to(const std::string& file_name, Integer& status) override;
    std::string closing_question() const override;

private:
    void load_screen() override;
    std::string load_failure_heading() const override;
    void set_headers();

    forms::EditLong* short_ = nullptr;
    forms::EditLong* medium_ = nullptr;
    forms::Label* short_label_ = nullptr;
    forms::Label* medium_label_ = nullptr;
};

class YieldFrmbsScreen : public YieldTableScreen {
public:
    YieldFrmbsScreen();
    forms::Label& explanation() { return *label3_; }
    void save_to(const std::string& file_name, Integer& status) override;
    std::string closing_question() const override;

private:
    void load_screen() override;
    std::string load_failure_heading() const override;

    forms::Label* label3_ = nullptr;
};

YieldCurveScreen* yield_curve_screen();  // the program's, nullptr before its first opening
YieldFrmbsScreen* yield_frmbs_screen();
void open_yield_curve();
void open_yield_frmbs();
void destroy_yield_tables();  // tests
// Closes the yield-curve table through its question; false when it stays.
bool close_yield_curve();
// Its place in the close-all, which Part 5A's module holds before its own.
std::pair<CloseSlot, ScreenCloser> yield_curve_closer();

// The writers of the open tables; nothing while a table is closed.
void save_yield_curve(const std::string& file_name, Integer& status);
void save_yield_frmbs(const std::string& file_name, Integer& status);

ScreenModule yield_curve_module();
ScreenModule yield_frmbs_module();

extern const char* const yield_curve_limits_message;

}  // namespace tessaly::alm
