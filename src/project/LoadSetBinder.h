#pragma once

#include "LoadSet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Typed binding of keys to the accessors of one object class TObj. An accessor is anything
// std::invoke can call on a TObj&: a member function pointer or a lambda taking TObj&.
// Getters are called as (obj) or (obj, index), setters as (obj, value) or (obj, index, value);
// the indexed forms receive the entry's Index. Text accessors may use std::string or QString.
//
//   auto set = AddLoadSet<TQDLed>(LoadSets(), "QDLED", [] { return TQDLed::ElemCreate(); });
//   set.String("denom", &TQDLed::Denom, &TQDLed::SetDenom);
//   set.IntXY("position", &TQDLed::Left, &TQDLed::SetLeft, &TQDLed::Top, &TQDLed::SetTop);
//   for (int i = 0; i < 10; ++i)
//       set.Color("color" + std::to_string(i), &TQDLed::LedColor, &TQDLed::SetLedColor).Index = i;
//
// TObj must be the exact class of the objects: FLObject() identifies an object by its complete
// class, so sets of a base class do not apply to objects of a derived one.

namespace FLDetail {

template <class> inline constexpr bool AlwaysFalse = false;

template <class TValue, class TResult> TValue ToValue(TResult&& result) {
    using R = std::remove_cvref_t<TResult>;
    if constexpr (std::is_same_v<TValue, std::string> && std::is_same_v<R, QString>)
        return result.toStdString();
    else if constexpr (std::is_same_v<TValue, std::string>)
        return std::string(std::forward<TResult>(result));
    else
        return static_cast<TValue>(result);
}

template <class TObj, class TValue, class G> TFLGetter<TValue> Getter(G getter) {
    static_assert(std::is_invocable_v<const G&, TObj&, std::int32_t> ||
                      std::is_invocable_v<const G&, TObj&>,
                  "a getter is called as (obj) or (obj, index)");
    return [getter = std::move(getter)](void* object, std::int32_t index) -> TValue {
        TObj& target = *static_cast<TObj*>(object);
        if constexpr (std::is_invocable_v<const G&, TObj&, std::int32_t>)
            return ToValue<TValue>(std::invoke(getter, target, index));
        else
            return ToValue<TValue>(std::invoke(getter, target));
    };
}

template <class TObj, class TValue, class S> TFLSetter<TValue> Setter(S setter) {
    return [setter = std::move(setter)](void* object, std::int32_t index, const TValue& value) {
        TObj& target = *static_cast<TObj*>(object);
        if constexpr (std::is_invocable_v<const S&, TObj&, std::int32_t, const TValue&>)
            std::invoke(setter, target, index, value);
        else if constexpr (std::is_invocable_v<const S&, TObj&, const TValue&>)
            std::invoke(setter, target, value);
        else if constexpr (std::is_same_v<TValue, std::string> &&
                           std::is_invocable_v<const S&, TObj&, std::int32_t, const QString&>)
            std::invoke(setter, target, index, QString::fromStdString(value));
        else if constexpr (std::is_same_v<TValue, std::string> &&
                           std::is_invocable_v<const S&, TObj&, const QString&>)
            std::invoke(setter, target, QString::fromStdString(value));
        else
            static_assert(AlwaysFalse<S>,
                          "a setter is called as (obj, value) or (obj, index, value)");
    };
}

} // namespace FLDetail

template <class TObj> class TFLBinder {
public:
    explicit TFLBinder(TFLSet& set) : Target(set) {}

    [[nodiscard]] TFLSet& Set() const { return Target; }

    template <class G, class S> TFLEInteger& Integer(std::string_view key, G getter, S setter) {
        return Bind<TFLEInteger, std::int32_t>(key, std::move(getter), std::move(setter));
    }
    template <class G, class S> TFLEReal& Real(std::string_view key, G getter, S setter) {
        return Bind<TFLEReal, double>(key, std::move(getter), std::move(setter));
    }
    template <class G, class S> TFLEBool& Bool(std::string_view key, G getter, S setter) {
        return Bind<TFLEBool, bool>(key, std::move(getter), std::move(setter));
    }
    template <class G, class S> TFLEColor& Color(std::string_view key, G getter, S setter) {
        return Bind<TFLEColor, TColor>(key, std::move(getter), std::move(setter));
    }
    template <class G, class S> TFLEString& String(std::string_view key, G getter, S setter) {
        return Bind<TFLEString, std::string>(key, std::move(getter), std::move(setter));
    }
    // The getter yields a TFontDesc; FontConvert.h converts it from and to a QFont.
    template <class G, class S> TFLEFont& Font(std::string_view key, G getter, S setter) {
        return Bind<TFLEFont, TFontDesc>(key, std::move(getter), std::move(setter));
    }
    // The value is the position in names.
    template <class G, class S>
    TFLEEnum& Enum(std::string_view key, std::vector<std::string> names, G getter, S setter) {
        TFLEEnum& entry = Bind<TFLEEnum, std::int32_t>(key, std::move(getter), std::move(setter));
        entry.Names = std::move(names);
        return entry;
    }
    template <class GX, class SX, class GY, class SY>
    TFLEIntXY& IntXY(std::string_view key, GX getterX, SX setterX, GY getterY, SY setterY) {
        auto entry = std::make_unique<TFLEIntXY>(key, std::type_index(typeid(TObj)));
        entry->GetterX = FLDetail::Getter<TObj, std::int32_t>(std::move(getterX));
        entry->SetterX = FLDetail::Setter<TObj, std::int32_t>(std::move(setterX));
        entry->GetterY = FLDetail::Getter<TObj, std::int32_t>(std::move(getterY));
        entry->SetterY = FLDetail::Setter<TObj, std::int32_t>(std::move(setterY));
        return Append(std::move(entry));
    }

private:
    template <class TEntry, class TValue, class G, class S>
    TEntry& Bind(std::string_view key, G getter, S setter) {
        auto entry = std::make_unique<TEntry>(key, std::type_index(typeid(TObj)));
        entry->Getter = FLDetail::Getter<TObj, TValue>(std::move(getter));
        entry->Setter = FLDetail::Setter<TObj, TValue>(std::move(setter));
        return Append(std::move(entry));
    }

    template <class TEntry> TEntry& Append(std::unique_ptr<TEntry> entry) {
        TEntry& result = *entry;
        Target.Add(std::move(entry));
        return result;
    }

    TFLSet& Target;
};

// Creates a set for objects of class TObj and appends it to registry. getInstance returns a
// pointer to the object a section applies to (any pointer type; see FLObject).
template <class TObj, class F>
TFLBinder<TObj> AddLoadSet(TFLRegistry& registry, std::string_view name, F getInstance) {
    TFLSet& set = registry.CreateSet(name, typeid(TObj));
    set.GetInstance = [getInstance = std::move(getInstance)]() { return FLObject(getInstance()); };
    return TFLBinder<TObj>(set);
}
