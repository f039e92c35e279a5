// The ribbon area and the five ribbon pages of the main window, laid out at the design size.

#include "Anchors.h"
#include "IconButton.h"
#include "MainForm.h"
#include "Pictures.h"
#include "RibbonButton.h"
#include "Shape.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/GuiColor.h"
#include "project/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Works on a copy of the widget's palette and sets it back with only the Window role changed, so
// other colours stay as they were. A plain child QWidget paints no background of its own, so
// without autoFillBackground the new colour would not show.
void Fill(QWidget* widget, TColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Draws a rule as a tiny filled widget; width 1 gives a vertical line, height 1 a horizontal one.
// It ignores the mouse, so clicks on it reach the widget underneath. The parent owns it, which
// lets callers drop the returned pointer unless they want to anchor it.
QWidget* Line(QWidget* parent, int x, int y, int w, int h, TColor colour) {
    auto* line = new QWidget(parent);
    line->setGeometry(x, y, w, h);
    Fill(line, colour);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

// A group of ribbon buttons: a small caption and, on its left, the silver separator.
void Group(QWidget* page, int x, const QString& caption, bool separator = true) {
    // An empty caption creates no label, so a group can consist of its separator alone.
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, page);
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ToQColor(TMainForm::GroupCaptionColor));
        label->setPalette(palette);
        label->move(x, 1);
        // The label takes its size from the text in the current font, so this has to come after
        // the 12 pixel font is set.
        label->adjustSize();
    }
    // The line stands in the gap 8 pixels left of the group: x = 144 puts it at 136. The leftmost
    // group of each page starts at 8 and gets none, because its line would lie on the page edge at
    // 0.
    if (separator && x > 8)
        Line(page, x - 8, 12, 1, 73, clSilver);
}

// Builds both button shapes of the ribbon. Small buttons are 30 high and sit in two rows, at y =
// 18 (to 48) and y = 52 (to 82). A large one at y = 18 with the default height of 64 also ends at
// 82, so it spans both rows. Only the large shape uses h; a small button ignores it.
TRibbonButton* Button(QWidget* page, const QString& caption, const char* picture, int x, int y,
                      int w, bool large = false, int h = 64) {
    auto* button = new TRibbonButton(page);
    button->SetCaption(caption);
    if (large) {
        // Picture and caption centred, one above the other.
        button->setGeometry(x, y, w, h);
        button->SetAlignHorz(false);
        button->SetTextTop(35);
        button->SetPicTop(7);
        button->SetPicLeft(1);
        button->SetAlpha(15724527);
        // The picture is named by its Latin-1 key and requested at size 26 here, but at 24 for the
        // small shape, where it shares a 30 pixel high row with the caption.
        button->SetPicture(Picture(QString::fromLatin1(picture), 26));
    } else {
        button->setGeometry(x, y, w, 30);
        button->SetAlignHorz(true);
        button->SetTextLeft(30);
        button->SetTextTop(30);
        button->SetPicLeft(3);
        button->SetPicTop(3);
        button->SetAlpha(clSilver);
        button->SetPicture(Picture(QString::fromLatin1(picture), 24));
    }
    return button;
}

// Makes a help text that can be read but neither edited nor focused, so the Tab key and clicks
// leave the focus where it was. Lines wrap at the widget's width and the horizontal bar is off;
// text too long for the 72 pixel height gets a vertical scroll bar instead.
QPlainTextEdit* HelpMemo(QWidget* page, int x, int w, const QString& text) {
    auto* memo = new QPlainTextEdit(page);
    memo->setGeometry(x, 16, w, 72);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setPlainText(text);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font = memo->font();
    font.setPixelSize(13);
    memo->setFont(font);
    QPalette palette = memo->palette();
    // A text edit paints its background with the Base role, not Window, so Fill would not colour
    // it. With the ribbon's own colour and no frame, the text looks as if it stood directly on the
    // page.
    palette.setColor(QPalette::Base, ToQColor(TMainForm::MenueBarColor));
    memo->setPalette(palette);
    memo->document()->setDocumentMargin(2);
    return memo;
}

