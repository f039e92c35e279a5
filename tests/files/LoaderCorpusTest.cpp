// The loader's fuzz run starts from one seed per section and a dictionary of every section
// name and key; a new kind or key that is missing there would go unfuzzed.
#include "FilesFixture.h"

#include <QFile>

#include <algorithm>

namespace FilesTesting {
namespace {

const QString CorpusDir = QStringLiteral(QUINDRA_SOURCE_DIR "/tests/fuzz/corpus/loader/");
const QString Dictionary = QStringLiteral(QUINDRA_SOURCE_DIR "/tests/fuzz/loader.dict");

std::string FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The program's sections, without the ones these tests add.
std::vector<std::string> ProgramSections() {
    std::vector<std::string> sections{"QDGENERAL",  "QDCOMPORT", "QDUDPPORT",
                                      "QDMQTTPORT", "QDTCPPORT", "QDSHEET"};
    TLoadSetBuilders builders;
    AddInstrumentLoadSetBuilders(builders);
    for (const TSectionBuilder& builder : builders.Instruments)
        sections.push_back(builder.Section);
    return sections;
}

TEST_F(FilesTest, EverySectionHasAFuzzSeedAndItsWordsAreInTheDictionary) {
    const std::string dictionary = FileText(Dictionary);
    ASSERT_FALSE(dictionary.empty());
    for (const std::string& section : ProgramSections()) {
        SCOPED_TRACE(section);
        const TFLSet* set = LoadSets().Find(section);
        ASSERT_NE(set, nullptr);
        const QString name = CorpusDir + "seed_" + QString::fromStdString(section).toLower();
        const std::string seed = FileText(name);
        ASSERT_FALSE(seed.empty()) << name.toStdString();
        EXPECT_NE(dictionary.find('"' + section + '"'), std::string::npos);
        for (const auto& entry : set->Entries()) {
            const std::string& key = entry->Name();
            EXPECT_NE(seed.find("\n" + key + " "), std::string::npos) << key;
            EXPECT_NE(dictionary.find('"' + key + '"'), std::string::npos) << key;
        }
        // The seed is a project the loader takes whole, and its saved text is stable, as the
        // fuzz target demands of every input.
        ASSERT_EQ(LoadText(seed), TLoadResult::Ok);
        const std::string saved = SavedText();
        const std::vector<std::string> headers = Headers(saved);
        EXPECT_NE(std::find(headers.begin(), headers.end(), section), headers.end());
        ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
        EXPECT_EQ(SavedText(), saved);
    }
}

} // namespace
} // namespace FilesTesting
