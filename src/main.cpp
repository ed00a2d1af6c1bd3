#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MAROVIA"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MAROVIA"));
    window.showMaximized();
    return app.exec();
}