// Places a check box inside an outlined frame as high as a small button in the upper row. The
// frame comes back through the reference parameter, so a caller can keep it and recolour its
// outline later; whatever the pointer held before is overwritten.
QCheckBox* FramedCheckBox(QWidget* page, const QString& caption, int x, int y, int frameX,
                          int frameW, TShape*& frame, bool checked) {
    // The frame is created before the box because siblings stack in order of creation: the box
    // then lies in front and receives the clicks.
    frame = new TShape(page);
    frame->setGeometry(frameX, 18, frameW, 30);
    frame->SetFilled(false);
    frame->SetPenColor(TMainForm::IndicatorOff);
    auto* box = new QCheckBox(caption, page);
    box->move(x, y);
    box->adjustSize();
    box->setChecked(checked);
    return box;
}

QToolButton* GlyphButton(QWidget* page, int x, int y) {
    auto* button = new QToolButton(page);
    button->setGeometry(x, y, 30, 30);
    button->setAutoRaise(false);
    return button;
}

// A free function has no tr(), so the context is named by hand. It has to stay "TMainForm" for the
// text to be looked up beside the form's other strings. The run, console and terminal pages share
// this tip, so their connect buttons always say the same.
QString ConnectTip() {
    return QCoreApplication::translate("TMainForm",
                                       "Verbindet alle Schnittstellen; die Instrumente zeigen "
                                       "dann, was die Geräte senden.");
}

QString DisconnectTip() {
    return QCoreApplication::translate("TMainForm", "Trennt alle Schnittstellen.");
}

} // namespace

