#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

// The English translation compiled from the repository's source file with lrelease into a
// temporary directory and installed for the life of this object, so that tests see what an
// English user sees without depending on how the program's build embeds it. The test target
// defines QUINDRA_SOURCE_DIR.
class TEnglishTranslator {
public:
    TEnglishTranslator() { Installed = Install(); }
    ~TEnglishTranslator() {
        if (Installed)
            QCoreApplication::removeTranslator(&Translator);
    }
    TEnglishTranslator(const TEnglishTranslator&) = delete;
    TEnglishTranslator& operator=(const TEnglishTranslator&) = delete;

    // False with Reason telling why (lrelease or the source missing, compile failed).
    [[nodiscard]] bool Ok() const { return Installed; }
    QString Reason;

private:
    static QString Lrelease() {
        for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::BinariesPath),
                                   QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)}) {
            const QString candidate = QDir(dir).filePath(QStringLiteral("lrelease"));
            if (QFileInfo(candidate).isExecutable())
                return candidate;
        }
        return QStandardPaths::findExecutable(QStringLiteral("lrelease"));
    }

    bool Install() {
        const QString source = QStringLiteral(QUINDRA_SOURCE_DIR "/translations/quindra_en.ts");
        if (!QFileInfo::exists(source)) {
            Reason = QStringLiteral("no translation source at ") + source;
            return false;
        }
        const QString lrelease = Lrelease();
        if (lrelease.isEmpty()) {
            Reason = QStringLiteral("lrelease is not installed");
            return false;
        }
        const QString compiled = Dir.filePath(QStringLiteral("quindra_en.qm"));
        QProcess run;
        run.start(lrelease, {QStringLiteral("-silent"), source, QStringLiteral("-qm"), compiled});
        if (!run.waitForFinished(60000) || run.exitCode() != 0 || !Translator.load(compiled)) {
            Reason = QStringLiteral("lrelease failed: ") +
                     QString::fromLocal8Bit(run.readAllStandardError());
            return false;
        }
        return QCoreApplication::installTranslator(&Translator);
    }

    QTemporaryDir Dir;
    QTranslator Translator;
    bool Installed = false;
};
