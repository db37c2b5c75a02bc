/*
 * Draws chart models with Qt Charts, as a live widget, onto a given painter or into an image.
 * build_qchart turns a model into a fresh QChart through build_line or build_pie, and the widget
 * and paint_chart both start from it. After each layout fit_category_labels thins or turns the
 * labels of the horizontal axis, working from the full list that build_line leaves on the axis as
 * properties. The layout must be active before that step, as it measures the plot area.
 * linked_chart_drawing hands out the renderer and the widget maker.
 */
#include "platform/qt/chart_qt.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/qt/print_painter.h"
#include "platform/runtime/encoding.h"

namespace tessaly::qtui {

namespace {

QString text_of(const std::string& cp1252) { return QString::fromStdString(rt::cp1252_to_utf8(cp1252)); }

// Titles may hold a line feed (the income chart's two-line footnote).
QString title_of(const std::string& cp1252) { return text_of(cp1252).toHtmlEscaped().replace('\n', "<br>"); }

QColor colour_of(int number) {
    chart::Rgb c = chart::palette(number);
    return QColor(c.red, c.green, c.blue);
}

// A number without a case of its own, such as 0 or 3, draws a solid line.
Qt::PenStyle line_style(int pattern) {
    switch (pattern) {
        case 1: return Qt::DashLine;
        case 2: return Qt::DotLine;
        case 4: return Qt::DashDotLine;
        case 5: return Qt::DashDotDotLine;
        default: return Qt::SolidLine;
    }
}

Qt::BrushStyle fill_style(int pattern) {
    static const Qt::BrushStyle styles[] = {
        Qt::SolidPattern,   Qt::BDiagPattern,   Qt::FDiagPattern,   Qt::CrossPattern,   Qt::DiagCrossPattern,
        Qt::HorPattern,     Qt::VerPattern,     Qt::Dense6Pattern,  Qt::Dense4Pattern,  Qt::Dense2Pattern,
        Qt::Dense7Pattern,  Qt::Dense5Pattern,  Qt::Dense3Pattern,  Qt::Dense1Pattern,
    };
    // The table holds patterns 0 to 13; a number outside it falls back to a solid fill instead of
    // reading past the end.
    if (pattern < 0 || pattern >= static_cast<int>(std::size(styles))) return Qt::SolidPattern;
    return styles[pattern];
}

// One picture per marker symbol: filled and hollow shapes, so that thirteen
// monochrome lines can still be told apart.
QImage marker_image(int symbol, const QColor& colour) {
    const int size = 11;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5));
    // Even symbols are filled and odd ones hollow, while each pair shares a shape below. Symbol 6
    // gives 6 / 2 = 3, a filled diamond, and symbol 7 the same diamond hollow.
    const bool filled = symbol % 2 == 0;
    p.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    const QRectF box(1.5, 1.5, size - 3, size - 3);
    QPolygonF triangle({QPointF(size / 2.0, 1), QPointF(size - 1, size - 1), QPointF(1, size - 1)});
    QPolygonF diamond({QPointF(size / 2.0, 1), QPointF(size - 1, size / 2.0), QPointF(size / 2.0, size - 1),
                       QPointF(1, size / 2.0)});
    switch ((symbol % 13) / 2) {
        case 0: p.drawRect(box); break;
        case 1: p.drawEllipse(box); break;
        case 2: p.drawPolygon(triangle); break;
        case 3: p.drawPolygon(diamond); break;
        case 4:
            p.drawLine(QPointF(1, size / 2.0), QPointF(size - 1, size / 2.0));
            p.drawLine(QPointF(size / 2.0, 1), QPointF(size / 2.0, size - 1));
            // A cross has no area for the brush to fill, so the filled variant gets a small shape
            // at its centre.
            if (filled) p.drawEllipse(QRectF(3.5, 3.5, 4, 4));
            break;
        case 5:
            p.drawLine(QPointF(1, 1), QPointF(size - 1, size - 1));
            p.drawLine(QPointF(size - 1, 1), QPointF(1, size - 1));
            if (filled) p.drawRect(QRectF(3.5, 3.5, 4, 4));
            break;
        default: {
            QPolygonF down({QPointF(1, 1), QPointF(size - 1, 1), QPointF(size / 2.0, size - 1)});
            p.drawPolygon(down);
        }
    }
    return img;
}

