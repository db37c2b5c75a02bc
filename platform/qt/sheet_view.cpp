#include "platform/qt/sheet_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <cmath>

#include "platform/qt/forms_qt.h"

namespace tessaly::qtui {

namespace {

int width_px(double units) { return static_cast<int>(std::lround(units * grid::kTwipsPerWidthUnit / kTwipsPerPixel)); }
int height_px(double units) {
    return static_cast<int>(std::lround(units * grid::kTwipsPerHeightUnit / kTwipsPerPixel));
}

Qt::Alignment alignment(const grid::Cell& c) {
    Qt::Alignment a = c.h_align == grid::HAlign::Left     ? Qt::AlignLeft
                      : c.h_align == grid::HAlign::Center ? Qt::AlignHCenter
                                                          : Qt::AlignRight;
    a |= c.v_align == grid::VAlign::Top ? Qt::AlignTop : c.v_align == grid::VAlign::Center ? Qt::AlignVCenter
                                                                                          : Qt::AlignBottom;
    return a;
}

// The editor shows the sheet's edit text; every key goes to the sheet, which
// decides what the text becomes, so typing here and typing in a test are one
// path.
class SheetDelegate : public QStyledItemDelegate {
public:
    explicit SheetDelegate(SheetTable* table) : QStyledItemDelegate(table), table_(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        if (auto* e = qobject_cast<QLineEdit*>(editor); e && table_->sheet()) {
            e->setText(qs(table_->sheet()->edit_text()));
            e->end(false);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        grid::Sheet* s = table_->sheet();
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (s && e && s->edit_mode()) forms::run_event("cell edited", [&] { s->user_end_edit(cp(e->text())); });
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        grid::Sheet* s = table_->sheet();
        if (!s || !s->valid(index.column(), index.row())) return;
        const grid::Cell& c = s->cell(index.column(), index.row());
        if (c.word_wrap)
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        grid::Sheet* s = table_->sheet();
        if (s && s->valid(index.column(), index.row())) {
            const grid::Cell& c = s->cell(index.column(), index.row());
            if (c.type() == grid::CellType::Button || c.shadow) {
                p->save();
                p->fillRect(option.rect, color(c.back_color));
                QRect face = c.type() == grid::CellType::Button ? option.rect.adjusted(1, 1, -2, -2) : option.rect;
                if (c.type() == grid::CellType::Button) p->fillRect(face, color(c.button_color()));
                p->setPen(QColor(Qt::white));
                p->drawLine(face.topLeft(), face.topRight());
                p->drawLine(face.topLeft(), face.bottomLeft());
                p->setPen(QColor(Qt::darkGray));
                p->drawLine(face.bottomLeft(), face.bottomRight());
                p->drawLine(face.topRight(), face.bottomRight());
                p->setPen(color(c.fore_color));
                int flags = static_cast<int>(alignment(c));
                if (c.word_wrap) flags |= Qt::TextWordWrap;
                p->drawText(face.adjusted(2, 0, -2, 0), flags, qs(s->display_text(index.column(), index.row())));
                p->restore();
                return;
            }
        }
        QStyledItemDelegate::paint(p, option, index);
    }
    bool eventFilter(QObject* editor, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            if (e->type() == QEvent::KeyPress) table_->route_editor_key(static_cast<QKeyEvent*>(e));
            e->accept();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, e);
    }

private:
    SheetTable* table_;
};

}  // namespace

// ---- Model ------------------------------------------------------------------

SheetModel::SheetModel(grid::Sheet* sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {}

int SheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !sheet_ ? 0 : sheet_->max_rows() + 1;
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sheet_ ? 0 : sheet_->max_cols() + 1;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!sheet_ || !index.isValid() || !sheet_->valid(index.column(), index.row())) return {};
    const int col = index.column(), row = index.row();
    const grid::Cell& c = sheet_->cell(col, row);
    switch (role) {
        case Qt::DisplayRole: return qs(sheet_->display_text(col, row));
        case Qt::EditRole: return qs(c.text());
        case Qt::BackgroundRole: return QBrush(color(c.back_color));
        case Qt::ForegroundRole: return QBrush(color(c.fore_color));
        case Qt::TextAlignmentRole: return static_cast<int>(alignment(c));
        case Qt::CheckStateRole:
            if (c.type() == grid::CellType::CheckBox) return c.checked() ? Qt::Checked : Qt::Unchecked;
            return {};
        case SheetBackColorRole: return c.back_color;
        case SheetForeColorRole: return c.fore_color;
        case SheetCellTypeRole: return static_cast<int>(c.type());
        case SheetLockedRole: return c.lock;
        default: return {};
    }
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    if (!sheet_ || !index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (sheet_->valid(index.column(), index.row()) && sheet_->cell(index.column(), index.row()).editable())
        f |= Qt::ItemIsEditable;
    return f;
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // What an editor hands over is the user's entry for the active cell.
    if (!sheet_ || role != Qt::EditRole || index.column() != sheet_->active_col() ||
        index.row() != sheet_->active_row())
        return false;
    forms::run_event("cell edited", [&] { sheet_->user_end_edit(cp(value.toString())); });
    return true;
}

void SheetModel::cells_changed(const grid::Block& b) {
    if (!sheet_) return;
    int c1 = std::max(b.col, 0), r1 = std::max(b.row, 0);
    int c2 = b.col2 < 0 ? sheet_->max_cols() : std::min(b.col2, sheet_->max_cols());
    int r2 = b.row2 < 0 ? sheet_->max_rows() : std::min(b.row2, sheet_->max_rows());
    if (c1 > c2 || r1 > r2) return;
    emit dataChanged(index(r1, c1), index(r2, c2));
}

void SheetModel::reset() {
    beginResetModel();
    endResetModel();
}

// ---- View -------------------------------------------------------------------

SheetTable::SheetTable(grid::Sheet& sheet, QWidget* parent)
    : QTableView(parent), sheet_(&sheet), model_(new SheetModel(&sheet, this)) {
    setModel(model_);
    setItemDelegate(new SheetDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(true);
    setTabKeyNavigation(false);
    rows_ = sheet.max_rows();
    cols_ = sheet.max_cols();
    sheet.add_listener(this);
    apply_shape();
    active_cell_changed();
}

SheetTable::~SheetTable() {
    if (sheet_) sheet_->remove_listener(this);
}

void SheetTable::apply_shape() {
    if (!sheet_) return;
    for (int c = 0; c <= sheet_->max_cols(); ++c) {
        const double w = sheet_->col_width(c);
        setColumnHidden(c, w <= 0);
        if (w > 0) setColumnWidth(c, width_px(w));
    }
    for (int r = 0; r <= sheet_->max_rows(); ++r) {
        const double h = sheet_->row_height(r);
        setRowHidden(r, h <= 0);
        if (h > 0) setRowHeight(r, std::max(1, height_px(h)));
    }
    const grid::ScrollBars s = sheet_->scroll_bars();
    const bool h = s == grid::ScrollBars::Horizontal || s == grid::ScrollBars::Both;
    const bool v = s == grid::ScrollBars::Vertical || s == grid::ScrollBars::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void SheetTable::cells_changed(const grid::Block& b) { model_->cells_changed(b); }

void SheetTable::shape_changed() {
    if (!sheet_) return;
    if (sheet_->max_rows() != rows_ || sheet_->max_cols() != cols_) {
        rows_ = sheet_->max_rows();
        cols_ = sheet_->max_cols();
        editor_ = nullptr;
        model_->reset();
    }
    apply_shape();
    active_cell_changed();
}

void SheetTable::active_cell_changed() {
    if (!sheet_ || !selectionModel()) return;
    QModelIndex i = model_->index(sheet_->active_row(), sheet_->active_col());
    if (!i.isValid()) return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    show_headers_with_active_cell();
}

// The header row and the title column scroll with the cells here, unlike the
// sheet they stand for: keep them in view whenever the active cell can be
// seen beside them, as a sheet opened on its first cells shows. A cell right
// next to the header keeps the header in view even when the two together are
// wider than the view: scrolling the header away would only cut the cell's
// titles instead of its end.
void SheetTable::show_headers_with_active_cell() {
    if (!sheet_) return;
    const int active_col = sheet_->active_col(), active_row = sheet_->active_row();
    int right = 0, shown_cols = 0;
    for (int c = 0; c <= active_col && c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) right += columnWidth(c), ++shown_cols;
    int bottom = 0, shown_rows = 0;
    for (int r = 0; r <= active_row && r < model_->rowCount(); ++r)
        if (!isRowHidden(r)) bottom += rowHeight(r), ++shown_rows;
    const bool left = right <= viewport()->width() || shown_cols <= 2;
    const bool top = bottom <= viewport()->height() || shown_rows <= 2;
    if (!left || !top) scrollTo(model_->index(active_row, active_col));
    if (left) horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    if (top) verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void SheetTable::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    show_headers_with_active_cell();
}

void SheetTable::edit_mode_changed() {
    if (!sheet_) return;
    if (sheet_->edit_mode()) {
        if (!editor_) {
            QModelIndex i = model_->index(sheet_->active_row(), sheet_->active_col());
            opening_editor_ = true;
            QTableView::edit(i, QAbstractItemView::AllEditTriggers, nullptr);
            opening_editor_ = false;
            editor_ = indexWidget(i);
            if (!editor_) editor_ = viewport()->findChild<QLineEdit*>();
        }
        sync_editor();
    } else if (editor_) {
        QPointer<QWidget> e = editor_;
        editor_ = nullptr;
        // The sheet already took (or dropped) the entry: close without commit.
        if (e && !committing_) closeEditor(e, QAbstractItemDelegate::NoHint);
        setFocus();
    }
}

void SheetTable::sync_editor() {
    if (auto* e = qobject_cast<QLineEdit*>(editor_.data()); e && sheet_) {
        const QString t = qs(sheet_->edit_text());
        if (e->text() != t) e->setText(t);
        e->end(false);
    }
}

bool SheetTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the sheet opens editors (through its edit mode).
    if (!opening_editor_) return false;
    return QTableView::edit(index, trigger, event);
}

void SheetTable::commitData(QWidget* editor) {
    committing_ = true;
    QTableView::commitData(editor);
    committing_ = false;
}

void SheetTable::sheet_destroyed() {
    sheet_ = nullptr;
    model_->detach();
    model_->reset();
}

void SheetTable::mousePressEvent(QMouseEvent* e) {
    setFocus();
    QModelIndex i = indexAt(e->position().toPoint());
    if (!sheet_ || !i.isValid()) return;
    const int col = i.column(), row = i.row();
    forms::run_event("cell clicked", [&] {
        if (e->button() == Qt::LeftButton) {
            sheet_->user_click(col, row);
            if (sheet_ && sheet_->valid(col, row) && sheet_->active_col() == col && sheet_->active_row() == row) {
                const grid::Cell& c = sheet_->cell(col, row);
                if (c.type() == grid::CellType::Combo && !c.lock && row > 0 && col > 0) pick_from_list(col, row);
            }
        } else if (e->button() == Qt::RightButton) {
            sheet_->user_right_click(col, row, 0);
        }
    });
}

void SheetTable::mouseDoubleClickEvent(QMouseEvent* e) {
    QModelIndex i = indexAt(e->position().toPoint());
    if (!sheet_ || !i.isValid()) return;
    forms::run_event("cell double-clicked", [&] {
        if (e->button() == Qt::LeftButton)
            sheet_->user_double_click(i.column(), i.row());
        else if (e->button() == Qt::RightButton)
            sheet_->user_right_click(i.column(), i.row(), 1);
    });
}

void SheetTable::mouseReleaseEvent(QMouseEvent*) {}
void SheetTable::mouseMoveEvent(QMouseEvent*) {}

void SheetTable::pick_from_list(int col, int row) {
    const grid::Cell& c = sheet_->cell(col, row);
    // A drop-down list, as the grid's combo cells show it: the entries alone,
    // the current one highlighted, no check boxes.
    QMenu menu(this);
    menu.setObjectName("cellList");
    QAction* current = nullptr;
    for (size_t k = 0; k < c.items().size(); ++k) {
        QAction* a = menu.addAction(qs(c.items()[k]));
        a->setData(static_cast<int>(k));
        if (static_cast<int>(k) == c.combo_index()) current = a;
    }
    if (current) menu.setActiveAction(current);
    QRect r = visualRect(model_->index(row, col));
    QAction* chosen = menu.exec(viewport()->mapToGlobal(r.bottomLeft()), current);
    if (chosen && sheet_) sheet_->user_pick(col, row, chosen->data().toInt());
}

bool SheetTable::route_key(QKeyEvent* e) {
    if (!sheet_) return false;
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= forms::kShiftMask;
    if (e->modifiers() & Qt::ControlModifier) shift |= forms::kCtrlMask;
    if (e->modifiers() & Qt::AltModifier) shift |= forms::kAltMask;
    int code = 0;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = (shift & forms::kCtrlMask) ? 10 : 13; break;
        case Qt::Key_Escape: code = 27; break;
        case Qt::Key_Backspace: code = 8; break;
        case Qt::Key_Tab: code = 9; break;
        case Qt::Key_Backtab:
            code = 9;
            shift |= forms::kShiftMask;
            break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        case Qt::Key_Home: code = 36; break;
        case Qt::Key_End: code = 35; break;
        case Qt::Key_PageUp: code = 33; break;
        case Qt::Key_PageDown: code = 34; break;
        case Qt::Key_F2: code = 113; break;
        case Qt::Key_Delete: code = 46; break;
        default: break;
    }
    if (code) {
        forms::run_event("key", [&] { sheet_->user_press_key(code, shift); });
        return true;
    }
    const std::string text = cp(e->text());
    if (text.empty() || static_cast<unsigned char>(text[0]) < 32) return false;
    forms::run_event("typing", [&] { sheet_->user_type(text); });
    return true;
}

void SheetTable::route_editor_key(QKeyEvent* e) { route_key(e); }

void SheetTable::keyPressEvent(QKeyEvent* e) {
    if (!route_key(e)) QTableView::keyPressEvent(e);
}

void SheetTable::focusOutEvent(QFocusEvent* e) {
    QWidget* now = QApplication::focusWidget();
    const bool into_editor = now && (now == editor_ || isAncestorOf(now));
    QTableView::focusOutEvent(e);
    if (!into_editor && sheet_ && !sheet_->edit_mode()) forms::run_event("focus", [this] { sheet_->user_leave_grid(); });
}

// ---- Registration -----------------------------------------------------------

namespace {

class SheetControlView : public ControlView {
public:
    SheetControlView(grid::Sheet& s, QWidget* parent) : ControlView(s, new SheetTable(s, parent)) {}

protected:
    void sync() override {
        if (auto* t = qobject_cast<SheetTable*>(widget())) t->apply_shape();
    }
};

}  // namespace

void install_sheet_view() {
    register_view("Sheet", [](forms::Control& c, QWidget* parent) -> std::unique_ptr<ControlView> {
        auto* sheet = dynamic_cast<grid::Sheet*>(&c);
        if (!sheet) return nullptr;
        return std::make_unique<SheetControlView>(*sheet, parent);
    });
}

}  // namespace tessaly::qtui
