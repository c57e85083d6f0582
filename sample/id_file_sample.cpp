/*
 * Fills the school's ID items from fixed values and writes them as an ID file. writeIdFiles puts
 * one copy in the start folder and one in the data folder, and both go through writeSampleIdFile,
 * which builds the items afresh, so the copies hold the same values. The permanent records later
 * read the data folder's copy back, so it must be written before them.
 */
#include "sample/sample.h"
#include "shell/id_file.h"
#include <QDir>

namespace qm::sample {

namespace {
// The index is the item's number, counted from 1. Item 20 is not set and keeps what the array
// starts with, while 78 and 80 are set to empty text.
IdItemArray sampleItems() {
    IdItemArray it;
    // Ends in a backslash, so items 83 and 86 can append a folder name directly.
    const QString folder = kDataFolderName + u'\\';
    it[1] = QStringLiteral("Harrowgate Hill High School");
    // The school code that writePermanentRecords builds its record codes from.
    it[2] = QStringLiteral("HH");
    it[3] = kYear1;
    it[4] = kYear2;
    it[5] = QStringLiteral("P");
    it[6] = QStringLiteral("N");
    it[7] = QStringLiteral("Dr. Marguerite Oyelaran");
    it[8] = QStringLiteral("Mr. Tobias Wrenfield");
    it[9] = kYear1;
    it[10] = QStringLiteral("CA"); // the class average; the mid-term exam is item 84's column
    it[11] = QStringLiteral("(555) 014-2260");
    it[12] = QStringLiteral("418 Larkspur Avenue");
    it[13] = QStringLiteral("Millbrook Falls");
    it[14] = QStringLiteral("NY");
    it[15] = QStringLiteral("12984");
    it[16] = QStringLiteral("Principal");
    it[17] = QStringLiteral("Assistant Principal");
    it[18] = QStringLiteral("Ms. Priya Castellano");
    it[19] = QStringLiteral("Dean of Students");
    it[21] = QStringLiteral("V");
    it[22] = QStringLiteral("5");
    it[23] = QStringLiteral("8");
    it[24] = QStringLiteral("ZW"); // the honour roll by bands of the numeric marks the school gives
    it[25] = QStringLiteral("ZW");
    it[26] = QStringLiteral("ZW");
    it[27] = QStringLiteral("ZW");
    it[28] = QStringLiteral("2 "); // a digit and a blank: the item is compared whole
    it[29] = QStringLiteral("QV");
    it[30] = QStringLiteral("YK");
    it[31] = QStringLiteral("2");
    it[32] = QStringLiteral("QV");
    it[33] = QStringLiteral("QV");
    // fillMarks uses this same scheme for number marks. Changing one without the other would leave
    // averages computed by a scheme the ID file does not name.
    it[34] = QStringLiteral("ZW");
    it[35] = QStringLiteral("ZW");
    it[36] = QStringLiteral("ZW");
    it[37] = folder;
    it[38] = folder;
    it[39] = QStringLiteral("Y");
    it[40] = QStringLiteral("Y");
    it[41] = QStringLiteral("H");
    it[42] = QStringLiteral("Mr. Desmond Achterberg");
    it[43] = QStringLiteral("Dean of Discipline");
    it[44] = QStringLiteral("N");
    it[45] = QStringLiteral("F");
    it[46] = kYear1;
    it[47] = kYear2;
    it[48] = QStringLiteral("N");
    it[49] = QStringLiteral("H");
    it[50] = QStringLiteral("2");
    it[51] = QStringLiteral("Y");
    it[52] = QStringLiteral("1");
    it[53] = folder;
    it[54] = QStringLiteral("Y");
    it[55] = folder;
    // The pass mark. It agrees with letterFor, where 65 is the lowest D, and with the explanatory
    // text of the permanent records.
    it[56] = QStringLiteral("65");
    it[57] = QStringLiteral("N");
    it[58] = QStringLiteral("W");
    it[59] = QStringLiteral("4");
    it[60] = QStringLiteral("Harrowgate After-School Club");
    it[61] = QStringLiteral("past years");
    it[62] = QStringLiteral("penalties");
    it[63] = QStringLiteral("334517");
    it[64] = QStringLiteral("4");
    it[65] = QStringLiteral("fees/grants");
    it[66] = QStringLiteral("N");
    it[67] = QStringLiteral("11");
    it[68] = QStringLiteral("10");
    it[69] = QStringLiteral("25");
    it[70] = QStringLiteral("50");
    it[71] = QStringLiteral("100");
    it[72] = QStringLiteral("250");
    it[73] = QStringLiteral("1000");
    it[74] = QStringLiteral("0");
    it[75] = QStringLiteral("P");
    it[76] = QStringLiteral("RSDpbt");
    it[77] = QStringLiteral("3L");
    it[78] = QString();
    it[79] = QStringLiteral("G");
    it[80] = QString();
    it[81] = QStringLiteral("JPG");
    it[82] = QStringLiteral("N");
    it[83] = folder + QStringLiteral("docs\\");
    // The same label that fillMarks passes to the averages for number marks.
    it[84] = QStringLiteral("MTE");
    it[85] = QStringLiteral("FE ");
    it[86] = folder + QStringLiteral("docs\\");
    return it;
}
} // namespace

void writeIdFiles(const QString& startFolder) {
    const QDir start(startFolder);
    writeSampleIdFile(start.filePath(QStringLiteral("QEPDEMO.DAT")));
    // The data folder may not exist yet when this runs by itself, and the second copy is written
    // into it.
    QDir().mkpath(start.filePath(kDataFolderName));
    writeSampleIdFile(start.filePath(kDataFolderName + QStringLiteral("/QEPDEMO.DAT")));
}

// Takes the full path and expects its folder to exist; the program's "--id-file" option makes the
// folder and then calls this directly.
void writeSampleIdFile(const QString& path) { writeIdFile(path, sampleItems()); }

} // namespace qm::sample
