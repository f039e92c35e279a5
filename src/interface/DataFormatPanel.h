#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class TQDPort;

// How the selected interface reads what it receives: "Quindra-Befehle" or "Zeilen mit Werten",
// with the first channel, the decimal comma and the label table of the lines format. Shown
// below the settings page of every interface kind.
class TDataFormatPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelHeight = 150;

    explicit TDataFormatPanel(int width, QWidget* parent = nullptr);

    // The port whose format is shown and edited; null for none.
    void SetPort(TQDPort* port);
    // Shows the port's settings again, without reporting them as edited.
    void Fill();
    // Shows labels the reader has added since the last look.
    void RefreshLabels();

    QComboBox* ComboFormat = nullptr;
    QSpinBox* SpinFirstChannel = nullptr;
    QCheckBox* CheckDecimalComma = nullptr;
    QTableWidget* TableLabels = nullptr;

signals:
    // The user changed a setting that the project file keeps.
    void Edited();

private:
    void FormatChosen();
    void OptionsEdited();
    void LabelsEdited();
    void FillLabels();
    void ShowLinesFields();

    TQDPort* Port = nullptr;
    std::uint64_t SeenAdditions = 0;
    bool Filling = false;
};
