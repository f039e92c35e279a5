#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TDataFormatPanel;
class TMqttPage;
class TPortBox;
class TPortList;
class TQDPort;
class TReplayPage;
class TTcpPage;
class TTerminal;

// The view behind the "Schnittstelle" page: one box per port in a vertical list, the settings
// page of the selected port, the serial ports present on this computer, and a status line that
// names the interfaces whose last connection attempt failed.
class TInterfaceSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int BoxAreaWidth = 400;
    static constexpr int PanelWidth = 270;
    static constexpr int FilterOnHeight = 344;
    static constexpr int FilterOffHeight = 270;
    static constexpr int MaxListedPorts = 100;
    static constexpr int MaxBound = 999;

    // Boxes come and go with the ports: the sheet hooks itself into the list.
    TInterfaceSheet(TPortList& ports, TTerminal& terminal, QWidget* parent);
    ~TInterfaceSheet() override;

    void SelectBox(TPortBox* box);
    void Deselect();
    // Disconnects the program first when it is connected, then frees the selected port.
    void DeleteSelected();
    void RestackBoxes();
    // Lists the serial ports present.
    void UpdatePorts();
    // The main window switches to this sheet: no selection, every box refreshed.
    void PrepareView();
    // A box's indicator changed: the status line follows.
    void ResultsChanged();
    // A box switched its port's data format: the settings shown follow.
    void DataFormatSwitched(TPortBox* box);
    // Puts a control of the sheet's ground below the settings, the data format and their hint,
    // and lets the sheet scroll down to it.
    void PlaceBelowSettings(QWidget* control);

    [[nodiscard]] const std::vector<TPortBox*>& Boxes() const { return BoxList; }
    [[nodiscard]] TPortBox* SelectedBox() const { return Selected; }
    [[nodiscard]] TPortBox* EditedBox() const { return Edited; }

    // The system's serial ports by the names the port field takes; tests replace it.
    std::function<QStringList()> ListSerialPorts;

signals:
    // A message for the user, shown without blocking.
    void MessageRequested(const QString& text);
    // The list of ports changed (added or deleted): the terminal's choice follows.
    void PortListChanged();

public:
    // Controls, named as on the form.
    QScrollArea* Background = nullptr;
    QWidget* PanelPB = nullptr;
    QScrollArea* ScrollBoxPB = nullptr;
    QWidget* BoxArea = nullptr;
    QWidget* Frame = nullptr;
    QLabel* StatusLine = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    QWidget* PageComPort = nullptr;
    QWidget* PageUDPPort = nullptr;
    QWidget* PanelCOM = nullptr;
    QComboBox* ComboBoxPort = nullptr;
    QComboBox* ComboBoxBaudrate = nullptr;
    QComboBox* ComboBoxDatenbit = nullptr;
    QComboBox* ComboBoxParity = nullptr;
    QComboBox* ComboBoxStoppbit = nullptr;
    QCheckBox* CheckBoxComFilter = nullptr;
    QLineEdit* EditComA = nullptr;
    QLineEdit* EditComB = nullptr;
    QWidget* PanelPorts = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ButtonRefresh = nullptr;
    QWidget* UDPPanel = nullptr;
    QComboBox* ComboBoxUDPLocalIP = nullptr;
    QLineEdit* EditUDPLocalPort = nullptr;
    QComboBox* ComboBoxUDPClientIP = nullptr;
    QLineEdit* EditUDPClientPort = nullptr;
    QCheckBox* CheckBoxUDPFilter = nullptr;
    QLineEdit* EditUDPA = nullptr;
    QLineEdit* EditUDPB = nullptr;
    TMqttPage* PageMqtt = nullptr;
    QCheckBox* CheckBoxMqttFilter = nullptr;
    QLineEdit* EditMqttA = nullptr;
    QLineEdit* EditMqttB = nullptr;
    TTcpPage* PageTcp = nullptr;
    QCheckBox* CheckBoxTcpFilter = nullptr;
    QLineEdit* EditTcpA = nullptr;
    QLineEdit* EditTcpB = nullptr;
    TReplayPage* PageReplay = nullptr;
    // Below the settings page of every kind: commands or lines of values.
    TDataFormatPanel* DataFormat = nullptr;
    // Below the settings: why they cannot be changed now, or what was done to a typed range.
    QLabel* SettingsHint = nullptr;

    // Settings are read-only while the program is connected or connecting.
    [[nodiscard]] bool SettingsLocked() const;
    // Enables or locks the settings page as the connection state demands.
    void UpdateLock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildBoxArea();
    void BuildComPage();
    void BuildUdpPage();
    void BuildMqttPage();
    void BuildTcpPage();
    QWidget* BuildFilterRows(QWidget* panel, int top, QCheckBox*& check, QLineEdit*& low,
                             QLineEdit*& high);
    void AddBox(TQDPort& port);
    void ForgetAllBoxes();
    void ComPortSettingUpdate();
    void ComboBoxEditingDone();
    void UDPSettingUpdate();
    void ParamsUDPPortEditingDone();
    void MqttSettingUpdate();
    void ParamsMqttEditingDone();
    void TcpSettingUpdate();
    void ParamsTcpEditingDone();
    void CheckBoxFilterChange(QCheckBox* check);
    void EditEnter(QLineEdit* edit);
    void EditEditingDone(QLineEdit* edit, bool leaving);
    void FillFilterFields(QCheckBox* check, QLineEdit* low, QLineEdit* high);
    // Refused while locked: the page shows the port's settings again.
    bool RefuseWhileLocked();
    void ShowHint(const QString& text);
    void RefreshCounts();

    TPortList& Ports;
    TTerminal& Terminal;
    std::vector<TPortBox*> BoxList;
    TPortBox* Selected = nullptr;
    TPortBox* Edited = nullptr;
    // Set while the page is filled from the port, so the fields do not write back.
    bool Filling = false;
    QTimer CountRefresh;
};
