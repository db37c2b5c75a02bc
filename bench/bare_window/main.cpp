// The start-up reference: a bare Qt main window with an MDI area and a menu
// bar of the workbench's size, shown maximised as Palvera's is.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bench reference"));
    window.setCentralWidget(new QMdiArea(&window));
    for (const char* title : {"&File", "&Enter Data", "&Options", "&Analyze", "&View", "&Print", "&Window", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 12; ++i) menu->addAction(QStringLiteral("Item %1").arg(i));
    }
    window.showMaximized();
    return app.exec();
}
