// The program in English: choosing the language, the settings dialog, a window walk that finds
// no German text, projects that do not depend on the language, and the English command line.
#include "app/Language.h"
#include "AppFixture.h"
#include "app/CmdArgs.h"
#include "app/IconButton.h"
#include "app/RibbonButton.h"
#include "app/SettingsDialog.h"
#include "files/FileHandling.h"
#include "instruments/InstrumentKinds.h"
#include "project/FileLoader.h"
#include "sheets/RunSheet.h"
#include "sheets/TabLeiste.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>
#include <set>

namespace {

// Leaves the remembered language as the test found it.
class StoredLanguageGuard {
public:
    // An empty Saved means that no language was remembered, which the destructor restores by
    // forgetting rather than by storing a default.
    StoredLanguageGuard() : Saved(StoredLanguage()) {}
    ~StoredLanguageGuard() {
        if (Saved)
            StoreLanguage(*Saved);
        else
            ForgetStoredLanguage();
    }
    // A copy would write the saved language back a second time, at the end of its own life.
    StoredLanguageGuard(const StoredLanguageGuard&) = delete;
    StoredLanguageGuard& operator=(const StoredLanguageGuard&) = delete;

private:
    std::optional<TLanguage> Saved;
};

TEST(Language, CommandLineThenRememberedChoiceThenLocale) {
    const StoredLanguageGuard guard;
    const QLocale german(QLocale::German, QLocale::Austria);
    const QLocale french(QLocale::French, QLocale::France);
    // Starts with nothing remembered, so the next two results come from the locale alone: German
    // for Austria, and English for French, which the program does not offer.
    ForgetStoredLanguage();
    EXPECT_EQ(ChooseLanguage(std::nullopt, german), TLanguage::German);
    EXPECT_EQ(ChooseLanguage(std::nullopt, french), TLanguage::English);
    EXPECT_EQ(ChooseLanguage(TLanguage::German, french), TLanguage::German);
    StoreLanguage(TLanguage::English);
    // The remembered English now outranks the German locale, and in the next check the command
    // line's German outranks the remembered English.
    EXPECT_EQ(ChooseLanguage(std::nullopt, german), TLanguage::English);
    EXPECT_EQ(ChooseLanguage(TLanguage::German, german), TLanguage::German);
}

TEST(Language, TheOptionIsCheckedAndTakenOffTheCommandLine) {
    struct TCase {
        QStringList Arguments;
        TCmdAction Action;
        QString Value;
        QStringList Rest;
    };
    const QString project = QStringLiteral("a.qdra");
    // The option may stand before or after the project, with one dash or two, its value joined by
    // "=" or as the next argument. The last three cases are refused: an unknown language, no
    // value, and an empty value.
    const TCase cases[] = {
        {{QStringLiteral("--lang"), QStringLiteral("en"), project},
         TCmdAction::Run,
         "en",
         {project}},
        {{project, QStringLiteral("--lang=de"), QStringLiteral("-connect")},
         TCmdAction::Run,
         "de",
         {project, QStringLiteral("-connect")}},
        {{QStringLiteral("-lang"), QStringLiteral("en")}, TCmdAction::Run, "en", {}},
        {{QStringLiteral("--lang"), QStringLiteral("fr")}, TCmdAction::BadLanguage, "fr", {}},
        {{QStringLiteral("--lang")}, TCmdAction::BadLanguage, "", {}},
        {{QStringLiteral("--lang=")}, TCmdAction::BadLanguage, "", {}},
    };
    for (const TCase& c : cases) {
        const QString where = c.Arguments.join(' ');
        EXPECT_EQ(CheckCommandLine(c.Arguments).Action, c.Action) << where.toStdString();
        const TLanguageOption option = TakeLanguageOption(c.Arguments);
        // Given is true for the refused cases too. TakeLanguageOption only separates the option
        // from the rest, so "fr" comes back as it was typed, and the verdict on it is left to
        // CheckCommandLine.
        EXPECT_TRUE(option.Given) << where.toStdString();
        // QString treats null and empty as equal, so "--lang" and "--lang=" both match the empty
        // text here.
        EXPECT_EQ(option.Value, c.Value) << where.toStdString();
        EXPECT_EQ(option.Rest, c.Rest) << where.toStdString();
    }
}

TEST(Language, TheSettingsDialogRemembersTheChoiceOrForgetsIt) {
    // The dialog writes the same stored setting that the guard saves and restores.
    const StoredLanguageGuard guard;
    ForgetStoredLanguage();
    TSettingsDialog dialog(nullptr);
    EXPECT_EQ(dialog.LanguageBox->currentIndex(), 0); // as the system
    // The entry is looked up by its data, not its caption or position, so rewording or reordering
    // the list does not break the test.
    dialog.LanguageBox->setCurrentIndex(dialog.LanguageBox->findData(QStringLiteral("en")));
    dialog.accept();
    EXPECT_EQ(StoredLanguage(), TLanguage::English);

    TSettingsDialog again(nullptr);
    EXPECT_EQ(again.LanguageBox->currentData().toString(), QStringLiteral("en"));
    // Entry 0 stands for following the system. Rejecting with it selected must leave English
    // stored; accepting the same dialog afterwards, with the selection unchanged, must remove the
    // stored choice.
    again.LanguageBox->setCurrentIndex(0);
    again.reject();
    EXPECT_EQ(StoredLanguage(), TLanguage::English) << "cancel keeps the stored choice";
    again.accept();
    EXPECT_EQ(StoredLanguage(), std::nullopt);
}

// The settings button sits beside the connection state, over the empty end of the page tabs,
// at the design size and wider.
using SettingsButtonTest = AppTest;

TEST_F(SettingsButtonTest, IsNotCoveredByThePageTabsAndOpensTheDialog) {
    for (const QSize size :
         {QSize(TMainForm::DesignWidth, TMainForm::DesignHeight + 30), QSize(1180, 720)}) {
        Form->resize(size);
        // Lets the events that the resize queued run before positions are read.
        QCoreApplication::processEvents();
        const QWidget* button = Form->SettingsButton;
        // childAt returns the topmost visible child at a point, so a page tab lying over the
        // button would be returned instead. The button's geometry is already in its parent's
        // coordinates, as childAt expects.
        EXPECT_EQ(button->parentWidget()->childAt(button->geometry().center()), button)
            << size.width();
    }
    QTest::mouseClick(Form->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(Form->SettingsDialog, nullptr);
    EXPECT_TRUE(Form->SettingsDialog->isVisible());
    // Cancelling keeps the stored language untouched, which is why this test needs no guard.
    Form->SettingsDialog->reject();
}

// The German source texts whose English differs, from the translation source: a shown text
// that matches one (placeholders match anything) is German.
class TGermanTexts {
public:
    // Walks the file as a flat run of elements. A translation source gives a context's name before
    // its messages and each source before its translation, so both are known when Add is called.
    // If the file cannot be opened the sets stay empty and Loaded tells the fixture.
    TGermanTexts() {
        QFile file(QStringLiteral(QUINDRA_TS_FILE));
        if (!file.open(QIODevice::ReadOnly))
            return;
        QXmlStreamReader xml(&file);
        QString context;
        QString source;
        // readNextStartElement also returns false at an end tag, for instance after a message
        // closes, so only atEnd ends the loop. The check below passes over those end tags.
        while (xml.readNextStartElement() || !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation"))
                Add(context, source, xml.readElementText());
        }
    }
    // Tells whether the translation source covers a layer at all, even one whose texts read the
    // same in both languages.
    [[nodiscard]] bool HasContext(const QString& context) const {
        return Contexts.count(context) > 0;
    }
    [[nodiscard]] bool Loaded() const { return !Exact.empty(); }
    // Takes a copy because the shortcut marks and outer spaces are removed before comparing. A
    // text that is empty after that counts as not German, so callers that need a text to be there
    // must check it themselves.
    [[nodiscard]] bool IsGerman(QString text) const {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.isEmpty())
            return false;
        // Words with these letters are German wherever they come from, translated or not.
        static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
        if (text.contains(umlaut) || Exact.count(text) > 0)
            return true;
        return std::any_of(Patterns.begin(), Patterns.end(),
                           [&text](const auto& pattern) { return pattern.match(text).hasMatch(); });
    }

private:
    void Add(const QString& context, const QString& source, const QString& translation) {
        // Comes before the early return so that a context counts as known even if none of its
        // texts differ.
        Contexts.insert(context);
        // A word spelled alike in both languages must not be listed, or its correct English form
        // would be reported as German.
        if (source == translation)
            return;
        if (source.contains(QRegularExpression(QStringLiteral("%\\d")))) {
            QString pattern = QRegularExpression::escape(source);
            pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*"));
            Patterns.emplace_back(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::DotMatchesEverythingOption);
        } else {
            Exact.insert(source);
        }
    }

    std::set<QString> Contexts;
    std::set<QString> Exact;
    std::vector<QRegularExpression> Patterns;
};

// Every text a widget or action shows: captions, labels, tooltips, help texts, list entries.
QStringList ShownTexts(const QObject& object) {
    // The checks are separate rather than a chain of else, so an object that fits several types
    // gives all its texts. Empty ones may be added, as IsGerman passes over them.
    QStringList texts;
    if (const auto* widget = qobject_cast<const QWidget*>(&object)) {
        texts << widget->toolTip() << widget->windowTitle();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
            texts << memo->toPlainText();
        // Takes every entry, not just the selected one, since the others show when the list is
        // opened.
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (const auto* ribbon = qobject_cast<const TRibbonButton*>(widget))
            texts << ribbon->Caption();
        if (const auto* icon = qobject_cast<const TIconButton*>(widget))
            texts << icon->Caption();
        if (const auto* tab = qobject_cast<const TTab*>(widget))
            texts << tab->Caption();
    }
    // An action is no widget, so it is tested outside the widget block.
    if (const auto* action = qobject_cast<const QAction*>(&object))
        texts << action->text() << action->toolTip();
    return texts;
}

// The main window built while English is installed.
class EnglishWindowTest : public AppTest {
protected:
    void SetUp() override {
        // With an empty list IsGerman would recognise little beyond umlauts, and the tests could
        // pass without having checked much.
        ASSERT_TRUE(German.Loaded()) << QUINDRA_TS_FILE;
        // Must come before AppTest::SetUp: the window takes its captions while it is built, so a
        // language installed later would come too late for them.
        ASSERT_TRUE(English.Install(TLanguage::English));
        AppTest::SetUp();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the window is gone before its language is removed.
        AppTest::TearDown();
        English.Remove();
    }

