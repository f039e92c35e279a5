// The project file as a whole: the golden project, the writer's section order, and the
// loader's handling of odd and hostile files.
#include "FilesFixture.h"

#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/ReplayPort.h"
#include "ports/UdpPort.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace FilesTesting {
namespace {

using namespace std::string_literals;

// Exercises the project text in both directions: a project is built in memory and its saved text
// checked, or a text is loaded and the resulting ports, sheets and instruments checked. Several
// tests close the circle by saving what was loaded and comparing it with the first text, which
// also covers keys that have no check of their own. The tests work on the fixture's shared
// project, and a load replaces the ports and instruments found there. Pointers to them taken
// before a load are therefore fetched anew after it.
const QString GoldenFile = QStringLiteral(QUINDRA_TEST_DATA_DIR "/golden.qdra");

// Checks a sample of loaded values first, then saves under another name and compares the bytes, so
// a key that is lost or written differently shows up even where no field is checked.
TEST_F(FilesTest, GoldenProjectLoadsAndSavesByteForByte) {
    const std::string golden = ReadAll(GoldenFile);
    ASSERT_FALSE(golden.empty());
    ASSERT_EQ(Files->OpenProject(GoldenFile).Result, TLoadResult::Ok);

    EXPECT_FALSE(Settings().ShowCompileState());
    EXPECT_TRUE(Settings().ConsoleActive());
    ASSERT_EQ(Ports.Count(), 2);
    auto* serial = dynamic_cast<TComPort*>(Ports.At(0));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->PortName(), "/dev/ttyACM0");
    EXPECT_EQ(serial->Parity(), 'E');
    EXPECT_EQ(serial->StopBits(), 2);
    EXPECT_TRUE(serial->FilterActive);
    EXPECT_EQ(serial->FilterHigh, 199);
    auto* udp = dynamic_cast<TUDPPort*>(Ports.At(1));
    ASSERT_NE(udp, nullptr);
    EXPECT_EQ(udp->ClientIp(), "127.0.0.1");
    EXPECT_EQ(udp->ClientPort(), "15006");
    ASSERT_EQ(SheetCount(), 3);
    EXPECT_EQ(Tabs.Captions, (std::vector<QString>{QStringLiteral("Übersicht"), "Leer",
                                                   QStringLiteral("Mit \"Zitat\"")}));
    EXPECT_EQ(CurrentSheet(), SheetAt(0));
    EXPECT_EQ(SheetAt(0)->Elements.size(), 2u);
    EXPECT_TRUE(SheetAt(1)->Elements.empty());
    EXPECT_EQ(SheetAt(2)->Elements.size(), 1u);
    EXPECT_EQ(SheetAt(0)->Background().GetPicMode(), pmFixHeight);
    EXPECT_EQ(SheetAt(2)->Background().GetPicFile(),
              QStringLiteral("C:\\Bilder\\hinter grund.png"));
    auto* first = ElementAt<TQDNumericDisp>(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDenom(), "Sag \"Hallo\"");
    EXPECT_EQ(first->GetLeft(), -20);
    EXPECT_EQ(first->GetTop(), -30);
    EXPECT_TRUE(first->GetFont().Underline);

    // The copy goes to a temporary directory, which Qt removes at the end of the test, so the
    // golden file itself is not written.
    const QTemporaryDir dir;
    const QString copy = dir.filePath("copy.qdra");
    // Choice takes the place of the file a user would pick in the dialog.
    Files->Choice = copy;
    Files->SaveFileAs();
    EXPECT_TRUE(Files->Messages.empty());
    EXPECT_EQ(ReadAll(copy), golden);
}

