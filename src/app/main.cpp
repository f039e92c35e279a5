#include "MainForm.h"
#include "StartUp.h"

#include "core/ValueText.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quindra"));
    InstallFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 9));
    const QString separator = QLocale().decimalPoint();
    SetDecimalSeparator(separator == QStringLiteral(".") ? '.' : ',');

    TMainForm form;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    StartUp(form, arguments);
    form.resize(1180, 720);
    form.show();
    return QApplication::exec();
}