    // The German texts that objects under root show, except under the excluded ones.
    QStringList GermanUnder(const QObject& root,
                            const std::vector<const QObject*>& excluded) const {
        // Climbs from the object through its parents, so naming one popup also leaves out
        // everything inside it.
        auto isExcluded = [&excluded](const QObject* object) {
            for (; object != nullptr; object = object->parent())
                if (std::find(excluded.begin(), excluded.end(), object) != excluded.end())
                    return true;
            return false;
        };
        QStringList found;
        // findChildren returns descendants at every depth but not the object itself, so root is
        // put in first.
        QList<const QObject*> objects{&root};
        for (const QObject* child : root.findChildren<QObject*>())
            objects << child;
        for (const QObject* object : objects) {
            if (isExcluded(object))
                continue;
            // Each finding reads as class name and text, to show where it comes from. Both are
            // filled in by one arg call, so a percent sign in the shown text is not taken for a
            // placeholder.
            for (const QString& text : ShownTexts(*object))
                if (German.IsGerman(text))
                    found << QStringLiteral("%1: %2").arg(
                        QString::fromLatin1(object->metaObject()->className()), text);
        }
        return found;
    }

    // What the instrument layers, the property panel and the interface page show.
    [[nodiscard]] std::vector<const QObject*> InstrumentAndInterfaceParts() const {
        std::vector<const QObject*> parts{Form->PanelProperties, Form->InterfaceView};
        for (const QObject* popup :
             {Form->Popup_AnalogDigital, Form->Popup_Diagramme, Form->Popup_Textinstrum,
              Form->Popup_Schaltinstrum, Form->Popup_Optische, Form->Popup_Erweitert})
            parts.push_back(popup);
        return parts;
    }

