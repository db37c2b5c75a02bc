#include "platform/qt/sheet_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <cmath>

#include "platform/qt/forms_qt.h"

namespace tessaly::qtui {

namespace {

// Where an edge falls, from the grid units summed up to it: whole twips as
// the screens' layout counts them, then whole pixels. Each cell's size is
// the step between its edges, so rounding never adds up over many rows and
// a sheet the layout sized to fit its rows fits them on screen too.
int edge_px(double units, double twips_per_unit) {
    return static_cast<int>(std::lround(units * twips_per_unit)) / kTwipsPerPixel;
}
int width_px(double units) { return edge_px(units, grid::kTwipsPerWidthUnit); }
int height_px(double units) { return edge_px(units, grid::kTwipsPerHeightUnit); }

Qt::Alignment alignment(const grid::Cell& c) {
    Qt::Alignment a = c.h_align == grid::HAlign::Left     ? Qt::AlignLeft
                      : c.h_align == grid::HAlign::Center ? Qt::AlignHCenter
                                                          : Qt::AlignRight;
    a |= c.v_align == grid::VAlign::Top ? Qt::AlignTop : c.v_align == grid::VAlign::Center ? Qt::AlignVCenter
                                                                                          : Qt::AlignBottom;
    return a;
}

// An editor's keys and its loss of the focus, handed to the sheet; true
// when the event is taken.
bool editor_event_to_sheet(SheetTable* table, QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key with Alt or Ctrl that the grid has no use for is the
        // window's (an access key, a menu): not typed, and left unaccepted
        // so that it goes on as any key the editor does not handle.
        const bool taken = e->type() == QEvent::KeyPress ? table->route_editor_key(k) : table->takes_key(k);
        if (taken)
            e->accept();
        else
            e->ignore();
        return true;
    }
    // The sheet ends the edit when the focus leaves, by its own rules:
    // Qt's commit and close would drop an entry the cell refuses.
    return e->type() == QEvent::FocusOut && table->editor_focus_out(QApplication::focusWidget());
}

// Where the box of a check cell is drawn: the style's box, in the middle of
// the cell.
QRect check_indicator_rect(const QStyleOptionViewItem& cell) {
    const QWidget* w = cell.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    QStyleOptionViewItem opt(cell);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w).size();
    QRect r(QPoint(), size);
    r.moveCenter(cell.rect.center());
    return r;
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
            if (table_->sheet()->edit_text_selected())
                e->selectAll();
            else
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
        // A narrow column shows the letters that fit, as the grid always
        // did ("Sem", "Orig"), not a letter and an ellipsis.
        option->textElideMode = Qt::ElideNone;
        // A heading of blanks and line ends (a title column's " \n") shows
        // nothing, where the style would draw it as an ellipsis.
        if (option->text.trimmed().isEmpty()) option->text.clear();
        if (wraps(c, index, option->rect, option->fontMetrics)) {
            option->features |= QStyleOptionViewItem::WrapText;
            drop_blank_lines_that_do_not_fit(*option);
        } else {
            option->features &= ~QStyleOptionViewItem::WrapText;
        }
    }
    // A data cell one line high shows its text from the start as far as it
    // fits, word wrap or not: wrapped, a word too long for the line (a title
    // without a blank) went to a second line the cell cannot show.
    static bool wraps(const grid::Cell& c, const QModelIndex& index, const QRect& rect, const QFontMetrics& font) {
        return c.word_wrap && (index.row() == 0 || rect.height() >= 2 * font.lineSpacing());
    }
    // A wrapped title whose lines are more than its cell holds gives up the
    // blank lines around it first (a " \n" put there to set it lower in the
    // row), so that its words show whole.
    static void drop_blank_lines_that_do_not_fit(QStyleOptionViewItem& option) {
        const int room = option.rect.height();
        const int width = option.rect.width() - 6;
        if (room <= 0 || width <= 0) return;
        auto needs = [&](const QString& text) {
            return option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
        };
        if (needs(option.text) <= room) return;
        // The item's text holds its line feeds as line separators.
        QString text = option.text;
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        QStringList lines = text.split('\n');
        while (lines.size() > 1 && lines.front().trimmed().isEmpty()) lines.removeFirst();
        while (lines.size() > 1 && lines.back().trimmed().isEmpty()) lines.removeLast();
        option.text = lines.join(QChar::LineSeparator);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        grid::Sheet* s = table_->sheet();
        if (s && s->valid(index.column(), index.row())) {
            const grid::Cell& c = s->cell(index.column(), index.row());
            if (c.type() == grid::CellType::CheckBox && s->display_text(index.column(), index.row()).empty()) {
                paint_check_box(p, option, index, c.checked());
                return;
            }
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
                if (wraps(c, index, face, p->fontMetrics())) flags |= Qt::TextWordWrap;
                p->drawText(face.adjusted(2, 0, -2, 0), flags, qs(s->display_text(index.column(), index.row())));
                p->restore();
                return;
            }
        }
        QStyledItemDelegate::paint(p, option, index);
    }
    bool eventFilter(QObject* editor, QEvent* e) override {
        return editor_event_to_sheet(table_, e) || QStyledItemDelegate::eventFilter(editor, e);
    }

