/*
 * Lists the people of the student or alumni file, works out the photo file name that belongs to
 * the chosen person, and renames, copies, shows or deletes picture files under that name. loadKind
 * sets the kind, fills the name and key lists that personPhotoBase later reads by record number,
 * and opens the folder lists. From there chooseLine supplies the proposed name and chooseFile the
 * current one, and enableRules weighs both against the folder shown to switch the buttons. The
 * photo folder follows the kind, so the kind has to be set before a folder or a name is worked
 * out. After a file is changed, the folder is read again and the file choice is dropped.
 */
#include "utilities/pictures_screen.h"
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include "students/data/student_photo.h"
#include "utilities/data/photo_names.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

namespace {
// Stands in for a person without a photo and for a chosen file of another type. It is an ordinary
// file in the pictures folder, so where it is absent the picture simply stays empty.
const QString kDefaultPicture = QStringLiteral("rorovuv3.gif");
const QString kDestroy =
    QStringLiteral("CAUTION: If you delete this picture it will be destroyed. Are you sure you wish to destroy it?");

// Anything but Yes, Cancel included, counts as a refusal, so a caller can test one value before it
// replaces or destroys a file.
bool askYes(const QString& text) {
    return prompts().message(text, MsgButtons::YesNoCancel, MsgIcon::Critical, QStringLiteral("QEP"), MsgCancel) == MsgYes;
}

// Fits a picture into the box without distorting it, enlarging a small one too: a 400 by 400
// picture in a 160 by 200 box comes out 160 by 160.
QPixmap scaledPicture(const QString& path, const QSize& box) {
    QImageReader r(path);
    // Has to be set before the read, or a photograph that records its rotation in the file would
    // be shown lying on its side.
    r.setAutoTransform(true);
    const QImage img = r.read();
    // A file that is absent or cannot be decoded gives a null pixmap, which callers can test for.
    if (img.isNull())
        return {};
    return QPixmap::fromImage(img.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
} // namespace

FRMPictures::FRMPictures(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMPictures"));
    setWindowTitle(QStringLiteral("QEP - Pictures"));
    // This screen keeps no window position.
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);
    auto* g = new QGridLayout(this);

    auto* kinds = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The button's number is its place in SSOType: 0 for students, 1 for alumni. loadKind relies
    // on the same numbering when it checks the button of the kind it loads.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(i == 0 ? QStringLiteral("Students") : QStringLiteral("Alumni"), this);
        r->setObjectName(QStringLiteral("SSOType_%1").arg(i));
        group->addButton(r, i);
        SSOType.push_back(r);
        kinds->addWidget(r);
    }
    SSOType[0]->setChecked(true);
    // The clicked signal comes from the user only. loadKind checks the button itself with
    // setChecked, which does not send clicked, so loading cannot set off a second load.
    connect(SSOType[0], &QRadioButton::clicked, this, [this] { LoadStudentList(); });
    connect(SSOType[1], &QRadioButton::clicked, this, [this] { LoadAlumniList(); });

