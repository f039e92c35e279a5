#pragma once

#include "core/Terminal.h"
#include "core/TerminalView.h"
#include "formula/Interpreter.h"
#include "ports/PortList.h"

#include <QMainWindow>
#include <QTimer>

#include <cstdint>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class TAnchors;
class TProjectFiles;
class TStatusHint;
class TQDElement;
class TSheetSelect;
class TIconButton;
class TRibbonButton;
class TRunSheet;
class TSettingsDialog;
class TShape;
class TTabBar;
class TViewMode;

// The project commands behind the file buttons and the window's shortcuts.
struct TFileCommands {
    // Each asks about unsaved changes first where the project would be dropped.
    std::function<void()> NewFile;
    std::function<void()> OpenFile;
    std::function<void()> SaveFile;
    std::function<void()> SaveFileAs;
    // Loads the file in place of the project; false when it cannot be opened (OpenProblem then
    // says why). What a load left out is shown by the command itself.
    std::function<bool(const QString&)> OpenProject;
    QString OpenProblem;
    // Before the window closes: true when the project may be dropped.
    std::function<bool()> QuerySaveChanges;
};

// The main window: the ribbon area with file buttons, connection state and the five ribbon
// pages, the client area that shows one view at a time, and the property panel on the right.
// It owns the channel table and the interfaces for the whole run and shows the connected state.
class TMainForm : public QMainWindow, public TTerminalView, public TSheetSwitch {
    Q_OBJECT

public:
    // The client size at which every position below is given.
    static constexpr int DesignWidth = 954;
    static constexpr int DesignHeight = 510;
    static constexpr int MenueHeight = 120;
    static constexpr TColor StatusPen = 5921370;
    static constexpr TColor MenueBarColor = 15000804;
    static constexpr TColor PageRunColor = 15066597;
    static constexpr TColor GroupCaptionColor = 6842472;
    static constexpr TColor IconLineColor = 11316396;
    static constexpr TColor RibbonLineColor = 9408399;
    static constexpr TColor SimulateGround = 14540253; // $DDDDDD
    static constexpr TColor IndicatorOff = 0x828282;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TTerminal& Terminal() { return TheTerminal; }
    TPortList& Ports() { return ThePorts; }
    [[nodiscard]] const QTimer& DisplayRefreshTimer() const { return RefreshTimer; }
    TFileCommands& FileCommands() { return Files; }
    TViewMode& ViewMode() { return *TheViewMode; }
    // The view switcher behind the ribbon page tabs; null until start-up created it.
    TSheetSelect* SheetSelect() { return TheSheetSelect.get(); }
    void SetSheetSelect(std::unique_ptr<TSheetSelect> select);
    // The project commands; created by start-up.
    void SetProjectFiles(std::unique_ptr<TProjectFiles> files);
    TProjectFiles* ProjectFiles() { return TheProjectFiles.get(); }

    // TTerminalView
    void ShowConnectState(const std::string& caption, TColor colour) override;
    void ShowConnectCount(const std::string& caption, int up, int total, TColor colour) override;
    void SetAliveVisible(bool visible) override;
    void SetAliveColor(TColor colour) override;
    void SetConnectedTimers(bool enabled) override;
    void SetPollTimer(bool enabled) override;
    void UpdateTerminalIndicator() override;
    void UpdateConsoleIndicator() override;
    void ShowInterfacePage() override;
    void UnmarkAllCompileStates() override;
    void StartStreams() override;
    void StopStreams() override;
    void RefreshTerminal() override;

    // TSheetSwitch, asked on decoding threads
    [[nodiscard]] int SheetCount() const override;
    [[nodiscard]] int CurrentSheet() const override;
    void RequestSheet(int number) override;
    // The GUI thread tells the sheet switch what decoding threads may read.
    void PublishSheets();

    // Shows a message without blocking the window.
    void ShowMessage(const QString& text);

    // The side panels. Each asks the views that own them first (the property editor must still
    // see its panel shown, so that a field being edited writes its value), then puts the panel
    // in the state asked for, so the window stays coherent without those views.
    void HideProperties();
    void ShowChannelList();
    void HideChannelList();
    // The ports as the terminal's port choice, for a window without a terminal view.
    void ListPortsInChoice();

    // `wanted` shrunk to the screen's free area, but never below `minimum`.
    [[nodiscard]] static QSize FittingSize(QSize wanted, QSize available, QSize minimum);
    // Sizes the window to `wanted` or to what its screen has room for.
    void ResizeToFit(QSize wanted);
    // The smallest size at which every ribbon control and page tab stays reachable; measured
    // at the design size, once the page tabs exist.
    [[nodiscard]] QSize RibbonMinimumSize() const;

