#pragma once

#include "files/FileHandling.h"

#include <memory>

class TMainForm;

// The project commands wired to the main window: its file buttons, the run sheet's Ctrl+S and
// Ctrl+O and the command line go through the one TFileHandling held here.
class TProjectFiles : public TFileHandlingHost {
public:
    explicit TProjectFiles(TMainForm& form);
    ~TProjectFiles() override;

    [[nodiscard]] TFileHandling& Handling() { return *Files; }

    QWidget* DialogParent() override;
    QWidget* WorkArea() override;
    void SetCaption(const QString& caption) override;
    void Disconnect() override;
    void ShowEditPage() override;

private:
    TMainForm& Form;
    std::unique_ptr<TFileHandling> Files;
};
