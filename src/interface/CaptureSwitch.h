#pragma once

#include "ports/Capture.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The program's "Mitschnitt": starts and stops the capture of all received frames into a new
// file in the chosen folder, and tells its state to every switch that shows it.
class TCaptureControl : public QObject {
    Q_OBJECT

public:
    explicit TCaptureControl(QObject* parent = nullptr);
    ~TCaptureControl() override;

    // Starts a capture into a new file named after the date and time, or stops it.
    void SetOn(bool on);
    [[nodiscard]] bool On() const { return Writer.State() == TCapture::TState::Running; }
    [[nodiscard]] bool Failed() const { return Writer.State() == TCapture::TState::Failed; }
    // The folder the captures go to: the one chosen, else the project's, else the home folder.
    [[nodiscard]] QString Folder() const;
    void SetFolder(const QString& folder);
    // The file's name and the frames written, or why the capture stopped.
    [[nodiscard]] QString StatusText() const;
    [[nodiscard]] const TCapture& Capture() const { return Writer; }

    // The project's folder; the program sets it, tests replace it.
    std::function<QString()> ProjectFolder;

signals:
    // State or count changed; the switches show it again.
    void Changed();

private:
    void Poll();

    TCapture Writer;
    QString ChosenFolder;
    QTimer Refresh;
    std::uint64_t ShownCount = 0;
    TCapture::TState ShownState = TCapture::TState::Idle;
};

// A switch "Mitschnitt" with the folder button and a line that shows the file and the count,
// or in red why the capture stopped. Several may show the same control.
class TCaptureSwitch : public QWidget {
    Q_OBJECT

public:
    TCaptureSwitch(TCaptureControl& control, QWidget* parent);

    QCheckBox* Check = nullptr;
    QPushButton* ButtonFolder = nullptr;
    QLabel* Status = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Show();
    void ChooseFolder();

    TCaptureControl& Control;
};