constexpr const char* kAllLabels = "tessalyAllLabels";
constexpr const char* kAllValues = "tessalyAllValues";

void build_line(QChart* c, const chart::Chart& model) {
    bool labelled = false;
    // The limits start out reversed, so the first point replaces them, and a model without points
    // is recognised below by min_x still being above max_x.
    double min_x = std::numeric_limits<double>::max(), max_x = std::numeric_limits<double>::lowest();
    double min_y = min_x, max_y = max_x;
    for (const chart::Series& s : model.series())
        for (const chart::Point& pt : s.points) {
            labelled = labelled || !pt.label.empty();
            min_x = std::min(min_x, pt.x);
            max_x = std::max(max_x, pt.x);
            min_y = std::min(min_y, pt.value);
            max_y = std::max(max_y, pt.value);
        }
    if (min_x > max_x) min_x = 0, max_x = 1, min_y = 0, max_y = 1;
    // An axis needs a range wider than zero. A single point at x 3 with value 5 gets an x range of
    // 2.5 to 3.5 and, before rounding, a y range of 4 to 6.
    if (min_x == max_x) min_x -= 0.5, max_x += 0.5;
    if (min_y == max_y) min_y -= 1, max_y += 1;

    QAbstractAxis* x_axis = nullptr;
    if (labelled) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Labels of the first series that has them; a category axis needs
        // unique labels, so a repeated one gets a trailing blank.
        QStringList used;
        QStringList all_labels;
        QVariantList all_values;
        for (const chart::Series& s : model.series()) {
            bool any = false;
            for (const chart::Point& pt : s.points) {
                if (pt.label.empty()) continue;
                QString label = text_of(pt.label);
                while (used.contains(label)) label += ' ';
                used << label;
                axis->append(label, pt.x);
                all_labels << label;
                all_values << pt.x;
                any = true;
            }
            // Stops after the first series with a label, so labels of later series are ignored
            // even where their places differ.
            if (any) break;
        }
        axis->setStartValue(min_x);
        axis->setRange(min_x, max_x);
        // Every label and its place, for fit_category_labels to choose from.
        axis->setProperty(kAllLabels, all_labels);
        axis->setProperty(kAllValues, all_values);
        x_axis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setRange(min_x, max_x);
        axis->setLabelFormat("%g");
        x_axis = axis;
    }
    auto* y_axis = new QValueAxis;
    y_axis->setRange(min_y, max_y);
    // Widens the range to round tick values. The x axis is left exact, so the lines reach from
    // edge to edge.
    y_axis->applyNiceNumbers();
    y_axis->setLabelFormat("%g");
    if (!model.left_title().empty()) y_axis->setTitleText(title_of(model.left_title()));
    if (!model.bottom_title().empty()) x_axis->setTitleText(title_of(model.bottom_title()));
    // Both axes join the chart before the series do, because a series can be attached only to an
    // axis of the same chart.
    c->addAxis(x_axis, Qt::AlignBottom);
    c->addAxis(y_axis, Qt::AlignLeft);

    for (const chart::Series& s : model.series()) {
        auto* line = new QLineSeries;
        line->setName(text_of(s.legend));
        for (const chart::Point& pt : s.points) line->append(pt.x, pt.value);
        // In monochrome the lines differ by line style and marker alone.
        QColor colour = model.monochrome() ? QColor(Qt::black) : colour_of(s.colour);
        QPen pen(colour, 2, line_style(s.pattern));
        line->setPen(pen);
        // A negative marker number means the line has no markers.
        if (s.marker >= 0) {
            line->setLightMarker(marker_image(s.marker, colour));
            line->setMarkerSize(11);
        }
        c->addSeries(line);
        line->attachAxis(x_axis);
        line->attachAxis(y_axis);
    }
}

