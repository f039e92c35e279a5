/*
 * Writes a chart's points as CSV or its picture as PNG, and offers both in a context menu. Either
 * way the bytes go through TAtomicSave in the order Open, Write, Commit, and the first step that
 * fails records the reason and cancels the file. The menu asks for a file name, runs the chosen
 * save function and shows the reason if it failed.
 */
#include "instruments/charts/ChartExport.h"

#include "core/ValueText.h"
#include "instruments/base/CoreMessage.h"
#include "instruments/charts/TimeChartBase.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <qcustomplot.h>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

// Bytes gathered before they go to the file.
constexpr qsizetype ChunkSize = 1 << 16;

// A QSaveFile that checks every step: each write and flush, the sync to the disk and the
// commit. QSaveFile alone would commit a file whose last buffered bytes never reached the
// disk, because a failing flush while closing is not counted as a write error.
class TAtomicSave {
public:
    explicit TAtomicSave(const QString& fileName) : File(fileName) {}

    bool Open() {
        // Cleared before each Qt call, because errno keeps its value on success and an old error
        // would otherwise be reported as the cause of this failure.
        errno = 0;
        if (File.open(QIODevice::WriteOnly))
            return true;
        return Fail(errno);
    }

    bool Write(const QByteArray& bytes) {
        errno = 0;
        if (File.write(bytes) != bytes.size())
            return Fail(errno);
        errno = 0;
        // QSaveFile buffers writes, so the flush brings a write error to light here. It also hands
        // the bytes to the system before Commit calls fsync, which knows nothing of Qt's buffer.
        if (!File.flush())
            return Fail(errno);
        return true;
    }

    bool Commit() {
#if defined(Q_OS_UNIX)
        // Some file systems report a full disk only when the data is handed to it.
        if (::fsync(File.handle()) != 0)
            return Fail(errno);
#endif
        errno = 0;
        // Only now does the new file take the place of the old one, so the sync has to come first.
        if (!File.commit())
            return Fail(errno);
        return true;
    }

    [[nodiscard]] TExportResult Result(bool ok) const {
        return {ok, ok ? QString() : Reason};
    }

private:
    // Takes errno as an argument, so the text building below cannot change it. Always returns
    // false, so that callers can return its result directly.
    bool Fail(int error) {
        // Qt's own text is English; the system's number says more and has a German text.
        const QString why = error != 0 ? SystemErrorMessage(error) : File.errorString();
        Reason = QCoreApplication::translate(
                     "TAtomicSave", "\"%1\" konnte nicht gespeichert werden: %2.\nEine bereits "
                                    "vorhandene Datei bleibt unverändert.")
                     .arg(QDir::toNativeSeparators(File.fileName()), why);
        // Comes after the reason is built, which may need the file's error text. From here on the
        // file can no longer be committed, and the temporary data is discarded.
        File.cancelWriting();
        return false;
    }

    QSaveFile File;
    QString Reason;
};

QByteArray NumberText(double value) {
    bool ok = false;
    return QByteArray::fromStdString(FloatToTextChecked(value, ok));
}

TExportResult Save(const QString& fileName, const QByteArray& bytes) {
    TAtomicSave file(fileName);
    // The && chain stops at the first failure, so Reason describes that step and nothing is
    // committed after it.
    return file.Result(file.Open() && file.Write(bytes) && file.Commit());
}

// Returns false if the user cancels, and leaves fileName untouched in that case.
bool RunSaveDialog(QWidget* parent, const QString& title, const QString& filter,
                   const QString& suffix, QString& fileName) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the dialog add the suffix itself, so it asks before replacing the suffixed file.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = WithDefaultSuffix(dialog.selectedFiles().constFirst(), suffix);
    return !fileName.isEmpty();
}

} // namespace

TExportResult SaveChartData(const TTimeChartBase& chart, const QString& fileName) {
    TAtomicSave file(fileName);
    if (!file.Open())
        return file.Result(false);
    QString header = QStringLiteral("Zeit");
    for (const QString& title : chart.CurveTitles())
        header += QLatin1Char(';') + title;
    QByteArray out = header.toUtf8() + "\r\n";
    // Curve 0 sets the number of rows and their times, and index i is used for every curve, so the
    // columns line up only if all curves hold points for the same times. Without points the file
    // has just the header.
    const int count = chart.PointCount(0);
    const int curves = chart.CurveCount();
    for (int i = 0; i < count; ++i) {
        out += NumberText(chart.PointAt(0, i).first);
        for (int k = 0; k < curves; ++k)
            out += ';' + NumberText(chart.PointAt(k, i).second);
        out += "\r\n";
        // Long charts are written in pieces, so the whole text never has to be in memory. A piece
        // ends after a full row and may therefore exceed ChunkSize slightly.
        if (out.size() >= ChunkSize) {
            if (!file.Write(out))
                return file.Result(false);
            out.clear();
        }
    }
    // Writes what remains since the last piece; an empty rest passes, since 0 bytes written equals
    // its size.
    return file.Result(file.Write(out) && file.Commit());
}

TExportResult SaveChartImage(const TTimeChartBase& chart, const QString& fileName) {
    auto* plot = qobject_cast<QCustomPlot*>(chart.ChartWidget());
    // The picture is encoded in memory first, so a failure to draw or encode it never touches the
    // target file.
    QByteArray png;
    QBuffer buffer(&png);
    if (plot == nullptr || !buffer.open(QIODevice::WriteOnly) ||
        !plot->toPixmap().save(&buffer, "PNG"))
        return {false, QCoreApplication::translate("ChartExport",
                                                   "Das Bild konnte nicht erzeugt werden.")};
    return Save(fileName, png);
}

QString WithDefaultSuffix(const QString& fileName, const QString& suffix) {
    // Any existing suffix is kept, even a different one: with "png", "chart" becomes "chart.png"
    // but "chart.v2" stays as it is.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}

void ShowChartExportMenu(TTimeChartBase& chart, const QPoint& globalPosition) {
    // Shown without a nested event loop; the file dialogs it opens are modal questions.
    auto* menu = new QMenu(&chart);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto offer = [menu,
                        &chart](const QString& text, const QString& title, const QString& filter,
                                const QString& suffix,
                                TExportResult (*save)(const TTimeChartBase&, const QString&)) {
        // The chart is the connection's context, so the handler is dropped if the chart is
        // destroyed. The texts are captured by value because the handler runs after this function
        // has returned.
        QObject::connect(menu->addAction(text), &QAction::triggered, &chart,
                         [&chart, title, filter, suffix, save] {
                             QString name;
                             if (!RunSaveDialog(&chart, title, filter, suffix, name))
                                 return;
                             const TExportResult result = save(chart, name);
                             if (!result)
                                 QMessageBox::warning(&chart, title, result.Reason);
                         });
    };
    offer(QCoreApplication::translate("ChartExport", "Als Bild speichern…"),
          QCoreApplication::translate("ChartExport", "Als Bild speichern"),
          QCoreApplication::translate("ChartExport", "PNG (*.png)"),
          QCoreApplication::translate("ChartExport", "png"), &SaveChartImage);
    offer(QCoreApplication::translate("ChartExport", "Daten speichern…"),
          QCoreApplication::translate("ChartExport", "Daten speichern"),
          QCoreApplication::translate("ChartExport", "CSV (*.csv)"),
          QCoreApplication::translate("ChartExport", "csv"), &SaveChartData);
    menu->popup(globalPosition);
}
