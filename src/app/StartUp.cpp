#include "StartUp.h"

#include "About.h"
#include "Anchors.h"
#include "CmdArgs.h"
#include "IconButton.h"
#include "MainForm.h"
#include "MonitorViews.h"
#include "Pictures.h"
#include "ProjectFiles.h"
#include "SheetSelect.h"
#include "TabBar.h"
#include "ViewMode.h"
#include "files/PortLoadSets.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/DrawHelpers.h"
#include "ports/ComPort.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "project/Settings.h"
#include "properties/BackgroundRows.h"
#include "properties/PropertyForm.h"
#include "properties/PropertyListings.h"
#include "sheets/EditMode.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"
#include "sheets/SheetNotifier.h"
#include "sheets/TabLeiste.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QTimer>
#include <QToolButton>

namespace {

// The command line's requests, carried out on the main window.
class TFormCmdTarget : public TCmdTarget {
public:
    explicit TFormCmdTarget(TMainForm& form) : Form(form) {}
    void EnterFullScreen() override { Form.ViewMode().EnterFullScreen(); }
    void EnterFullWindow() override { Form.ViewMode().EnterFullWindow(); }
    bool OpenProject(const QString& fileName) override {
        TFileCommands& files = Form.FileCommands();
        files.OpenProblem.clear();
        const bool opened = files.OpenProject && files.OpenProject(fileName);
        Problem = opened ? QString() : files.OpenProblem;
        // The headline names the file already; a reason that starts with it need not again.
        const QString named = fileName + QStringLiteral(": ");
        if (Problem.startsWith(named))
            Problem.remove(0, named.size());
        return opened;
    }
    // Only a failed open has something to say; the reason goes below it.
    void ShowMessage(const QString& text) override {
        Form.ShowMessage(Problem.isEmpty() ? text : text + QLatin1Char('\n') + Problem);
    }
    void SelectPage(int index) override { Form.TabBar->SelectPage(index); }
    void Connect() override { Form.ConnectFromWindow(); }

private:
    TMainForm& Form;
    QString Problem;
};

// A simulate button's glyph: the 100 x 100 picture scaled down by area averaging to the
// button less a 2-pixel rim, its ground colour made transparent.
QIcon SimulateGlyph(const QString& name, int buttonWidth) {
    const QImage source = Picture(name, 100);
    const int side = buttonWidth - 4;
    QImage target(side, side, QImage::Format_RGB32);
    ResampleBitmap(source, target);
    // Area averaging blurs the ground's edge; only the ground itself becomes transparent.
    QImage keyed = target.convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = qRgb(0xDD, 0xDD, 0xDD) & 0xFFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == ground)
                line[x] = 0;
    }
    return QIcon(QPixmap::fromImage(keyed));
}

// The sheets and edit mode open and close the property panel and the channel list of this
// window; the property editor fills and empties the panel.
void ConnectSheetViews(TMainForm& form) {
    TSheetNotifier& sheets = SheetNotifier();
    QObject::connect(&sheets, &TSheetNotifier::PropertiesShowRequested, &form,
                     [](TQDElement* element) { TPropertyEditor::ShowProperties(element); });
    QObject::connect(&sheets, &TSheetNotifier::PropertiesHideRequested, &form,
                     &TMainForm::HideProperties);
    QObject::connect(&sheets, &TSheetNotifier::PropertiesRefreshRequested, &form,
                     &TPropertyEditor::RefreshProperties);
    QObject::connect(&sheets, &TSheetNotifier::ChannelListHideRequested, &form,
                     &TMainForm::HideChannelList);
    QObject::connect(&form, &TMainForm::PropertiesHideRequested, &form,
                     &TPropertyEditor::HideProperties);
}

void RegisterLoadSetsOnce() {
    // The registry is the program's; a second window in the same process (tests) reuses it.
    if (!LoadSets().Sets().empty())
        return;
    TLoadSetBuilders builders;
    AddSheetLoadSetBuilder(builders);
    AddPortLoadSetBuilders(builders);
    AddInstrumentLoadSetBuilders(builders);
    RegisterLoadSets(LoadSets(), builders);
}

} // namespace

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Unicode MS"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
}