private:
    // A check box without a caption stands in the middle of its cell, as the
    // grid's check cells always did: drawn at the left edge, the box of a
    // first column was the first thing a sideways scroll took out of view.
    void paint_check_box(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index,
                         bool checked) const {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        p->fillRect(opt.rect, opt.backgroundBrush);
        QStyleOptionViewItem box(opt);
        box.rect = check_indicator_rect(opt);
        box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        box.state |= checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, p, w);
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = opt.rect.adjusted(1, 1, -1, -1);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.backgroundBrush.color();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, w);
        }
    }

    SheetTable* table_;
};

// The keys and the focus of a header cell's editor go to the table, as the
// cells' delegate sends those of the other editors.
class HeaderEditorFilter : public QObject {
public:
    HeaderEditorFilter(SheetTable* table, QObject* editor) : QObject(editor), table_(table) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override { return editor_event_to_sheet(table_, e) || QObject::eventFilter(o, e); }

private:
    SheetTable* table_;
};

// A header cell drawn from its sheet cell by the cells' delegate, with the
// grid lines on its right and bottom.
void paint_header_cell(QPainter* p, const QRect& rect, SheetTable* table, const QModelIndex& i) {
    if (!i.isValid()) return;
    QStyleOptionViewItem opt;
    opt.initFrom(table);
    opt.rect = rect;
    opt.widget = table;
    opt.font = table->font();
    opt.state &= ~QStyle::State_HasFocus;
    table->itemDelegate()->paint(p, opt, i);
    p->save();
    p->setPen(table->palette().color(QPalette::Mid));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->restore();
}

// The corner where the header row meets the title column is the sheet's cell
// (0, 0), such as the statement's "ASSETS": Qt's corner button would draw it
// blank.
class CornerPainter : public QObject {
public:
    explicit CornerPainter(SheetTable* table) : QObject(table), table_(table) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !table_->model()) return false;
        auto* corner = static_cast<QWidget*>(o);
        QPainter p(corner);
        // Above the frozen columns stand their headers.
        for (int c = 0; c <= table_->frozen_cols(); ++c) {
            const auto [left, right] = table_->frozen_span(c);
            if (right > left || table_->frozen_cols() == 0)
                paint_header_cell(&p, table_->frozen_cols() == 0 ? corner->rect()
                                                                  : QRect(left, 0, right - left, corner->height()),
                                  table_, table_->model()->index(0, c));
        }
        return true;
    }

private:
    SheetTable* table_;
};

