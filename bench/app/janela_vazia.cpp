// Baseline for start-up: a window that paints one rectangle and quits.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class Janela : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x0A0F1F));
        p.fillRect(100, 100, 200, 80, QColor(0xF5C84C));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Janela w;
    w.resize(1280, 720);
    w.show();
    QTimer::singleShot(0, &app, [&] {
        w.repaint();
        std::fputs("primeiro quadro\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
