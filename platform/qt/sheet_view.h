#pragma once
// Qt drawing of the grid::Sheet: a table view over a model that answers every
// cell's text, colours, alignment and tick from the sheet, and an editor per
// cell type. The sheet stays the truth: mouse and keys go back through its
// user_* methods (the same event path the headless tests drive), and the
// editor only shows the sheet's edit text.
#include <QAbstractTableModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <utility>

#include "platform/grid/sheet.h"

namespace tessaly::qtui {

// Roles the model answers beyond Qt's own, so tests can read the exact state.
enum SheetRole {
    SheetBackColorRole = Qt::UserRole + 1,  // int, the cell's BGR background
    SheetForeColorRole,                     // int, BGR text colour
    SheetCellTypeRole,                      // int, grid::CellType
    SheetLockedRole,                        // bool
};

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(grid::Sheet* sheet, QObject* parent = nullptr);
    grid::Sheet* sheet() const { return sheet_; }
    void detach() { sheet_ = nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void cells_changed(const grid::Block& b);
    void reset();

private:
    grid::Sheet* sheet_;
};

class SheetTable : public QTableView, public grid::SheetListener {
    Q_OBJECT
public:
    SheetTable(grid::Sheet& sheet, QWidget* parent);
    ~SheetTable() override;

    grid::Sheet* sheet() const { return sheet_; }
    SheetModel* sheet_model() const { return model_; }
    // Column widths, row heights and scroll bars from the sheet.
    void apply_shape();

    // SheetListener
    void cells_changed(const grid::Block& b) override;
    void shape_changed() override;
    void active_cell_changed() override;
    void edit_mode_changed() override;
    void sheet_destroyed() override;

    // A key typed into the open editor (the editor passes every key here);
    // false when the key is none of the grid's and goes on to the window.
    bool route_editor_key(QKeyEvent* e);
    // Whether the grid uses the key (else it is the window's to handle).
    bool takes_key(const QKeyEvent* e) const;
    // The columns that stand beside the row headers, and the pixels from
    // the left of the row headers' view that column `col` (0 to
    // frozen_cols()) spans there.
    int frozen_cols() const;
    std::pair<int, int> frozen_span(int col) const;
    // The drop-down list of the active cell, when it is a list cell.
    void open_list();
    QMenu* open_list_menu() const { return list_; }
    // The editor of the cell in edit (nullptr when no edit is open).
    QWidget* open_editor() const { return sheet_ && sheet_->edit_mode() ? editor_.data() : nullptr; }
    // The open editor loses the focus to `now` (nullptr: another window).
    // True when the event is handled here (the sheet ends the edit itself).
    bool editor_focus_out(QWidget* now);
    // A press or double-click on a cell, header cells included.
    void press_cell(int col, int row, Qt::MouseButton button);
    void double_click_cell(int col, int row, Qt::MouseButton button);
    // Where a cell is drawn, in the table's own coordinates; header cells
    // stand in the headers, which stay put while the cells scroll. Empty when
    // the cell is hidden or out of view.
    QRect cell_rect(int col, int row) const;
    // The box of a check cell as it is drawn, in the table's coordinates;
    // only the part in view (empty when none is).
    QRect check_rect(int col, int row) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // A grid with no rows shows that it has the keys by a focus frame round
    // its cells' area: it has no current cell to frame.
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void commitData(QWidget* editor) override;

private:
    // Routes a key to the sheet; false when it is none the sheet knows.
    bool route_key(QKeyEvent* e);
    bool list_opens_at(int col, int row) const;
    // Keeps the header row and column in view while the active cell fits.
    void show_headers_with_active_cell();
    void sync_editor();
    // The editor of a header cell (an editable cell of row 0 or column 0),
    // which the table's own editors cannot reach: a line over the cell in
    // the header, fed by the sheet as the others are.
    void open_header_editor();
    // The header row's height in pixels: the sheet's, or what its tallest
    // wrapped heading needs.
    int header_row_px() const;
    // The grid takes the pixels its rows and columns need beyond the size
    // the screen gave it from the free room beside and below it.
    void fit_to_room();

    grid::Sheet* sheet_;
    SheetModel* model_;
    QPointer<QWidget> editor_;
    QPointer<QWidget> header_editor_;
    QPointer<QMenu> list_;
    bool opening_editor_ = false;
    bool committing_ = false;
    bool fit_pending_ = false;
    int rows_ = 0, cols_ = 0;
};

// Registers the "Sheet" view with the forms layer's Qt drawing. install()
// of app_qt.h does not know the grid; main.cpp (or a Qt test) calls this.
void install_sheet_view();

}  // namespace tessaly::qtui