// The header row (column headers) and the header column (row titles) as the
// sheet has them: drawn from their cells by the cells' delegate, and standing
// still while the data cells scroll beneath or beside them. A click on one
// is a click on its cell.
class SheetHeader : public QHeaderView {
public:
    SheetHeader(Qt::Orientation o, SheetTable* table) : QHeaderView(o, table), table_(table) {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(0);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        if (!rect.isValid() || !table_->model()) return;
        if (orientation() == Qt::Horizontal) {
            paint_header_cell(p, rect, table_, table_->model()->index(0, section));
            return;
        }
        // The row headers and the frozen columns beside them, side by side.
        for (int c = 0; c <= table_->frozen_cols(); ++c) {
            const auto [left, right] = table_->frozen_span(c);
            if (right > left)
                paint_header_cell(p, QRect(left, rect.top(), right - left, rect.height()), table_,
                                  table_->model()->index(section, c));
        }
    }
    // The column a point of the row headers falls in: 0 or a frozen one.
    int column_at(int x) const {
        for (int c = 0; c <= table_->frozen_cols(); ++c) {
            const auto [left, right] = table_->frozen_span(c);
            if (x >= left && x < right) return c;
        }
        return 0;
    }
    void mousePressEvent(QMouseEvent* e) override {
        const int section = logicalIndexAt(e->position().toPoint());
        if (section < 0) return;
        if (orientation() == Qt::Horizontal)
            table_->press_cell(section, 0, e->button());
        else
            table_->press_cell(column_at(e->position().toPoint().x()), section, e->button());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const int section = logicalIndexAt(e->position().toPoint());
        if (section < 0) return;
        if (orientation() == Qt::Horizontal)
            table_->double_click_cell(section, 0, e->button());
        else
            table_->double_click_cell(column_at(e->position().toPoint().x()), section, e->button());
    }
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}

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
    setHorizontalHeader(new SheetHeader(Qt::Horizontal, this));
    setVerticalHeader(new SheetHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(new SheetDelegate(this));
    setCornerButtonEnabled(false);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(new CornerPainter(this));
    // By pixels, so that the last row ends at the bottom of the view when
    // scrolled to the end, not cut by the rest of a row's height.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The screens size the grid to hold its rows and columns exactly.
    setFrameShape(QFrame::NoFrame);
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
    // Row 0 and column 0 are the sheet's headers: drawn by the header views,
    // so the table itself holds only the data cells.
    setColumnHidden(0, true);
    setRowHidden(0, true);
    const double header_h = std::max(0.0, sheet_->row_height(0));
    // The frozen columns stand in the row headers' view, beside column 0.
    const int side_px = frozen_span(frozen_cols()).second;
    verticalHeader()->setVisible(side_px > 0);
    verticalHeader()->setFixedWidth(side_px);
    horizontalHeader()->setVisible(header_h > 0);
    double edge = 0;
    for (int c = 0; c <= frozen_cols(); ++c) edge += std::max(0.0, sheet_->col_width(c));
    for (int c = 1; c <= sheet_->max_cols(); ++c) {
        const double w = sheet_->col_width(c);
        setColumnHidden(c, w <= 0 || c <= frozen_cols());
        if (w <= 0 || c <= frozen_cols()) continue;
        setColumnWidth(c, width_px(edge + w) - width_px(edge));
        edge += w;
    }
    edge = header_h;
    for (int r = 1; r <= sheet_->max_rows(); ++r) {
        const double h = sheet_->row_height(r);
        setRowHidden(r, h <= 0);
        if (h <= 0) continue;
        setRowHeight(r, std::max(1, height_px(edge + h) - height_px(edge)));
        edge += h;
    }
    horizontalHeader()->setFixedHeight(header_h > 0 ? header_row_px() : 0);
    // Every row stays within reach: whatever the sheet asks, a vertical bar
    // comes up once the rows do not fit (a window the screen made smaller
    // than its rows, a font taller than the rows). The horizontal bar is the
    // sheet's to ask for.
    const grid::ScrollBars s = sheet_->scroll_bars();
    const bool h = s == grid::ScrollBars::Horizontal || s == grid::ScrollBars::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fit_to_room();
    // The screen places the other controls after the grid: the room beside
    // and below it is measured again once they stand where they belong.
    if (!fit_pending_) {
        fit_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            fit_pending_ = false;
            fit_to_room();
        });
    }
}

int SheetTable::header_row_px() const {
    // The header row is as high as the sheet says, or as high as its
    // tallest wrapped header needs: the screens size it for the old grid's
    // font, and a heading whose last line the row cut off reads as a
    // different heading.
    int px = height_px(std::max(0.0, sheet_->row_height(0)));
    for (int c = 0; c <= sheet_->max_cols(); ++c) {
        int w = 0;
        if (c <= frozen_cols()) {
            const auto [left, right] = frozen_span(c);
            w = right - left;
        } else if (!isColumnHidden(c)) {
            w = columnWidth(c);
        }
        if (w <= 0) continue;
        const grid::Cell& cell = sheet_->cell(c, 0);
        const std::string text = sheet_->display_text(c, 0);
        if (text.find_first_not_of(" \r\n") == std::string::npos) continue;
        if (!cell.word_wrap && text.find('\n') == std::string::npos) continue;
        QStyleOptionViewItem opt;
        opt.initFrom(this);
        opt.widget = this;
        opt.font = font();
        opt.rect = QRect(0, 0, w, px);
        px = std::max(px, itemDelegate()->sizeHint(opt, model_->index(0, c)).height());
    }
    return px;
}

