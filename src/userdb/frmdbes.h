#pragma once
// FRMDBES, "ES - Enter/edit file Structure": the items of a database (description, size, row,
// column) in a paged grid of 15 items over 500; Insert and Delete move the items below; Save
// fills in the rows and columns not typed and writes the structure, converting the data file
// to it when the database holds data.
#include "userdb/data/user_database.h"
#include "userdb/letter_frame.h"
#include <QVector>

class QFrame;
class QLineEdit;
class QPushButton;

namespace qm {

class PagedGrid;

class FRMDBES : public UserDatabaseScreen {
    Q_OBJECT
public:
    explicit FRMDBES(QWidget* parent = nullptr);
    ~FRMDBES() override;

    PagedGrid* grid = nullptr;
    QVector<QLineEdit*> txtbk;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscback = nullptr;
    QPushButton* sscnext = nullptr;

    QChar letter() const { return m_letter; }
    bool hasDataFile() const { return m_dataFile; }

protected:
    void load() override;

private:
    void edit();
    void save();
    void quit();
    void insertItem();
    void deleteItem();
    bool confirmChange(const QString& caution);
    void showItems(const QVector<UserDatabaseItem>& items);

    QChar m_letter = u'A';
    QString m_year;
    bool m_dataFile = false;
    QByteArray m_asRead;
    UserDatabaseStructure m_layout; // the structure the data file was written by
};

} // namespace qm
