#pragma once
// The loan-line switches `MBLsSwitches` (Options menu): which screen feeds
// each of the nine business-loan lines of the statement (22-25, 37-40 and
// 44): the portfolio screen (1E, 1F), the individual-loan screen (1G, 1H),
// or Part 4 by hand with its parameters in Part 6 or 7. One check box per
// line and source in mbllines.dat, a click leaving one ticked; a line whose
// Part 4 amount was not $0 when the screen opened keeps the source it was
// saved with.
//
// Save writes mbllines.dat and rebuilds the lines of 1E, 1F, 1G and 1H, in
// that order, from their saved files under the new switches; mbllines.dat,
// finance.dat and fmvinc.dat are then written as one unit, or none of them.
#include <array>
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/param_frame/switch_grid.h"

namespace tessaly::alm {

const SwitchGridSpec& mbls_switches_spec();

class MblsSwitches : public SwitchGridScreen {
public:
    MblsSwitches();

    // save_mbls_switches of this screen's boxes; status -1 when a statement
    // total would not fit (after its message). Throws rt::RuntimeError when
    // a file cannot be read or written: then no file has changed.
    void write(const std::string& file_name, Integer& status) override;
    // By the edition as it stands.
    std::string closing_question() const override;

protected:
    // A missing or short mbllines.dat throws: the screen does not open on
    // switches it could not read.
    std::string set_data_fields() override;
    bool tick_allowed(int col, int row) override;
    void tick_refused(int col, int row) override;
    void set_labels() override;

private:
    // As the screen opened: the boxes mbllines.dat ticked, by switch number
    // (0-8) and column, and the lines whose Part 4 amount was not 0.
    std::array<std::array<bool, 3>, 9> saved_choice{};
    std::array<bool, 9> line_has_amount{};
};

// The open screen's switches into `file_name` (the callers pass
// "mbllines.dat"), then the four rebuilds; nothing while it is not open.
void save_mbls_switches(const std::string& file_name);

ScreenModule mbls_switches_module();

}  // namespace tessaly::alm
