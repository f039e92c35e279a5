/*
 * Builds the whole project as text in memory, then hands it to the file in one step. ProjectText
 * counts the sections as it writes them, and SaveProject checks that count before it touches the
 * file.
 */
#include "files/ProjectWriter.h"

#include "instruments/base/QDElement.h"
#include "ports/PortList.h"
#include "project/FileLoader.h"
#include "project/FileWriter.h"
#include "project/LoadSet.h"
#include "sheets/Sheet.h"

TProjectText ProjectText(const TPortList& ports, const TFLRegistry& registry) {
    TProjectText project;
    std::string& out = project.Text;
    // Most of a typical key line fits here; one reservation saves the regrowth of a big file.
    std::size_t elements = 0;
    for (int i = 0; i < SheetCount(); ++i)
        elements += SheetAt(i)->Elements.size();
    // Ten elements, for example, reserve 4096 + 5120 = 9216 bytes; a longer text still grows as
    // needed.
    out.reserve(4096 + elements * 512);

    // Every section goes through here, which keeps the count in step with the text.
    const auto write = [&project, &out](const TFLSet& set, const TFLObject& object) {
        WriteSection(set, object, out);
        ++project.Sections;
    };
    if (const TFLSet* general = registry.Find("QDGENERAL"); general && general->GetInstance)
        write(*general, general->GetInstance());
    for (int i = 0; i < ports.Count(); ++i) {
        const TFLObject port = FLObject(ports.At(i));
        if (const TFLSet* set = FindSetFor(registry, port))
            write(*set, port);
    }
    for (int i = 0; i < SheetCount(); ++i) {
        TSheet* sheet = SheetAt(i);
        const TFLObject sheetObject = FLObject(sheet);
        if (const TFLSet* set = FindSetFor(registry, sheetObject))
            write(*set, sheetObject);
        for (TQDElement* element : sheet->Elements) {
            // Tested before the load set, so that a sub-element without one is not counted as left
            // out.
            if (element->SubElement)
                continue;
            if (element->QDFileLoadSet == nullptr) {
                ++project.WithoutSet;
                continue;
            }
            write(*element->QDFileLoadSet, FLObject(element));
        }
    }
    return project;
}

TSaveResult SaveProject(const QString& fileName, const TPortList& ports,
                        const TFLRegistry& registry) {
    TProjectText project = ProjectText(ports, registry);
    // A project exactly at the limit is still written.
    if (project.Sections > ProjectSectionLimit())
        return {false, project.WithoutSet, true};
    return {WriteFileAtomically(fileName, project.Text), project.WithoutSet, false};
}