// Builds the strip at the top from the outside in: Menue, the icon row with the connection state,
// then the page stack, and last the contents of the pages. The BuildPage methods use the page
// pointers set here, so they must run after the pages have been created.
void TMainForm::BuildRibbonArea() {
    Menue = new QWidget(Client);
    Menue->setGeometry(0, 0, DesignWidth, MenueHeight);
    Fill(Menue, 15790320); // the window face
    // The last argument is the size of the parent in which the geometry was laid out. Menue sits
    // in Client, so Client's size is passed; the widgets inside Menue use the size given to Menue
    // itself, held in design below.
    Anchors->Anchor(Menue, akLeft | akTop | akRight, Client->size());

    const QSize design(DesignWidth, MenueHeight);
    // Icon buttons are 29 pixels wide but placed every 30, which leaves one free pixel between
    // neighbours for the separator lines drawn below at 29, 59 and 89.
    auto icon = [&](int x, const char* picture, const QString& caption) {
        auto* button = new TIconButton(Menue);
        button->setGeometry(x, 0, 29, 29);
        button->SetColor(15790320);
        button->SetAlpha(clSilver);
        button->SetPicture(Picture(QString::fromLatin1(picture), 27));
        button->SetCaption(caption);
        return button;
    };
    IconButton1 = icon(0, "neu", tr("Neu"));
    IconButton2 = icon(30, "oeffnen", tr("Öffnen"));
    IconButton3 = icon(60, "speichernunter", tr("Speichern unter"));
    IconButton4 = icon(90, "speichern", tr("Speichern"));
    for (int x : {29, 59, 89})
        Line(Menue, x, 0, 1, 29, IconLineColor);

    // The state box is made of two siblings: the coloured shape, and over it a centred label with
    // the same x and width. The label must be created after the shape so that the text is in
    // front. Both carry the same anchors and so stay together when the window widens.
    ConnectStatus3 = new TShape(Menue);
    ConnectStatus3->setGeometry(824, 4, 100, 22);
    ConnectStatus3->SetBrushColor(clSilver);
    ConnectStatus3->SetPenColor(StatusPen);
    Anchors->Anchor(ConnectStatus3, akTop | akRight, design);
    StatusLabel = new QLabel(tr("Getrennt"), Menue);
    StatusLabel->setGeometry(824, 5, 100, 20);
    StatusLabel->setAlignment(Qt::AlignCenter);
    Anchors->Anchor(StatusLabel, akTop | akRight, design);

    // A 4 by 4 dot inside the right end of the state box, which covers 824 to 924 while the dot
    // covers 918 to 922. It is created after the label so it is not covered by it, and it starts
    // hidden.
    Alive = new QWidget(Menue);
    Alive->setGeometry(918, 6, 4, 4);
    Fill(Alive, clWhite);
    Alive->hide();
    Anchors->Anchor(Alive, akTop | akRight, design);

    // Ends at 925 + 29 = 954, the same right edge as the side panels and the floating bars.
    // Anchored at the right, it keeps its distance to that edge, unlike the four file icons, which
    // stay at the left.
    IconButton5 = icon(925, "info", tr("Über Quindra"));
    Anchors->Anchor(IconButton5, akTop | akRight, design);
    // Beside the connection state, where the ribbon's page tabs never reach.
    SettingsButton = icon(794, "einstellungen", tr("Einstellungen"));
    Anchors->Anchor(SettingsButton, akTop | akRight, design);

    // Closes the icon row: the icons fill y 0 to 28, this line is at 29 and the page stack begins
    // at 30.
    QWidget* line = Line(Menue, 0, 29, DesignWidth, 1, RibbonLineColor);
    Anchors->Anchor(line, akLeft | akTop | akRight, design);

    MenueBar = new QStackedWidget(Menue);
    MenueBar->setGeometry(0, 30, DesignWidth, 90);
    // Stretched, so the page colour runs on under a wider window.
    Anchors->Anchor(MenueBar, akLeft | akTop | akRight, design);
    Fill(MenueBar, MenueBarColor);
    // The pages are created without a parent because addWidget hands them over to the stack, which
    // then owns them. Only PageRun gets a fill of its own; the other four paint no background, so
    // the stack's MenueBarColor shows through.
    PageRun = new QWidget;
    Fill(PageRun, PageRunColor);
    PageEdit = new QWidget;
    PageConsole = new QWidget;
    PageTerm = new QWidget;
    PageInterface = new QWidget;
    // The order of this list fixes the page indexes, from PageRun at 0 to PageInterface at 4, and
    // the first page added becomes the current one. Reordering it would change which page a given
    // index shows.
    for (QWidget* page : {PageRun, PageEdit, PageConsole, PageTerm, PageInterface})
        MenueBar->addWidget(page);
    BuildPageRun();
    BuildPageEdit();
    BuildPageConsole();
    BuildPageTerm();
    BuildPageInterface();
}