// The examples every new user opens first (the demo over UDP and over MQTT) must load cleanly
// with every instrument kind in them.
TEST_F(FilesTest, TheDemoProjectLoadsWithoutComplaintAndSavesUnchanged) {
    // Reals are written with the current separator, so it is fixed before bytes are compared.
    SetDecimalSeparator('.');
    for (const char* name : {"demo.qdra", "demo-mqtt.qdra"}) {
        SCOPED_TRACE(name);
        const QString demo = QStringLiteral(QUINDRA_SOURCE_DIR "/examples/") + name;
        const std::string text = ReadAll(demo);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(Files->OpenProject(demo).Result, TLoadResult::Ok);
        EXPECT_TRUE(Files->Messages.empty());
        EXPECT_EQ(SheetCount(), 3);

        const QTemporaryDir dir;
        Files->Choice = dir.filePath(name);
        Files->SaveFileAs();
        EXPECT_EQ(ReadAll(Files->Choice), text);
    }
}

// Each case writes with one separator and reads with the other, so the reader must accept a text
// whose separator is not the current one.
TEST_F(FilesTest, RealValuesCrossBetweenTheDecimalSeparators) {
    struct Case {
        char writeWith, readWith;
        const char* written;
    };
    for (const Case c : {Case{',', '.', "scale 0,5"}, Case{'.', ',', "scale 0.5"}}) {
        Files->NewFile();
        SetDecimalSeparator(c.writeWith);
        auto* probe = new TQDProbe(CurrentSheet());
        // 0.5 is exact in binary, so its text is short and predictable: 0,5 or 0.5.
        probe->Scale = 0.5;
        auto* tiny = new TQDProbe(CurrentSheet());
        // Sign, fraction and exponent in one value. It is not exact in binary, so the comparison
        // for equality below demands that enough digits are written to get the same double back.
        tiny->Scale = -1.25e-200;
        const std::string text = SavedText();
        EXPECT_NE(text.find(std::string(c.written) + "\r\n"), std::string::npos) << text;

        // Switched after the save and before the load; the text in hand keeps the separator it was
        // written with.
        SetDecimalSeparator(c.readWith);
        ASSERT_EQ(LoadText(text), TLoadResult::Ok);
        ASSERT_EQ(CurrentSheet()->Elements.size(), 2u);
        EXPECT_EQ(ElementAt<TQDProbe>(0, 0)->Scale, 0.5) << c.writeWith;
        EXPECT_EQ(ElementAt<TQDProbe>(0, 1)->Scale, -1.25e-200) << c.writeWith;
    }
}

// A header selects the first set whose name begins it, so each section the program writes
// must select its own set; start-up refuses a registry where one does not.
TEST_F(FilesTest, EverySectionHeaderOfTheProgramSelectsItsOwnSet) {
    // Keeps the loop from passing over a registry that is empty or only partly filled.
    ASSERT_GE(LoadSets().Sets().size(), InstrumentKinds().size() + 4);
    for (const auto& set : LoadSets().Sets())
        EXPECT_EQ(LoadSets().FindForHeader(set->Name()), set.get()) << set->Name();
    // The registry's own search must agree with the loop above. If a set QDA stood before a set
    // QDAB, the header QDAB would select QDA, and QDAB would be the shadowed one.
    EXPECT_EQ(LoadSets().FirstShadowedSet(), nullptr);
}

