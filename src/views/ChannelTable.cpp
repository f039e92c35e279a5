/*
 * Lists the channels that instruments read and send on, as two titled groups of rows in a scroll
 * area. ShowChannelList throws the old rows away, collects channel numbers from the elements of
 * the sheets, lets AddRows turn them into sorted rows and then places these by hand. A row passes
 * a click to SelectRow, which keeps one row selected and, in edit mode, marks the matching
 * instruments on the current sheet. The hover colours of the rows depend on that shared selection.
 */
#include "views/ChannelTable.h"

#include "core/Terminal.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/QDElement.h"
#include "sheets/EditMode.h"
#include "sheets/EditPanel.h"
#include "sheets/Sheet.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr int RowWidth = 400;

// Auto-fill is needed because a plain child widget doesn't paint the window colour of its palette
// by itself. QColor::fromRgb ignores alpha, so constants such as 0xE0E0E0 come out opaque.
void SetColourOf(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The instrument that has the edit handle: a sub-element's owner.
TQDElement* HandleOwner(TElementCore* core) {
    auto* element = dynamic_cast<TQDElement*>(core);
    // Climbs through the parents until it meets an element that isn't a sub-element. The result is
    // null if the core is no TQDElement or a sub-element's parent isn't one, so callers have to
    // check it.
    while (element != nullptr && element->SubElement)
        element = qobject_cast<TQDElement*>(element->parentWidget());
    return element;
}

// The names of the sheets whose instruments use the channel, in tab order.
QStringList SheetsUsing(const TPtrList<TElementCore>& users) {
    QStringList names;
    TSheetTabs* tabs = SheetTabs();
    for (int i = 0; i < SheetCount(); ++i) {
        TSheet* sheet = SheetAt(i);
        // Stops at the first user found on the sheet, so a sheet is named once however many of its
        // instruments use the channel.
        const bool used = std::any_of(users.begin(), users.end(), [sheet](TElementCore* core) {
            TQDElement* owner = HandleOwner(core);
            return owner != nullptr && owner->Host() == sheet;
        });
        if (used)
            names << (tabs ? tabs->TabCaption(i)
                           : QCoreApplication::translate("TTabLeiste", "Blatt %1").arg(i + 1));
    }
    return names;
}

} // namespace

TChTitel::TChTitel(const QString& caption, QWidget* parent) : QWidget(parent) {
    resize(RowWidth, TChannelTable::RowHeight);
    SetColourOf(this, 0xE0E0E0);
    Label = new QLabel(caption, this);
    Label->setTextFormat(Qt::PlainText);
    QFont font = Label->font();
    font.setBold(true);
    Label->setFont(font);
    Label->setGeometry(10, 2, 350, 20);
}

TChannelSet::TChannelSet(TChannelTable& table, int channel, int setKind, QWidget* parent)
    : QWidget(parent), Channel(channel), SetKind(setKind), Table(table) {
    resize(RowWidth, TChannelTable::RowHeight);
    SetColour(NormalColor);
    ChannelLabel = new QLabel(QStringLiteral("#%1").arg(channel), this);
    ChannelLabel->setTextFormat(Qt::PlainText);
    ChannelLabel->setGeometry(10, 2, 150, 20);
    // A click on the label is a click on the row.
    ChannelLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TChannelSet::SetColour(QRgb colour) {
    Current = colour;
    SetColourOf(this, colour);
}

void TChannelSet::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The selected row keeps its selection colour while the mouse passes over it; leaveEvent makes
    // the same check.
    if (Table.SelectedSet() != this)
        SetColour(HoverColor);
}

void TChannelSet::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (Table.SelectedSet() != this)
        SetColour(NormalColor);
}

void TChannelSet::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Table.SelectRow(this);
    // Accepted for the other buttons too, so that the press doesn't travel on to the parent
    // widget.
    event->accept();
}

TChannelTable::TChannelTable(TTerminal& terminal, QScrollArea& scrollBox, QWidget& panel)
    : QObject(&panel), Terminal(terminal), ScrollBox(scrollBox), Panel(panel) {
    Content = new QWidget;
    Content->resize(RowWidth, 2 * RowHeight + 2);
    // The scroll area takes ownership of Content, and the titles and rows are children of Content.
    // The titles stay for its whole life, while FreeRows deletes the rows.
    ScrollBox.setWidget(Content);
    InTitle = new TChTitel(tr("Verwendete Eingangskanäle"), Content);
    OutTitle = new TChTitel(tr("Verwendete Ausgangskanäle"), Content);
}