void TMainForm::BuildPageRun() {
    QWidget* page = PageRun;
    Group(page, 8, tr("Schnittstelle"));
    ButtonConnect = Button(page, tr("Verbinden"), "verbinden", 8, 18, 121);
    ButtonDisconnect = Button(page, tr("Trennen"), "trennen", 8, 52, 121);

    Group(page, 144, tr("Instrumente"));
    ButtonValReset = Button(page, tr("Werte löschen"), "werteloeschen", 144, 18, 137);
    // Two short lines in the group's small type beside a narrow box: the group ends at 294.
    auto* labelStale = new QLabel(tr("Werte veraltet nach"), page);
    QFont small = labelStale->font();
    small.setPixelSize(12);
    labelStale->setFont(small);
    // Label and box meet without a gap: 144 + 80 = 224, where the box begins, and 224 + 70 gives
    // the group's end at 294. The word wrap is what breaks the caption into two lines within 80
    // pixels.
    labelStale->setGeometry(144, 52, 80, 30);
    labelStale->setWordWrap(true);
    ComboStale = new QComboBox(page);
    ComboStale->setGeometry(224, 53, 70, 28);
    const QString staleTip =
        tr("Instrumente, deren Kanäle so lange keinen Wert bekommen haben, werden grau "
           "schraffiert gezeigt, solange verbunden ist.");
    labelStale->setToolTip(staleTip);
    ComboStale->setToolTip(staleTip);
    // Each entry carries its number of seconds as item data, with 0 for "aus". Code that reads the
    // choice should use the data, because the visible text is translated.
    ComboStale->addItem(tr("aus"), 0);
    for (const int seconds : TSettings::StaleAfterChoices)
        ComboStale->addItem(StaleAfterText(seconds), seconds);

    Group(page, 304, tr("Manuelle Befehle"));
    auto* labelIn = new QLabel(tr("Eingang"), page);
    labelIn->move(304, 23);
    EditSimulateRecv = new QLineEdit(QStringLiteral("#1F10;"), page);
    EditSimulateRecv->setGeometry(368, 19, 99, 28);
    BitBtnRecvSimu = GlyphButton(page, 467, 18);
    BitBtnRecvSimu->setToolTip(tr("Befehl als empfangen verarbeiten"));
    PanelRecvSimu = new QWidget(page);
    // A strip 4 pixels high directly above the input row: 14 + 4 = 18, where the button starts.
    // Its counterpart for the output row lies at 48 to 52, exactly in the gap between the two
    // ribbon rows.
    PanelRecvSimu->setGeometry(368, 14, 125, 4);

    auto* labelOut = new QLabel(tr("Ausgang"), page);
    labelOut->move(304, 57);
    EditSimulateSend = new QLineEdit(QStringLiteral("#25STest;"), page);
    EditSimulateSend->setGeometry(368, 53, 99, 28);
    BitBtnSendSimu = GlyphButton(page, 467, 52);
    BitBtnSendSimu->setToolTip(tr("Befehl senden"));
    PanelSendSimu = new QWidget(page);
    PanelSendSimu->setGeometry(368, 48, 125, 4);

    Group(page, 512, tr("Anzeige"));
    // FramedCheckBox needs a pointer to write to, but this frame is kept only in a local. The page
    // owns the shape, so it lives on after the method returns. The console and terminal pages pass
    // a member instead.
    TShape* frame = nullptr;
    CheckBoxCompileState =
        FramedCheckBox(page, tr("Kompilierstatus"), 520, 21, 512, 145, frame, true);
    frame->SetPenColor(IndicatorOff);
    // Under the group's caption "Anzeige", "alle 100 ms" reads as the display's refresh; a label
    // of its own would not fit beside the box.
    ComboRefresh = new QComboBox(page);
    ComboRefresh->setGeometry(512, 53, 145, 28);
    ComboRefresh->setToolTip(tr("Anzeige-Aktualisierung: wie oft die Instrumente "
                                "neue Werte zeigen, solange verbunden ist"));
    // As in ComboStale, the value itself travels as item data, here in milliseconds, and the text
    // is only for display.
    for (const int ms : TSettings::RefreshIntervals)
        ComboRefresh->addItem(tr("alle %1 ms").arg(ms), ms);

    // No caption, so this adds only the separator, at 676 - 8 = 668. The buttons start at 672,
    // just right of it.
    Group(page, 676, QString());
    ButtonFullWindow = Button(page, tr("Vollfenster"), "vollfenster", 672, 18, 137);
    ButtonFullScreen = Button(page, tr("Vollbild"), "vollbild", 672, 52, 137);

    // The capture switch goes here once the interface sheet exists (MonitorViews).
    Group(page, 824, QString());

    ButtonConnect->setToolTip(ConnectTip());
    ButtonDisconnect->setToolTip(DisconnectTip());
    ButtonValReset->setToolTip(tr("Setzt alle Instrumente auf ihre Anfangswerte zurück."));
    EditSimulateRecv->setToolTip(
        tr("Ein Befehl, der so verarbeitet wird, als hätte ein Gerät ihn gesendet."));
    EditSimulateSend->setToolTip(
        tr("Ein Befehl, der an die verbundenen Schnittstellen gesendet wird."));
    CheckBoxCompileState->setToolTip(
        tr("Zeigt am Rahmen jedes Instruments, ob seine Formel gültig ist (solange nicht "
           "verbunden)."));
    ButtonFullWindow->setToolTip(
        tr("Zeigt nur die Blätter im ganzen Fenster, ohne Menü und Eigenschaften."));
    ButtonFullScreen->setToolTip(tr("Zeigt die Blätter auf dem ganzen Bildschirm."));
}

