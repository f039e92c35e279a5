#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TReplayPort;

// The settings of a replay port on the interface sheet: the capture file, the speed, looping,
// and which of the captured interfaces are replayed (none ticked replays all).
class TReplayPage : public QWidget {
    Q_OBJECT

public:
    explicit TReplayPage(QWidget* parent = nullptr);

    // Shows this port's settings; null shows none.
    void SetPort(TReplayPort* port);
    // Lists the interfaces the file names, ticking those the port replays. The file is read
    // on a worker: until it is, the list shows the ticked ones.
    void FillSources();

    QLineEdit* EditFile = nullptr;
    QPushButton* ButtonFile = nullptr;
    QComboBox* ComboSpeed = nullptr;
    QCheckBox* CheckLoop = nullptr;
    QListWidget* ListSources = nullptr;
    // The channel filter's second range; channels 0 to 49 always pass.
    QCheckBox* CheckFilter = nullptr;
    QLineEdit* EditFilterLow = nullptr;
    QLineEdit* EditFilterHigh = nullptr;

signals:
    // The user changed a setting of the port.
    void Edited();

private:
    void ChooseFile();
    void TakeFile();
    void TakeSettings();
    void TakeFilter();
    void ShowFilter();
    // The port's chosen interfaces and `sources`; a last line says when the file names more.
    void ShowSources(QStringList sources, bool more);
    void TakeScan();

    // A reading of the file's interfaces, handed from the worker.
    struct TSourceScan;
    std::shared_ptr<TSourceScan> Scan;
    QTimer* ScanPoll = nullptr;

    TReplayPort* Port = nullptr;
    // Set while the page is filled from the port, so the fields do not write back.
    bool Filling = false;
};