    cmbstudents = new QListWidget(this);
    cmbstudents->setObjectName(QStringLiteral("cmbstudents"));
    attachToolTip(cmbstudents, QStringLiteral("Select the Student you want to tie to your selected picture file."));
    connect(cmbstudents, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { chooseLine(cmbstudents->row(it)); });
    // The line is chosen first so that m_proposed belongs to the line under the mouse when
    // lineDoubleClicked reads it.
    connect(cmbstudents, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        chooseLine(cmbstudents->row(it));
        lineDoubleClicked();
    });
    Label5 = namedLabel(this, QStringLiteral("Proposed file name:"), QStringLiteral("Label5"));
    lblpixname = namedLabel(this, QString(), QStringLiteral("lblpixname"));
    lblpixname->setStyleSheet(QStringLiteral("font-weight: bold;"));

    SSTPIX = new QTabWidget(this);
    SSTPIX->setObjectName(QStringLiteral("SSTPIX"));
    attachToolTip(SSTPIX, QStringLiteral("Tie Picture to Student"));

    // Link Picture.
    auto* link = new QWidget;
    auto* lg = new QGridLayout(link);
    DRBPix = new QComboBox(link);
    DRBPix->setObjectName(QStringLiteral("DRBPix"));
    attachToolTip(DRBPix, QStringLiteral("Select Drive"));
    DLBPix = new QListWidget(link);
    DLBPix->setObjectName(QStringLiteral("DLBPix"));
    attachToolTip(DLBPix, QStringLiteral("Select folder"));
    lblfolder = namedLabel(link, QString(), QStringLiteral("lblfolder"));
    lblfolder->setWordWrap(true);
    FLBPix = new QListWidget(link);
    FLBPix->setObjectName(QStringLiteral("FLBPix"));
    attachToolTip(FLBPix, QStringLiteral("Select file"));
    imgpix = namedLabel(link, QString(), QStringLiteral("imgpix"));
    imgpix->setFixedSize(160, 200);
    imgpix->setFrameShape(QFrame::Box);
    imgpix->setAlignment(Qt::AlignCenter);
    attachToolTip(imgpix, QStringLiteral("Displays the file you select"));
    lblpix = namedLabel(link, QString(), QStringLiteral("lblpix"));
    lblpix->setStyleSheet(QStringLiteral("font-weight: bold;"));
    CMDapply = namedButton(link, QStringLiteral("CMDapply"), QStringLiteral("&Apply Name"),
                           QStringLiteral("Change the current file name to the proposed name"));
    cmddelete = namedButton(link, QStringLiteral("cmddelete"), QStringLiteral("&Delete"), QStringLiteral("Delete the selected picture"));
    CMDapply->setEnabled(false);
    cmddelete->setEnabled(false);
    lg->addWidget(namedLabel(link, QStringLiteral("Drive")), 0, 0);
    lg->addWidget(DRBPix, 1, 0);
    lg->addWidget(namedLabel(link, QStringLiteral("Folder")), 2, 0);
    lg->addWidget(lblfolder, 3, 0);
    lg->addWidget(DLBPix, 4, 0);
    lg->addWidget(namedLabel(link, QStringLiteral("File")), 0, 1);
    lg->addWidget(FLBPix, 1, 1, 4, 1);
    lg->addWidget(imgpix, 0, 2, 5, 1);
    lg->addWidget(namedLabel(link, QStringLiteral("Current file name:")), 5, 0);
    lg->addWidget(lblpix, 5, 1, 1, 2);
    auto* lb = new QHBoxLayout;
    lb->addWidget(CMDapply);
    lb->addWidget(cmddelete);
    lb->addWidget(namedLabel(link, QStringLiteral("Select a file and a student then click on Apply Name.")), 1);
    lg->addLayout(lb, 6, 0, 1, 3);
    lblapplied = namedLabel(link, QString(), QStringLiteral("lblapplied"));
    lblapplied->setWordWrap(true);
    lg->addWidget(lblapplied, 7, 0, 1, 3);
    SSTPIX->addTab(link, QStringLiteral("Link Picture"));

    // View.
    auto* view = new QWidget;
    auto* vg = new QGridLayout(view);
    // Ten pictures in two rows of five, each with its caption in the grid row below. For i = 7 the
    // picture goes to row 2, column 2, and its caption to row 3, column 2.
    for (int i = 0; i < 10; ++i) {
        auto* img = new QLabel(view);
        img->setObjectName(QStringLiteral("IMGPX_%1").arg(i));
        img->setFixedSize(96, 120);
        img->setFrameShape(QFrame::Box);
        img->setAlignment(Qt::AlignCenter);
        // A QLabel has no double-click signal, so eventFilter watches the thumbnails for it.
        img->installEventFilter(this);
        auto* lbl = namedLabel(view, QString(), QStringLiteral("LBLSTNA_%1").arg(i));
        lbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lbl->setWordWrap(true);
        lbl->setFixedWidth(110);
        IMGPX.push_back(img);
        LBLSTNA.push_back(lbl);
        vg->addWidget(img, (i / 5) * 2, i % 5, Qt::AlignHCenter);
        vg->addWidget(lbl, (i / 5) * 2 + 1, i % 5, Qt::AlignHCenter);
    }
    auto* vb = new QHBoxLayout;
    vb->addWidget(namedLabel(view, QStringLiteral("Start with #:")));
    txtpixno = new QLineEdit(QStringLiteral("1"), view);
    txtpixno->setObjectName(QStringLiteral("txtpixno"));
    txtpixno->setMaximumWidth(60);
    txtpixno->installEventFilter(this);
    HSCPixNo = new QScrollBar(Qt::Horizontal, view);
    HSCPixNo->setObjectName(QStringLiteral("HSCPixNo"));
    // The range holds just 1 until loadKind knows how many records there are.
    HSCPixNo->setRange(1, 1);
    HSCPixNo->setSingleStep(1);
    // One page of the scroll bar equals the ten thumbnails that display fills.
    HSCPixNo->setPageStep(10);
    Cmddisplay = namedButton(view, QStringLiteral("Cmddisplay"), QStringLiteral("Display"));
    vb->addWidget(txtpixno);
    vb->addWidget(HSCPixNo, 1);
    vb->addWidget(Cmddisplay);
    vg->addLayout(vb, 4, 0, 1, 5);
    SSTPIX->addTab(view, QStringLiteral("View"));

    CMDEXIT = namedButton(this, QStringLiteral("CMDEXIT"), QStringLiteral("&Exit"), QStringLiteral("Exit this routine"));
    QEPPIX = makeLogo(this, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);

    auto* left = new QVBoxLayout;
    left->addLayout(kinds);
    left->addWidget(cmbstudents, 1);
    left->addWidget(Label5);
    left->addWidget(lblpixname);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CMDEXIT);
    bottom->addStretch();
    bottom->addWidget(QEPPIX);
    left->addLayout(bottom);
    g->addLayout(left, 0, 0);
    g->addWidget(SSTPIX, 0, 1);
    g->setColumnStretch(1, 1);
    resize(920, 520);

    // Connected only after both tabs are added, because adding the first tab already sends
    // currentChanged. On the View tab a click in the name list picks where the display starts, so
    // the label and the tip change with the tab.
    connect(SSTPIX, &QTabWidget::currentChanged, this, [this](int tab) {
        if (m_previousTab == 0 && tab == 1) {
            Label5->setText(QStringLiteral("Selected Start:"));
            attachToolTip(cmbstudents, QStringLiteral("Select the starting point for your display."));
        } else {
            Label5->setText(QStringLiteral("Proposed file name:"));
            attachToolTip(cmbstudents, QStringLiteral("Select the Student you want to tie to your selected picture file."));
        }
        m_previousTab = tab;
    });
    // The activated signal is sent for a choice by the user, not when loadKind refills the box. A
    // folder that opens has its file list refilled with no current row, so the old file choice is
    // cleared; if the folder does not exist, showFolder changes nothing and the choice stays.
    connect(DRBPix, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        showFolder(DRBPix->itemData(i).toString());
        if (FLBPix->currentRow() < 0)
            clearCurrent();
    });
    connect(DLBPix, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The entry may be \"..\", which showFolder folds away: from /home/a the path /home/a/..
        // becomes /home.
        showFolder(QDir(m_folder).absoluteFilePath(it->text()));
        if (FLBPix->currentRow() < 0)
            clearCurrent();
    });
    connect(FLBPix, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { chooseFile(it->text()); });
    connect(CMDapply, &QPushButton::clicked, this, &FRMPictures::applyName);
    connect(cmddelete, &QPushButton::clicked, this, &FRMPictures::deleteSelected);
    // Keeps the number box in step while the user drags the bar. The other direction, from typed
    // text to the bar, runs through eventFilter when the box loses the focus.
    connect(HSCPixNo, &QScrollBar::valueChanged, this, [this](int v) { txtpixno->setText(numberText(v)); });
    connect(Cmddisplay, &QPushButton::clicked, this, &FRMPictures::display);
    connect(CMDEXIT, &QPushButton::clicked, this, [this] {
        HidePictureWindow();
        CloseFormToMenu(this);
    });
}

