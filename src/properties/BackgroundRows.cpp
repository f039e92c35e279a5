/*
 * Describes the property rows of a sheet background as one static listing and keeps the two size
 * fields in step with the picture settings. Registration builds the listing into the form and
 * remembers the size row in GSizeRow. From then on UpdateSizeRows refreshes that row after a load
 * and from the row setters for mode, width, height and file. Until registration GSizeRow is null
 * and UpdateSizeRows does nothing.
 */
#include "BackgroundRows.h"

#include "NumberEntries.h"
#include "PropertyEntry.h"
#include "PropertyForm.h"
#include "sheets/Sheet.h"
#include "sheets/SheetBckgnd.h"

#include <QLineEdit>
#include <QPointer>

namespace {

constexpr std::size_t SizeRowIndex = 6;

// The "Abmaße" row of the registered listing, reached by UpdateSizeRows.
QPointer<TEEEIntPaar> GSizeRow;

} // namespace

const TPropertyListing& BackgroundRows() {
    // Built on the first call and kept. BackgroundListing looks the form's listing up by this
    // object's address, so each call has to return the same object.
    static const TPropertyListing listing = [] {
        using T = TSheetBckgnd;
        TPropertyListing result;
        result.Name = "TSheetBckgnd";
        TRowBuilder<T> rows(result);
        rows.Titel(QT_TRANSLATE_NOOP("PropertyRow", "Blatthintergrund"));
        rows.Linie();
        rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Ausführen"), &T::GetBckColor, &T::SetBckColor);
        rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Bearbeiten"), &T::GetEditColor,
                   &T::SetEditColor);
        rows.Linie();
        rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Bildmodus"),
                        {QT_TRANSLATE_NOOP("PropertyRow", "Strecken"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Feste Breite"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Feste Höhe"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Originalgröße")},
                        &T::GetPicMode, [](T& background, std::int32_t mode) {
                            // Choosing the current mode again neither calls the setter nor touches
                            // the size fields.
                            if (mode == background.GetPicMode())
                                return;
                            background.SetPicMode(mode);
                            UpdateSizeRows(background);
                        });
        rows.IntPaar(
            QT_TRANSLATE_NOOP("PropertyRow", "Abmaße"), QT_TRANSLATE_NOOP("PropertyRow", "Breite"),
            QT_TRANSLATE_NOOP("PropertyRow", "Höhe"), &T::SizeRowWidth,
            [](T& background, std::int32_t value) {
                // A width above the limit is dropped without a refresh, so the typed text stays in
                // the field and the stored width is unchanged. After an accepted one
                // UpdateSizeRows is needed here, because an integer pair does not reload itself
                // after an edit. The height below works the same way.
                if (value > TSheetBckgnd::MaxPicSize)
                    return;
                background.SetPicWidth(value);
                UpdateSizeRows(background);
            },
            &T::SizeRowHeight,
            [](T& background, std::int32_t value) {
                if (value > TSheetBckgnd::MaxPicSize)
                    return;
                background.SetPicHeight(value);
                UpdateSizeRows(background);
            });
        rows.BildDatei(
            QT_TRANSLATE_NOOP("PropertyRow", "Bilddatei"),
            [](T& background) { return FromQ(background.GetPicFile()); },
            [](T& background, const std::string& file) {
                background.SetPicFile(ToQ(file));
                UpdateSizeRows(background);
            });
        rows.Linie();
        rows.Beschreibung(
            80,
            QT_TRANSLATE_NOOP("PropertyRow",
                              "Hintergrundfarben und Hintergrundbild.\rDie Einstellungen beziehen "
                              "sich nur auf das aktuelle Blatt. Weitere Blätter werden getrennt "
                              "eingestellt."));
        rows.Linie();
        return result;
    }();
    return listing;
}

TEEListing* RegisterBackgroundListing() {
    TEEListing* listing = TPropertyEditor::CreateListing(BackgroundRows());
    if (listing == nullptr)
        return nullptr;
    // The cast gives null if the row at this index is not an integer pair; UpdateSizeRows then
    // returns early.
    GSizeRow = dynamic_cast<TEEEIntPaar*>(listing->Row(SizeRowIndex));
    // The picture mode decides which of the size fields can be edited.
    listing->AfterLoad = [](TEEListing&, void* object) {
        // The cast from void* is unchecked: the listing may only be shown for a TSheetBckgnd, as
        // ShowBackgroundProperties does.
        UpdateSizeRows(*static_cast<const TSheetBckgnd*>(object));
    };
    return listing;
}

TEEListing* BackgroundListing() {
    return TPropertyEditor::FindListing(&BackgroundRows());
}

void ShowBackgroundProperties(TSheet& sheet) {
    TPropertyEditor::HideProperties();
    TSheetBckgnd& background = sheet.Background();
    TPropertyEditor::ShowProperties(BackgroundListing(), BackgroundRows().Resolve(&background),
                                    &sheet);
}

void UpdateSizeRows(const TSheetBckgnd& background) {
    const int mode = background.GetPicMode();
    // The range test relies on pmStretch being the lowest and pmOrig the highest mode. For a mode
    // outside it both fields keep their text and state.
    if (GSizeRow.isNull() || mode < pmStretch || mode > pmOrig)
        return;
    GSizeRow->Edit1()->setEnabled(background.SizeRowWidthEnabled());
    ShowText(GSizeRow->Edit1(), QString::number(background.SizeRowWidth()));
    GSizeRow->Edit2()->setEnabled(background.SizeRowHeightEnabled());
    ShowText(GSizeRow->Edit2(), QString::number(background.SizeRowHeight()));
}
