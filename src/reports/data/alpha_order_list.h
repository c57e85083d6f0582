#pragma once
// ALPHADAT.L: the student numbers in alphabetical order, one three-digit number a line, kept
// while a print screen is open so the next alphabetical run starts from an order that is
// already nearly sorted. The print screens delete it when they close.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace qm {

class AlphaOrderList {
public:
    // DataPath + "ALPHADAT.L" + year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // The numbers as stored, in order; nothing when the file is missing or unreadable.
    static std::optional<QList<int>> read(const QString& storedPath);
    // Replaces the file whole: "007" CR LF for student 7.
    static void write(const QString& storedPath, const QList<int>& order);

    // The start order of a run over count students: the stored order where it names students
    // 1..count once each (another machine may have written it for another roster), then every
    // student it left out, in number order. So the result is always each student exactly once.
    static QList<int> startOrder(const std::optional<QList<int>>& stored, int count);
    // Sorts by the keys (character codes), each key moving down past the greater ones before
    // it: an already sorted order costs one comparison a student.
    static void insertionSort(QList<int>& order, const std::function<QString(int student)>& keyOf);

    // The whole build: reads the old order (pause(true) while it is read), sorts, writes.
    static QList<int> build(const QString& storedPath, int count, const std::function<QString(int student)>& keyOf,
                            const std::function<void(bool)>& pause = {});
};

} // namespace qm