    // Handlers of the controls (named after control and event).
    void NewClick();
    void OpenClick();
    void SaveAsClick();
    void SaveClick();
    void IconButton5Click();
    void SettingsClick();
    void ButtonConnectClick();
    void ButtonDisconnectClick();
    void ButtonFWConnectClick();
    void ButtonFWDisconnectClick();
    void ButtonValResetClick();
    // "10 s", "5 min", "1 h": a choice of "Werte veraltet nach".
    static QString StaleAfterText(int seconds);
    // Selects the time in the box, adding it when a file held one not offered.
    void ShowStaleAfter(int seconds);
    void BitBtnRecvSimuClick();
    void BitBtnSendSimuClick();
    void CheckBoxCompileStateChange();
    void ButtonFullWindowClick();
    void ButtonFullScreenClick();
    void ButtonStopFullWindowClick();
    void ButtonStopFullScreenClick();
    void ButtonFSCloseClick();
    void ButtonDeleteClick();
    void OpenPopup(TRibbonButton* button, QMenu* popup);
    void AddInstrument(int kindIndex);
    void ButtonKanallisteClick();
    void ButtonHintergrundClick();
    void CheckBox2Change();
    void CheckBox1Change();
    void FillPortChoice();
    void BitBtnComClick();
    void BitBtnUDPClick();
    void BitBtnMqttClick();
    void BitBtnTcpClick();
    void BitBtnReplayClick();
    void ButtonTestClick();

    // Connect from any of the window's buttons or the command line: edit mode never stays
    // on while connected.
    void ConnectFromWindow();
    // The compile-state conditions as the window shows them now.
    void MarkCompileStates();

    // Children, named as in the window's layout.
    QWidget* Client = nullptr;
    QWidget* Menue = nullptr;
    TIconButton* IconButton1 = nullptr;
    TIconButton* IconButton2 = nullptr;
    TIconButton* IconButton3 = nullptr;
    TIconButton* IconButton4 = nullptr;
    TIconButton* IconButton5 = nullptr;
    TIconButton* SettingsButton = nullptr;
    TShape* ConnectStatus3 = nullptr;
    QLabel* StatusLabel = nullptr;
    QString FittedStatus; // the text FitStatusToText last fitted
    QWidget* Alive = nullptr;
    TTabBar* TabBar = nullptr;
    QStackedWidget* MenueBar = nullptr;
    QWidget* PageRun = nullptr;
    QWidget* PageEdit = nullptr;
    QWidget* PageConsole = nullptr;
    QWidget* PageTerm = nullptr;
    QWidget* PageInterface = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* PanelProperties = nullptr;
    QWidget* PanelChannelArea = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* FullWindowMenu = nullptr;
    TIconButton* ButtonFWConnect = nullptr;
    TIconButton* ButtonFWDisconnect = nullptr;
    TIconButton* ButtonStopFullWindow = nullptr;
    QWidget* FullScreenMenu = nullptr;
    TIconButton* ButtonFSConnect = nullptr;
    TIconButton* ButtonFSDisconnect = nullptr;
    TIconButton* ButtonStopFullScreen = nullptr;
    TIconButton* ButtonFSClose = nullptr;

    TRibbonButton* ButtonConnect = nullptr;
    TRibbonButton* ButtonDisconnect = nullptr;
    TRibbonButton* ButtonValReset = nullptr;
    QLineEdit* EditSimulateRecv = nullptr;
    QToolButton* BitBtnRecvSimu = nullptr;
    QWidget* PanelRecvSimu = nullptr;
    QLineEdit* EditSimulateSend = nullptr;
    QToolButton* BitBtnSendSimu = nullptr;
    QWidget* PanelSendSimu = nullptr;
    QCheckBox* CheckBoxCompileState = nullptr;
    QComboBox* ComboRefresh = nullptr; // "Anzeige-Aktualisierung"
    QComboBox* ComboStale = nullptr;   // "Werte veraltet nach"
    TRibbonButton* ButtonFullWindow = nullptr;
    TRibbonButton* ButtonFullScreen = nullptr;