void TMainForm::BuildPageEdit() {
    QWidget* page = PageEdit;
    Group(page, 8, tr("Bearbeiten"));
    ButtonDelete = Button(page, tr("Entfernen"), "entfernen", 8, 18, 81, true);

    Group(page, 104, tr("Instrumente Hinzufügen"));
    RibbonButton1 = Button(page, tr("Analog/Digital"), "analog", 104, 18, 153);
    RibbonButton2 = Button(page, tr("Diagramme"), "diagramme", 104, 52, 153);
    RibbonButton3 = Button(page, tr("Textinstrumente"), "text", 264, 18, 153);
    RibbonButton4 = Button(page, tr("Schaltinstrumente"), "schalter", 264, 52, 153);
    RibbonButton5 = Button(page, tr("Optische Instr."), "optisch", 424, 18, 153);
    RibbonButton6 = Button(page, tr("Erweiterte Instr."), "erweitert", 424, 52, 153);

    Group(page, 592, tr("Hilfsmittel"));
    ButtonKanalliste = Button(page, tr("Kanalliste"), "kanalliste", 592, 18, 121);
    ButtonHintergrund = Button(page, tr("Hintergrund"), "hintergrund", 592, 52, 121);

    // Each item adds one kind; the kinds say which popup they belong to.
    auto popup = [&](TMenuGroup group) {
        auto* menu = new QMenu(this);
        for (const TInstrumentKind* kind : KindsInMenuGroup(group)) {
            // The index counts within the whole table of kinds, not within this menu: the first
            // item of a menu gets 7 if its kind is the eighth in the table. The subtraction is
            // valid only while KindsInMenuGroup returns pointers into the storage of
            // InstrumentKinds() and not to copies.
            const auto index = static_cast<int>(kind - InstrumentKinds().data());
            QAction* action = menu->addAction(
                QCoreApplication::translate("InstrumentKind", kind->MenuCaption.c_str()));
            // The slot runs long after this method has returned, so it captures index by value; a
            // reference to the loop's local would dangle by then.
            connect(action, &QAction::triggered, this, [this, index] { AddInstrument(index); });
        }
        return menu;
    };
    Popup_AnalogDigital = popup(TMenuGroup::AnalogDigital);
    Popup_Diagramme = popup(TMenuGroup::Charts);
    Popup_Textinstrum = popup(TMenuGroup::Text);
    Popup_Schaltinstrum = popup(TMenuGroup::Switching);
    Popup_Optische = popup(TMenuGroup::Optical);
    Popup_Erweitert = popup(TMenuGroup::Extended);

    ButtonDelete->setToolTip(tr("Löscht die markierten Instrumente (Entf)."));
    // Each add button names the kinds its menu offers.
    for (auto [button, group] :
         {std::pair{RibbonButton1, TMenuGroup::AnalogDigital},
          std::pair{RibbonButton2, TMenuGroup::Charts}, std::pair{RibbonButton3, TMenuGroup::Text},
          std::pair{RibbonButton4, TMenuGroup::Switching},
          std::pair{RibbonButton5, TMenuGroup::Optical},
          std::pair{RibbonButton6, TMenuGroup::Extended}}) {
        QStringList kinds;
        for (const TInstrumentKind* kind : KindsInMenuGroup(group))
            kinds << QCoreApplication::translate("InstrumentKind", kind->MenuCaption.c_str());
        button->setToolTip(
            tr("Fügt dem Blatt ein Instrument hinzu: %1.").arg(kinds.join(QStringLiteral(", "))));
    }
    ButtonKanalliste->setToolTip(
        tr("Zeigt die benutzten Kanäle und die Instrumente, die sie lesen."));
    ButtonHintergrund->setToolTip(tr("Stellt Farben und Bild des Blatthintergrunds ein."));
}