void build_pie(QChart* c, const chart::Chart& model) {
    auto* pie = new QPieSeries;
    std::vector<QString> legends;
    for (size_t i = 0; i < model.series().size(); ++i) {
        const chart::Series& s = model.series()[i];
        // A slice takes the size of the first point's value without its sign; further points are
        // ignored. A series without points still gets a slice of zero, which keeps slice, legend
        // and series indexes in step.
        double value = s.points.empty() ? 0 : std::fabs(s.points[0].value);
        QPieSlice* slice = pie->append(text_of(s.legend), value);
        legends.push_back(text_of(s.legend));
        if (model.monochrome()) {
            // Pattern 0 is hollow in monochrome but a solid fill in colour, where fill_style turns
            // it into SolidPattern.
            slice->setBrush(QBrush(Qt::black, s.pattern == 0 ? Qt::NoBrush : fill_style(s.pattern)));
            slice->setPen(QPen(Qt::black, 1));
        } else {
            slice->setBrush(QBrush(colour_of(s.colour), fill_style(s.pattern)));
            slice->setPen(QPen(Qt::white, 1));
        }
        if (model.percent_labels()) {
            // This replaces the legend text the slice was appended with, which is why the texts
            // are also collected in legends. A share of 12.34 becomes "12.3%".
            slice->setLabel(QString::number(model.percent_of(i), 'f', 1) + "%");
            slice->setLabelVisible(true);
        }
    }
    // The legend has markers for the pie only once the series is in the chart, so relabelling has
    // to come after this.
    c->addSeries(pie);
    // The slices carry their percentage; the legend keeps the legend texts.
    QList<QLegendMarker*> markers = c->legend()->markers(pie);
    for (qsizetype i = 0; i < markers.size() && i < static_cast<qsizetype>(legends.size()); ++i)
        markers[i]->setLabel(legends[static_cast<size_t>(i)]);
}

// Size the chart is laid out at before it is scaled onto a device, so that a
// page and a window show the same proportions of text to plot.
QSizeF layout_size(double width, double height, double dpi) {
    // Converts device pixels to pixels at 96 dpi: a target 2400 wide at 300 dpi is laid out 768
    // wide. An unknown dpi leaves the size as it is. The minimum of 200 by 150 keeps room for axes
    // and legend in a tiny target.
    double scale = dpi > 0 ? 96.0 / dpi : 1.0;
    return QSizeF(std::max(200.0, width * scale), std::max(150.0, height * scale));
}

void paint_chart(const chart::Chart& model, QPainter& painter, const QRectF& target) {
    QGraphicsScene scene;
    QChart* c = build_qchart(model);
    scene.addItem(c);  // the scene owns and deletes it
    double dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    QSizeF size = layout_size(target.width(), target.height(), dpi);
    c->setGeometry(QRectF(QPointF(0, 0), size));
    // The scene is not shown in a view, so the layout is run by hand; the plot area has to be
    // known before the labels can be fitted.
    c->layout()->activate();
    fit_category_labels(c);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Layout and target can differ in shape when the minimum size applied; ignoring the aspect
    // ratio then fills the target completely rather than leaving a margin.
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
    painter.restore();
}

QImage chart_image(const chart::Chart& model, int width, int height) {
    // A QImage with a zero side is null and cannot be painted on, so each side is at least one
    // pixel.
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    paint_chart(model, painter, QRectF(0, 0, img.width(), img.height()));
    painter.end();
    return img;
}

class QtChartRenderer : public chart::Renderer {
public:
    void paint(const chart::Chart& model, void* painter, double x, double y, double w, double h) override {
        // The untyped pointer must really be a QPainter, as the cast cannot check it. Null draws
        // nothing.
        if (painter) paint_chart(model, *static_cast<QPainter*>(painter), QRectF(x, y, w, h));
    }
    bool copy_to_clipboard(const chart::Chart& model, int w, int h) override {
        QClipboard* board = QGuiApplication::clipboard();
        if (!board) return false;
        board->setImage(chart_image(model, w, h));
        return true;
    }
    std::vector<std::uint32_t> render(const chart::Chart& model, int w, int h) override {
        return argb_pixels(chart_image(model, w, h));
    }
};

QWidget* make_chart_widget(chart::Chart& model, QWidget* parent) { return new ChartWidget(model, parent); }

}  // namespace