void FRMPictures::load() { LoadStudentList(); }

QString FRMPictures::photoFolder() const {
    const ProgramState& s = qep();
    return m_alumni ? alumniPhotoFolder(s.AlumniPath) : resolveFileName(s.DataPath + QStringLiteral("pictures"));
}

void FRMPictures::LoadStudentList() { loadKind(false); }
void FRMPictures::LoadAlumniList() { loadKind(true); }

// Loads one kind from start to end: the records, the name list, the scroll range, the places to
// browse and the folder shown. m_alumni is set first because photoFolder, called further down and
// again from enableRules, depends on it.
void FRMPictures::loadKind(bool alumni) {
    ProgramState& s = qep();
    m_alumni = alumni;
    SSOType[alumni ? 1 : 0]->setChecked(true);
    cmbstudents->clear();
    m_names.clear();
    m_keys.clear();
    s.CurrentFileName = alumni ? QStringLiteral("Alumni.L") : QStringLiteral("Sdf.L");
    const QString path = alumni ? AlumnusRecord::fileName(s.AlumniPath, s.AlumniYearCode)
                                : StudentDataRecord::fileName(s.DataPath, s.ReportCardYearCode);
    try {
        if (fileExists(path)) {
            const int len = alumni ? AlumnusRecord::kLength : StudentDataRecord::kLength;
            RecordFile f(resolveFileName(path), len, RecordFile::Mode::ReadOnly);
            // Records count from 1 while the lists count from 0, so record n sits at index n - 1.
            // No record is skipped, which keeps a list position convertible to a record number.
            for (int n = 1; n <= f.count(); ++n) {
                const QByteArray raw = f.read(n);
                if (alumni) {
                    const AlumnusRecord r(raw);
                    m_names << r.name();
                    m_keys << r.code();
                } else {
                    const StudentDataRecord r(raw);
                    m_names << r.studentName();
                    m_keys << r.text(StudentDataRecord::Class);
                }
            }
        }
    } catch (const QepError&) {
        // An unreadable file lists what was read.
    }
    // Taken from what was really read, not from the file's own count, so after a read error the
    // people read before it can still be chosen.
    m_records = int(m_names.size());
    // An empty first line carrying number 0 stands for nobody. It also makes the row number equal
    // to the record number: row 5 is record 5.
    auto* zero = new QListWidgetItem(QString(), cmbstudents);
    zero->setData(Qt::UserRole, 0);
    for (int n = 1; n <= m_records; ++n) {
        auto* it = new QListWidgetItem(photoNameListLine(n, m_names[n - 1]), cmbstudents);
        it->setData(Qt::UserRole, n);
    }
    // The bar's lowest value is 1, so an empty file still needs a maximum of 1 to keep the range
    // valid.
    HSCPixNo->setMaximum(std::max(1, m_records));

    DRBPix->clear();
    const QString photos = photoFolder();
    if (!QFileInfo(photos).isDir() && !QDir().mkpath(photos)) {
        // Said once; the screen still browses the other folders.
        prompts().message(QStringLiteral("The photo folder %1 cannot be made.").arg(QDir::toNativeSeparators(photos)), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
    }
    // The text is what the user reads; the path travels as item data and is what showFolder gets
    // when the entry is picked.
    DRBPix->addItem(QStringLiteral("Photo folder"), photos);
    DRBPix->addItem(QStringLiteral("Home folder"), QDir::homePath());
    DRBPix->addItem(QStringLiteral("/"), QStringLiteral("/"));
    const QString media = QStringLiteral("/media");
    if (QFileInfo(media).isDir())
        DRBPix->addItem(media, media);
    // When the photo folder could not be made, browsing starts in the home folder, so that the
    // lists are not left on the folder of the kind shown before.
    showFolder(QFileInfo(photos).isDir() ? photos : QDir::homePath());
}

// Fills both lists from one folder. A folder that does not exist leaves the lists, the path and
// the file choice untouched.
void FRMPictures::showFolder(const QString& folder) {
    // Callers may pass m_folder itself by reference. The QDir is made from it here, before
    // m_folder is assigned, and the parameter is not read again.
    const QDir dir(folder);
    if (!dir.exists())
        return;
    m_folder = QDir::cleanPath(dir.absolutePath());
    lblfolder->setText(QDir::toNativeSeparators(m_folder));
    DLBPix->clear();
    // The root has no parent, so the line for going up is left out there.
    if (!dir.isRoot())
        DLBPix->addItem(QStringLiteral(".."));
    DLBPix->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FLBPix->clear();
    // Only files with the extension of the picture type are listed, in either letter case. The
    // leading dot is part of the test, so a name that merely ends in the same letters is left out.
    const QString type = pictureFileType();
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.endsWith(u'.' + type, Qt::CaseInsensitive))
            FLBPix->addItem(f);
    // Delete depends on which folder is shown, so the buttons are weighed again even when no file
    // is chosen.
    enableRules();
}