int SheetTable::frozen_cols() const {
    return sheet_ ? std::clamp(sheet_->frozen_cols(), 0, sheet_->max_cols()) : 0;
}

std::pair<int, int> SheetTable::frozen_span(int col) const {
    if (!sheet_ || col < 0 || col > frozen_cols()) return {0, 0};
    double edge = 0;
    for (int c = 0; c < col; ++c) edge += std::max(0.0, sheet_->col_width(c));
    return {width_px(edge), width_px(edge + std::max(0.0, sheet_->col_width(col)))};
}

void SheetTable::cells_changed(const grid::Block& b) {
    model_->cells_changed(b);
    // The header views draw row 0, column 0 and the frozen columns from
    // their cells but do not follow the model's changes (the current-row
    // highlight of a title).
    if (b.row <= 0) horizontalHeader()->viewport()->update();
    if (b.col <= frozen_cols()) verticalHeader()->viewport()->update();
    if (b.row <= 0 && b.col <= frozen_cols())
        if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) corner->update();
}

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

// A sheet opened on its first cells shows them from the top left; a cell
// further on is scrolled into view only as far as it needs, so the column
// the user works in stays where it was after an edit.
void SheetTable::show_headers_with_active_cell() {
    if (!sheet_) return;
    const int active_col = sheet_->active_col(), active_row = sheet_->active_row();
    if (active_col < 1 || active_row < 1) return;
    if (active_col <= frozen_cols()) {
        // A frozen cell is always in view sideways: only its row is sought.
        const int sideways = horizontalScrollBar()->value();
        scrollTo(model_->index(active_row, active_col));
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    scrollTo(model_->index(active_row, active_col));
}

QRect SheetTable::cell_rect(int col, int row) const {
    if (!sheet_ || !sheet_->valid(col, row) || (col == 0 && row == 0)) return {};
    if ((col > frozen_cols() && isColumnHidden(col)) || (row > 0 && isRowHidden(row))) return {};
    const QHeaderView* top = horizontalHeader();
    const QHeaderView* side = verticalHeader();
    if (row == 0) {
        if (top->isHidden()) return {};
        if (col == 0) return {};
        if (col <= frozen_cols()) {
            const auto [left, right] = frozen_span(col);
            if (right <= left) return {};
            return QRect(side->mapTo(this, QPoint(left, 0)).x(), top->mapTo(this, QPoint()).y(), right - left,
                         top->height());
        }
        const QRect r(top->sectionViewportPosition(col), 0, top->sectionSize(col), top->height());
        return QRect(top->mapTo(this, r.topLeft()), r.size()).intersected(QRect(top->mapTo(this, QPoint()), top->size()));
    }
    if (col <= frozen_cols()) {
        if (side->isHidden()) return {};
        const auto [left, right] = frozen_span(col);
        if (right <= left) return {};
        const QRect r(left, side->sectionViewportPosition(row), right - left, side->sectionSize(row));
        return QRect(side->mapTo(this, r.topLeft()), r.size())
            .intersected(QRect(side->mapTo(this, QPoint()), side->size()));
    }
    const QRect r = visualRect(model_->index(row, col));
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size())
        .intersected(QRect(viewport()->mapTo(this, QPoint()), viewport()->size()));
}

QRect SheetTable::check_rect(int col, int row) const {
    if (!sheet_ || !sheet_->valid(col, row) || sheet_->cell_type(col, row) != grid::CellType::CheckBox) return {};
    const QRect cell = cell_rect(col, row);
    if (cell.isEmpty()) return {};
    // The whole cell, where a part of it is scrolled out of view.
    QRect whole = cell;
    if (col > frozen_cols() && row > 0) {
        const QRect r = visualRect(model_->index(row, col));
        whole = QRect(viewport()->mapTo(this, r.topLeft()), r.size());
    }
    QStyleOptionViewItem opt;
    opt.initFrom(this);
    opt.widget = this;
    opt.rect = whole;
    return check_indicator_rect(opt).intersected(cell);
}

