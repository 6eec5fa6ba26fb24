#pragma once
#include <QApplication>

// The Qt application with every event delivery guarded: an exception
// thrown from any slot or handler reaches the uncaught-error handler.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