// Drops the file choice along with its name, picture and list row. lblapplied is left alone on
// purpose of order: applyName writes its message first and then calls this.
void FRMPictures::clearCurrent() {
    m_current.clear();
    lblpix->clear();
    imgpix->clear();
    FLBPix->setCurrentRow(-1);
    enableRules();
}

// Makes a file the current one and previews it. The name is taken relative to m_folder, so it has
// to come from the folder that is shown.
void FRMPictures::chooseFile(const QString& name) {
    m_current = name;
    lblpix->setText(name);
    const QString type = pictureFileType();
    // Compares the last three letters without regard to case: with jpg as the type, ANN.JPG is
    // previewed itself, and a file of another type shows the default picture instead.
    const QString shown = name.right(3).toUpper() == type.toUpper() ? QDir(m_folder).filePath(name)
                                                                     : resolveFileName(qep().DataPath + QStringLiteral("pictures\\") + kDefaultPicture);
    imgpix->setPixmap(scaledPicture(shown, imgpix->size()));
    enableRules();
}

// Called after each change of the folder, the file or the proposed name, since the state of both
// buttons rests on these three.
void FRMPictures::enableRules() {
    const bool inPhotoFolder = sameFolder(m_folder, photoFolder());
    const QString cur = m_current.toUpper(), prop = m_proposed.toUpper();
    // Names are compared in capitals, so ann.JPG and ANN.jpg count as one name and are not taken
    // for a rename.
    bool apply = !m_current.isEmpty() && !m_proposed.isEmpty() && cur != prop;
    if (cur == prop && !inPhotoFolder)
        apply = true;
    CMDapply->setEnabled(apply);
    // Only photos in the photo folders are deleted here.
    cmddelete->setEnabled(!m_current.isEmpty() && inPhotoFolder);
}

