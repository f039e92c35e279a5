/*
 * Shows and edits how one port reads its incoming data: the format, the first channel, the decimal
 * comma and a table of labels with their channels. SetPort picks the port and Fill copies its
 * settings into the widgets. The user's edits go the other way through FormatChosen, OptionsEdited
 * and LabelsEdited, which write to the port's DataFormat and emit Edited when something really
 * changed. Filling is set while code writes to the widgets, so that the signals this raises are
 * not taken for edits.
 */
#include "interface/DataFormatPanel.h"

#include "interface/PageGrid.h"
#include "ports/Port.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include <string>

TDataFormatPanel::TDataFormatPanel(int width, QWidget* parent) : QWidget(parent) {
    resize(width, PanelHeight);
    QWidget* panel = PagePanel(this, tr("Datenformat"), 0, width, PanelHeight);
    ComboFormat = new QComboBox(panel);
    ComboFormat->setGeometry(PageFieldLeft, 2, PageFieldWidth, PageFieldHeight);
    ComboFormat->addItems({tr("Quindra-Befehle"), tr("Zeilen mit Werten")});
    PageCaption(panel, tr("Erster Kanal"), 40);
    SpinFirstChannel = new QSpinBox(panel);
    SpinFirstChannel->setGeometry(PageFieldLeft, 40, 70, PageFieldHeight);
    SpinFirstChannel->setRange(1, 999);
    SpinFirstChannel->setPrefix(QStringLiteral("#"));
    CheckDecimalComma = new QCheckBox(tr("Dezimalkomma"), panel);
    CheckDecimalComma->move(PageRowLeft, 76);
    CheckDecimalComma->adjustSize();

    const int tableLeft = PageFieldLeft + PageFieldWidth + 12;
    TableLabels = new QTableWidget(0, 2, panel);
    TableLabels->setGeometry(tableLeft, 8, width - tableLeft - 8, PanelHeight - 16);
    TableLabels->setHorizontalHeaderLabels({tr("Bezeichner"), tr("Kanal")});
    TableLabels->horizontalHeader()->setStretchLastSection(true);
    TableLabels->verticalHeader()->hide();
    TableLabels->setToolTip(tr("Jeder Bezeichner bekommt beim ersten Auftreten den nächsten "
                               "freien Kanal. Eine Zeile ohne Bezeichner wird entfernt."));

    connect(ComboFormat, &QComboBox::activated, this, &TDataFormatPanel::FormatChosen);
    connect(SpinFirstChannel, &QSpinBox::editingFinished, this, &TDataFormatPanel::OptionsEdited);
    connect(CheckDecimalComma, &QCheckBox::toggled, this, &TDataFormatPanel::OptionsEdited);
    connect(TableLabels, &QTableWidget::itemChanged, this, &TDataFormatPanel::LabelsEdited);
}

// A null port leaves the old values in the widgets, since Fill returns at once, but the edit
// handlers then ignore what is typed.
void TDataFormatPanel::SetPort(TQDPort* port) {
    Port = port;
    Fill();
}

void TDataFormatPanel::Fill() {
    if (Port == nullptr)
        return;
    Filling = true;
    const TDataFormat& format = Port->DataFormat;
    ComboFormat->setCurrentIndex(format.Lines() ? 1 : 0);
    SpinFirstChannel->setValue(format.FirstChannel());
    CheckDecimalComma->setChecked(format.DecimalComma());
    FillLabels();
    ShowLinesFields();
    Filling = false;
}

// Rebuilds the table from the port's labels; Port must not be null. The old value of Filling is
// put back rather than false, because Fill calls this in the middle of its own filling and still
// needs the guard afterwards.
void TDataFormatPanel::FillLabels() {
    const bool filling = Filling;
    Filling = true;
    const auto entries = Port->DataFormat.Labels.Entries();
    SeenAdditions = Port->DataFormat.Labels.Additions();
    TableLabels->setRowCount(static_cast<int>(entries.size()) + 1); // a last row to type into
    int row = 0;
    for (const auto& [label, channel] : entries) {
        auto* name = new QTableWidgetItem(QString::fromStdString(label));
        TableLabels->setItem(row, 0, name);
        TableLabels->setItem(row, 1, new QTableWidgetItem(QString::number(channel)));
        ++row;
    }
    TableLabels->setItem(row, 0, new QTableWidgetItem);
    TableLabels->setItem(row, 1, new QTableWidgetItem);
    Filling = filling;
}

