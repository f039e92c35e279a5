#pragma once

#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QScrollArea;
class TCons;

// The view behind the "Konsole" page: the text a device writes on channel 0.
class TConsoleSheet : public QWidget {
    Q_OBJECT

public:
    explicit TConsoleSheet(QWidget* parent);
    ~TConsoleSheet() override;

    [[nodiscard]] TCons& Cons() { return *TheCons; }
    // Shows the newest line.
    void ScrollToEnd();

    QScrollArea* ScrollBox = nullptr;
    QWidget* FrameShape = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TCons> TheCons;
};
