#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// The grid every settings page of the interface sheet is laid out on: captions from the left
// edge, fields in one column beside them.
constexpr int PageRowLeft = 12;
constexpr int PageFieldLeft = 110;
constexpr int PageFieldWidth = 148;
constexpr int PageFieldHeight = 24;

// A caption for the row at `y` (bold for a panel's title); its text is shown as it stands.
QLabel* PageCaption(QWidget* parent, const QString& text, int y, bool bold = false,
                    int x = PageRowLeft);
// A light panel with its title, as the pages group their settings.
QWidget* PagePanel(QWidget* parent, const QString& title, int x, int width, int height);
// A line edit in the field column of the row at `y`.
QLineEdit* PageField(QWidget* parent, int y);
