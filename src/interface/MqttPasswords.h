#pragma once

#include "ports/MqttPort.h"

#include <QObject>

class TPortBox;
class QWidget;

// The password of one MQTT interface, kept in the system's key store instead of the project.
// Reading and writing are asynchronous jobs; a key store that does not answer (none running,
// locked, refused) leaves the password to be asked for when connecting, kept for the run.
class TMqttPasswords final : public QObject, public TMqttPasswordSource {
    Q_OBJECT

public:
    static constexpr const char* Service = "Quindra MQTT";

    explicit TMqttPasswords(TPortBox& box);

    // Looks the password up for the port's broker and user; fills it in when found and the
    // port has none yet.
    void Load();
    // Keeps the port's password (or forgets it, when empty) in the key store.
    void Store();

    // TMqttPasswordSource: a modal question on the GUI thread.
    QString AskPassword(const TMqttPort& port) override;
    // Asks once per broker whether a project may switch the certificate check off; the
    // user's yes is kept in their own settings, not in the project.
    bool ConfirmNoVerify(const TMqttPort& port) override;

    // Where that yes is kept for a port's broker.
    static QString NoVerifyKey(const TMqttPort& port);

    // The key of a port's password: user, broker and port.
    static QString Key(const TMqttPort& port);

private:
    [[nodiscard]] TMqttPort* Port() const;

    TPortBox& Box;
};
