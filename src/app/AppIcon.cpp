/*
 * Gathers the icon's pictures in four sizes, so that Qt can pick the best fit.
 */
#include "AppIcon.h"

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64, 256})
        icon.addFile(QStringLiteral(":/icons/quindra-%1.png").arg(size), QSize(size, size));
    return icon;
}