void SheetTable::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // The view takes its size after the sheet has made a cell active: a cell
    // scrolled into the small view of that moment would keep the first rows
    // (the statement's first caption) scrolled away. An active cell that the
    // view now shows from its top left is shown from there.
    if (!sheet_) return;
    const int active_col = sheet_->active_col(), active_row = sheet_->active_row();
    if (active_col < 1 || active_row < 1 || active_col >= model_->columnCount() || active_row >= model_->rowCount())
        return;
    int right = 0, bottom = 0;
    for (int c = 1; c <= active_col; ++c)
        if (!isColumnHidden(c)) right += columnWidth(c);
    for (int r = 1; r <= active_row; ++r)
        if (!isRowHidden(r)) bottom += rowHeight(r);
    if (right <= viewport()->width()) horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    if (bottom <= viewport()->height()) verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    show_headers_with_active_cell();
}

void SheetTable::edit_mode_changed() {
    if (!sheet_) return;
    if (sheet_->edit_mode()) {
        if (!editor_ && (sheet_->active_row() == 0 || sheet_->active_col() <= frozen_cols())) open_header_editor();
        if (!editor_) {
            QModelIndex i = model_->index(sheet_->active_row(), sheet_->active_col());
            opening_editor_ = true;
            QTableView::edit(i, QAbstractItemView::AllEditTriggers, nullptr);
            opening_editor_ = false;
            editor_ = indexWidget(i);
            if (!editor_) editor_ = viewport()->findChild<QLineEdit*>();
            if (editor_) follow_focus_of(*sheet_, editor_);
        }
        sync_editor();
    } else if (editor_) {
        QPointer<QWidget> e = editor_;
        editor_ = nullptr;
        if (e && e == header_editor_) {
            header_editor_ = nullptr;
            e->hide();
            e->deleteLater();
            setFocus();
            return;
        }
        // The sheet already took (or dropped) the entry: close without commit.
        if (e && !committing_) closeEditor(e, QAbstractItemDelegate::NoHint);
        setFocus();
    }
}

void SheetTable::open_header_editor() {
    const int col = sheet_->active_col(), row = sheet_->active_row();
    const QRect r = cell_rect(col, row);
    if (r.isEmpty()) return;
    auto* e = new QLineEdit(this);
    e->setObjectName("headerCellEditor");
    e->setFrame(false);
    e->setAlignment(alignment(sheet_->cell(col, row)));
    e->setGeometry(r);
    e->installEventFilter(new HeaderEditorFilter(this, e));
    e->show();
    e->raise();
    header_editor_ = e;
    editor_ = e;
    follow_focus_of(*sheet_, e);
    e->setFocus(Qt::MouseFocusReason);
}

void SheetTable::sync_editor() {
    if (auto* e = qobject_cast<QLineEdit*>(editor_.data()); e && sheet_) {
        const QString t = qs(sheet_->edit_text());
        if (e->text() != t) e->setText(t);
        if (sheet_->edit_text_selected())
            e->selectAll();
        else
            e->end(false);
    }
}

bool SheetTable::editor_focus_out(QWidget* now) {
    if (!sheet_ || !sheet_->edit_mode()) return false;
    // Into the grid itself, or to a menu or another window for a while:
    // the edit goes on.
    if (now == this || (now && isAncestorOf(now)) || QApplication::activePopupWidget()) return true;
    if (!now) return true;
    bool left = true;
    forms::run_event("focus", [&] { left = !sheet_ || sheet_->user_leave_grid(); });
    if (!left && editor_) {
        // Refused: the entry stays selected for correcting, and the focus
        // comes back to it.
        QPointer<QWidget> e = editor_;
        QTimer::singleShot(0, this, [e] {
            if (e) e->setFocus(Qt::OtherFocusReason);
        });
    }
    return true;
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
    QModelIndex i = indexAt(e->position().toPoint());
    if (!sheet_ || !i.isValid()) {
        setFocus();
        return;
    }
    press_cell(i.column(), i.row(), e->button());
}

