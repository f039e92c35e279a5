#pragma once

#include "project/FontDesc.h"
#include "project/LoadEntries.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

// What the property panel shows for one kind of object: an ordered list of rows, each of a
// fixed kind with its captions and the accessors of that kind. The rows hold no object; the
// panel calls the accessors on the object it edits. The property editor turns these rows into
// widgets.

enum class TRowKind {
    Titel,
    Linie,
    Zeichenfeld,
    ZeichenUAuswahl,
    EingangUAuswahl,
    AusgangUAuswahl,
    Eingang,
    Ausgang,
    IntPaar,
    RealPaar,
    IntFeld,
    RealFeld,
    IntDoppel,
    RealDoppel,
    Farbe,
    Font,
    AuswahlFeld,
    Beschreibung,
    Dateiauswahl,
    BildDatei,
    Auswahlbox,
};

// Type-erased accessors: the object is one of the listing's class; index is the row's RowIndex.
template <class T> using TRowGetter = std::function<T(void* object, std::int32_t index)>;
template <class T>
using TRowSetter = std::function<void(void* object, std::int32_t index, const T& value)>;

template <class T> struct TRowAccess {
    TRowGetter<T> Get;
    TRowSetter<T> Set;
    [[nodiscard]] explicit operator bool() const { return Get && Set; }
};

struct TPropertyRow {
    TRowKind Kind = TRowKind::Linie;
    std::string Caption;            // the row's caption (cut to 32 characters)
    std::string Caption2;           // check box, first field of a pair, second of a double
    std::string Caption3;           // the second field of a pair
    std::vector<std::string> Items; // choice list
    std::string Text;               // description
    int Height = 0;                 // description height in pixels
    std::int32_t RowIndex = 0;
    // The translation context of the captions, items and text; the panel translates them as
    // it shows them.
    const char* Context = "PropertyRow";

    TRowAccess<std::string> String;
    TRowAccess<bool> Bool;
    TRowAccess<std::int32_t> Int1, Int2; // integers and choice indexes
    TRowAccess<double> Real1, Real2;
    TRowAccess<TColor> Color;
    TRowAccess<TFontDesc> FontValue;
    // Whether the first and second field of a pair take input for the object; unset: they do.
    std::function<bool(void*)> Editable1;
    std::function<bool(void*)> Editable2;
};

// All rows of one kind of object, in panel order.
struct TPropertyListing {
    std::type_index ObjectType = typeid(void);
    std::string Name;
    std::vector<TPropertyRow> Rows;

    // The object as this listing's accessors expect it; null if it is of another class.
    template <class T> [[nodiscard]] void* Resolve(T* object) const {
        const TFLObject resolved = FLObject(object);
        return resolved.Type == ObjectType ? resolved.Ptr : nullptr;
    }
};

// Captions of rows (and the second caption of a double field) hold at most this many
// characters.
constexpr std::size_t MaxCaptionLength = 32;

// A caption that carries a number, for rows repeated per index: "%1" in `text` becomes the
// number. The panel finds the translation through the same pattern.
inline std::string NumberedCaption(const char* text, int number) {
    std::string caption = text;
    if (const std::size_t at = caption.find("%1"); at != std::string::npos)
        caption.replace(at, 2, std::to_string(number));
    return caption;
}

namespace RowDetail {

// Cuts text to `length` characters, never inside a UTF-8 sequence.
inline std::string Cut(std::string text, std::size_t length) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters++ == length) {
            text.resize(i);
            break;
        }
    }
    return text;
}

template <class TObj, class TValue, class G> TRowGetter<TValue> Getter(G getter) {
    return [getter = std::move(getter)](void* object, std::int32_t index) -> TValue {
        TObj& target = *static_cast<TObj*>(object);
        if constexpr (std::is_invocable_v<const G&, TObj&, std::int32_t>)
            return static_cast<TValue>(std::invoke(getter, target, index));
        else
            return static_cast<TValue>(std::invoke(getter, target));
    };
}