void TMainForm::BuildPageConsole() {
    QWidget* page = PageConsole;
    Group(page, 8, tr("Aktion"));
    // The frame covers x 8 to 161 and the box is inset to 16. ConsoleFrame receives the frame, so
    // its outline can be changed later; the box starts unchecked, matching the IndicatorOff colour
    // the frame is given.
    CheckBox2 = FramedCheckBox(page, tr("Konsole aktiv"), 16, 21, 8, 153, ConsoleFrame, false);
    ButtonClear1 = Button(page, tr("Anzeige Löschen"), "anzeigeloeschen", 8, 52, 153);

    Group(page, 176, tr("Schnittstelle"));
    ButtonConnect2 = Button(page, tr("Verbinden"), "verbinden", 176, 18, 121);
    ButtonDisconnect2 = Button(page, tr("Trennen"), "trennen", 176, 52, 121);

    Group(page, 312, tr("Hilfe"));
    // The doubled backslash in the text is intended: the reader should see the two characters \n
    // as they are to be sent, not a line break in the help.
    ConsoleHelp = HelpMemo(page, 312, 422,
                           tr("Texte, die ein Gerät auf Kanal 0 sendet (zum Beispiel "
                              "#0SHallo;), erscheinen hier, solange \"Konsole aktiv\" "
                              "gesetzt ist. Die Zeichenfolge \\n im Text beginnt eine "
                              "neue Zeile."));
    CheckBox2->setToolTip(tr("Zeigt die Texte, die auf Kanal 0 ankommen."));
    ButtonClear1->setToolTip(tr("Löscht den Text der Konsole."));
    ButtonConnect2->setToolTip(ConnectTip());
    ButtonDisconnect2->setToolTip(DisconnectTip());
}

void TMainForm::BuildPageTerm() {
    QWidget* page = PageTerm;
    Group(page, 8, tr("Aktion"));
    // Same arrangement as on the console page, with StatusFrame receiving the outline and the box
    // again starting unchecked.
    CheckBox1 = FramedCheckBox(page, tr("Terminal aktiv"), 16, 21, 8, 153, StatusFrame, false);
    ButtonClear = Button(page, tr("Anzeige Löschen"), "anzeigeloeschen", 8, 52, 153);

    Group(page, 176, tr("Schnittstelle"));
    ButtonConnect3 = Button(page, tr("Verbinden"), "verbinden", 176, 18, 121);
    ButtonDisconnect3 = Button(page, tr("Trennen"), "trennen", 176, 52, 121);

    Group(page, 312, tr("Auswahl"));
    auto* label = new QLabel(tr("Terminalschnittstelle:"), page);
    label->move(312, 24);
    // The list is left empty here, because the interfaces it offers are not fixed like the choices
    // on the run page.
    ComboPortChoice = new QComboBox(page);
    ComboPortChoice->setGeometry(312, 53, 193, 26);

    Group(page, 520, tr("Hilfe"));
    TerminalHelp = HelpMemo(page, 520, 422,
                            tr("Solange \"Terminal aktiv\" gesetzt und verbunden ist, erscheint "
                               "jedes Zeichen der gewählten Schnittstelle mit seinem Hex-Code, "
                               "Steuerzeichen als Symbol. Rechts stehen die erkannten Befehle; x "
                               "heißt: ein Instrument hat sie verarbeitet."));
    CheckBox1->setToolTip(tr("Zeigt jedes Zeichen, das auf der gewählten Schnittstelle ankommt."));
    ButtonClear->setToolTip(tr("Löscht die Anzeige des Terminals."));
    ButtonConnect3->setToolTip(ConnectTip());
    ButtonDisconnect3->setToolTip(DisconnectTip());
    ComboPortChoice->setToolTip(tr("Die Schnittstelle, die das Terminal zeigt."));
}