void TChannelTable::FreeRows() {
    // Cleared first, as it may point at a row about to go. The rows are deleted at once, so this
    // must not run from inside a row's own event handler.
    Selected = nullptr;
    for (TChannelSet* row : Inputs)
        delete row;
    for (TChannelSet* row : Outputs)
        delete row;
    Inputs.clear();
    Outputs.clear();
}

void TChannelTable::AddRows(std::vector<int> channels, int kind, std::vector<TChannelSet*>& rows) {
    // std::unique removes equal neighbours, hence the sort before it: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7.
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    const bool severalSheets = SheetCount() > 1;
    for (int channel : channels) {
        auto* row = new TChannelSet(*this, channel, kind, Content);
        if (severalSheets) {
            const TKanal& used = Terminal.Channel(channel);
            const QStringList sheets =
                SheetsUsing(kind == InputKind ? used.Dependents : used.OutputUsers);
            if (!sheets.isEmpty()) {
                row->ChannelLabel->setText(
                    QStringLiteral("#%1   %2").arg(channel).arg(sheets.join(QStringLiteral(", "))));
                row->ChannelLabel->resize(RowWidth - 20, 20);
            }
        }
        rows.push_back(row);
    }
}

void TChannelTable::ShowChannelList() {
    FreeRows();
    // Has to come before AddRows, which reads Dependents and OutputUsers of the channels to name
    // the sheets.
    RebuildDependencies(Terminal, SheetHosts());
    std::vector<int> inputs;
    std::vector<int> outputs;
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            if (element->Valid)
                for (int channel : element->ChannelList)
                    inputs.push_back(channel);
    // An OutChannel of 0 counts as sending on no channel. Duplicates may be collected here, since
    // AddRows removes them.
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            if (element->Valid && element->OutChannel != 0)
                outputs.push_back(element->OutChannel);
    AddRows(std::move(inputs), InputKind, Inputs);
    AddRows(std::move(outputs), OutputKind, Outputs);

    InTitle->move(0, 0);
    // A row takes 25 pixels and a gap of 1. Two input rows stand at 26 and 52, the output title at
    // 52 + 27 = 79 and the first output row at 79 + 26 = 105.
    int y = RowHeight + 1;
    for (TChannelSet* row : Inputs) {
        row->move(0, y);
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        y += RowHeight + 1;
    }
    // 2 pixels below the last input row, or at 27 without one.
    const int outputTitle = Inputs.empty() ? RowHeight + 2 : Inputs.back()->y() + RowHeight + 2;
    OutTitle->move(0, outputTitle);
    y = outputTitle + RowHeight + 1;
    for (TChannelSet* row : Outputs) {
        row->move(0, y);
        row->show();
        y += RowHeight + 1;
    }
    Content->resize(RowWidth, y);
    Panel.show();
    Panel.raise();
}

void TChannelTable::HideChannelList() {
    Panel.hide();
    if (Selected)
        Selected->SetColour(TChannelSet::NormalColor);
    // The rows themselves stay until the next ShowChannelList; just the selection is given up.
    Selected = nullptr;
}

void TChannelTable::SelectRow(TChannelSet* row) {
    if (Selected && Selected != row)
        Selected->SetColour(TChannelSet::NormalColor);
    Selected = row;
    row->SetColour(TChannelSet::SelectedColor);
    // Outside edit mode a click changes nothing but the colours and Selected.
    if (!EditModeActive())
        return;
    const TKanal& channel = Terminal.Channel(row->Channel);
    const TPtrList<TElementCore>& users =
        row->SetKind == InputKind ? channel.Dependents : channel.OutputUsers;
    UnmarkAll();
    TSheet* current = CurrentSheet();
    for (TElementCore* user : users) {
        TQDElement* owner = HandleOwner(user);
        TEditComp* handle = owner ? EditCompOf(owner) : nullptr;
        // Only handles on the sheet in view can be marked.
        if (handle != nullptr && handle->Panel() != nullptr && handle->Panel()->Sheet() == current)
            Mark(handle);
    }
}
