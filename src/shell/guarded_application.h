#pragma once
// The program's application object: an error that a screen's handler did not catch ends at the
// error screen, never the program. Screens still check what is typed and guard their steps;
// this is the last line behind them.
#include <QApplication>

namespace qm {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qm
