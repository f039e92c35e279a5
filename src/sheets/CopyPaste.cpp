/*
 * Passes an instrument over the clipboard as 16 bytes: the id of this run, then the instrument's
 * identity. Copying writes these bytes under a private MIME type; pasting checks them, searches
 * the sheets for the live instrument and duplicates it.
 */
#include "CopyPaste.h"

#include "EditMode.h"
#include "instruments/base/ElementHost.h"
#include "instruments/base/QDElement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qsizetype ReferenceSize = 16;

void AppendWord(QByteArray& bytes, std::uint64_t word) {
    const std::uint64_t little = qToLittleEndian(word);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The caller must make sure that 8 bytes follow at; memcpy is used because they need not be
// aligned.
std::uint64_t WordAt(const QByteArray& bytes, qsizetype at) {
    std::uint64_t little = 0;
    std::memcpy(&little, bytes.constData() + at, sizeof little);
    return qFromLittleEndian(little);
}

} // namespace

std::uint64_t ProgramInstanceId() {
    // Drawn on the first call and kept until the program ends.
    static const std::uint64_t id = QRandomGenerator::system()->generate64();
    return id;
}

QByteArray ElementReference(const TQDElement& element) {
    QByteArray bytes;
    AppendWord(bytes, ProgramInstanceId());
    AppendWord(bytes, element.Identity());
    return bytes;
}

std::optional<std::uint64_t> ReadElementReference(const QByteArray& data) {
    // The size is tested first, so WordAt cannot read past the end of foreign data.
    if (data.size() != ReferenceSize || WordAt(data, 0) != ProgramInstanceId())
        return std::nullopt;
    return WordAt(data, 8);
}

void CopyElement(const TQDElement& element) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ElementMimeType), ElementReference(element));
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
}

TQDElement* PasteElement() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = QString::fromLatin1(ElementMimeType);
    if (data == nullptr || !data->hasFormat(type))
        return nullptr;
    const std::optional<std::uint64_t> identity = ReadElementReference(data->data(type));
    if (!identity)
        return nullptr;
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            if (element->Identity() == *identity && !element->SubElement)
                return element;
    return nullptr;
}

TQDElement* PasteCommand() {
    TQDElement* original = PasteElement();
    // The lookup comes first, so an empty paste does not bring up the warning of
    // RoomForInstrument.
    if (original == nullptr || !RoomForInstrument())
        return nullptr;
    return original->Duplicate();
}