// Gives the photo name without its extension, or an empty string for a number outside 1 to
// m_records. For an alumnus whose name yields nothing the user is told as well; a student's result
// is handed back as it is.
QString FRMPictures::personPhotoBase(int n) const {
    if (n < 1 || n > m_records)
        return {};
    if (m_alumni) {
        const QString base = alumnusPhotoBaseName(m_keys[n - 1], m_names[n - 1]);
        if (base.isEmpty())
            prompts().message(QStringLiteral("ERROR in name"), MsgButtons::Ok, MsgIcon::None, QString());
        return base;
    }
    return studentPhotoBaseName(m_keys[n - 1], m_names[n - 1]);
}

// Turns a row into the start number for the View tab and the proposed name for the Link tab, so
// one click serves both.
void FRMPictures::chooseLine(int index) {
    if (index < 0 || index >= cmbstudents->count())
        return;
    const int n = cmbstudents->item(index)->data(Qt::UserRole).toInt();
    cmbstudents->setCurrentRow(index);
    // The line for nobody carries 0, which is below the first record, so the start becomes 1.
    setStartNumber(std::max(1, n));
    // For alumni the 0 line also goes through personPhotoBase, which returns an empty base for it
    // without a message. Both kinds thus end with no proposed name on that line.
    if (m_alumni || n > 0) {
        const QString base = personPhotoBase(n);
        m_proposed = base.isEmpty() ? QString() : base + u'.' + pictureFileType();
    } else {
        m_proposed.clear();
    }
    lblpixname->setText(m_proposed);
    enableRules();
}

