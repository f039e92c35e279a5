/*
 * Checks two helpers for project files: splitting and resolving file names relative to the
 * project, and cutting input into lines. The name functions depend on a global project file name,
 * which the fixture resets after each test. The line tests go through one helper that reads a
 * whole text and also tries pushing a line back.
 */
#include "project/ProjectNames.h"
#include "project/FileLoader.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProjectNamesTest : public ::testing::Test {
protected:
    void TearDown() override { SetProjectFileName({}); }
};

// The directory ends after the last separator of either kind, and it keeps that separator. Mixed
// paths work too: "C:\Daten/mixed\bild.png" has the directory "C:\Daten/mixed\".
TEST_F(ProjectNamesTest, DirectoryAndExtensionAcceptBothSeparators) {
    struct Case {
        QString name, dir, stripped;
    };
    const Case cases[] = {
        {"/home/u/anlage.qdra", "/home/u/", "/home/u/anlage"},
        {"C:\\Daten\\anlage.qdra", "C:\\Daten\\", "C:\\Daten\\anlage"},
        {"C:\\Daten/mixed\\bild.png", "C:\\Daten/mixed\\", "C:\\Daten/mixed\\bild"},
        {"/home/u/Mess.daten/bild", "/home/u/Mess.daten/", "/home/u/Mess"},
        {"/home/u/bild", "/home/u/", "/home/u/bild"},
        {"bild.png", "", "bild"},
        {"bild.", "", "bild"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractDir(c.name), c.dir) << c.name.toStdString();
        EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name.toStdString();
    }
    EXPECT_EQ(ExtractFileName("C:\\Daten/anlage.qdra"), "anlage.qdra");
}

// Only files directly in the project directory lose their path. A subdirectory or a directory that
// differs in case keeps the full name. An empty name stays empty instead of becoming the
// directory.
TEST_F(ProjectNamesTest, NamesBesideTheProjectAreStoredBareAndFoundThere) {
    SetProjectFileName("/home/u/p/anlage.qdra");
    EXPECT_EQ(ProjectPath(), "/home/u/p/");
    struct Case {
        QString name, relative, absolute;
    };
    const Case cases[] = {
        {"/home/u/p/bild.png", "bild.png", "/home/u/p/bild.png"},
        {"/home/u/P/bild.png", "/home/u/P/bild.png", "/home/u/P/bild.png"},
        {"/home/u/p/sub/bild.png", "/home/u/p/sub/bild.png", "/home/u/p/sub/bild.png"},
        {"/home/u/bild", "/home/u/bild", "/home/u/bild"},
        {"bild.png", "bild.png", "/home/u/p/bild.png"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelativeName(c.name), c.relative) << c.name.toStdString();
        EXPECT_EQ(AbsoluteName(c.name), c.absolute) << c.name.toStdString();
    }
    // Clears the file name but keeps the directory, so bare names still resolve afterwards.
    ClearProjectFileName();
    EXPECT_TRUE(ProjectFileName().isEmpty());
    EXPECT_EQ(AbsoluteName("bild.png"), "/home/u/p/bild.png");
}

std::vector<std::string> Lines(const std::string& text) {
    QByteArray bytes = QByteArray::fromStdString(text);
    // QBuffer works on the byte array it is given, so bytes has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TLineReader reader(buffer);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) {
        lines.push_back(line);
        if (lines.size() == 2) { // a pushed-back line comes again, once
            reader.PushBack(line);
            EXPECT_TRUE(reader.ReadLine(line));
            EXPECT_EQ(line, lines.back());
        }
    }
    // The loop also ends on a read error, so this tells a normal end of input from a failure.
    EXPECT_FALSE(reader.Failed());
    return lines;
}

TEST(LineReaderTest, LinesEndAtCrLfOrCrLfAlsoAcrossChunks) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines(""), V{});
    EXPECT_EQ(Lines("a"), V{"a"});
    EXPECT_EQ(Lines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(Lines("a\r\n"), V{"a"});
    // The lone CR ends one empty line and the CR LF after it another, hence two empty lines
    // between a and b.
    EXPECT_EQ(Lines("a\n\r\r\nb"), (V{"a", "", "", "b"}));
    EXPECT_EQ(Lines("\r\n\r\n"), (V{"", ""}));
    // The explicit lengths keep the zero byte, at which a plain C string would end.
    EXPECT_EQ(Lines(std::string("a\0b\n", 4)), V{std::string("a\0b", 3)});

    // A CR LF split between two reads of the input is still one line end.
    const std::string first(64 * 1024 - 1, 'x');
    EXPECT_EQ(Lines(first + "\r\ny"), (V{first, "y"}));
    EXPECT_EQ(Lines(first + "\r\r\ny"), (V{first, "", "y"}));
}

// What exceeds the limit is dropped up to the line end, so the next line is "b" and not the rest
// of the long one.
TEST(LineReaderTest, OverlongLinesKeepTheirBeginning) {
    const std::string huge(TLineReader::MaxLineLength + 100000, 'z');
    const auto lines = Lines("a\n" + huge + "\nb");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], huge.substr(0, TLineReader::MaxLineLength));
    EXPECT_EQ(lines[2], "b");
}

} // namespace
