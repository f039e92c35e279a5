#pragma once

#include <QObject>

class TQDElement;
class TSheet;

// What the sheets and edit mode tell the views above them (the property panel, the channel
// list) and each other (marks and handles follow sheet switches and mode changes). Main
// thread only; start-up connects the views, edit mode its own marks and handles.
class TSheetNotifier : public QObject {
    Q_OBJECT

signals:
    // Shows the property rows of the instrument.
    void PropertiesShowRequested(TQDElement* element);
    void PropertiesHideRequested();
    // Reloads the shown rows from their instrument (it was moved by the keys).
    void PropertiesRefreshRequested();
    void ChannelListHideRequested();
    // The current sheet changes, edit mode ends or the project goes: no mark may stay.
    void EditMarksRemoveRequested();
    // The sheet's handles must match its instruments again (bounds and pictures).
    void EditHandlesRealignRequested(TSheet* sheet);
    void EditModeSwitched(bool active);
};

[[nodiscard]] TSheetNotifier& SheetNotifier();