void StartUp(TMainForm& form, const QStringList& arguments) {
    // The run sheet fills the client area; the sheets and their tab strip live on it.
    form.RunSheet = new TRunSheet(form.Panel1);
    form.RunSheet->setGeometry(form.Panel1->rect());
    form.Anchors->Anchor(form.RunSheet, akLeft | akTop | akRight | akBottom, form.Panel1->size());
    form.RunSheet->show();

    TTabLeiste* tabs = form.RunSheet->TabLeiste();
    SetSheetEnvironment(form.RunSheet, tabs);
    CreateFirstSheet();
    TMainForm* window = &form;
    QObject::connect(tabs, &TTabLeiste::TabAdded, window, [window] {
        NewSheet();
        window->PublishSheets();
    });
    QObject::connect(tabs, &TTabLeiste::ActiveTabChanged, window, [window] {
        SheetChange();
        window->PublishSheets();
    });
    QObject::connect(tabs, &TTabLeiste::TabDeleted, window, [window](int index) {
        SheetDelete(index);
        window->PublishSheets();
    });
    QObject::connect(tabs, &TTabLeiste::TabsSwapped, window, [window](int a, int b) {
        SheetMove(a, b);
        window->PublishSheets();
    });
    InitEditMode(form.RunSheet);
    QObject::connect(&form, &TMainForm::MarkedElementsDeleteRequested, &form,
                     &DeleteMarkedElements);

    form.SetSheetSelect(std::make_unique<TSheetSelect>(form));
    form.TabBar = new TTabBar(form.Menue, 5);
    form.TabBar->setFont(form.Menue->font());
    form.TabBar->setGeometry(120, 0, form.Client->width() - 255, 30);
    form.Anchors->Anchor(form.TabBar, akLeft | akTop | akRight, form.Menue->size());
    const QString captions[] = {QCoreApplication::translate("TMainForm", "Ausführen"),
                                QCoreApplication::translate("TMainForm", "Bearbeiten"),
                                QCoreApplication::translate("TMainForm", "Konsole"),
                                QCoreApplication::translate("TMainForm", "Terminal"),
                                QCoreApplication::translate("TMainForm", "Schnittstelle")};
    for (int i = 0; i < 5; ++i) {
        form.TabBar->SetCaption(i, captions[i]);
        form.TabBar->SetTabWidth(i, 100);
    }
    form.TabBar->SetColor(clSilver);
    form.TabBar->Build();
    QObject::connect(form.TabBar, &TTabBar::PageChanged, &form,
                     [window] { window->SheetSelect()->OnPageChange(*window->TabBar); });
    form.TabBar->show();
    // The page tabs span the ribbon's top; the settings button sits above their empty end.
    form.SettingsButton->raise();
    form.setMinimumSize(form.RibbonMinimumSize());

    TPropertyForm* properties = TPropertyEditor::InitPropertyEditor(form.PanelProperties);
    properties->setGeometry(form.PanelProperties->rect());
    ConnectSheetViews(form);
    QObject::connect(&form, &TMainForm::BackgroundRowsRequested, &form, [] {
        if (TSheet* sheet = CurrentSheet())
            ShowBackgroundProperties(*sheet);
    });
    TPropertyEditor::HideProperties();
    InstallMonitorViews(form);

    RegisterLoadSetsOnce();

    form.Ports().Add(std::make_unique<TComPort>(form.Terminal()));

    // The property rows of the sheet background and of every instrument class.
    RegisterPropertyListings();

    SetChannelCore(&form.Terminal());
    SetProgramPorts(&form.Ports());
    form.SetProjectFiles(std::make_unique<TProjectFiles>(form));
    if (TInterpreter* interpreter = ElementInterpreter())
        interpreter->SetSheetSwitch(&form);
    form.PublishSheets();

    form.BitBtnRecvSimu->setIconSize(QSize(26, 26));
    form.BitBtnRecvSimu->setIcon(SimulateGlyph(QStringLiteral("eingang"), 30));
    form.BitBtnSendSimu->setIconSize(QSize(26, 26));
    form.BitBtnSendSimu->setIcon(SimulateGlyph(QStringLiteral("ausgang4"), 30));

    TSettings& settings = Settings();
    settings.SetShowCompileState(true);
    // The check boxes show the settings; toggling them changes the settings and nothing else.
    window->CheckBoxCompileState->setChecked(settings.ShowCompileState());
    window->CheckBox2->setChecked(settings.ConsoleActive());
    QObject::connect(&settings, &TSettings::ShowCompileStateChanged, window->CheckBoxCompileState,
                     &QCheckBox::setChecked);
    QObject::connect(&settings, &TSettings::ConsoleActiveChanged, window->CheckBox2,
                     &QCheckBox::setChecked);

    form.TabBar->SelectPage(1);

    if (TSheet* sheet = CurrentSheet()) {
        emit SheetNotifier().EditHandlesRealignRequested(sheet);
        sheet->update();
    }

    // What start-up made is the empty project, not a change to it.
    form.ProjectFiles()->Handling().MarkUnmodified();

    form.AboutDialog = new TFormAbout(&form);
    QTimer::singleShot(0, &form, [window, arguments] { SecondInit(*window, arguments); });
}

void SecondInit(TMainForm& form, const QStringList& arguments) {
    if (TSheet* sheet = CurrentSheet()) {
        emit SheetNotifier().EditHandlesRealignRequested(sheet);
        sheet->update();
    }
    TFormCmdTarget target(form);
    TCmdArgs(arguments, QDir::currentPath()).ProcessCommandLine(target);
}