void SheetTable::press_cell(int col, int row, Qt::MouseButton button) {
    if (!sheet_) return;
    // An entry the cell refused keeps the editor, and the focus, on it.
    if (!sheet_->edit_mode()) setFocus();
    forms::run_event("cell clicked", [&] {
        if (button == Qt::LeftButton) {
            sheet_->user_click(col, row);
            // A click on a list cell opens its list, the current cell's too.
            if (sheet_ && sheet_->active_col() == col && sheet_->active_row() == row && !sheet_->edit_mode())
                open_list();
        } else if (button == Qt::RightButton) {
            sheet_->user_right_click(col, row, 0);
        }
    });
    if (sheet_ && sheet_->edit_mode() && editor_) editor_->setFocus();
}

void SheetTable::mouseDoubleClickEvent(QMouseEvent* e) {
    QModelIndex i = indexAt(e->position().toPoint());
    if (!sheet_ || !i.isValid()) return;
    double_click_cell(i.column(), i.row(), e->button());
}

void SheetTable::double_click_cell(int col, int row, Qt::MouseButton button) {
    if (!sheet_) return;
    forms::run_event("cell double-clicked", [&] {
        if (button == Qt::LeftButton) {
            sheet_->user_double_click(col, row);
            if (sheet_ && sheet_->active_col() == col && sheet_->active_row() == row && !sheet_->edit_mode())
                open_list();
        } else if (button == Qt::RightButton)
            sheet_->user_right_click(col, row, 1);
    });
}

void SheetTable::mouseReleaseEvent(QMouseEvent*) {}
void SheetTable::mouseMoveEvent(QMouseEvent*) {}

namespace {

// What the grid does with a key. Keys with Alt or Ctrl are the window's
// (access keys, menus) unless named here: a copy, a paste, Alt+Down for the
// list, and the moves and ends with Ctrl that a spreadsheet has.
struct KeyUse {
    enum Kind { None, Code, Copy, Paste, List, Text } kind = None;
    int code = 0;
    int shift = 0;
};

KeyUse key_use(const QKeyEvent* e, bool list_cell) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool alt = mods & Qt::AltModifier, ctrl = mods & Qt::ControlModifier;
    if (e->matches(QKeySequence::Copy)) return {KeyUse::Copy};
    if (e->matches(QKeySequence::Paste)) return {KeyUse::Paste};
    if (list_cell && ((e->key() == Qt::Key_F4 && !alt && !ctrl) || (e->key() == Qt::Key_Down && alt && !ctrl)))
        return {KeyUse::List};
    int shift = 0;
    if (mods & Qt::ShiftModifier) shift |= forms::kShiftMask;
    if (ctrl) shift |= forms::kCtrlMask;
    if (alt) shift |= forms::kAltMask;
    int code = 0;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = ctrl ? 10 : 13; break;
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
        // Ctrl+Tab moves between windows; Alt with any key of the grid is
        // the window's.
        if (alt || (ctrl && code == 9)) return {};
        return {KeyUse::Code, code, shift};
    }
    if (alt || ctrl) return {};
    const QString t = e->text();
    if (t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127) return {};
    return {KeyUse::Text};
}

}  // namespace

bool SheetTable::takes_key(const QKeyEvent* e) const {
    return sheet_ && key_use(e, list_opens_at(sheet_->active_col(), sheet_->active_row())).kind != KeyUse::None;
}

bool SheetTable::route_key(QKeyEvent* e) {
    if (!sheet_) return false;
    const KeyUse use = key_use(e, !sheet_->edit_mode() && list_opens_at(sheet_->active_col(), sheet_->active_row()));
    switch (use.kind) {
        case KeyUse::None: return false;
        case KeyUse::Copy: QApplication::clipboard()->setText(qs(sheet_->user_copy())); return true;
        case KeyUse::Paste: {
            const std::string text = cp(QApplication::clipboard()->text());
            forms::run_event("paste", [&] { sheet_->user_paste(text); });
            return true;
        }
        case KeyUse::List: open_list(); return true;
        case KeyUse::Code:
            forms::run_event("key", [&] { sheet_->user_press_key(use.code, use.shift); });
            if ((use.code == forms::keys::Home || use.code == forms::keys::End) && (use.shift & forms::kCtrlMask) &&
                sheet_) {
                // The first (last) cell comes into view with the corner of
                // the sheet it stands in: the frozen columns keep a cell
                // beside them "in view" while the columns next to them are
                // scrolled away.
                const bool home = use.code == forms::keys::Home;
                for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
                    bar->setValue(home ? bar->minimum() : bar->maximum());
                show_headers_with_active_cell();
            }
            return true;
        case KeyUse::Text: {
            const std::string text = cp(e->text());
            forms::run_event("typing", [&] { sheet_->user_type(text); });
            return true;
        }
    }
    return false;
}

