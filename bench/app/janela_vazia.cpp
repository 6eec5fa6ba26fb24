// Baseline for start-up: a window that paints one rectangle and quits once
// that frame has really been painted.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>

class Janela : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x0A0F1F));
        p.fillRect(100, 100, 200, 80, QColor(0xF5C84C));
        p.end();
        if (pintou_)
            return;
        pintou_ = true;
        std::fputs("primeiro quadro\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

private:
    bool pintou_ = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Janela w;
    w.resize(1280, 720);
    w.show();
    return app.exec();
}
