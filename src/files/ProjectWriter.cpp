#include "files/ProjectWriter.h"

#include "instruments/base/QDElement.h"
#include "ports/PortList.h"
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
    out.reserve(4096 + elements * 512);

    if (const TFLSet* general = registry.Find("QDGENERAL"); general && general->GetInstance)
        WriteSection(*general, general->GetInstance(), out);
    for (int i = 0; i < ports.Count(); ++i) {
        const TFLObject port = FLObject(ports.At(i));
        if (const TFLSet* set = FindSetFor(registry, port))
            WriteSection(*set, port, out);
    }
    for (int i = 0; i < SheetCount(); ++i) {
        TSheet* sheet = SheetAt(i);
        const TFLObject sheetObject = FLObject(sheet);
        if (const TFLSet* set = FindSetFor(registry, sheetObject))
            WriteSection(*set, sheetObject, out);
        for (TQDElement* element : sheet->Elements) {
            if (element->SubElement)
                continue;
            if (element->QDFileLoadSet == nullptr) {
                ++project.WithoutSet;
                continue;
            }
            WriteSection(*element->QDFileLoadSet, FLObject(element), out);
        }
    }
    return project;
}

TSaveResult SaveProject(const QString& fileName, const TPortList& ports,
                        const TFLRegistry& registry) {
    TProjectText project = ProjectText(ports, registry);
    return {WriteFileAtomically(fileName, project.Text), project.WithoutSet};
}