// Compares the text of an untouched project character for character, then adds ports, a sheet and
// elements and checks the order of the headers alone. Ports come in the order they were added, and
// a sheet's instruments follow its own header.
TEST_F(FilesTest, WriterEmitsGeneralInterfacesThenEachSheetWithItsInstruments) {
    EXPECT_EQ(SavedText(), "QDGENERAL\r\nshowCompileState true\r\nconsoleActive false\r\n"
                           "QDSHEET\r\nname \"Blatt 1\"\r\npicFile \"\"\r\npicMode fixWidth\r\n"
                           "picWidth " +
                               std::to_string(CurrentSheet()->Background().GetPicWidth()) +
                               "\r\npicHeight " +
                               std::to_string(CurrentSheet()->Background().GetPicHeight()) +
                               "\r\nbckColor $00E9DCD1\r\neditColor $00D2EAEC\r\n");

    // Three ports are added but two port headers are expected, since the middle one has no load
    // set.
    Ports.Add(std::make_unique<TTestUdp>());
    Ports.Add(std::make_unique<TNoSetPort>());
    Ports.Add(std::make_unique<TTestCom>());
    Tabs.AddTab();
    // From here CurrentSheet is the second sheet, so the instruments follow the second QDSHEET and
    // the first sheet stays empty.
    Tabs.SelectTab(1);
    auto* display = new TQDNumericDisp(CurrentSheet());
    new TQDElement(display, ikOutput); // a sub-element: its owner writes its keys
    new TQDElement(CurrentSheet());    // no load set: left out and reported
    new TQDProbe(CurrentSheet());
    // Called directly because the count of objects left out is part of the result, not of the
    // text.
    const TProjectText project = ProjectText(Ports, LoadSets());
    EXPECT_EQ(Headers(project.Text),
              (std::vector<std::string>{"QDGENERAL", "QDTESTUDP", "QDTESTCOM", "QDSHEET", "QDSHEET",
                                        "QDNUMERICDISP", "QDPROBE"}));
    EXPECT_EQ(project.WithoutSet, 1);
    // The writer adds no byte-order mark, although the loader accepts one at the start of a file.
    EXPECT_EQ(project.Text.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_EQ(project.Text.find("trap"), std::string::npos); // load-only keys stay out

    const QTemporaryDir dir;
    Files->Choice = dir.filePath("p.qdra");
    Files->SaveFileAs();
    // Saving the same project turns the count of 1 above into one message to the user.
    EXPECT_EQ(Files->Messages,
              std::vector<QString>{QStringLiteral("QDFileLoadSet not assigned in Unit uInit!")});
}

// Saves texts that hold line breaks, outer blanks, a quote and section names, then reads them
// back. The loader works line by line, so a break inside a value would end the value early and
// start a new line.
TEST_F(FilesTest, WrittenLinesLoseTrailingBlanksAndNeverBreak) {
    auto* display = new TQDNumericDisp(CurrentSheet());
    // The two blanks in front stay, CR LF turns into one blank, and the two blanks at the end go.
    display->SetDenom("  zwei\r\nZeilen  ");
    display->SetUnit("\"");
    // With the break kept, QDNUMERICDISP would begin a line of its own and load as another
    // instrument.
    Tabs.SetTabCaption(0, QStringLiteral("QDSHEET\nQDNUMERICDISP"));
    const std::string text = SavedText();
    EXPECT_NE(text.find("\r\ndenom \"  zwei Zeilen\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nunit \"\"\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nname \"QDSHEET QDNUMERICDISP\"\r\n"), std::string::npos) << text;
    // QDGENERAL, QDSHEET and QDNUMERICDISP; a fourth header would have come from the caption.
    EXPECT_EQ(Headers(text).size(), 3u);
    // The text begins with a header, so no line feed is at position 0 and at - 1 stays in range.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r');
    EXPECT_EQ(text.find(" \r\n"), std::string::npos);

    ASSERT_EQ(LoadText(text), TLoadResult::Ok);
    EXPECT_EQ(ElementAt<TQDNumericDisp>(0, 0)->GetDenom(), "  zwei Zeilen");
    // Only the outer quotes belong to the format: three quotes in a row read back as one.
    EXPECT_EQ(ElementAt<TQDNumericDisp>(0, 0)->GetUnit(), "\"");
}

// The two interfaces have different types, so a swap would show in the casts as well as in the
// names.
TEST_F(FilesTest, InterfacesComeBackInFileOrder) {
    auto* udp = static_cast<TTestUdp*>(Ports.Add(std::make_unique<TTestUdp>()));
    udp->Name = "u";
    auto* com = static_cast<TTestCom*>(Ports.Add(std::make_unique<TTestCom>()));
    com->Name = "c";
    const std::string text = SavedText();
    ASSERT_EQ(LoadText(text), TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 2);
    ASSERT_NE(dynamic_cast<TTestUdp*>(Ports.At(0)), nullptr);
    EXPECT_EQ(dynamic_cast<TTestUdp*>(Ports.At(0))->Name, "u");
    EXPECT_EQ(dynamic_cast<TTestCom*>(Ports.At(1))->Name, "c");
}

// One file text each, and what it must leave behind in an emptied project.
struct LoadCase {
    const char* name;
    // A std::string and not a char pointer, because one case holds a NUL byte and must keep what
    // follows it.
    std::string text;
    // Takes no arguments: it looks at the project the load has left in the fixture.
    std::function<void()> check;
};

// Runs a table of texts through the loader. Each must load with Ok, whatever is odd in it, and the
// check then tells which values were taken and which kept their defaults. A refused value does not
// stop the keys after it from being read.
TEST_F(FilesTest, LoaderTakesWhatItCanFromOddFiles) {
    // Looks the instrument up at each call, since a load makes new instruments and an earlier
    // pointer would be stale.
    auto display = [] { return ElementAt<TQDNumericDisp>(0, 0); };
    // The shortest text that gives one instrument; the cases append its keys.
    const std::string disp = "QDSHEET\r\nQDNUMERICDISP\r\n";
    const LoadCase cases[] = {
        {"a byte-order mark before the first section",
         "\xEF\xBB\xBFQDGENERAL\r\nshowCompileState false\r\n",
         [] { EXPECT_FALSE(Settings().ShowCompileState()); }},
        {"only the general section", "QDGENERAL\r\nshowCompileState false\r\nconsoleActive true",
         [] {
             // The sheet from the start remains, although the file has no sheet section.
             EXPECT_EQ(SheetCount(), 1);
             EXPECT_TRUE(SheetAt(0)->Elements.empty());
             EXPECT_FALSE(Settings().ShowCompileState());
             EXPECT_TRUE(Settings().ConsoleActive());
             // No sheet section has claimed the sheet, so it still counts as free.
             EXPECT_TRUE(FirstSheetFree());
         }},
        {"instruments before the first sheet land on sheet 1, which the sheet then takes over",
         "QDNUMERICDISP\r\ndenom \"a\"\r\nQDNUMERICDISP\r\nQDSHEET\r\nname \"Eins\"\r\n"
         "QDNUMERICDISP\r\nQDSHEET\r\nname \"Zwei\"\r\nQDNUMERICDISP\r\n",
         [this] {
             // Two instruments precede the first QDSHEET and one follows it, which makes three on
             // sheet 1; the second QDSHEET then opens sheet 2.
             ASSERT_EQ(SheetCount(), 2);
             EXPECT_EQ(SheetAt(0)->Elements.size(), 3u);
             EXPECT_EQ(SheetAt(1)->Elements.size(), 1u);
             EXPECT_EQ(ElementAt<TQDNumericDisp>(0, 0)->GetDenom(), "a");
             EXPECT_EQ(Tabs.Captions, (std::vector<QString>{"Eins", "Zwei"}));
         }},
        {"unknown sections are skipped with their keys, header tails are ignored",
         "QDFUTURE\r\nname \"x\"\r\ndecimal 7\r\nQDSHEET from a newer version\r\nname \"ok\"\r\n"
         "Qx\r\ndenom \"lost\"\r\nQDNUMERICDISPLAY\r\ndecimal 5\r\n",
         [this, display] {
             // QDSHEET with a tail still selects the sheet's set, and the name key of the unknown
             // section before it is not applied.
             EXPECT_EQ(Tabs.Captions, std::vector<QString>{"ok"});
             ASSERT_NE(display(), nullptr);
             // QDNUMERICDISPLAY begins with QDNUMERICDISP and so selects that set. Qx selects
             // none, and its denom is dropped with it.
             EXPECT_EQ(display()->GetDecimals(), 5);
             EXPECT_EQ(SheetAt(0)->Elements.size(), 1u);
         }},
        {"two spaces after a key make the value unacceptable",
         disp + "denom  \"x\"\r\ndecimal  5\r\nshowName  true\r\nposition  x=1 y=2\r\n"
                "font  name=\"DejaVu Serif\"\r\n",
         [display] {
             // One blank separates key and value, so here the value itself begins with a blank and
             // does not parse. The defaults stay: an empty text, 2, false and 0.
             EXPECT_EQ(display()->GetDenom(), "");
             EXPECT_EQ(display()->GetDecimals(), 2);
             EXPECT_FALSE(display()->GetShowName());
             EXPECT_EQ(display()->GetLeft(), 0);
             EXPECT_EQ(display()->GetFont().Name, "DejaVu Serif"); // attributes are searched
         }},
        {"booleans are case-sensitive prefixes, enumerations ignore case",
         "QDSHEET\r\npicMode ORIG\r\nQDNUMERICDISP\r\nshowName TRUE\r\nshowUnit trueish\r\n",
         [display] {
             EXPECT_EQ(SheetAt(0)->Background().GetPicMode(), pmOrig);
             // TRUE is refused and leaves false, while trueish passes because it begins with true.
             EXPECT_FALSE(display()->GetShowName());
             EXPECT_TRUE(display()->GetShowUnit());
         }},
        {"texts: one quote is empty, a trailing blank refuses, a key alone is ignored",
         disp + "denom \"\r\nunit \"V\" \r\nsource\r\nsource \"#1\"\"\r\n",
         [display] {
             EXPECT_EQ(display()->GetDenom(), "");
             // The blank after the closing quote refuses the whole value, so V is not taken.
             EXPECT_EQ(display()->GetUnit(), "");
             // The value runs to the last quote of the line, so the inner quote belongs to the
             // text; the bare key on the line before sets nothing.
             EXPECT_EQ(display()->GetSource(), "#1\"");
         }},
        {"pairs: trailing characters are ignored, a missing separator sets nothing",
         disp + "position x=10 y=20 und mehr\r\nsize x=10y=20\r\ndecimal 4 \r\n",
         [display] {
             EXPECT_EQ(display()->GetLeft(), 10);
             EXPECT_EQ(display()->GetTop(), 20);
             // In x=10y=20 there is no blank between the parts, so the size is not taken and the
             // default width of 200 stays.
             EXPECT_EQ(display()->GetWidth(), 200);
             // For a single number the blank after the 4 is enough to refuse it, unlike the tail
             // after a pair.
             EXPECT_EQ(display()->GetDecimals(), 2);
         }},
        {"negative numbers come back", disp + "position x=-5 y=-7\r\nframewidth -1\r\n",
         [display] {
             EXPECT_EQ(display()->GetLeft(), -5);
             EXPECT_EQ(display()->GetTop(), -7);
             EXPECT_EQ(display()->GetFrameWidth(), -1);
         }},
        {"keys before any header, empty lines and every line end",
         "decimal 9\n\nQDSHEET\rname \"cr\"\r\r\nQDNUMERICDISP\n\n\ndecimal 6\r\n\r\nunit \"u\"",
         [this, display] {
             // A lone CR ends the QDSHEET line here. CR, LF and CR LF all count as line ends, and
             // the empty lines between them are passed over.
             EXPECT_EQ(Tabs.Captions, std::vector<QString>{"cr"});
             // The 9 stands before any header and has no section to go to; the 6 belongs to the
             // instrument.
             EXPECT_EQ(display()->GetDecimals(), 6);
             // The last line has no line end and is read all the same.
             EXPECT_EQ(display()->GetUnit(), "u");
         }},
        {"huge counts are kept but cannot exhaust memory or overflow",
         disp + "fixedDecimal true\r\ndecimal 2000000000\r\nframewidth 2147483647\r\n"
                "showName true\r\ndenom \"x\"\r\n",
         [display] {
             // 2000000000 fits an int and is kept as given; the bound applies where the text is
             // made, which must stay below 200 characters.
             EXPECT_EQ(display()->GetDecimals(), 2000000000);
             EXPECT_EQ(display()->GetFrameWidth(), 2147483647);
             EXPECT_LT(display()->ValueText().size(), 200);
         }},
        {"a key repeated: the later value wins", disp + "decimal 3\r\ndecimal 5\r\n",
         [display] { EXPECT_EQ(display()->GetDecimals(), 5); }},
        {"binary garbage and out-of-range values",
         "QDSHEET\r\npicWidth 9001\r\npicHeight 2147483648\r\nbckColor $1FFFFFFFF\r\n"
         "\0\xff\xfeQ\r\nQDNUMERICDISP\x01\r\nposition x=99999999999 y=1\r\n"
         "size x=9001 y=9001\r\ndenom \"\xc3\"\r\n"s,
         [display] {
             const TSheetBckgnd& bg = SheetAt(0)->Background();
             // 9001 is refused, so the width keeps whatever the sheet had; the test does not fix
             // that value.
             EXPECT_NE(bg.GetPicWidth(), 9001);
             // $1FFFFFFFF needs 33 bits and is refused, not cut to its low 32.
             EXPECT_EQ(bg.GetBckColor(), TSheetBckgnd::DefaultBckColor);
             ASSERT_NE(display(), nullptr);
             // 99999999999 does not fit a 32-bit int, so x is not taken.
             EXPECT_EQ(display()->GetLeft(), 0);
             EXPECT_EQ(display()->GetWidth(), 200);
             // A lone first byte of a UTF-8 sequence is kept as it stands.
             EXPECT_EQ(display()->GetDenom(), "\xc3");
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings start as the opposite of what the cases write, so the values checked later
        // must have come from the file.
        Settings().SetShowCompileState(true);
        Settings().SetConsoleActive(false);
        EXPECT_EQ(LoadText(c.text), TLoadResult::Ok);
        // The loading flag must be down again after each load, odd input included.
        EXPECT_FALSE(Loading());
        c.check();
    }
}

// The sheet that exists before the load is kept as the same object and filled by the first
// section; the second and third sections add the other two.
TEST_F(FilesTest, ThreeSheetSectionsAfterStartGiveThreeSheetsTheFirstReused) {
    TSheet* first = CurrentSheet();
    ASSERT_EQ(LoadText("QDSHEET\r\nbckColor $00000001\r\nQDSHEET\r\nQDSHEET\r\n"), TLoadResult::Ok);
    EXPECT_EQ(SheetCount(), 3);
    EXPECT_EQ(SheetAt(0), first);
    EXPECT_EQ(first->Background().GetBckColor(), 1u);
    EXPECT_EQ(Tabs.Captions.size(), 3u);
}

// Goes just past two limits, one on the sections of a file and one on the sheets made from it.
// Both loads end with Ok: sections over the first limit are ignored, and those over the second go
// to the last sheet.
TEST_F(FilesTest, AFileWithMoreSectionsOrSheetsThanAnyProjectStopsMakingThem) {
    std::string text;
    // Uses up the section limit with sections that create nothing, so the sheet and display after
    // them are the first ones over it.
    for (int i = 0; i < MaxProjectSections; ++i)
        text += "QDGENERAL\n";
    text += "QDSHEET\nname \"zu viel\"\nQDNUMERICDISP\n";
    ASSERT_EQ(LoadText(text), TLoadResult::Ok);
    // The caption of a fresh sheet: the name key of a section over the limit is ignored along with
    // its header.
    EXPECT_EQ(Tabs.Captions, std::vector<QString>{"Blatt 1"});
    EXPECT_TRUE(CurrentSheet()->Elements.empty());

    // Sheets cost more the more there are; beyond the limit their sections fill the last one.
    text.clear();
    // Two sections more than there may be sheets. Were the limit 3, sections 0, 1 and 2 would make
    // the sheets, and 3 and 4 would go to the third.
    for (int i = 0; i < MaxLoadedSheets + 2; ++i)
        text += "QDSHEET\nname \"" + std::to_string(i) + "\"\nQDNUMERICDISP\n";
    ASSERT_EQ(LoadText(text), TLoadResult::Ok);
    ASSERT_EQ(SheetCount(), MaxLoadedSheets);
    // Names count from 0, so the last section is named MaxLoadedSheets + 1, and its name replaces
    // the earlier ones on that sheet.
    EXPECT_EQ(Tabs.Captions.back(), QString::number(MaxLoadedSheets + 1));
    // One display from the sheet's own section and one from each of the two extra sections.
    EXPECT_EQ(SheetAt(MaxLoadedSheets - 1)->Elements.size(), 3u);
}

// The part of a line beyond the limit is thrown away up to the line end, so the decimal key that
// follows is again read as a line of its own.
TEST_F(FilesTest, VeryLongLinesAreCutAndTheNextLineStillReads) {
    const std::string longDenom(3 * TLineReader::MaxLineLength, 'x');
    ASSERT_EQ(LoadText("QDSHEET\nQDNUMERICDISP\ndenom \"" + longDenom + "\"\ndecimal 5\n"),
              TLoadResult::Ok);
    auto* display = ElementAt<TQDNumericDisp>(0, 0);
    EXPECT_EQ(display->GetDenom(), ""); // cut before its closing quote
    EXPECT_EQ(display->GetDecimals(), 5);
}

} // namespace
} // namespace FilesTesting

namespace FilesTesting {
namespace {

// Loads two interface sections that leave out most of their keys. What the text names is set, and
// the other values checked must equal the defaults of the type.
TEST_F(FilesTest, InterfaceSectionsStartFromDefaultsAndTakeTheKeysPresent) {
    ASSERT_EQ(LoadText("QDCOMPORT\r\nparity \"odd\"\r\nbaudrate 9600\r\n"
                       "QDUDPPORT\r\nclientIp \"10.0.0.2\"\r\nfilterBounds x=60 y=70\r\n"),
              TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 2);
    auto* serial = dynamic_cast<TComPort*>(Ports.At(0));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->Parity(), 'O'); // the first character counts
    EXPECT_EQ(serial->BaudRate(), 9600);
    EXPECT_EQ(serial->DataBits(), TComPort::DefaultDataBits);
    EXPECT_EQ(serial->PortName(), TComPort::DefaultPortName());
    auto* udp = dynamic_cast<TUDPPort*>(Ports.At(1));
    ASSERT_NE(udp, nullptr);
    EXPECT_EQ(udp->ClientIp(), "10.0.0.2");
    EXPECT_EQ(udp->ClientPort(), "15005");
    // filterBounds sets the two bounds and does not switch the filter on.
    EXPECT_FALSE(udp->FilterActive);
    EXPECT_EQ(udp->FilterLow, 60);
    EXPECT_EQ(udp->FilterHigh, 70);
}

// A replay port's section comes after the other interfaces' and gives back every setting; a
// project without one writes no such section.
TEST_F(FilesTest, ReplayPortSectionRoundTrips) {
    // Checked before the port is added; the same search must succeed once it is there.
    EXPECT_EQ(SavedText().find("QDREPLAYPORT"), std::string::npos);
    auto* replay = static_cast<TReplayPort*>(Ports.Add(std::make_unique<TReplayPort>(Terminal)));
    // The blank and the bar in the name must not split the value.
    replay->SetFileName(QStringLiteral("Fahrt 1|2.txt"));
    // 0.1 is not exact in binary, so the check below uses EXPECT_DOUBLE_EQ, which allows a few
    // units in the last place.
    replay->SetSpeed(0.1);
    replay->SetLoop(true);
    // The first entry holds blanks and a slash, and the list must still come back as two entries
    // in the same order.
    replay->SetSources({QStringLiteral("UDP 192.168.4.1 /15005"), QStringLiteral("COM4")});
    replay->FilterActive = true;
    replay->FilterLow = 60;
    replay->FilterHigh = 70;
    const std::string text = SavedText();
    ASSERT_NE(text.find("QDREPLAYPORT"), std::string::npos);
    ASSERT_EQ(LoadText(text), TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 1);
    // The load has replaced the port, so the pointer is fetched again.
    replay = dynamic_cast<TReplayPort*>(Ports.At(0));
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->FileName(), QStringLiteral("Fahrt 1|2.txt"));
    EXPECT_DOUBLE_EQ(replay->Speed(), 0.1);
    EXPECT_TRUE(replay->Loop());
    EXPECT_EQ(replay->Sources(),
              QStringList({QStringLiteral("UDP 192.168.4.1 /15005"), QStringLiteral("COM4")}));
    EXPECT_TRUE(replay->FilterActive);
    EXPECT_EQ(replay->FilterHigh, 70);
    // Covers FilterLow too, which has no check of its own.
    EXPECT_EQ(SavedText(), text);
}

} // namespace
} // namespace FilesTesting

