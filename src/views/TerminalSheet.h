#pragma once

#include <QWidget>

#include <memory>

class QTableWidget;
class TPortList;
class TTerm;
class TTermBox;

// The view behind the "Terminal" page: the character display on the left, the list of the
// commands the chosen port delivered on the right.
class TTerminalSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int TextColumnWidth = 300;
    static constexpr int MarkColumnWidth = 24;
    static constexpr int HeaderHeight = 22;

    TTerminalSheet(TPortList& ports, QWidget* parent);
    ~TTerminalSheet() override;

    [[nodiscard]] TTerm& Term() { return *TheTerm; }
    TTermBox* TermBox = nullptr;
    QTableWidget* CommandList = nullptr;
    QWidget* Header = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TTerm> TheTerm;
};
