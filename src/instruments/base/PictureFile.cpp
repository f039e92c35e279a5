#include "instruments/base/PictureFile.h"

#include "project/ProjectNames.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>

namespace {

bool AcceptedFormat(const QByteArray& format) {
    static const std::array<QByteArray, 3> formats = {"png", "bmp", "jpeg"};
    for (const QByteArray& accepted : formats)
        if (format == accepted)
            return true;
    return false;
}

} // namespace

bool LoadPictureFile(const QString& name, QImage& image) {
    image = QImage();
    if (name.isEmpty())
        return false;
    const QString path = AbsoluteName(name);
    // Links and shortcuts are not followed; a device or a pipe is never opened (a pipe blocks).
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || !info.isFile() || info.size() > MaxPictureBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPictureBytes)
        return false;
    // Without a format the reader decides by the content, never by the name's extension.
    QImageReader reader(&file);
    if (!AcceptedFormat(reader.format()))
        return false;
    // The declared size is read from the header, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return false;
    if (!reader.read(&image) || image.width() > MaxPictureSide || image.height() > MaxPictureSide) {
        image = QImage();
        return false;
    }
    return true;
}