namespace FilesTesting {
namespace {

// An MQTT interface keeps every setting but its password, and its section comes only with it.
TEST_F(FilesTest, MqttInterfaceRoundTripsWithoutItsPassword) {
    // Starts with a UDP interface, so the MQTT section can be seen to follow one that was already
    // there.
    ASSERT_EQ(LoadText("QDUDPPORT\r\n"), TLoadResult::Ok);
    const std::string withoutMqtt = SavedText();
    EXPECT_EQ(withoutMqtt.find("QDMQTTPORT"), std::string::npos);

    auto* port = static_cast<TMqttPort*>(Ports.Add(std::make_unique<TMqttPort>(Terminal)));
    port->Host = "broker.local";
    port->BrokerPort = "8883";
    port->ClientId = "quindra-test";
    port->User = "alice";
    // No other setting contains this word, so finding it in the text would mean that the password
    // was written.
    port->Password = "geheim";
    port->Tls = true;
    port->CaFile = "/etc/ca.pem";
    port->SubscribeTopic = "haus/#";
    port->PublishTopic = "haus/befehl";
    port->Qos = 1;
    port->Mode = TMqttPort::TPayloadMode::TopicPerChannel;
    port->FilterActive = true;
    port->FilterLow = 60;
    const std::string saved = SavedText();
    EXPECT_EQ(saved.find("geheim"), std::string::npos);
    EXPECT_EQ(Headers(saved),
              (std::vector<std::string>{"QDGENERAL", "QDUDPPORT", "QDMQTTPORT", "QDSHEET"}));

    ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 2);
    auto* loaded = dynamic_cast<TMqttPort*>(Ports.At(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Host, "broker.local");
    EXPECT_EQ(loaded->ClientId, "quindra-test");
    EXPECT_TRUE(loaded->Password.isEmpty());
    EXPECT_TRUE(loaded->Tls);
    // Not set above: switching Tls on must not bring this along.
    EXPECT_FALSE(loaded->TlsNoVerify);
    EXPECT_EQ(loaded->Qos, 1);
    EXPECT_EQ(loaded->Mode, TMqttPort::TPayloadMode::TopicPerChannel);
    EXPECT_EQ(loaded->FilterLow, 60);
    // User, BrokerPort, CaFile and the topics are covered only here: one that is written but lost
    // in loading would change the second text.
    EXPECT_EQ(SavedText(), saved);
}

} // namespace
} // namespace FilesTesting

