/*
 * Shows help topics as local HTML pages in one browser window that is created on first use and
 * reused afterwards. Installing hands a heap-allocated viewer to the help layer as its service;
 * each request then resolves a file and context number to a page and brings the window forward.
 * The global pointer owns the viewer, and the viewer owns the window.
 */
#include "platform/qt/help_qt.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/help/help.h"

namespace tessaly::qtui {

namespace {

// The help window closes with Escape, as the desktop's help windows do.
class HelpBrowser : public QTextBrowser {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The keypad flag is masked out, so Escape still closes with it set, while Shift+Escape
        // goes on to the browser.
        if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }
};

class HelpViewer : public help::Service {
public:
    explicit HelpViewer(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}
    ~HelpViewer() override { delete window_.data(); }

    bool show(const std::string& help_file, int context) override {
        std::filesystem::path page = help::find_topic(folders_, help_file, context);
        // Without a page nothing is touched: no window is made, and one already open keeps its
        // topic.
        if (page.empty()) return false;
        if (!window_) {
            window_ = new HelpBrowser;
            window_->setOpenLinks(true);
            window_->setOpenExternalLinks(false);
            window_->resize(640, 520);
            // The caption names the topic on show, also after a link.
            QTextBrowser* browser = window_.data();
            QObject::connect(browser, &QTextBrowser::sourceChanged, browser, [browser] { caption(*browser); });
        }
        window_->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
        caption(*window_);
        window_->show();
        window_->raise();
        window_->activateWindow();
        return true;
    }
    QWidget* window() const { return window_.data(); }

private:
    static void caption(QTextBrowser& browser) {
        const QString title = browser.documentTitle();
        browser.setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    }
    std::vector<std::filesystem::path> folders_;
    // Becomes null by itself if the window is destroyed elsewhere, so the next topic builds a new
    // one.
    QPointer<QTextBrowser> window_;
};

HelpViewer* g_viewer = nullptr;

}  // namespace

void install_help_viewer(std::vector<std::filesystem::path> help_folders) {
    uninstall_help_viewer();
    g_viewer = new HelpViewer(std::move(help_folders));
    help::set_service(g_viewer);
}

void uninstall_help_viewer() {
    if (!g_viewer) return;
    // Detached before the delete, so the help layer never holds a dead viewer.
    help::set_service(nullptr);
    delete g_viewer;
    g_viewer = nullptr;
}

QWidget* help_window() { return g_viewer ? g_viewer->window() : nullptr; }

}  // namespace tessaly::qtui
