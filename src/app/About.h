#pragma once

#include <QDialog>

// The program's name, version, copyright and licence, whose full text it can unfold; shown
// without blocking.
class TFormAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFormAbout(QWidget* parent);
};
