#pragma once
// The class-year chooser of the permanent-record screens: a scroll bar of years from 1980 to
// eight years past the default, the chosen year shown beside it; the class year's key is the
// school letter and the year's last two digits.
#include <QWidget>

class QLabel;
class QScrollBar;

namespace qm {

class ClassYearChooser : public QWidget {
    Q_OBJECT
public:
    explicit ClassYearChooser(QWidget* parent = nullptr);

    QLabel* lblopen = nullptr;
    QScrollBar* HSCYEAR = nullptr;
    QLabel* lblyear = nullptr;
    QLabel* lblbegyr = nullptr;
    QLabel* lblendyr = nullptr;

    // The default year of a year code (2000 + yy up to 80, else 1900 + yy), and the range.
    void setDefaultFromYearCode(const QString& yearCode);
    QString yearText() const;
    // The class year's key for a school code (ID item 2).
    QString key(const QString& schoolCode) const;
};

} // namespace qm
