#pragma once

#include <QImage>
#include <QString>

// Picture files that a project names. A project may come from anyone, so only plain files that
// Qt's readers recognise by their content as PNG, BMP or JPEG are read, and only up to a
// bounded size: nothing else about the name is opened, followed or run.
constexpr int MaxPictureSide = 9000;
constexpr qint64 MaxPictureBytes = 100LL * 1024 * 1024;

// Loads the picture a stored name refers to (a bare name lies beside the project file).
// False, with a null image, when there is no such picture or it is refused.
bool LoadPictureFile(const QString& name, QImage& image);
