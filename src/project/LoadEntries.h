#pragma once

#include "FontDesc.h"
#include "core/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

// An object that load-set entries work on: its address and its exact class. Sets are bound to
// one class and leave objects of any other class alone.
struct TFLObject {
    void* Ptr = nullptr;
    std::type_index Type = typeid(void);
};

// Refers to object by its complete object, so a pointer to a base class finds the accessors of
// the class it really is.
template <class T> TFLObject FLObject(T* object) {
    static_assert(!std::is_const_v<T>, "setters need a modifiable object");
    if (object == nullptr)
        return {};
    if constexpr (std::is_polymorphic_v<T>)
        return {dynamic_cast<void*>(object), typeid(*object)};
    else
        return {static_cast<void*>(object), typeid(T)};
}

// Working objects of the writer, the loader and copying; main thread only. The writer and the
// loader set CurrentObject before running entries; TFLSet::ValueCopy sets the copy pair.
extern TFLObject CurrentObject;
extern TFLObject CopySource;
extern TFLObject CopyTarget;

// Type-erased accessors. The object is one whose class the entry is bound to; index is the
// entry's Index, which accessors of repeated keys use and the others ignore.
template <class T> using TFLGetter = std::function<T(void* object, std::int32_t index)>;
template <class T>
using TFLSetter = std::function<void(void* object, std::int32_t index, const T& value)>;

// One key of a section.
class TFLEintrag {
public:
    // name is cut to 16 characters.
    TFLEintrag(std::string_view name, std::type_index objectType);
    TFLEintrag(const TFLEintrag&) = delete;
    TFLEintrag& operator=(const TFLEintrag&) = delete;
    virtual ~TFLEintrag() = default;

    [[nodiscard]] const std::string& Name() const { return KeyName; }
    [[nodiscard]] std::type_index ObjectType() const { return BoundType; }

    // Handed to the accessors of keys that an object kind repeats (caption0, caption1, ...).
    std::int32_t Index = 0;
    // Cleared for keys that are read but not written.
    bool Saved = true;
    // A value text at which the writer leaves the key out (empty: always written), so that a
    // key added later keeps the files that do not use it byte for byte as they were.
    std::string OmittedAt;

    // The line begins with this key and one space.
    [[nodiscard]] bool TakesLine(std::string_view line) const;

    // The value text of the key for CurrentObject; empty for no value.
    [[nodiscard]] virtual std::string Save() const = 0;
    // Parses the value part of a key line and, when accepted, sets it on CurrentObject.
    // True when the setter was called.
    virtual bool Load(std::string_view line) const = 0;
    // Gives CopyTarget the value of CopySource.
    virtual void ValueCopy() const = 0;

protected:
    // The object's address when it is of the bound class, else null.
    [[nodiscard]] void* Resolve(const TFLObject& object) const;
    // The text after the key and its single space, untrimmed; false when the line is not ours.
    bool ValuePart(std::string_view line, std::string_view& value) const;

private:
    std::string KeyName;
    std::type_index BoundType;
};

// A key with one getter and one setter; the kinds differ in their value text.
template <class T> class TFLETyped : public TFLEintrag {
public:
    using TFLEintrag::TFLEintrag;

    TFLGetter<T> Getter;
    TFLSetter<T> Setter;

    [[nodiscard]] std::string Save() const override;
    bool Load(std::string_view line) const override;
    void ValueCopy() const override;

protected:
    [[nodiscard]] virtual std::string WriteValue(const T& value) const = 0;
    virtual bool ReadValue(std::string_view text, T& value) const = 0;
};

extern template class TFLETyped<std::int32_t>;
extern template class TFLETyped<double>;
extern template class TFLETyped<bool>;
extern template class TFLETyped<TColor>;
extern template class TFLETyped<std::string>;
extern template class TFLETyped<TFontDesc>;

class TFLEInteger : public TFLETyped<std::int32_t> {
public:
    using TFLETyped::TFLETyped;

protected:
    [[nodiscard]] std::string WriteValue(const std::int32_t& value) const override;
    bool ReadValue(std::string_view text, std::int32_t& value) const override;
};

class TFLEReal : public TFLETyped<double> {
public:
    using TFLETyped::TFLETyped;

protected:
    [[nodiscard]] std::string WriteValue(const double& value) const override;
    bool ReadValue(std::string_view text, double& value) const override;
};

class TFLEBool : public TFLETyped<bool> {
public:
    using TFLETyped::TFLETyped;

protected:
    [[nodiscard]] std::string WriteValue(const bool& value) const override;
    bool ReadValue(std::string_view text, bool& value) const override;
};

class TFLEColor : public TFLETyped<TColor> {
public:
    using TFLETyped::TFLETyped;

protected:
    [[nodiscard]] std::string WriteValue(const TColor& value) const override;
    bool ReadValue(std::string_view text, TColor& value) const override;
};

class TFLEString : public TFLETyped<std::string> {
public:
    using TFLETyped::TFLETyped;

protected:
    [[nodiscard]] std::string WriteValue(const std::string& value) const override;
    bool ReadValue(std::string_view text, std::string& value) const override;
};

// Loading always hands over a font: a fresh default font with the attributes found applied.
class TFLEFont : public TFLETyped<TFontDesc> {
public:
    using TFLETyped::TFLETyped;

    bool Load(std::string_view line) const override;

protected:
    [[nodiscard]] std::string WriteValue(const TFontDesc& value) const override;
    bool ReadValue(std::string_view text, TFontDesc& value) const override;
};

// The value is a position in Names; copying passes positions outside the list on unchecked.
class TFLEEnum : public TFLETyped<std::int32_t> {
public:
    using TFLETyped::TFLETyped;

    std::vector<std::string> Names;

protected:
    [[nodiscard]] std::string WriteValue(const std::int32_t& value) const override;
    bool ReadValue(std::string_view text, std::int32_t& value) const override;
};

// Two integers under one key, such as a position; set both or neither.
class TFLEIntXY : public TFLEintrag {
public:
    using TFLEintrag::TFLEintrag;

    TFLGetter<std::int32_t> GetterX;
    TFLSetter<std::int32_t> SetterX;
    TFLGetter<std::int32_t> GetterY;
    TFLSetter<std::int32_t> SetterY;

    [[nodiscard]] std::string Save() const override;
    bool Load(std::string_view line) const override;
    void ValueCopy() const override;

private:
    [[nodiscard]] bool Bound() const;
};
