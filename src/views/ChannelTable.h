#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class TTerminal;
class TChannelTable;

// A title row of the channel list.
class TChTitel : public QWidget {
    Q_OBJECT

public:
    TChTitel(const QString& caption, QWidget* parent);
    QLabel* Label;
};

// One row of the channel list: a channel that instruments read or send on.
class TChannelSet : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb NormalColor = 0xE0E0E0;
    static constexpr QRgb HoverColor = 0xE7EFFE;    // red 231, green 239, blue 254
    static constexpr QRgb SelectedColor = 0xAAC8FB; // red 170, green 200, blue 251

    TChannelSet(TChannelTable& table, int channel, int setKind, QWidget* parent);

    void SetColour(QRgb colour);
    [[nodiscard]] QRgb Colour() const { return Current; }

    const int Channel;
    const int SetKind; // 1 input, 2 output
    QLabel* ChannelLabel;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TChannelTable& Table;
    QRgb Current = NormalColor;
};

// The channels the project uses: those instruments read and those they send on, each list
// sorted. Clicking a row in edit mode marks the instruments of the current sheet that use the
// channel; a row names the sheets its instruments are on when there is more than one sheet.
class TChannelTable : public QObject {
    Q_OBJECT

public:
    static constexpr int RowHeight = 25;
    enum : int { InputKind = 1, OutputKind = 2 };

    TChannelTable(TTerminal& terminal, QScrollArea& scrollBox, QWidget& panel);

    void ShowChannelList();
    void HideChannelList();
    void SelectRow(TChannelSet* row);

    [[nodiscard]] const std::vector<TChannelSet*>& InputSets() const { return Inputs; }
    [[nodiscard]] const std::vector<TChannelSet*>& OutputSets() const { return Outputs; }
    [[nodiscard]] TChannelSet* SelectedSet() const { return Selected; }
    [[nodiscard]] TChTitel* InputTitle() const { return InTitle; }
    [[nodiscard]] TChTitel* OutputTitle() const { return OutTitle; }

private:
    void FreeRows();
    void AddRows(std::vector<int> channels, int kind, std::vector<TChannelSet*>& rows);

    TTerminal& Terminal;
    QScrollArea& ScrollBox;
    QWidget& Panel;
    QWidget* Content;
    TChTitel* InTitle;
    TChTitel* OutTitle;
    std::vector<TChannelSet*> Inputs;
    std::vector<TChannelSet*> Outputs;
    TChannelSet* Selected = nullptr;
};