    TRibbonButton* ButtonDelete = nullptr;
    TRibbonButton* RibbonButton1 = nullptr;
    TRibbonButton* RibbonButton2 = nullptr;
    TRibbonButton* RibbonButton3 = nullptr;
    TRibbonButton* RibbonButton4 = nullptr;
    TRibbonButton* RibbonButton5 = nullptr;
    TRibbonButton* RibbonButton6 = nullptr;
    QMenu* Popup_AnalogDigital = nullptr;
    QMenu* Popup_Diagramme = nullptr;
    QMenu* Popup_Textinstrum = nullptr;
    QMenu* Popup_Schaltinstrum = nullptr;
    QMenu* Popup_Optische = nullptr;
    QMenu* Popup_Erweitert = nullptr;
    TRibbonButton* ButtonKanalliste = nullptr;
    TRibbonButton* ButtonHintergrund = nullptr;

    QCheckBox* CheckBox2 = nullptr;
    TShape* ConsoleFrame = nullptr;
    TRibbonButton* ButtonClear1 = nullptr;
    TRibbonButton* ButtonConnect2 = nullptr;
    TRibbonButton* ButtonDisconnect2 = nullptr;
    QPlainTextEdit* ConsoleHelp = nullptr;

    QCheckBox* CheckBox1 = nullptr;
    TShape* StatusFrame = nullptr;
    TRibbonButton* ButtonClear = nullptr;
    TRibbonButton* ButtonConnect3 = nullptr;
    TRibbonButton* ButtonDisconnect3 = nullptr;
    QComboBox* ComboPortChoice = nullptr;
    QPlainTextEdit* TerminalHelp = nullptr;

    TRibbonButton* BitBtnEntf = nullptr;
    TRibbonButton* BitBtnCom = nullptr;
    TRibbonButton* BitBtnUDP = nullptr;
    TRibbonButton* BitBtnMqtt = nullptr;
    TRibbonButton* BitBtnTCP = nullptr;
    TRibbonButton* BitBtnReplay = nullptr;
    TRibbonButton* ButtonTest = nullptr;
    QPlainTextEdit* InterfaceHelp = nullptr;

    // The four views in Panel1: run sheet, interface sheet, terminal and console.
    TRunSheet* RunSheet = nullptr;
    QWidget* InterfaceView = nullptr;
    QWidget* TerminalView = nullptr;
    QWidget* ConsoleView = nullptr;

    TAnchors* Anchors = nullptr;
    QWidget* AboutDialog = nullptr;
    TSettingsDialog* SettingsDialog = nullptr; // made at its first use

signals:
    // What the window asks of the views of the property, monitoring and interface layers.
    void PropertiesHideRequested();
    void ChannelListShowRequested();
    void ChannelListHideRequested();
    void BackgroundRowsRequested();
    void MarkedElementsDeleteRequested();
    void ConsoleShown();
    void ConsoleClearRequested();
    void TerminalActiveToggled(bool active);
    void TerminalClearRequested();
    void TerminalPortChosen(int index);
    void TerminalRefreshRequested();
    // The terminal's port choice is filled again; until a view takes this over (and
    // disconnects ListPortsInChoice), the window lists the ports itself.
    void PortChoiceFillRequested();
    // Around showing the interface sheet: before, so it drops its selection and refreshes its
    // boxes while hidden; after, so it lists the serial ports present now.
    void InterfaceSheetShowing();
    void InterfaceSheetShown();
    void MarkedPortsDeleteRequested();
    void PortsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildRibbonArea();
    void BuildPageRun();
    void BuildPageEdit();
    void BuildPageConsole();
    void BuildPageTerm();
    void BuildPageInterface();
    void BuildClientArea();
    void BuildFloatingBars();
    void ConnectHandlers();
    void ShowIndicator(TShape* frame, bool active);
    // While connected, names in the status line what the system lost of the ports' data.
    void ShowSystemLosses();
    // Widens the connection state to the left until its text fits, and back to its design
    // width: a count of interfaces or a hint must not be cut to a few letters.
    void FitStatusToText();

    // Freed last: the ports' reader threads decode into it.
    TTerminal TheTerminal;
    TPortList ThePorts;
    QTimer RefreshTimer;
    QTimer PollTimer;
    std::uint64_t ShownLosses = 0;
    // "Daten empfangen, aber nichts erkannt" in the status; owned by the window.
    TStatusHint* PortHint = nullptr;
    std::unique_ptr<TProjectFiles> TheProjectFiles; // before the ports it saves go
    TFileCommands Files;
    std::unique_ptr<TViewMode> TheViewMode;
    std::unique_ptr<TSheetSelect> TheSheetSelect;
    std::atomic<int> PublishedSheetCount{1};
    std::atomic<int> PublishedCurrentSheet{1};
};
