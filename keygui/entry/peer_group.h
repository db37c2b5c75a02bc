#pragma once
// Part 4, peer group data (the window Key_ratios): the peer group's value of
// each of 58 key ratios for one quarter, in seven sections, each ratio a
// number or "N/A". The titles come from keyratio.ttl, the values from
// keypeer.dat (peer_group_files.h). No quarter columns and no Move.
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/entry/key_grid.h"
#include "keygui/entry/peer_group_files.h"

namespace tessaly::key {

inline constexpr const char* peer_group_caption = "PART 4 PEER GROUP DATA";
inline constexpr const char* peer_zero_out_question = "Are you sure you want to zero-out all the Historical Ratios?";

const KeyGridSpec& peer_group_spec();

class PeerGroupScreen : public KeyGrid {
public:
    PeerGroupScreen();
    ~PeerGroupScreen() override;

    // The grid and the date into `file_name` at the data location: Save
    // and the run with keypeer.dat; it never refuses and leaves the status
    // as the caller set it. Errors of the file layer are thrown.
    void save_keypeer(const std::string& file_name, Integer& status);
    // The same layout for Print Data (keypeer.tmp).
    void write_keypeer_print_file(const std::string& file_name);

    // The peer group date as the date field shows it ("MM/YY").
    std::string peer_group_date() const { return peer_date_text(month_, year_); }

    forms::TextBox& date_field() { return *date_; }
    forms::SpinButton& spin() { return *spin_; }
    forms::Label& date_label() { return *label_; }

    // Its own question, and only the ratio rows.
    void zero_out_click() override;

protected:
    void loaded() override;
    void cell_changed(int col, int row) override;
    bool key_down_target(int key, int r, int c, int& to_row, int& to_col) override;
    void key_press(int& key_ascii) override;
    void clicked(int col, int row) override;
    void write(const std::string& file_name, Integer& status) override { save_keypeer(file_name, status); }
    void place_controls() override;

private:
    void spin_by_quarter(bool up);
    // Column 1 of a ratio row as a number cell of its row's format.
    void make_number_cell(int row, bool typed_over_na);
    void make_not_available(int row);
    std::vector<PeerLine> lines() const;

    forms::TextBox* date_ = nullptr;
    forms::SpinButton* spin_ = nullptr;
    forms::Label* label_ = nullptr;
    Integer month_ = 12, year_ = 0;
};

using PeerGroupHolder = KeyHeldScreen<PeerGroupScreen, KeyWindow::Key_ratios>;

// Print Data with Part 4 active: the print copy keypeer.tmp, the Istrel
// report library, temp.out printed.
void print_peer_group_data();

KeyScreenModule peer_group_module();

}  // namespace tessaly::key
