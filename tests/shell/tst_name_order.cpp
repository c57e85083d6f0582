// The student lists' order with each name folded once: it must be the order of the case-blind
// comparison of the whole texts, equal names in the order given.
#include "shell/student_list.h"
#include <QTest>
#include <algorithm>

using namespace qm;

class TestNameOrder : public QObject {
    Q_OBJECT
private slots:
    void sameOrderAsTheCaseBlindComparison_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("letter case aside, equal names as given") << QStringList{"smith, ann", "Adams, Bo", "SMITH, ANN", "adams, bo", "Smith, Ann"};
        QTest::newRow("a shorter text first") << QStringList{"Anna", "Ann", "ann", "An", "ANNA B"};
        QTest::newRow("punctuation and digits") << QStringList{"O'Neil, Sean", "ONeil, Sean", "O Neil, Sean", "~ 12 blank", "~  3 blank", "@Gone, Al", "9th, Grade"};
        QTest::newRow("accented letters after z") << QStringList{QString::fromUtf8("Émile"), "zed", QString::fromUtf8("émile"), "Eve"};
        // Folding, not lowering: the micro sign folds to the Greek mu, Ÿ to ÿ; ß stays one letter.
        QTest::newRow("micro sign and y diaeresis") << QStringList{QString::fromUtf8("µ, Ann"), QString::fromUtf8("ÿ, Bo"), QString::fromUtf8("Ÿ, Al"), "z, Cy"};
        QTest::newRow("sharp s") << QStringList{QString::fromUtf8("Straße, Jo"), "Strasse, Jo", "STRASSE, JO", "Strast, Jo"};
        QTest::newRow("Windows-1252 letters") << QStringList{QString::fromUtf8("Œuvre"), QString::fromUtf8("œuvre"), QString::fromUtf8("Šimon"), QString::fromUtf8("šimon"), QString::fromUtf8("Žan"), "Zan", "Oz"};
        // A pair folds as the whole character: the Deseret capital and small long i are one letter.
        QTest::newRow("characters beyond the first plane") << QStringList{QString::fromUtf8("\xF0\x90\x90\x80" "b"), QString::fromUtf8("\xF0\x90\x90\xA8" "a"), "a"};
        QTest::newRow("none") << QStringList{};
    }

    void sameOrderAsTheCaseBlindComparison() {
        QFETCH(QStringList, names);
        QVector<std::pair<QString, int>> entries;
        for (int i = 0; i < names.size(); ++i)
            entries.append({names[i], i + 1});
        QVector<std::pair<QString, int>> expected = entries;
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        sortByNameCaseBlind(entries);
        QCOMPARE(entries, expected);
    }
};

QTEST_GUILESS_MAIN(TestNameOrder)
#include "tst_name_order.moc"
