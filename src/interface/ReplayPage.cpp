/*
 * Edits a replay port's file, speed, loop, sources and channel filter. SetPort fills the widgets
 * from the port; each edit goes through TakeFile, TakeSettings or TakeFilter, which write to the
 * port and emit Edited. The Filling flag separates the two directions, since setting a widget from
 * code fires some of the same signals as the user does. The sources come from the file itself,
 * which a pool thread reads while ScanPoll waits for the result on the GUI thread.
 */
#include "interface/ReplayPage.h"

#include "interface/PageGrid.h"

#include "interface/ReplayBox.h"
#include "ports/ReplayPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace {

constexpr int ReplayMaxBound = 999;

} // namespace

// Shared by the page and the worker, so it lives until both have let go of it. The worker fills
// Names and More and then stores Done with release; the page may read them only after an acquire
// load has seen Done.
struct TReplayPage::TSourceScan {
    QString Path;
    QStringList Names; // written by the worker before Done
    bool More = false;
    std::atomic<bool> Done{false};
};

TReplayPage::TReplayPage(QWidget* parent) : QWidget(parent) {
    QWidget* panel = PagePanel(this, tr("Wiedergabe"), 0, 2 * 270 + 8, 334);
    PageCaption(panel, tr("Datei"), 40);
    EditFile = new QLineEdit(panel);
    EditFile->setGeometry(PageFieldLeft, 40, 380, PageFieldHeight);
    ButtonFile = new QPushButton(QStringLiteral("…"), panel);
    ButtonFile->setGeometry(PageFieldLeft + 386, 40, 30, PageFieldHeight);
    PageCaption(panel, tr("Tempo"), 72);
    ComboSpeed = new QComboBox(panel);
    ComboSpeed->setGeometry(PageFieldLeft, 72, 200, PageFieldHeight);
    // The number is kept as item data, because TakeSettings reads the speed from there and not
    // from the localised text.
    for (const double speed : TReplayPort::Speeds)
        ComboSpeed->addItem(ReplaySpeedText(speed), speed);
    CheckLoop = new QCheckBox(tr("Schleife"), panel);
    CheckLoop->move(PageFieldLeft, 106);
    CheckLoop->adjustSize();
    PageCaption(panel, tr("Schnittstellen"), 136);
    ListSources = new QListWidget(panel);
    ListSources->setGeometry(PageFieldLeft, 136, 380, 120);
    ListSources->setToolTip(tr("Die mitgeschnittenen Schnittstellen, die wiedergegeben werden; "
                               "keine angekreuzt: alle."));

    PageCaption(panel, tr("Kanalfilter"), 266, true);
    CheckFilter = new QCheckBox(tr("aktiv"), panel);
    CheckFilter->move(PageFieldLeft, 268);
    CheckFilter->adjustSize();
    PageCaption(panel, tr("Bereich 2"), 298);
    EditFilterLow = new QLineEdit(panel);
    EditFilterLow->setGeometry(PageFieldLeft, 298, 50, PageFieldHeight);
    PageCaption(panel, tr("bis"), 298, false, PageFieldLeft + 58);
    EditFilterHigh = new QLineEdit(panel);
    EditFilterHigh->setGeometry(PageFieldLeft + 88, 298, 50, PageFieldHeight);
    for (QLineEdit* bound : {EditFilterLow, EditFilterHigh}) {
        // Lets through an optional # and digits, so TakeFilter has only empty and oversized
        // numbers left to handle.
        bound->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9]*")), bound));
        connect(bound, &QLineEdit::editingFinished, this, &TReplayPage::TakeFilter);
    }
    connect(CheckFilter, &QCheckBox::toggled, this, &TReplayPage::TakeFilter);

    connect(ButtonFile, &QPushButton::clicked, this, &TReplayPage::ChooseFile);
    connect(EditFile, &QLineEdit::editingFinished, this, &TReplayPage::TakeFile);
    // The combo's activated fires only for a choice by the user, whereas toggled and itemChanged
    // also fire on changes from code and need the Filling guard.
    connect(ComboSpeed, &QComboBox::activated, this, &TReplayPage::TakeSettings);
    connect(CheckLoop, &QCheckBox::toggled, this, &TReplayPage::TakeSettings);
    connect(ListSources, &QListWidget::itemChanged, this, &TReplayPage::TakeSettings);
    ScanPoll = new QTimer(this);
    ScanPoll->setInterval(20);
    connect(ScanPoll, &QTimer::timeout, this, &TReplayPage::TakeScan);
}

// The port is not owned. Filling is dropped before ShowFilter and FillSources, since both raise
// and clear the flag themselves; called inside the block, they would end the guard too early.
void TReplayPage::SetPort(TReplayPort* port) {
    Port = port;
    if (Port == nullptr)
        return;
    Filling = true;
    EditFile->setText(Port->FileName());
    const auto speed =
        std::find(TReplayPort::Speeds.begin(), TReplayPort::Speeds.end(), Port->Speed());
    // A speed that is not in the list shows the second entry; the port keeps its own value until
    // TakeSettings runs.
    ComboSpeed->setCurrentIndex(speed == TReplayPort::Speeds.end()
                                    ? 1
                                    : static_cast<int>(speed - TReplayPort::Speeds.begin()));
    CheckLoop->setChecked(Port->Loop());
    Filling = false;
    ShowFilter();
    FillSources();
}

void TReplayPage::ShowFilter() {
    Filling = true;
    CheckFilter->setChecked(Port->FilterActive.load());
    EditFilterLow->setText(QStringLiteral("#%1").arg(Port->FilterLow.load()));
    EditFilterHigh->setText(QStringLiteral("#%1").arg(Port->FilterHigh.load()));
    Filling = false;
}

