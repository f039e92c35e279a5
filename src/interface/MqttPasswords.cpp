/*
 * Keeps an MQTT port's password in the system key store and asks the user for what is not known.
 * Load and Store start key store jobs and return at once; the two questions block until answered.
 * The port is fetched through the box on each use rather than remembered, and a port of another
 * kind turns Load and Store into no-ops.
 */
#include "interface/MqttPasswords.h"

#include "interface/PortBox.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

#include <qt6keychain/keychain.h>

TMqttPasswords::TMqttPasswords(TPortBox& box) : QObject(&box), Box(box) {}

TMqttPort* TMqttPasswords::Port() const {
    return dynamic_cast<TMqttPort*>(Box.Port);
}

// User "u" at host "h" and port 1883 gives "u@h:1883". A change to one of the three therefore
// leads to a different entry.
QString TMqttPasswords::Key(const TMqttPort& port) {
    return port.User + QLatin1Char('@') + port.Host.trimmed() + QLatin1Char(':') +
           port.BrokerPort.trimmed();
}

void TMqttPasswords::Load() {
    const TMqttPort* port = Port();
    if (port == nullptr || port->User.isEmpty() || !port->Password.isEmpty())
        return;
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(Service), this);
    const QString key = Key(*port);
    job->setKey(key);
    // The user may have edited the port while the job ran, so the port is looked up again and
    // compared with the key captured at the start. A password typed meanwhile wins over the stored
    // one.
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        TMqttPort* now = Port();
        // The answer counts only for the settings it was asked for.
        if (job->error() == QKeychain::NoError && now != nullptr && now->Password.isEmpty() &&
            Key(*now) == key)
            now->Password = job->textData();
    });
    job->start();
}

void TMqttPasswords::Store() {
    const TMqttPort* port = Port();
    if (port == nullptr || port->User.isEmpty())
        return;
    // An empty password deletes the entry, but just the one under the current key; entries for
    // earlier brokers or users stay.
    QKeychain::Job* job = nullptr;
    if (port->Password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(QString::fromLatin1(Service), this);
    } else {
        auto* write = new QKeychain::WritePasswordJob(QString::fromLatin1(Service), this);
        write->setTextData(port->Password);
        job = write;
    }
    job->setKey(Key(*port));
    job->start(); // without a key store the password stays for this run only
}

QString TMqttPasswords::AskPassword(const TMqttPort& port) {
    bool ok = false;
    const QString password = QInputDialog::getText(
        Box.window(), tr("MQTT-Passwort"),
        tr("Passwort für %1 bei %2 (wird nicht im Projekt gespeichert):").arg(port.User, port.Host),
        QLineEdit::Password, {}, &ok);
    // Cancelling gives the same empty string as confirming an empty field.
    return ok ? password : QString();
}

// The host is lower-cased, unlike in Key, so "Host" and "host" on port 8883 share
// "mqttNoVerify/host:8883".
QString TMqttPasswords::NoVerifyKey(const TMqttPort& port) {
    // The broker only: who shares a project with the user cannot name a yes given for another.
    return QStringLiteral("mqttNoVerify/") + port.Host.trimmed().toLower() + QLatin1Char(':') +
           port.BrokerPort.trimmed();
}

bool TMqttPasswords::ConfirmNoVerify(const TMqttPort& port) {
    QSettings user(QStringLiteral("Quindra"), QStringLiteral("Quindra"));
    const QString key = NoVerifyKey(port);
    if (user.value(key).toBool())
        return true;
    const auto answer = QMessageBox::warning(
        Box.window(), tr("Zertifikat nicht prüfen"),
        tr("Das Projekt schaltet die Prüfung des Zertifikats für den Broker %1:%2 ab. Ohne "
           "Prüfung kann jeder zwischen Programm und Broker die Verbindung mitlesen und Werte "
           "fälschen.\n\nOhne Prüfung verbinden? (Die Antwort gilt für diesen Broker.)")
            .arg(port.Host.trimmed(), port.BrokerPort.trimmed()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // A no is not stored, so the question returns on the next call; closing the dialog counts as
    // no.
    if (answer != QMessageBox::Yes)
        return false;
    user.setValue(key, true);
    return true;
}
