#include "MainForm.h"

#include "core/ValueText.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    const QString separator = QLocale().decimalPoint();
    SetDecimalSeparator(separator == QStringLiteral(".") ? '.' : ',');

    TMainForm form;
    form.show();
    return QApplication::exec();
}
