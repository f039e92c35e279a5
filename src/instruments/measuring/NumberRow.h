#pragma once

#include <QString>

class QLabel;
class TQDElement;

// The caption of a numeric display or output: the name and/or the formula, each followed by "=",
// at the left of a row whose number stands at the right. The number keeps the width its text
// needs at full size; the caption gets the rest and is elided first.
class TNumberRow {
public:
    explicit TNumberRow(QLabel* caption) : Label(caption) {}

    // Takes the caption from the element's name and formula.
    void SetCaption(const TQDElement& element, bool showName, bool showSource);
    // The whole caption, elided or not.
    [[nodiscard]] const QString& Text() const { return Caption; }

    // Places the caption at `left` in a row ending at `right`, `gap` pixels before a number that
    // needs `numberWidth`; returns where the number begins (`bareLeft` without a caption).
    int Place(int left, int right, int top, int height, int numberWidth, int gap, int bareLeft);

private:
    QLabel* Label;
    QString Caption;
};