void TMainForm::BuildPageInterface() {
    QWidget* page = PageInterface;
    Group(page, 8, tr("Bearbeiten"));
    // Passing true selects the large shape. On this page it is mixed with small buttons, and both
    // fit the same height because a large button covers the two small rows.
    BitBtnEntf = Button(page, tr("Entfernen"), "entfernen", 8, 18, 89, true);

    Group(page, 112, tr("Schnittstelle Hinzufügen"));
    BitBtnCom = Button(page, tr("Serielle"), "seriell", 112, 18, 121, true);
    BitBtnUDP = Button(page, tr("UDP-Verbindung"), "udp", 240, 18, 121, true);
    // The network kinds share one column of small buttons so the help keeps its room.
    BitBtnMqtt = Button(page, tr("MQTT"), "mqtt", 368, 18, 137);
    BitBtnTCP = Button(page, tr("TCP-Verbindung"), "tcp", 368, 52, 137);
    BitBtnReplay = Button(page, tr("Wiedergabe"), "wiedergabe", 512, 18, 105, true);

    Group(page, 632, tr("Hilfsmittel"));
    ButtonTest = Button(page, tr("Verbindungstest"), "verbindungstest", 632, 18, 145);

    Group(page, 792, tr("Hilfe"));
    // Only 152 pixels wide, against 422 for the help on the console and terminal pages, so this
    // text wraps into many more lines and relies on the vertical scroll bar that HelpMemo allows.
    InterfaceHelp = HelpMemo(page, 792, 152,
                             tr("Schnittstelle hinzufügen, anklicken und rechts "
                                "einstellen. Kanalfilter: Kanäle 0 bis 49 gelten "
                                "immer, höhere nur im Bereich 2. Der "
                                "Verbindungstest öffnet jede Schnittstelle einmal "
                                "und zeigt grün oder rot, mit dem Grund."));
    BitBtnEntf->setToolTip(tr("Löscht die gewählte Schnittstelle."));
    BitBtnCom->setToolTip(tr("Fügt eine serielle Schnittstelle hinzu."));
    BitBtnUDP->setToolTip(tr("Fügt eine UDP-Schnittstelle hinzu."));
    BitBtnMqtt->setToolTip(tr("Fügt eine MQTT-Schnittstelle hinzu: Werte über einen MQTT-Broker."));
    BitBtnTCP->setToolTip(
        tr("Fügt eine TCP-Verbindung hinzu, etwa zu einem seriellen Netzwerkadapter."));
    BitBtnReplay->setToolTip(
        tr("Fügt eine Wiedergabe hinzu: spielt einen Mitschnitt ab, als sendete das "
           "Gerät ihn noch einmal."));
    ButtonTest->setToolTip(tr("Öffnet jede Schnittstelle einmal und zeigt grün oder "
                              "rot, ob es gelang, mit dem Grund."));
}