// The count kept by the last FillLabels tells whether labels were added since. The cell editor is
// a child of the table, so isAncestorOf notices it; a rebuild would throw away the half-typed
// text. SeenAdditions stays behind in that case, so a later call catches up.
void TDataFormatPanel::RefreshLabels() {
    if (Port == nullptr || Port->DataFormat.Labels.Additions() == SeenAdditions ||
        TableLabels->isAncestorOf(QApplication::focusWidget()))
        return; // not under the hands of the user typing into it
    FillLabels();
}

void TDataFormatPanel::ShowLinesFields() {
    const bool lines = ComboFormat->currentIndex() == 1;
    SpinFirstChannel->setEnabled(lines);
    CheckDecimalComma->setEnabled(lines);
    TableLabels->setEnabled(lines);
}

// The fields are enabled or disabled before the guard, so they follow the combo box even without a
// port. Choosing the entry already in use also emits activated, hence the comparison before
// anything is written.
void TDataFormatPanel::FormatChosen() {
    ShowLinesFields();
    if (Filling || Port == nullptr)
        return;
    const bool lines = ComboFormat->currentIndex() == 1;
    if (Port->DataFormat.Lines() == lines)
        return;
    Port->DataFormat.SetLines(lines);
    emit Edited();
}

// editingFinished also comes when the spin box merely loses the focus, so unchanged values return
// without reporting an edit.
void TDataFormatPanel::OptionsEdited() {
    if (Filling || Port == nullptr)
        return;
    TDataFormat& format = Port->DataFormat;
    const int first = SpinFirstChannel->value();
    const bool comma = CheckDecimalComma->isChecked();
    if (format.FirstChannel() == first && format.DecimalComma() == comma)
        return;
    format.SetFirstChannel(first);
    format.SetDecimalComma(comma);
    emit Edited();
}

// Turns the whole table into one text for the port's labels. The rows temp, #5 and hum, 6 give
// "temp=5|hum=6". A row whose label was emptied is left out, which is how a label is removed.
void TDataFormatPanel::LabelsEdited() {
    if (Filling || Port == nullptr)
        return;
    // The rows as the table text; rows without a label or a channel are left out.
    std::string text;
    for (int row = 0; row < TableLabels->rowCount(); ++row) {
        const QTableWidgetItem* name = TableLabels->item(row, 0);
        const QTableWidgetItem* channel = TableLabels->item(row, 1);
        if (name == nullptr || channel == nullptr || name->text().trimmed().isEmpty() ||
            channel->text().trimmed().isEmpty())
            continue;
        if (!text.empty())
            text += '|';
        text += name->text().trimmed().toStdString() + '=' +
                channel->text().trimmed().remove(QLatin1Char('#')).toStdString();
    }
    const bool incomplete = [&] {
        // A label still without its channel is being typed in: wait for it.
        for (int row = 0; row < TableLabels->rowCount(); ++row) {
            const QTableWidgetItem* name = TableLabels->item(row, 0);
            const QTableWidgetItem* channel = TableLabels->item(row, 1);
            const bool hasName = name && !name->text().trimmed().isEmpty();
            const bool hasChannel = channel && !channel->text().trimmed().isEmpty();
            if (hasName && !hasChannel)
                return true;
        }
        return false;
    }();
    if (incomplete)
        return;
    // Compares the stored text before and after, not the typed one, so an edit that leaves the
    // labels as they were reports nothing.
    const std::string before = Port->DataFormat.Labels.Text();
    Port->DataFormat.Labels.SetText(text);
    if (Port->DataFormat.Labels.Text() != before)
        emit Edited();
    // Shows the table as taken (sorted, unusable rows gone, an empty row last) once the
    // table has finished with the edit that got here.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued, so SetPort(nullptr) may have come in between.
            if (Port != nullptr)
                FillLabels();
        },
        Qt::QueuedConnection);
}
