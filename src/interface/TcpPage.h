#pragma once

#include <QWidget>

class QLineEdit;
class TTcpPort;

// The settings page of a TCP interface: the address and port of the bridge. The interface
// sheet adds the channel filter rows below them onto Panel.
class TTcpPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelWidth = 270;
    static constexpr int PanelHeight = 270;
    // Where the sheet puts the filter rows.
    static constexpr int FilterTop = 226;

    explicit TTcpPage(QWidget* parent = nullptr);

    // Shows the port's settings without reporting them as edited.
    void Fill(const TTcpPort& port);
    // Takes the fields into the port; true when a setting changed.
    bool Apply(TTcpPort& port) const;

    QWidget* Panel = nullptr;
    QLineEdit* EditHost = nullptr;
    QLineEdit* EditPort = nullptr;

signals:
    // The user finished editing a field.
    void EditingDone();
};