// Entries of "#800" and "#200" are stored as 200 and 800. The final ShowFilter writes the
// corrected values back into the fields, guarded by Filling so that it does not call this again.
void TReplayPage::TakeFilter() {
    if (Filling || Port == nullptr)
        return;
    // As on the other interfaces' pages: 1 to 999, and a reversed range is swapped.
    const auto bound = [](const QLineEdit* edit, int old) {
        QString digits = edit->text();
        if (digits.startsWith(QLatin1Char('#')))
            digits.remove(0, 1);
        bool ok = false;
        const int value = digits.toInt(&ok);
        // Digits that overflow an int count as the upper bound, while an empty field or a lone #
        // keeps the old value. Numbers that fit are clamped: 0 becomes 1 and 5000 becomes 999.
        if (!ok)
            return digits.isEmpty() ? old : ReplayMaxBound;
        return std::clamp(value, 1, ReplayMaxBound);
    };
    int low = bound(EditFilterLow, Port->FilterLow.load());
    int high = bound(EditFilterHigh, Port->FilterHigh.load());
    if (low > high)
        std::swap(low, high);
    Port->FilterActive = CheckFilter->isChecked();
    Port->FilterLow = low;
    Port->FilterHigh = high;
    ShowFilter();
    emit Edited();
}

void TReplayPage::FillSources() {
    if (Port == nullptr)
        return;
    // Lists the port's chosen sources at once. With an empty list, changing speed or loop during
    // the scan would make TakeSettings store an empty choice.
    ShowSources({}, false);
    auto scan = std::make_shared<TSourceScan>();
    scan->Path = Port->FileName();
    Scan = scan;
    // A large or crafted file must not hold the window.
    QThreadPool::globalInstance()->start([scan] {
        // The task holds only the shared scan and never the page, so the page may be destroyed or
        // start another scan while this one still reads.
        scan->Names = TReplayPort::ReadSources(scan->Path, &scan->More);
        scan->Done.store(true, std::memory_order_release);
    });
    ScanPoll->start();
}

// Runs on every tick of ScanPoll until the worker is done. A result for a file the port no longer
// uses is dropped here, and the worker finishes on its own copy of the pointer.
void TReplayPage::TakeScan() {
    if (Scan == nullptr || Port == nullptr || Scan->Path != Port->FileName()) {
        Scan.reset();
        ScanPoll->stop();
        return;
    }
    if (!Scan->Done.load(std::memory_order_acquire))
        return;
    ScanPoll->stop();
    const std::shared_ptr<TSourceScan> scan = std::move(Scan);
    ShowSources(scan->Names, scan->More);
}

// Reads the choice from the port again, so ticks made while the scan ran are kept. Chosen sources
// that the file does not name are added at the end, otherwise the next TakeSettings would lose
// them.
void TReplayPage::ShowSources(QStringList sources, bool more) {
    Filling = true;
    ListSources->clear();
    const QStringList chosenList = Port->Sources();
    const QSet<QString> chosen(chosenList.begin(), chosenList.end());
    QSet<QString> listed(sources.begin(), sources.end());
    for (const QString& source : chosenList)
        if (!listed.contains(source)) {
            listed.insert(source);
            sources.append(source);
        }
    for (const QString& source : sources) {
        auto* item = new QListWidgetItem(source, ListSources);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(chosen.contains(source) ? Qt::Checked : Qt::Unchecked);
    }
    if (more) {
        auto* item = new QListWidgetItem(
            tr("Die Datei nennt mehr Schnittstellen; nur die ersten %1 sind aufgeführt")
                .arg(TReplayPort::MaxListedSources),
            ListSources);
        // Without flags this line can be neither selected nor ticked, and having no check state it
        // counts as unchecked, so TakeSettings never takes it for a source.
        item->setFlags(Qt::NoItemFlags);
    }
    Filling = false;
}

void TReplayPage::ChooseFile() {
    if (Port == nullptr)
        return;
    const QString name = QFileDialog::getOpenFileName(this, tr("Mitschnitt wählen"),
                                                      QFileInfo(Port->FileName()).absolutePath(),
                                                      tr("Mitschnitte (*.txt);;Alle Dateien (*)"));
    if (name.isEmpty())
        return;
    // Setting the text from code does not emit editingFinished, so TakeFile is called directly.
    EditFile->setText(name);
    TakeFile();
}

// editingFinished also comes when the field merely loses the focus; the comparison with the port's
// name keeps that from clearing the sources and reporting an edit.
void TReplayPage::TakeFile() {
    if (Filling || Port == nullptr || EditFile->text() == Port->FileName())
        return;
    Port->SetFileName(EditFile->text());
    // The old choice belonged to the other file. It is cleared before FillSources, which would
    // list it again; an empty choice means all sources.
    Port->SetSources({});
    FillSources();
    emit Edited();
}

// Writes speed, loop and sources together whichever of them changed, so all three widgets must
// reflect the port before a signal gets through.
void TReplayPage::TakeSettings() {
    if (Filling || Port == nullptr)
        return;
    Port->SetSpeed(ComboSpeed->currentData().toDouble());
    Port->SetLoop(CheckLoop->isChecked());
    QStringList chosen;
    for (int i = 0; i < ListSources->count(); ++i)
        if (ListSources->item(i)->checkState() == Qt::Checked)
            chosen << ListSources->item(i)->text();
    Port->SetSources(chosen);
    emit Edited();
}