// Lays out what lies below the ribbon. These widgets are children of Client, so they are anchored
// against the full design size and not against the ribbon's height. Panel1 is tied to all four
// edges and takes up any growth of the window.
void TMainForm::BuildClientArea() {
    const QSize design(DesignWidth, DesignHeight);
    Panel1 = new QWidget(Client);
    Panel1->setGeometry(0, MenueHeight, DesignWidth, DesignHeight - MenueHeight);
    Anchors->Anchor(Panel1, akLeft | akTop | akRight | akBottom, design);

    // Keeps its 400 pixel width and follows the right edge, since it has no left anchor; top and
    // bottom together let it grow in height. It covers x 554 to 954, the same place as
    // PanelChannelArea below, and both start hidden.
    PanelProperties = new QWidget(Client);
    PanelProperties->setGeometry(554, 120, 400, 390);
    Anchors->Anchor(PanelProperties, akTop | akRight | akBottom, design);
    PanelProperties->hide();

    PanelChannelArea = new QWidget(Client);
    PanelChannelArea->setGeometry(554, 120, 400, 389);
    ScrollBox1 = new QScrollArea(PanelChannelArea);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    QPalette palette = ScrollBox1->palette();
    palette.setColor(QPalette::Window, ToQColor(15790320));
    ScrollBox1->setPalette(palette);
    // The scroll area fills its parent, and the anchor call after it passes the parent's size as
    // reference. PanelChannelArea must therefore have its geometry before this point, or both
    // would use a default size.
    ScrollBox1->setGeometry(PanelChannelArea->rect());
    Anchors->Anchor(ScrollBox1, akLeft | akTop | akRight | akBottom, PanelChannelArea->size());
    // Follows the right edge like the property panel, so it never floats over the sheet.
    Anchors->Anchor(PanelChannelArea, akTop | akRight | akBottom, design);
    PanelChannelArea->hide();
}

// Builds the two small bars for the full window and full screen views. They are children of Client
// like Panel1, and later siblings are stacked in front, so calling this after BuildClientArea puts
// them above the sheet area.
void TMainForm::BuildFloatingBars() {
    const QSize design(DesignWidth, DesignHeight);
    auto bar = [&](int x, int y, int w) {
        auto* panel = new QWidget(Client);
        panel->setGeometry(x, y, w, 29);
        // The bar floats over other widgets, so it needs a fill of its own; otherwise what lies
        // beneath would show between the icons.
        Fill(panel, 15790320);
        Anchors->Anchor(panel, akTop | akRight, design);
        // Hiding the bar before its icons exist is fine: children that are not hidden themselves
        // appear together with their parent when it is shown.
        panel->hide();
        return panel;
    };
    // Like the icon helper of the ribbon, but with the parent as a parameter. The icons need no
    // anchors, because they keep their place inside the bar and move with it.
    auto icon = [&](QWidget* parent, int x, const char* picture, const QString& caption) {
        auto* button = new TIconButton(parent);
        button->setGeometry(x, 0, 29, 29);
        button->SetColor(15790320);
        button->SetAlpha(clSilver);
        button->SetPicture(Picture(QString::fromLatin1(picture), 27));
        button->SetCaption(caption);
        return button;
    };
    FullWindowMenu = bar(864, 130, 90);
    ButtonFWConnect = icon(FullWindowMenu, 0, "verbinden", tr("Verbinden"));
    ButtonFWDisconnect = icon(FullWindowMenu, 30, "trennen", tr("Trennen"));
    ButtonStopFullWindow = icon(FullWindowMenu, 60, "zurueck", tr("Vollfenster verlassen"));

    // Four icons at steps of 30 need 90 + 29 = 119 pixels, hence the width. The x follows from the
    // common right edge, 954 - 119 = 835, just as 954 - 90 = 864 does for the other bar. A further
    // icon would mean changing both numbers.
    FullScreenMenu = bar(835, 170, 119);
    ButtonFSConnect = icon(FullScreenMenu, 0, "verbinden", tr("Verbinden"));
    ButtonFSDisconnect = icon(FullScreenMenu, 30, "trennen", tr("Trennen"));
    ButtonStopFullScreen = icon(FullScreenMenu, 60, "zurueck", tr("Vollbild verlassen"));
    ButtonFSClose = icon(FullScreenMenu, 90, "beenden", tr("Beenden"));
}