// applyPhotoName does the work on the files and calls back only to ask about a photo already under
// the proposed name. The existing picture is shown before the question so the user can see what
// would be lost.
void FRMPictures::applyName() {
    const QString F = photoFolder();
    const ApplyOutcome r = applyPhotoName(m_folder, m_current, F, m_proposed, [&](const QString& existing) {
        ShowPictureFile(existing, m_proposed);
        const bool yes = askYes(QStringLiteral("CAUTION: There is already a picture named ") + m_proposed
                                + QStringLiteral(". Would you like to replace it with the new picture?"));
        if (yes) {
            // After a Yes, both the preview and the picture window let go of their pictures before
            // the file is replaced.
            imgpix->clear();
            HidePictureWindow();
        }
        return yes;
    });
    // A refusal leaves the file and the person chosen, so the user can pick another of either and
    // apply again.
    if (r == ApplyOutcome::KeptExisting)
        return;
    const QString from = m_current;
    // Only a rename or a copy writes a new message; any other outcome leaves the earlier text
    // standing.
    if (r == ApplyOutcome::Renamed)
        lblapplied->setText(from + QStringLiteral(" is now named ") + m_proposed + u'.');
    else if (r == ApplyOutcome::Copied)
        lblapplied->setText(from + QStringLiteral(" was copied to the photo folder (") + QDir::toNativeSeparators(F)
                            + QStringLiteral(") as ") + m_proposed + u'.');
    // The folder is read again because a rename changes its list, and the current name may no
    // longer exist there.
    showFolder(m_folder);
    clearCurrent();
}

void FRMPictures::deleteSelected() {
    // Repeats the condition of the Delete button, because this method is public and can be called
    // without it.
    if (m_current.isEmpty() || !sameFolder(m_folder, photoFolder()))
        return;
    if (!askYes(kDestroy))
        return;
    QFile::remove(QDir(m_folder).filePath(m_current));
    showFolder(m_folder);
    clearCurrent();
}

// Shared by the double-clicks in the name list and on the thumbnails: shows the photo, or the
// default picture when there is none, and then offers to delete it. The thumbnail number is -1
// when the call comes from the name list.
void FRMPictures::showOrDelete(const QString& name, const QString& caption, int thumbnail) {
    const QString F = photoFolder();
    // A name that bareFileName would alter is handled like an empty one, as no picture, so the
    // path stays directly inside the photo folder.
    const QString path = name.isEmpty() || bareFileName(name) != name ? QString() : resolveFileName(QDir(F).filePath(name));
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowPictureFile(QDir(F).filePath(kDefaultPicture), QStringLiteral("No Picture"));
        return;
    }
    ShowPictureFile(path, caption);
    // The second question is put only after a Yes to the first. With a No to either, the picture
    // window stays open and the file is kept.
    if (!askYes(QStringLiteral("Would you like to delete this picture?")) || !askYes(kDestroy))
        return;
    QFile::remove(path);
    showFolder(m_folder);
    clearCurrent();
    // The deleted photo may still be drawn on the View tab, so that one thumbnail changes to the
    // default picture without a new display.
    if (thumbnail >= 0)
        IMGPX[size_t(thumbnail)]->setPixmap(scaledPicture(QDir(F).filePath(kDefaultPicture), IMGPX[size_t(thumbnail)]->size()));
    imgpix->clear();
    HidePictureWindow();
}

