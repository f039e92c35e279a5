#pragma once

#include "instruments/measuring/QDNumericDisp.h"
#include "sheets/EditMode.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"
#include "sheets/SheetNotifier.h"
#include "sheets/TabLeiste.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The run sheet with its tab strip and sheet 1 in edit mode, wired as start-up wires it; the
// views that edit mode opens and closes are recorded.
class EditModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunSheet = std::make_unique<TRunSheet>(nullptr);
        RunSheet->resize(800, 600);
        TTabLeiste* tabs = RunSheet->TabLeiste();
        SetSheetEnvironment(RunSheet.get(), tabs);
        CreateFirstSheet();
        QObject::connect(tabs, &TTabLeiste::TabAdded, [] { NewSheet(); });
        QObject::connect(tabs, &TTabLeiste::ActiveTabChanged, [] { SheetChange(); });
        QObject::connect(tabs, &TTabLeiste::TabDeleted, [](int index) { SheetDelete(index); });
        QObject::connect(tabs, &TTabLeiste::TabsSwapped, [](int a, int b) { SheetMove(a, b); });
        RunSheet->OnSaveShortcut = [this] { ++Saves; };
        // The run sheet goes at the end of each test and takes these connections with it.
        TSheetNotifier& sheets = SheetNotifier();
        QObject::connect(&sheets, &TSheetNotifier::PropertiesShowRequested, RunSheet.get(),
                         [this](TQDElement* element) { Shown.push_back(element); });
        QObject::connect(&sheets, &TSheetNotifier::PropertiesHideRequested, RunSheet.get(),
                         [this] { ++Hides; });
        QObject::connect(&sheets, &TSheetNotifier::PropertiesRefreshRequested, RunSheet.get(),
                         [this] { ++Refreshes; });
        QObject::connect(&sheets, &TSheetNotifier::ChannelListHideRequested, RunSheet.get(),
                         [this] { ++ChannelListHides; });
        InitEditMode(RunSheet.get());
        RunSheet->show();
        EnterEditMode();
    }

    void TearDown() override {
        for (QMenu* menu : {RunSheet->InstrumentMenu(), RunSheet->BackgroundMenu()})
            menu->hide();
        LeaveEditMode();
        ReleaseEditMode();
        while (SheetCount() > 0)
            SheetDelete(SheetCount() - 1);
        SetSheetEnvironment(nullptr, nullptr);
        SetCurrentHost(nullptr);
        RunSheet.reset();
    }

    static TEditPanel* Panel() { return CurrentSheet()->EditPanel(); }

    // A numeric display on the current sheet at x, y, of the given size.
    static TQDNumericDisp* Add(int x, int y, int width = 200, int height = 50) {
        auto* display = new TQDNumericDisp(CurrentSheet());
        display->SetWidth(width);
        display->SetHeight(height);
        display->SetLeft(x);
        display->SetTop(y);
        display->show();
        return display;
    }

    static QPoint Centre(const TQDElement* element) { return element->geometry().center(); }

    // What a press at this point of the sheet lands on (the panel lies at the sheet's origin).
    static QWidget* At(QPoint point) {
        QWidget* canvas = CurrentSheet()->ElementParent();
        QWidget* child = canvas->childAt(point);
        return child ? child : canvas;
    }

    void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Grabber = At(point);
        QTest::mousePress(Grabber, button, modifiers, Grabber->mapFrom(Panel(), point));
    }
    // Moves go to the widget that took the press, as the mouse grab does.
    void MoveTo(QPoint point) { QTest::mouseMove(Grabber, Grabber->mapFrom(Panel(), point)); }
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Grabber, button, Qt::NoModifier, Grabber->mapFrom(Panel(), point));
    }
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        Press(point, button, modifiers);
        Release(point, button);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = RunSheet->focusWidget();
        QTest::keyClick(focus ? focus : RunSheet.get(), static_cast<Qt::Key>(key), modifiers);
    }
    // Runs the instrument menu's command after a right click on the instrument.
    void MenuCommand(QPoint point, const QString& caption) {
        Click(point, Qt::NoModifier, Qt::RightButton);
        ASSERT_TRUE(RunSheet->InstrumentMenu()->isVisible());
        for (QAction* action : RunSheet->InstrumentMenu()->actions())
            if (action->text() == caption)
                action->trigger();
        RunSheet->InstrumentMenu()->hide();
    }

    std::unique_ptr<TRunSheet> RunSheet;
    QWidget* Grabber = nullptr;
    std::vector<TQDElement*> Shown;
    int Hides = 0;
    int Refreshes = 0;
    int ChannelListHides = 0;
    int Saves = 0;
};
