#pragma once

#include <QDialog>

// The program's name and version with one button that closes it; shown without blocking.
class TFormAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFormAbout(QWidget* parent);
};