void FRMPictures::lineDoubleClicked() { showOrDelete(m_proposed, m_proposed, -1); }

// Recovers the file name from the caption by undoing what display did: a caption of SMITH ANN
// becomes SMITH_ANN plus the extension. An empty caption means no person is shown there, and the
// answer is \"No Picture\".
void FRMPictures::thumbnailDoubleClicked(int i) {
    QString label = LBLSTNA[size_t(i)]->text();
    if (label.isEmpty())
        return showOrDelete(QString(), QString(), i);
    label.replace(u' ', u'_');
    showOrDelete(label + u'.' + pictureFileType(), label, i);
}

int FRMPictures::startNumber() const { return HSCPixNo->value(); }

// The scroll bar holds the number to its range, and the box then shows what the bar accepted: with
// 30 records, 45 becomes 30. The text is set directly too, because the bar sends no signal when
// its value does not change.
void FRMPictures::setStartNumber(int n) {
    HSCPixNo->setValue(n);
    txtpixno->setText(numberText(HSCPixNo->value()));
}

// Shows ten records from the start number on. Places past the last record are emptied: a start of
// 28 with 30 records fills three and clears seven.
void FRMPictures::display() {
    const QString F = photoFolder();
    const QString type = pictureFileType();
    const int start = startNumber();
    for (int i = 0; i < 10; ++i) {
        const int n = start + i;
        QLabel* img = IMGPX[size_t(i)];
        QLabel* lbl = LBLSTNA[size_t(i)];
        // The range is tested here as well, so a place beyond the records ends up with an empty
        // base and takes the clearing branch.
        const QString base = n >= 1 && n <= m_records ? personPhotoBase(n) : QString();
        if (base.isEmpty()) {
            img->clear();
            lbl->clear();
            continue;
        }
        const QString photo = resolveFileName(QDir(F).filePath(base + u'.' + type));
        const QPixmap pm = scaledPicture(QFileInfo::exists(photo) ? photo : QDir(F).filePath(kDefaultPicture), img->size());
        if (!pm.isNull() || !QFileInfo::exists(photo))
            img->setPixmap(pm);
        // The caption is the photo name with spaces for underscores; thumbnailDoubleClicked
        // depends on being able to turn it back.
        lbl->setText(QString(base).replace(u'_', u' '));
    }
}

// Takes double-clicks from the thumbnails and the loss of focus from the number box. A
// double-click is used up here, while the focus event is passed on so that the box can finish its
// own handling.
bool FRMPictures::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 10; ++i)
            if (watched == IMGPX[size_t(i)]) {
                thumbnailDoubleClicked(i);
                return true;
            }
    }
    if (watched == txtpixno && event->type() == QEvent::FocusOut) {
        double v = numericValue(txtpixno->text());
        // Zero is no record number, so it is replaced by the first record.
        if (v == 0) {
            txtpixno->setText(QStringLiteral("1"));
            v = 1;
        }
        // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        const double r = roundHalfEven(v);
        // The limits are applied while the value is still a double, because converting a very
        // large typed number to int first would be undefined. -5 becomes 1.
        setStartNumber(int(std::clamp(r, double(HSCPixNo->minimum()), double(HSCPixNo->maximum()))));
    }
    return QepScreen::eventFilter(watched, event);
}

// Acts only when the user closes the window. For other reasons nothing is done, and the cancel
// flag is left as it came in each case.
void FRMPictures::queryUnload(bool&, int reason) {
    // The close box leaves as Exit does.
    if (reason == ReasonUser) {
        HidePictureWindow();
        CloseFormToMenu(this);
    }
}

} // namespace qm