namespace FilesTesting {
namespace {

// A QoS level the interface does not offer is reported like any value that does not read,
// never taken as another level.
TEST_F(FilesTest, MqttQosOutOfRangeIsReported) {
    // A refused text leaves Qos at 0, so 7 and a valid 0 can be told apart only by the count in
    // Unreadable.
    struct TCase {
        const char* Value;
        int Qos;
        int Unreadable;
    };
    const TCase cases[] = {{"1", 1, 0}, {"0", 0, 0}, {"7", 0, 1}, {"-1", 0, 1}, {"2", 0, 1}};
    for (const TCase& c : cases) {
        Files->NewFile();
        // QBuffer works on this array without copying it, so the array must outlive the buffer.
        QByteArray bytes = QByteArray("QDMQTTPORT\r\nqos ") + c.Value + "\r\n";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TLoadReport report;
        // Called directly and not through LoadText, to get at the report with its count.
        LoadProject(buffer, LoadSets(), &report);
        EXPECT_EQ(report.UnreadableValues, c.Unreadable) << c.Value;
        ASSERT_EQ(Ports.Count(), 1) << c.Value;
        auto* port = dynamic_cast<TMqttPort*>(Ports.At(0));
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->Qos, c.Qos) << c.Value;
    }
}

} // namespace
} // namespace FilesTesting