// Starts from the full label list stored on the axis, not from the labels now showing, so it can
// be called repeatedly: labels dropped in a narrow window come back when it widens. The chart's
// layout must be active beforehand.
void fit_category_labels(QChart* c) {
    if (!c) return;
    for (QAbstractAxis* a : c->axes(Qt::Horizontal)) {
        auto* axis = qobject_cast<QCategoryAxis*>(a);
        if (!axis) continue;
        const QStringList labels = axis->property(kAllLabels).toStringList();
        const QVariantList values = axis->property(kAllValues).toList();
        // Skips an axis that does not carry build_line's lists; the equal sizes let one index
        // serve both.
        if (labels.isEmpty() || labels.size() != values.size()) continue;
        const double range = axis->max() - axis->min();
        const double plot = c->plotArea().width();
        // Written as negated comparisons so that a NaN is turned away as well as zero and negative
        // sizes.
        if (!(range > 0) || !(plot > 0)) continue;
        // The narrowest gap between two labels' places, in pixels.
        double gap = plot;
        for (qsizetype i = 1; i < values.size(); ++i)
            gap = std::min(gap, std::fabs(values[i].toDouble() - values[i - 1].toDouble()) / range * plot);
        const QFontMetricsF fm(axis->labelsFont());
        double widest = 0;
        for (const QString& l : labels) widest = std::max(widest, fm.horizontalAdvance(l));
        // Room around each label, as the axis keeps between neighbours.
        const double padding = 2 * fm.averageCharWidth();
        // Labels stand upright once the widest no longer fits the narrowest gap; from then on the
        // font height decides how many fit. With a gap of 10 pixels, a widest label of 40, padding
        // 12 and height 14, 52 exceeds 10, across is 14 + 6 = 20, and the step is 2, so every
        // second label stays.
        const bool upright = widest + padding > gap;
        const double across = upright ? fm.height() + padding / 2 : widest + padding;
        // Two labels at one place make the gap zero; dividing by at least 1 keeps the step finite.
        const qsizetype step = std::max<qsizetype>(1, static_cast<qsizetype>(std::ceil(across / std::max(1.0, gap))));
        axis->setLabelsAngle(upright ? -90 : 0);
        // The axis must be emptied first, since a category that is still there would refuse a
        // second append of the same label.
        for (const QString& l : axis->categoriesLabels()) axis->remove(l);
        // Counted from the newest (the last) back, so the latest quarter
        // always shows; appended in the order of their places, as the axis
        // takes them.
        std::vector<qsizetype> kept;
        for (qsizetype i = labels.size() - 1; i >= 0; i -= step) kept.push_back(i);
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) axis->append(labels[*it], values[*it].toDouble());
    }
    // Turning or thinning the labels changes the space the axis takes, so the plot is laid out
    // again.
    if (c->layout()) c->layout()->activate();
}

const ChartDrawing& linked_chart_drawing() {
    // Both objects are static because callers keep the pointers; they last for the rest of the
    // process.
    static QtChartRenderer renderer;
    static const ChartDrawing drawing{&renderer, &make_chart_widget};
    return drawing;
}

// Returns a chart without a parent, which the caller must own or hand over: paint_chart gives it
// to a scene, ChartWidget to its view. A kind other than Line or Pie gets no series.
QChart* build_qchart(const chart::Chart& model) {
    auto* c = new QChart;
    // paint_chart renders the chart at once, so an animation would be caught at its start.
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundBrush(colour_of(model.background()));
    c->setBackgroundRoundness(0);
    if (!model.title().empty()) c->setTitle(title_of(model.title()));
    c->legend()->setVisible(model.has_legend());
    c->legend()->setAlignment(Qt::AlignRight);
    if (model.kind() == chart::Kind::Line) build_line(c, model);
    else if (model.kind() == chart::Kind::Pie) build_pie(c, model);
    return c;
}

ChartWidget::ChartWidget(chart::Chart& model, QWidget* parent) : QChartView(parent), model_(model) {
    setRenderHint(QPainter::Antialiasing);
    // The callback captures this, so it must not outlive the widget; the result of watch() is kept
    // in watch_ for the widget's lifetime.
    watch_ = model_.watch([this] { rebuild(); });
    rebuild();
}

ChartWidget::~ChartWidget() = default;

void ChartWidget::rebuild() {
    QChart* previous = chart();
    setChart(build_qchart(model_));  // the view takes the new chart and lets go of the old one
    // setChart() does not delete the chart it replaces, so that falls to this code, and it has to
    // wait until the view has let go. The first call removes the empty chart that QChartView
    // creates for itself.
    delete previous;
    ++rebuilds_;
    if (chart()->layout()) chart()->layout()->activate();
    fit_category_labels(chart());
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    // The base class resizes the chart to the view; fitting the labels before that would measure
    // the old plot width.
    QChartView::resizeEvent(event);
    if (chart()->layout()) chart()->layout()->activate();
    fit_category_labels(chart());
}

}  // namespace tessaly::qtui
