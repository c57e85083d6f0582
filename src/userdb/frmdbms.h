#pragma once
// FRMDBMS, "MS - Modify file Structure": a new structure built from the items of an existing
// one, each position taking the item whose number is typed in its New # cell; saved under the
// same letter (its data converted along) or under another letter.
#include "userdb/data/user_database.h"
#include "userdb/letter_frame.h"
#include <QVector>

class QFrame;
class QLineEdit;
class QPushButton;

namespace qm {

class CellGrid;

class FRMDBMS : public UserDatabaseScreen {
    Q_OBJECT
public:
    explicit FRMDBMS(QWidget* parent = nullptr);
    ~FRMDBMS() override;

    static constexpr int kRows = 15;
    QVector<QLineEdit*> txtbk;
    QVector<QLabel*> lbloldnu, lbloldlab, lblstud;
    QPushButton* sscfirst = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscback = nullptr;
    QPushButton* sscnext = nullptr;

    int itemCount() const { return m_count; }
    int rowsPerPage() const { return m_rowsPerPage; }
    int pageOffset() const { return m_offset; }
    const QStringList& newNumbers() const { return NewNumberList; }

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool scanLetters();
    void edit();
    void storePage();
    void showPage();
    void setPaging();
    void First();
    void Next();
    void Back();
    void Last();
    void focusRow(int r);
    void adjustCurrent();
    void save();
    // "The file <letter> already exists..." answered Yes.
    bool askReplace(const QString& letter);
    void quit();
    void cellLeft(int r);
    void showNewLabel(int r);
    int lastTyped() const;
    QString oldDescription(int number) const;

    CellGrid* m_cells = nullptr;
    QStringList NewNumberList;
    UserDatabaseStructure m_old;
    QByteArray m_asRead;
    QChar m_current = u'A';
    QString m_year;
    int m_count = 0;
    int m_rowsPerPage = kRows;
    int m_offset = 0;
};

} // namespace qm