template <class TObj, class TValue, class S> TRowSetter<TValue> Setter(S setter) {
    return [setter = std::move(setter)](void* object, std::int32_t index, const TValue& value) {
        TObj& target = *static_cast<TObj*>(object);
        if constexpr (std::is_invocable_v<const S&, TObj&, std::int32_t, const TValue&>)
            std::invoke(setter, target, index, value);
        else
            std::invoke(setter, target, value);
    };
}

template <class TObj, class TValue, class G, class S> TRowAccess<TValue> Access(G g, S s) {
    return {Getter<TObj, TValue>(std::move(g)), Setter<TObj, TValue>(std::move(s))};
}

} // namespace RowDetail

// Builds the listing of class TObj row by row, in panel order.
template <class TObj> class TRowBuilder {
public:
    explicit TRowBuilder(TPropertyListing& listing) : Target(listing) {
        Target.ObjectType = typeid(TObj);
    }

    // The number of rows so far: the index the next row gets.
    [[nodiscard]] std::size_t Count() const { return Target.Rows.size(); }

    TPropertyRow& Titel(std::string caption) { return Add(TRowKind::Titel, std::move(caption)); }
    TPropertyRow& Linie() { return Add(TRowKind::Linie, {}); }
    TPropertyRow& Beschreibung(int height, std::string text) {
        TPropertyRow& row = Add(TRowKind::Beschreibung, {});
        row.Height = height;
        row.Text = std::move(text);
        return row;
    }
    template <class G, class S> TPropertyRow& Zeichenfeld(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::Zeichenfeld, std::move(caption));
        row.String = RowDetail::Access<TObj, std::string>(std::move(g), std::move(s));
        return row;
    }
    template <class GS, class SS, class GB, class SB>
    TPropertyRow& ZeichenUAuswahl(std::string caption, std::string check, GS gs, SS ss, GB gb,
                                  SB sb) {
        return TextAndFlag(TRowKind::ZeichenUAuswahl, std::move(caption), std::move(check),
                           std::move(gs), std::move(ss), std::move(gb), std::move(sb));
    }
    template <class GS, class SS, class GB, class SB>
    TPropertyRow& EingangUAuswahl(GS gs, SS ss, GB gb, SB sb) {
        return TextAndFlag(TRowKind::EingangUAuswahl, QT_TRANSLATE_NOOP("PropertyRow", "Eingang"),
                           QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), std::move(gs), std::move(ss),
                           std::move(gb), std::move(sb));
    }
    template <class GS, class SS, class GB, class SB>
    TPropertyRow& AusgangUAuswahl(GS gs, SS ss, GB gb, SB sb) {
        return TextAndFlag(TRowKind::AusgangUAuswahl,
                           QT_TRANSLATE_NOOP("PropertyRow", "Signalausgang"),
                           QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), std::move(gs), std::move(ss),
                           std::move(gb), std::move(sb));
    }
    template <class G, class S> TPropertyRow& Eingang(G g, S s) {
        TPropertyRow& row =
            Add(TRowKind::Eingang, QT_TRANSLATE_NOOP("PropertyRow", "Signaleingang"));
        row.String = RowDetail::Access<TObj, std::string>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S> TPropertyRow& Ausgang(G g, S s) {
        TPropertyRow& row = Add(TRowKind::Ausgang, QT_TRANSLATE_NOOP("PropertyRow", "Ausgang"));
        row.String = RowDetail::Access<TObj, std::string>(std::move(g), std::move(s));
        return row;
    }
    template <class G1, class S1, class G2, class S2>
    TPropertyRow& IntPaar(std::string caption, std::string first, std::string second, G1 g1, S1 s1,
                          G2 g2, S2 s2) {
        TPropertyRow& row = Add(TRowKind::IntPaar, std::move(caption));
        row.Caption2 = std::move(first);
        row.Caption3 = std::move(second);
        row.Int1 = RowDetail::Access<TObj, std::int32_t>(std::move(g1), std::move(s1));
        row.Int2 = RowDetail::Access<TObj, std::int32_t>(std::move(g2), std::move(s2));
        return row;
    }
    template <class G1, class S1, class G2, class S2>
    TPropertyRow& RealPaar(std::string caption, std::string first, std::string second, G1 g1, S1 s1,
                           G2 g2, S2 s2) {
        TPropertyRow& row = Add(TRowKind::RealPaar, std::move(caption));
        row.Caption2 = std::move(first);
        row.Caption3 = std::move(second);
        row.Real1 = RowDetail::Access<TObj, double>(std::move(g1), std::move(s1));
        row.Real2 = RowDetail::Access<TObj, double>(std::move(g2), std::move(s2));
        return row;
    }
    template <class G1, class S1, class G2, class S2>
    TPropertyRow& IntDoppel(std::string first, std::string second, G1 g1, S1 s1, G2 g2, S2 s2) {
        TPropertyRow& row = Add(TRowKind::IntDoppel, std::move(first));
        row.Caption2 = RowDetail::Cut(std::move(second), MaxCaptionLength);
        row.Int1 = RowDetail::Access<TObj, std::int32_t>(std::move(g1), std::move(s1));
        row.Int2 = RowDetail::Access<TObj, std::int32_t>(std::move(g2), std::move(s2));
        return row;
    }
    template <class G1, class S1, class G2, class S2>
    TPropertyRow& RealDoppel(std::string first, std::string second, G1 g1, S1 s1, G2 g2, S2 s2) {
        TPropertyRow& row = Add(TRowKind::RealDoppel, std::move(first));
        row.Caption2 = RowDetail::Cut(std::move(second), MaxCaptionLength);
        row.Real1 = RowDetail::Access<TObj, double>(std::move(g1), std::move(s1));
        row.Real2 = RowDetail::Access<TObj, double>(std::move(g2), std::move(s2));
        return row;
    }
    template <class G, class S> TPropertyRow& IntFeld(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::IntFeld, std::move(caption));
        row.Int1 = RowDetail::Access<TObj, std::int32_t>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S> TPropertyRow& RealFeld(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::RealFeld, std::move(caption));
        row.Real1 = RowDetail::Access<TObj, double>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S> TPropertyRow& Farbe(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::Farbe, std::move(caption));
        row.Color = RowDetail::Access<TObj, TColor>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S> TPropertyRow& Font(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::Font, std::move(caption));
        row.FontValue = RowDetail::Access<TObj, TFontDesc>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S>
    TPropertyRow& AuswahlFeld(std::string caption, std::string check, G g, S s) {
        TPropertyRow& row = Add(TRowKind::AuswahlFeld, std::move(caption));
        row.Caption2 = std::move(check);
        row.Bool = RowDetail::Access<TObj, bool>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S> TPropertyRow& Dateiauswahl(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::Dateiauswahl, std::move(caption));
        row.String = RowDetail::Access<TObj, std::string>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S> TPropertyRow& BildDatei(std::string caption, G g, S s) {
        TPropertyRow& row = Add(TRowKind::BildDatei, std::move(caption));
        row.String = RowDetail::Access<TObj, std::string>(std::move(g), std::move(s));
        return row;
    }
    template <class G, class S>
    TPropertyRow& Auswahlbox(std::string caption, std::vector<std::string> items, G g, S s) {
        TPropertyRow& row = Add(TRowKind::Auswahlbox, std::move(caption));
        row.Items = std::move(items);
        row.Int1 = RowDetail::Access<TObj, std::int32_t>(std::move(g), std::move(s));
        return row;
    }

private:
    TPropertyRow& Add(TRowKind kind, std::string caption) {
        TPropertyRow row;
        row.Kind = kind;
        row.Caption = RowDetail::Cut(std::move(caption), MaxCaptionLength);
        Target.Rows.push_back(std::move(row));
        return Target.Rows.back();
    }
    template <class GS, class SS, class GB, class SB>
    TPropertyRow& TextAndFlag(TRowKind kind, std::string caption, std::string check, GS gs, SS ss,
                              GB gb, SB sb) {
        TPropertyRow& row = Add(kind, std::move(caption));
        row.Caption2 = std::move(check);
        row.String = RowDetail::Access<TObj, std::string>(std::move(gs), std::move(ss));
        row.Bool = RowDetail::Access<TObj, bool>(std::move(gb), std::move(sb));
        return row;
    }

    TPropertyListing& Target;
};
