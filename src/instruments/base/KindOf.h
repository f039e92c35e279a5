#pragma once

#include "instruments/base/Duplicate.h"
#include "instruments/base/ElementHost.h"
#include "instruments/base/InstrumentKind.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/base/QDElement.h"
#include "project/LoadSet.h"
#include "project/LoadSetBinder.h"

#include <array>
#include <utility>

// What a kind says about itself besides its keys and rows.
struct TKindInfo {
    const char* ClassName = "";
    // The file section; it must not begin the section of a kind registered after it.
    const char* Section = "";
    const char* MenuCaption = "";
    TMenuGroup MenuGroup = TMenuGroup::AnalogDigital;
    int MenuPosition = 0;
    // The title row of the property panel and the description at its end.
    const char* Title = "";
    int DescriptionHeight = 0;
    const char* Description = "";
    // Resource paths of the pictures the kind draws with; unused places stay null.
    std::array<const char*, 2> Pictures{};
};

// The base of every instrument kind: it derives the kind's description, duplicate, listing and
// load set from what the kind states, so that the kind states only what is its own.
//
//   class TQDGlow : public TKindOf<TQDGlow> {
//       Q_OBJECT
//   public:
//       static const TKindInfo Info;
//       explicit TQDGlow(TElementHost* host);
//       static void AddKeys(TKeys& keys); // the keys after "denom", in writing order
//       static void AddRows(TRows& rows); // the rows between the title and the description
//   };
//
// TBase is TQDElement or a base that several kinds share; its constructor takes the host
// first.
template <class TKind, class TBase = TQDElement> class TKindOf : public TBase {
public:
    using TKeys = TFLBinder<TKind>;
    using TRows = TRowBuilder<TKind>;

    TQDElement* Duplicate() override { return DuplicateElement(static_cast<TKind&>(*this)); }
    [[nodiscard]] const TPropertyListing* GetListing() const override { return &EEList(); }

    static TInstrumentKind Kind() {
        const TKindInfo& info = TKind::Info;
        TInstrumentKind kind;
        kind.ClassName = info.ClassName;
        kind.Section = info.Section;
        kind.MenuCaption = info.MenuCaption;
        kind.MenuGroup = info.MenuGroup;
        kind.MenuPosition = info.MenuPosition;
        kind.Create = &MakeInstrument<TKind>;
        kind.FLInit = &FLInit;
        kind.Listing = &EEList;
        for (const char* picture : info.Pictures)
            if (picture != nullptr)
                kind.Pictures.emplace_back(picture);
        return kind;
    }

    // Every section begins with the name.
    static void FLInit(TFLRegistry& registry) {
        auto keys = AddLoadSet<TKind>(registry, TKind::Info.Section,
                                      [] { return new TKind(CurrentHost()); });
        keys.String("denom", &TKind::GetDenom, &TKind::SetDenom);
        TKind::AddKeys(keys);
        LoadSetOf<TKind>() = &keys.Set();
    }

    static const TPropertyListing& EEList() {
        static const TPropertyListing listing = [] {
            const TKindInfo& info = TKind::Info;
            TPropertyListing result;
            result.Name = info.ClassName;
            TRows rows(result);
            rows.Titel(info.Title).Context = "InstrumentKind";
            rows.Linie();
            TKind::AddRows(rows);
            rows.Linie();
            rows.Beschreibung(info.DescriptionHeight, info.Description).Context = "InstrumentKind";
            rows.Linie();
            return result;
        }();
        return listing;
    }

protected:
    template <class... TArgs>
    explicit TKindOf(TElementHost* host, TArgs&&... args)
        : TBase(host, std::forward<TArgs>(args)...) {
        this->QDFileLoadSet = LoadSetOf<TKind>();
    }

    static void PlacementKeys(TKeys& keys) {
        keys.IntXY("position", &TKind::GetLeft, &TKind::SetLeft, &TKind::GetTop, &TKind::SetTop);
        keys.IntXY("size", &TKind::GetWidth, &TKind::SetWidth, &TKind::GetHeight,
                   &TKind::SetHeight);
    }
    static void FrameKeys(TKeys& keys) {
        keys.Color("frameColor", &TKind::GetFrameColor, &TKind::SetFrameColor);
        keys.Integer("framewidth", &TKind::GetFrameWidth, &TKind::SetFrameWidth);
    }

    // Yields the size row, for kinds that fix one of its fields.
    static TPropertyRow& PlacementRows(TRows& rows) {
        rows.IntPaar(QT_TRANSLATE_NOOP("PropertyRow", "Position"),
                     QT_TRANSLATE_NOOP("PropertyRow", "X ="),
                     QT_TRANSLATE_NOOP("PropertyRow", "Y ="), &TKind::GetLeft, &TKind::SetLeft,
                     &TKind::GetTop, &TKind::SetTop);
        return rows.IntPaar(QT_TRANSLATE_NOOP("PropertyRow", "Abmaße"),
                            QT_TRANSLATE_NOOP("PropertyRow", "Breite"),
                            QT_TRANSLATE_NOOP("PropertyRow", "Höhe"), &TKind::GetWidth,
                            &TKind::SetWidth, &TKind::GetHeight, &TKind::SetHeight);
    }
    static void FrameRows(TRows& rows) {
        rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Rahmenfarbe"), &TKind::GetFrameColor,
                   &TKind::SetFrameColor);
        rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Rahmenbreite"), &TKind::GetFrameWidth,
                     &TKind::SetFrameWidth);
    }
};
