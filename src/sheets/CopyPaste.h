#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

class TQDElement;

// Copy and paste of instruments within this program. The clipboard carries only a reference
// to the copied instrument: the identity of this program instance and the instrument's
// Identity(). The duplicate is made from the live instrument at paste time, so a paste needs
// the instrument to be still on one of the sheets.

inline constexpr const char* ElementMimeType = "application/x-quindra-element";

// Random per run, so data another instance of the program left on the clipboard (whose
// instrument numbers repeat ours) finds nothing.
[[nodiscard]] std::uint64_t ProgramInstanceId();

// The clipboard bytes that refer to an instrument of this program instance.
[[nodiscard]] QByteArray ElementReference(const TQDElement& element);
// The instrument identity in the bytes, if they are a reference of this program instance.
[[nodiscard]] std::optional<std::uint64_t> ReadElementReference(const QByteArray& data);

// Puts a reference to the instrument on the clipboard in place of what was there.
void CopyElement(const TQDElement& element);
// The instrument the clipboard refers to, looked up in the element lists of all sheets; null
// when the clipboard holds no reference of ours or the instrument is gone.
[[nodiscard]] TQDElement* PasteElement();
// Duplicates that instrument onto the current sheet at 0,0; returns the copy, or null when
// nothing was pasted.
TQDElement* PasteCommand();