bool SheetTable::route_editor_key(QKeyEvent* e) { return route_key(e); }

void SheetTable::keyPressEvent(QKeyEvent* e) {
    if (route_key(e)) return;
    // Alt or Ctrl with a key the grid has no use for goes on to the window
    // (its access keys, then the menus); the view's own moves stay out.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

bool SheetTable::focusNextPrevChild(bool next) {
    // Tab goes from cell to cell, as the grid's own move; past the last
    // cell it takes the focus on to the next control of the window.
    if (sheet_ && sheet_->enabled() && isVisible() && hasFocus() && sheet_->tab_moves(!next)) {
        forms::run_event("key", [&] { sheet_->user_press_key(forms::keys::Tab, next ? 0 : forms::kShiftMask); });
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

bool SheetTable::event(QEvent* e) {
    // The grid's own keys are not shortcuts of the window; the others are.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && takes_key(k)) {
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

void SheetTable::focusOutEvent(QFocusEvent* e) {
    QWidget* now = QApplication::focusWidget();
    const bool into_editor = now && (now == editor_ || isAncestorOf(now));
    QTableView::focusOutEvent(e);
    viewport()->update();
    if (!into_editor && sheet_ && !sheet_->edit_mode())
        forms::run_event("focus", [this] { sheet_->user_leave_grid(); });
}

// ---- Registration -----------------------------------------------------------

namespace {

class SheetControlView : public ControlView {
public:
    SheetControlView(grid::Sheet& s, QWidget* parent) : ControlView(s, new SheetTable(s, parent)) {}
    // A cell in edit has its keys in its editor.
    QWidget* keys_widget() const override {
        auto* t = qobject_cast<SheetTable*>(widget());
        QWidget* e = t ? t->open_editor() : nullptr;
        return e && e->isVisible() ? e : widget();
    }

protected:
    void sync() override {
        if (auto* t = qobject_cast<SheetTable*>(widget())) t->apply_shape();
    }
};

}  // namespace

namespace {

// An access key ends the edit of an open cell editor first (see
// set_open_cell_commit): the grid whose editor has the keys takes the entry.
bool commit_cell_editor(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        auto* table = qobject_cast<SheetTable*>(w);
        if (!table) continue;
        grid::Sheet* s = table->sheet();
        if (!s || !s->edit_mode()) return true;
        const std::string text = s->edit_text();
        const int col = s->active_col(), row = s->active_row();
        const bool was_red = s->back_color(col, row) == grid::kRed;
        const bool typed = s->valid(col, row) && text != s->cell(col, row).entry_text();
        forms::run_event("cell edited", [&] { s->user_end_edit(text); });
        // The screen's rule found the entry wrong (the cell turned red, or
        // stayed red over a new entry): as a refusal of the cell's own, the
        // entry stays selected for correcting and the key does nothing more.
        // A red cell left as it was (an empty required cell) holds no key.
        if (!s->edit_mode() && s->valid(col, row) && s->back_color(col, row) == grid::kRed && (!was_red || typed) &&
            s->active_col() == col && s->active_row() == row)
            s->reopen_entry_selected();
        return !s->edit_mode();
    }
    return true;
}

}  // namespace

void install_sheet_view() {
    set_open_cell_commit(&commit_cell_editor);
    register_view("Sheet", [](forms::Control& c, QWidget* parent) -> std::unique_ptr<ControlView> {
        auto* sheet = dynamic_cast<grid::Sheet*>(&c);
        if (!sheet) return nullptr;
        return std::make_unique<SheetControlView>(*sheet, parent);
    });
}

}  // namespace tessaly::qtui
