/*
 * Connects a key in a project file to a property of an object through getter and setter functions.
 * Save and Load work on the global CurrentObject, which the writer and the loader set before they
 * go through a section; ValueCopy works on CopySource and CopyTarget instead. Each operation first
 * checks that the object is of the entry's class, then calls the accessors, with the FileValue
 * functions doing the text conversion. The globals make these operations unfit for use from
 * several threads at once.
 */
#include "LoadEntries.h"

#include "FileValues.h"
#include "FontConvert.h"

TFLObject CurrentObject;
// ValueCopy needs both of these set beforehand; if either is empty or of another class, the entry
// copies nothing.
TFLObject CopySource;
TFLObject CopyTarget;

TFLEintrag::TFLEintrag(std::string_view name, std::type_index objectType)
    : KeyName(FileValue::CutName(name)), BoundType(objectType) {}

// The blank after the key is required, so a key "Left" takes "Left 5" but neither "Leftmost 5" nor
// a bare "Left". The length test comes first to keep the index in range.
bool TFLEintrag::TakesLine(std::string_view line) const {
    return line.size() > KeyName.size() && line.starts_with(KeyName) && line[KeyName.size()] == ' ';
}

// The accessors receive a bare pointer, so the type must match exactly. An object of a derived
// class is refused as well.
void* TFLEintrag::Resolve(const TFLObject& object) const {
    return object.Ptr != nullptr && object.Type == BoundType ? object.Ptr : nullptr;
}

bool TFLEintrag::ValuePart(std::string_view line, std::string_view& value) const {
    if (!TakesLine(line))
        return false;
    // Skips exactly one blank; further blanks belong to the value.
    value = line.substr(KeyName.size() + 1);
    return true;
}

template <class T> std::string TFLETyped<T>::Save() const {
    void* object = Resolve(CurrentObject);
    if (object == nullptr || !Getter)
        return {};
    return WriteValue(Getter(object, Index));
}

template <class T> bool TFLETyped<T>::Load(std::string_view line) const {
    void* object = Resolve(CurrentObject);
    std::string_view text;
    if (object == nullptr || !Setter || !ValuePart(line, text))
        return false;
    // The setter runs only after the value was read, so a refused line leaves the object
    // untouched. An exception from the setter passes through here and ends the load in
    // LoadProject.
    T value{};
    if (!ReadValue(text, value))
        return false;
    Setter(object, Index, value);
    return true;
}

// Copies the typed value without going through text, so a real number is not rounded to the digits
// the file would hold.
template <class T> void TFLETyped<T>::ValueCopy() const {
    void* source = Resolve(CopySource);
    void* target = Resolve(CopyTarget);
    if (source == nullptr || target == nullptr || !Getter || !Setter)
        return;
    T value = Getter(source, Index);
    Setter(target, Index, value);
}

// The template bodies exist only in this file, so a new value type needs its own line here or its
// entries will not link.
template class TFLETyped<std::int32_t>;
template class TFLETyped<double>;
template class TFLETyped<bool>;
template class TFLETyped<TColor>;
template class TFLETyped<std::string>;
template class TFLETyped<TFontDesc>;

std::string TFLEInteger::WriteValue(const std::int32_t& value) const {
    return FileValue::WriteInteger(value);
}

bool TFLEInteger::ReadValue(std::string_view text, std::int32_t& value) const {
    return FileValue::ReadInteger(text, value);
}

std::string TFLEReal::WriteValue(const double& value) const {
    return FileValue::WriteReal(value);
}

bool TFLEReal::ReadValue(std::string_view text, double& value) const {
    return FileValue::ReadReal(text, value);
}

std::string TFLEBool::WriteValue(const bool& value) const {
    return FileValue::WriteBool(value);
}

bool TFLEBool::ReadValue(std::string_view text, bool& value) const {
    return FileValue::ReadBool(text, value);
}

std::string TFLEColor::WriteValue(const TColor& value) const {
    return FileValue::WriteColor(value);
}

bool TFLEColor::ReadValue(std::string_view text, TColor& value) const {
    return FileValue::ReadColor(text, value);
}

std::string TFLEString::WriteValue(const std::string& value) const {
    return FileValue::WriteString(value);
}

bool TFLEString::ReadValue(std::string_view text, std::string& value) const {
    return FileValue::ReadString(text, value);
}

bool TFLEFont::Load(std::string_view line) const {
    void* object = Resolve(CurrentObject);
    std::string_view text;
    if (object == nullptr || !Setter || !ValuePart(line, text))
        return false;
    // Starts from the application's default font instead of an empty description. A line with only
    // "size=12" thus gives the default family in black at 12 points, whatever font the object had
    // before.
    TFontDesc font = DefaultFontDesc();
    ReadValue(text, font);
    Setter(object, Index, font);
    return true;
}

std::string TFLEFont::WriteValue(const TFontDesc& value) const {
    return FileValue::WriteFont(value);
}

// Accepts any text, since attributes that are missing or unreadable just keep their value; Load
// can therefore ignore the result.
bool TFLEFont::ReadValue(std::string_view text, TFontDesc& value) const {
    FileValue::ReadFont(text, value);
    return true;
}

// The file holds the name, not the number, so the order of Names decides which index a saved name
// turns into when read.
std::string TFLEEnum::WriteValue(const std::int32_t& value) const {
    return FileValue::WriteEnum(value, Names);
}

bool TFLEEnum::ReadValue(std::string_view text, std::int32_t& value) const {
    return FileValue::ReadEnum(text, Names, value);
}

// A pair needs all four accessors; with one missing, the entry neither saves, loads nor copies.
bool TFLEIntXY::Bound() const {
    return GetterX && SetterX && GetterY && SetterY;
}

std::string TFLEIntXY::Save() const {
    void* object = Resolve(CurrentObject);
    if (object == nullptr || !Bound())
        return {};
    std::int32_t x = GetterX(object, Index);
    std::int32_t y = GetterY(object, Index);
    return FileValue::WriteIntXY(x, y);
}

bool TFLEIntXY::Load(std::string_view line) const {
    void* object = Resolve(CurrentObject);
    std::string_view text;
    if (object == nullptr || !Bound() || !ValuePart(line, text))
        return false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!FileValue::ReadIntXY(text, x, y))
        return false;
    // Both numbers are known to be good by now, so x is never set without y being readable. The x
    // setter still runs while the object holds its old y.
    SetterX(object, Index, x);
    SetterY(object, Index, y);
    return true;
}

void TFLEIntXY::ValueCopy() const {
    void* source = Resolve(CopySource);
    void* target = Resolve(CopyTarget);
    if (source == nullptr || target == nullptr || !Bound())
        return;
    // Both are read before either is set, in case source and target share state.
    std::int32_t x = GetterX(source, Index);
    std::int32_t y = GetterY(source, Index);
    SetterX(target, Index, x);
    SetterY(target, Index, y);
}