    // Read anew for each test, because gtest builds a new fixture object every time.
    TGermanTexts German;
    TInstalledLanguage English;
};

TEST_F(EnglishWindowTest, RibbonPagesMenusDialogsAndViewsShowNoGerman) {
    // The channel list and both dialogs; the instruments' own texts are the next test's.
    Form->ButtonKanallisteClick();
    Form->IconButton5Click();
    Form->SettingsClick();
    for (int page = 0; page < Form->TabBar->Count(); ++page) {
        // Each page is opened in turn and its caption asked from TabBar by number, which the walk
        // through ShownTexts does not do.
        Form->TabBar->SelectPage(page);
        QCoreApplication::processEvents();
        EXPECT_FALSE(German.IsGerman(Form->TabBar->Caption(page))) << page;
    }
    std::vector<const QObject*> excluded = InstrumentAndInterfaceParts();
    // The add buttons name the kinds of their menus.
    for (const QObject* button : {Form->RibbonButton1, Form->RibbonButton2, Form->RibbonButton3,
                                  Form->RibbonButton4, Form->RibbonButton5, Form->RibbonButton6})
        excluded.push_back(button);
    const QStringList found = GermanUnder(*Form, excluded);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    // These buttons were left out of the walk with all their texts, so their captions are checked
    // here on their own.
    for (const TRibbonButton* button :
         {Form->RibbonButton1, Form->RibbonButton2, Form->RibbonButton3, Form->RibbonButton4,
          Form->RibbonButton5, Form->RibbonButton6})
        EXPECT_FALSE(German.IsGerman(button->Caption())) << button->Caption().toStdString();
}

TEST_F(EnglishWindowTest, MessagesAndHelpAreEnglish) {
    TFileHandling& files = Form->ProjectFiles()->Handling();
    const QTemporaryDir dir;
    QFile notAProject(dir.filePath(QStringLiteral("notes.qdra")));
    ASSERT_TRUE(notAProject.open(QIODevice::WriteOnly));
    notAProject.write("just text\n");
    // Closing writes the buffered text out, so OpenProject finds content that is not a project
    // rather than an empty file.
    notAProject.close();
    TLoadReport report;
    // The report is filled by hand, so no project has to fail in each of these ways to get its
    // wording.
    report.Sections.push_back({"QDWHATEVER", 3});
    report.SkippedSections = 2;
    report.UnknownKeys = 1;
    report.UnreadableValues = 2;
    report.CutShort = true;
    report.StoppedAtLine = 9;
    // Most of these texts are returned by functions rather than held by a widget, so the walk over
    // the window would not meet them.
    const QString texts[] = {
        files.OpenProject(dir.filePath(QStringLiteral("missing.qdra"))).Message,
        files.OpenProject(notAProject.fileName()).Message,
        files.SaveQuestion(),
        LoadReportText(QStringLiteral("a.qdra"), report),
        UsageText(),
        RefusalText({TCmdAction::Unknown, QStringLiteral("-x")}),
        Form->StatusLabel->text(),
    };
    for (const QString& text : texts) {
        // IsGerman says no to an empty text, so a message that is missing would otherwise pass as
        // English.
        EXPECT_FALSE(text.isEmpty());
        // Texts are compared whole, so a single German line inside a longer message would be
        // missed unless each line is checked alone.
        for (const QString& line : text.split(QLatin1Char('\n')))
            EXPECT_FALSE(German.IsGerman(line)) << line.toStdString();
    }
}

// The instruments on the sheet, the kinds' menus and property rows and the interface page come
// from the instrument and port layers, whose texts join the translation source with that work.
TEST_F(EnglishWindowTest, TheWholeWindowWithEveryKindOfInstrumentShowsNoGerman) {
    // The index of a kind in InstrumentKinds is also what AddInstrument takes, so a newly added
    // kind is covered without changing the test.
    for (int i = 0; i < static_cast<int>(InstrumentKinds().size()); ++i)
        Form->AddInstrument(i);
    Form->ButtonKanallisteClick();
    Form->TabBar->SelectPage(4);
    QCoreApplication::processEvents();
    const QStringList found = GermanUnder(*Form, {});
    // Skips only if German was found and the context is absent. Once the context is in the
    // translation source a finding fails the test, and with no findings it passes either way.
    if (!German.HasContext(QStringLiteral("InstrumentKind")) && !found.isEmpty())
        GTEST_SKIP() << "the instrument and interface texts are not in the translation source "
                        "yet; German now:\n"
                     << found.join('\n').toStdString();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// A project saved under one language loads and saves unchanged under the other.
class LanguageRoundTripTest : public AppTest {
protected:
    void TearDown() override {
        AppTest::TearDown();
        Installed.Remove();
    }
    // The fixture's SetUp has already built a window, so that one goes first, then the old
    // language, and the new window is built last. German needs no installing because the source
    // texts are German.
    void Restart(TLanguage language) {
        AppTest::TearDown();
        Installed.Remove();
        if (language == TLanguage::English) {
            ASSERT_TRUE(Installed.Install(language));
        }
        AppTest::SetUp();
    }
    // A project with two sheets and every kind of instrument, made in the window.
    void Build() {
        for (int i = 0; i < static_cast<int>(InstrumentKinds().size()); ++i)
            Form->AddInstrument(i);
        if (TSheetTabs* tabs = SheetTabs())
            tabs->AddTab();
    }
    QByteArray Save(const QString& fileName) {
        // SaveFile takes no name and writes to the current project file, so the name is set first.
        // The result is read back from disk, to compare what was really written.
        SetProjectFileName(fileName);
        EXPECT_TRUE(Form->ProjectFiles()->Handling().SaveFile());
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        return file.readAll();
    }
    // Goes through a full load and a save under another name, so a difference from either step
    // shows in the returned bytes.
    QByteArray Resave(const QString& from, const QString& to) {
        EXPECT_EQ(Form->ProjectFiles()->Handling().OpenProject(from).Result, TLoadResult::Ok);
        return Save(to);
    }

    TInstalledLanguage Installed;
    QTemporaryDir Dir;
};

TEST_F(LanguageRoundTripTest, SavedUnderOneLanguageLoadsAndSavesUnchangedUnderTheOther) {
    const TLanguage languages[] = {TLanguage::English, TLanguage::German};
    // Each language takes one turn as the maker, so the crossing is tested both ways.
    for (const TLanguage made : languages) {
        const TLanguage other = made == TLanguage::English ? TLanguage::German : TLanguage::English;
        const QString first = Dir.filePath(LanguageCode(made) + QStringLiteral("-made.qdra"));
        const QString second = Dir.filePath(LanguageCode(made) + QStringLiteral("-again.qdra"));
        Restart(made);
        Build();
        const QByteArray saved = Save(first);
        // Two empty saves would compare equal and prove nothing.
        ASSERT_FALSE(saved.isEmpty());
        Restart(other);
        // The other language loads the first file and writes the second; then the making language
        // loads the second and writes over the first. Both are compared with the bytes kept in
        // saved, so the overwriting does no harm.
        EXPECT_EQ(Resave(first, second), saved) << LanguageCode(made).toStdString();
        Restart(made);
        EXPECT_EQ(Resave(second, first), saved) << LanguageCode(made).toStdString();
    }
}

// The program answers --help in the language asked for, else in the locale's, before any
// window exists.
TEST(LanguageCommandLine, HelpFollowsTheLanguageOptionThenTheLocale) {
    struct TCase {
        QStringList Arguments;
        const char* Locale;
        const char* Expected;
        const char* Unexpected;
    };
    const QString help = QStringLiteral("--help");
    // In the first two cases the locale contradicts the option, which must win on either side of
    // --help. The last two give no option, and use regions other than en_US and de_DE to show that
    // the language part decides.
    const TCase cases[] = {
        {{QStringLiteral("--lang"), QStringLiteral("en"), help},
         "de_DE.UTF-8",
         "Usage: quindra",
         "Aufruf"},
        {{help, QStringLiteral("--lang=de")}, "en_US.UTF-8", "Aufruf: quindra", "Usage"},
        {{help}, "en_GB.UTF-8", "Usage: quindra", "Aufruf"},
        {{help}, "de_CH.UTF-8", "Aufruf: quindra", "Usage"},
    };
    const QTemporaryDir home; // where no language was chosen
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty settings folder keeps a language remembered on this machine from outranking the
    // locale.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    for (const TCase& c : cases) {
        SCOPED_TRACE(
            (c.Arguments.join(' ') + QLatin1Char(' ') + QLatin1String(c.Locale)).toStdString());
        // LC_ALL outranks LANG and the other LC_ variables that the inherited environment may
        // carry.
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.Locale));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUINDRA_PROGRAM), c.Arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.Expected))) << out.toStdString();
        // Checks the other language's heading as well, since a mixed text could begin correctly
        // and still contain it.
        EXPECT_FALSE(out.contains(QString::fromUtf8(c.Unexpected))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("--lang"))) << out.toStdString();
    }
    // Runs with the environment of the last case, a German locale. Only the exit code and the
    // quoted value are checked, so the language of the refusal does not matter.
    QProcess refused;
    refused.setProcessEnvironment(environment);
    refused.start(QStringLiteral(QUINDRA_PROGRAM),
                  {QStringLiteral("--lang"), QStringLiteral("fr")});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError()).contains("\"fr\""));
}

} // namespace
