#pragma once

#include <QDir>
#include <QTemporaryDir>

// Makes a fresh temporary directory the working directory for the life of the test program,
// so that a file written under a relative name never lands in the checkout or the build tree,
// however the program was started. The directory and what is left in it go at the end.
class TTemporaryWorkDir {
public:
    TTemporaryWorkDir() : Before(QDir::currentPath()) {
        if (Dir.isValid())
            QDir::setCurrent(Dir.path());
    }
    ~TTemporaryWorkDir() { QDir::setCurrent(Before); }
    TTemporaryWorkDir(const TTemporaryWorkDir&) = delete;
    TTemporaryWorkDir& operator=(const TTemporaryWorkDir&) = delete;

private:
    QString Before;
    QTemporaryDir Dir{QDir::tempPath() + QStringLiteral("/quindra-test-XXXXXX")};
};
