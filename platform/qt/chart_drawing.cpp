/*
 * Forwards chart drawing to a ChartDrawing that is either linked in or taken from a shared module
 * on first use. The install functions fill one process-wide DrawingSource and register a renderer
 * and a view for "Graph"; both reach the drawing through drawing(), which does the loading. If
 * loading fails, the reason stays in the source, for unavailable() and for the label shown in
 * place of the chart.
 */
#include "platform/qt/chart_drawing.h"

#include <QLabel>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/chart/chart.h"
#include "platform/chart/chart_box.h"
#include "platform/qt/forms_qt.h"

namespace tessaly::qtui {

namespace {

// Where the drawing comes from: linked in, or the module, loaded once.
struct DrawingSource {
    const ChartDrawing* drawing = nullptr;
    std::string module_path;
    // Stays true after a failed load, so the module is not tried again on each paint and the first
    // message is kept.
    bool tried = false;
    std::string message;
};

DrawingSource& source() {
    static DrawingSource s;
    return s;
}

// Returns null when there is no drawing, so callers must check. The source's message is filled in
// here, so this has to run before the message is read.
const ChartDrawing* drawing() {
    DrawingSource& s = source();
    if (!s.drawing && !s.tried) {
        s.tried = true;
        LoadedChartModule loaded = load_chart_module(s.module_path);
        s.drawing = loaded.drawing;
        s.message = std::move(loaded.message);
    }
    return s.drawing;
}

std::string last_dl_error() {
    const char* e = dlerror();
    // dlerror() returns null when no error is pending, and a std::string must not be built from
    // null.
    return e ? e : "no reason given";
}

// Hands every call on to the drawing, loading it first.
class DrawingRenderer : public chart::Renderer {
public:
    void paint(const chart::Chart& model, void* painter, double x, double y, double w, double h) override {
        if (const ChartDrawing* d = drawing()) d->renderer->paint(model, painter, x, y, w, h);
    }
    bool copy_to_clipboard(const chart::Chart& model, int w, int h) override {
        const ChartDrawing* d = drawing();
        return d && d->renderer->copy_to_clipboard(model, w, h);
    }
    std::vector<std::uint32_t> render(const chart::Chart& model, int w, int h) override {
        const ChartDrawing* d = drawing();
        return d ? d->renderer->render(model, w, h) : std::vector<std::uint32_t>{};
    }
    // Asking can itself trigger the load, which is what makes the message ready to return.
    std::string unavailable() override { return drawing() ? std::string() : source().message; }
};

// What a chart box shows when there is no drawing: the reason, in full.
QWidget* unavailable_label(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setText(qs("The chart cannot be drawn: " + source().message));
    return label;
}

void register_drawing() {
    // Static because its address is registered and must stay valid after this function returns.
    static DrawingRenderer renderer;
    chart::set_renderer(&renderer);
    register_view("Graph", [](forms::Control& c, QWidget* parent) -> std::unique_ptr<ControlView> {
        auto* box = dynamic_cast<chart::ChartBox*>(&c);
        if (!box) return nullptr;
        const ChartDrawing* d = drawing();
        QWidget* widget = d ? d->make_widget(box->chart(), parent) : unavailable_label(parent);
        return std::make_unique<ControlView>(*box, widget);
    });
}

}  // namespace

std::string chart_module_path() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path makes load_chart_module report that the folder could not be read.
    if (error || !exe.is_absolute()) return {};
    return (exe.parent_path() / kChartModuleFile).string();
}

LoadedChartModule load_chart_module(const std::string& path) {
    LoadedChartModule result;
    if (path.empty()) {
        result.message = std::string("the chart module ") + kChartModuleFile +
                         " was not looked for: the folder of the running program could not be read.";
        return result;
    }
    const std::string named = "the chart module " + path;
    // Clears an older error, so that the text reported below belongs to this load.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        result.message = named + " could not be loaded: " + last_dl_error();
        return result;
    }
    auto entry = reinterpret_cast<ChartModuleEntry>(dlsym(handle, kChartModuleEntry));
    if (!entry) {
        result.message = named + " has no " + kChartModuleEntry + ": " + last_dl_error();
        dlclose(handle);
        return result;
    }
    const ChartDrawing* d = entry();
    // Both members are checked once here, so the forwarding code can use them without further null
    // checks.
    if (!d || !d->renderer || !d->make_widget) {
        result.message = named + " gave no chart drawing.";
        dlclose(handle);
        return result;
    }
    // Never closed: its widgets and its renderer are in use until the end.
    result.drawing = d;
    return result;
}

void install_chart_module(const std::string& path) {
    // Replacing the whole source resets tried, so the next use loads from this path.
    source() = DrawingSource{nullptr, path, false, {}};
    register_drawing();
}

void install_chart_drawing(const ChartDrawing& linked) {
    // The address is kept, so the drawing must outlive its use. With it set, drawing() never goes
    // to the loader.
    source() = DrawingSource{&linked, {}, true, {}};
    register_drawing();
}

}  // namespace tessaly::qtui
