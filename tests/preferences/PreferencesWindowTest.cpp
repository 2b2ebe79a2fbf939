/*
 * Drives the Preferences window through its real widgets and checks the settings behind them, in
 * both directions: a control changes its default, and a default stored elsewhere moves the
 * control. The tests reach the window or a pane through the fixture, which opens it in the shared
 * App, then click, type or emit signals and read Defaults. Some go on to an editor or to a saved
 * or opened document to see the setting take effect. Settings outlive a test, so changed keys go
 * into touched, which the fixture's destructor clears.
 */
#include "DocumentFixture.h"
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/MainStoryboard.h"
#include "app/PreferencesController.h"
#include "app/SortDocuments.h"
#include "editor/TextView.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "pavisk/PrefsForms.h"
#include "pavisk/StringEncoding.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/ui/Window.h"
#include "preferences/AdvancedViewController.h"
#include "preferences/GeneralViewController.h"
#include "preferences/PreferencesStoryboard.h"
#include "preferences/PreferencesTabViewController.h"
#include "preferences/PreferencesWindowController.h"
#include "preferences/ThemesViewController.h"
#include "support/TurnPump.h"
#include "vintrel/SyntaxThemes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class PreferencesWindowTest : public DocumentFixture {
protected:
    PreferencesWindowTest() {
        // The storyboard and the defaults outlive each fixture, so a function-local static sets
        // them up once per process.
        static const bool registered = [] {
            registerPreferencesControllers(storyboard());
            PreferencesController::shared().setDefaults();
            return true;
        }();
        (void)registered;
    }
    ~PreferencesWindowTest() override {
        // The window goes first, so no control is left to react while the keys are removed. The
        // syntax array is refreshed last, when the stored extensions are gone again.
        app().preferencesWindowController.reset();
        for (const QString &key : touched)
            Defaults().removeObjectForKey(key);
        app().updateSyntaxArray();
    }
    PreferencesTabViewController &openWindow() {
        app().showSingleInstanceWindow(&App::preferencesWindowController, Const::Storyboard::preferences);
        auto *controller =
            qobject_cast<PreferencesWindowController *>(app().preferencesWindowController.get());
        EXPECT_NE(controller, nullptr);
        return *controller->tabViewController();
    }
    // Opens the window and searches its panes by type. With no match there is no object to refer
    // to, so it throws, which gtest reports as a failure.
    template <typename Pane> Pane &pane() {
        for (PreferencesPane *one : openWindow().panes())
            if (auto *found = qobject_cast<Pane *>(one))
                return *found;
        throw std::logic_error("no such pane");
    }

    QStringList touched{Prefs::preferencesTab, Prefs::sortDocuments, Prefs::syntaxExtensions,
                        Prefs::encodingsPopUp, Prefs::textFont,      Prefs::currentTheme};
};

TEST_F(PreferencesWindowTest, OpensOnceOnTheTabShownLastAndAnUnknownTabShowsTheFirst) {
    PreferencesTabViewController &tabs = openWindow();
    WindowController *first = app().preferencesWindowController.get();
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 0) << "a fresh start";
    EXPECT_EQ(first->window()->title(), QStringLiteral("Preferences"));
    EXPECT_EQ(tabs.tabView()->tabText(1), QStringLiteral("Themes"));
    tabs.tabView()->setCurrentIndex(2);
    EXPECT_EQ(Defaults().integerForKey(Prefs::preferencesTab), 2);
    first->window()->performClose(nullptr);
    EXPECT_EQ(&openWindow(), &tabs) << "closing only hides it";
    EXPECT_EQ(app().preferencesWindowController.get(), first);

    // A later run: the window is made again and opens where it was left.
    app().preferencesWindowController.reset();
    EXPECT_EQ(openWindow().selectedTabViewItemIndex(), 2);
    EXPECT_EQ(Defaults().integerForKey(Prefs::preferencesTab), 2);

    // 7 lies past the last tab and -1 before the first. Both show tab 0, yet 7 and -1 stay stored:
    // falling back must not count as the user choosing a tab. The reset comes before the store, so
    // the window is made anew and has to read the bad value.
    for (qint64 stored : {qint64(7), qint64(-1)}) {
        app().preferencesWindowController.reset();
        Defaults().setInteger(stored, Prefs::preferencesTab);
        EXPECT_EQ(openWindow().selectedTabViewItemIndex(), 0);
        EXPECT_EQ(Defaults().integerForKey(Prefs::preferencesTab), stored) << "opening records nothing";
    }
}

TEST_F(PreferencesWindowTest, EachGeneralControlChangesExactlyItsSetting) {
    GeneralViewController &general = pane<GeneralViewController>();
    const struct {
        QCheckBox *box;
        QString key;
    } boxes[] = {
        {general.suggestAutomaticallyButton, Prefs::Complete::suggestAutomatically},
        {general.includeStandardWordsButton, Prefs::Complete::includeStandardWords},
        {general.positionButton, Prefs::StatusBar::position},
        {general.wordsButton, Prefs::StatusBar::words},
        {general.indentNewLinesAutomaticallyButton, Prefs::Indent::newLinesAutomatically},
        {general.swapWindowsButton, Prefs::swapWindows},
        {general.fileNameExtensionButton, Prefs::alwaysUseFileNameExtension},
        {general.convertLineEndingsWhenSavingButton, Prefs::convertLineEndings},
    };
    QStringList keys;
    for (const auto &row : boxes)
        keys << row.key;
    // Reads all the listed settings at once. Comparing whole snapshots, with just one entry
    // flipped in the expected one, also catches a box that changes a neighbour's setting.
    const auto snapshot = [&keys] {
        QVariantList values;
        for (const QString &key : keys)
            values << Defaults().boolForKey(key);
        return values;
    };
    touched << keys << Prefs::Complete::autoAfterDelay << Prefs::fileNameExtension;
    for (const auto &row : boxes) {
        SCOPED_TRACE(row.key.toStdString());
        QVariantList expected = snapshot();
        expected[int(keys.indexOf(row.key))] = !Defaults().boolForKey(row.key);
        row.box->click();
        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(row.box->isChecked(), Defaults().boolForKey(row.key));
        // Stored elsewhere: the box follows.
        Defaults().setBool(!row.box->isChecked(), row.key);
        EXPECT_EQ(row.box->isChecked(), Defaults().boolForKey(row.key));
    }
    // The 2 is typed behind the 0.5 already in the field, and the resulting 0.52 is stored.
    QTest::keyClicks(general.suggestionDelayField, QStringLiteral("2"));
    EXPECT_EQ(Defaults().doubleForKey(Prefs::Complete::autoAfterDelay), 0.52);
    // setText emits textChanged but not textEdited, which QLineEdit keeps for typing, so the
    // stored extension stays .txt.
    general.fileNameExtensionField->setText(QStringLiteral(".md"));
    EXPECT_EQ(Defaults().stringForKey(Prefs::fileNameExtension), QStringLiteral(".txt"))
        << "not the user's edit";

    int posted = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, Notification::documentsChanged, nullptr,
                                                    [&posted](const auto &) { ++posted; });
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice by the user, so
    // the test emits it by hand. The other pop-ups below need the same pair of calls.
    general.listSortOrderPopUp->setCurrentIndex(3);
    Q_EMIT general.listSortOrderPopUp->activated(3);
    EXPECT_EQ(Defaults().integerForKey(Prefs::sortDocuments), int(SortDocuments::dateDesc));
    EXPECT_EQ(posted, 1);
    // A value stored directly is announced as well, which takes the count from 1 to 2, and the
    // pop-up moves to it.
    Defaults().setInteger(int(SortDocuments::nameDesc), Prefs::sortDocuments);
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(general.listSortOrderPopUp->currentData().toInt(), int(SortDocuments::nameDesc));
}

TEST_F(PreferencesWindowTest, TheAdvancedPanesLineEndingConversionIsWhatASaveWrites) {
    AdvancedViewController &advanced = pane<AdvancedViewController>();
    touched << Prefs::convertLineEndings << Prefs::lineEndings;
    EXPECT_FALSE(advanced.convertLineEndingsButton->isChecked());
    EXPECT_EQ(advanced.lineEndingsPopUp->currentText(), QStringLiteral("LF"));
    advanced.convertLineEndingsButton->click();
    const int crlf = advanced.lineEndingsPopUp->findText(QStringLiteral("CRLF"));
    ASSERT_GE(crlf, 0);
    advanced.lineEndingsPopUp->setCurrentIndex(crlf);
    Q_EMIT advanced.lineEndingsPopUp->activated(crlf);
    EXPECT_TRUE(Defaults().boolForKey(Prefs::convertLineEndings));
    EXPECT_EQ(Defaults().integerForKey(Prefs::lineEndings), 2);

    // The three kinds of line ending are mixed on purpose: LF after a, CR after b, CRLF after c.
    // Each has to come out as a single CRLF, so the pair that is already right must not be
    // doubled.
    const QString path = files.write(QStringLiteral("unix.txt"), "a\nb\rc\r\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(save(document, document->fileURL(), ::Document::SaveOperation::save), std::nullopt);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("a\r\nb\r\nc\r\n"));

    Defaults().setInteger(1, Prefs::lineEndings); // stored elsewhere: the pop-up follows
    EXPECT_EQ(advanced.lineEndingsPopUp->currentText(), QStringLiteral("CR"));
}

TEST_F(PreferencesWindowTest, ATakenThemeRestylesThePreviewWhichKeepsItsOwnFont) {
    ThemesViewController &themes = pane<ThemesViewController>();
    // Fixes the offsets the highlighting relies on: "selected" covers 66 to 73, so position 70,
    // looked up further down, lies inside it.
    EXPECT_EQ(ThemesViewController::sampleText.mid(0, 8), QStringLiteral("Example "));
    EXPECT_EQ(ThemesViewController::sampleText.mid(29, 7),
              QStringLiteral(u"\u00BB\u00B7\u00B7\u00B7\u00B7\u00B7\u00B6"));
    EXPECT_EQ(ThemesViewController::sampleText.mid(66, 8), QStringLiteral("selected"));
    ASSERT_GE(themes.themePopUp->count(), 2);
    const QFont previewFont = themes.previewTextView->font();
    themes.themePopUp->setCurrentIndex(1);
    Q_EMIT themes.themePopUp->activated(1);
    EXPECT_EQ(Defaults().integerForKey(Prefs::currentTheme), 1);
    const QVariantMap theme = Defaults().arrayForKey(Prefs::themes).at(1).toMap();
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::background), theme.value(Prefs::Color::background));
    EXPECT_EQ(themes.previewTextView->backgroundColor(),
              Prefs::color(Defaults().colorArrayForKey(Prefs::Color::background)));
    pumpTurns(1);
    EXPECT_EQ(themes.previewTextView->layoutManager()->temporaryAttribute(AttributeName::backgroundColor, 70,
                                                                          nullptr),
              QVariant(Prefs::color(Defaults().colorArrayForKey(Prefs::Color::selectedText))));

    // Set in pixels, because that is what the stored string counts in; the preview's own font must
    // not follow.
    QFont picked(QStringLiteral("DejaVu Sans Mono"));
    picked.setPixelSize(17);
    themes.changeTextFont(picked);
    EXPECT_EQ(Prefs::font(Defaults().stringForKey(Prefs::textFont)).pixelSize(), 17);
    EXPECT_EQ(themes.fontNameField->text(), Defaults().stringForKey(Prefs::textFont));
    EXPECT_EQ(themes.previewTextView->font(), previewFont);
    // Taking a theme also writes the settings the theme holds, so their keys have to be cleared as
    // well or later tests would start with its colours.
    touched << SyntaxThemes::themeKeys();
}

// The font dialog speaks points, the stored string pixels: the number picked is the number the
// field, the editor and the next dialog show, and a family fontconfig does not alias to
// monospace is the family the editor draws with.
TEST_F(PreferencesWindowTest, TheFontPickedInTheDialogIsStoredShownAndDrawnAsPicked) {
    const QString family = QStringLiteral("Nimbus Mono PS"); // fonts-urw-base35
    if (QFontDatabase().families().filter(family).isEmpty())
        GTEST_SKIP() << "needs the font " << family.toStdString();
    ThemesViewController &themes = pane<ThemesViewController>();
    // Stored before the dialog is first opened, so that it starts from this font: 15 pixels in the
    // string become 15 points in the dialog.
    Defaults().setString(QStringLiteral("DejaVu Sans Mono 15"), Prefs::textFont);
    // Made before the pick, so it has to follow the change instead of reading the new font at
    // start.
    Editor::TextView editor; // as an editor pane sets it up
    editor.awakeFromNib();
    themes.showFontsButton->click();
    const QPointer<QFontDialog> dialog = themes.fontDialog(); // it goes when closed
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->currentFont().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(dialog->currentFont().pointSize(), 15);
    EXPECT_EQ(dialog->currentFont().style(), QFont::StyleNormal);

    // The user picks the family and types 16 as its size, then OK.
    dialog->setCurrentFont(QFont(family, 12));
    // QFontDialog has separate line edits for family, style and size; the third is the size.
    // value(2) gives null when there are fewer, so the check stops the test before it types.
    auto *size = dialog->findChildren<QLineEdit *>().value(2);
    ASSERT_NE(size, nullptr);
    // Selected so that 16 replaces the 12 instead of joining it.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("16"));
    QTest::keyClick(size, Qt::Key_Return);
    pumpTurns(1);
    EXPECT_FALSE(dialog && dialog->isVisible());
    EXPECT_EQ(Defaults().stringForKey(Prefs::textFont), family + QStringLiteral(" 16"));
    EXPECT_EQ(themes.fontNameField->text(), family + QStringLiteral(" 16"));
    // QFontInfo tells the font Qt really resolved, where QFont only repeats the request; a silent
    // substitute for the family would show here.
    const QFont drawn = editor.typingAttributes().value(AttributeName::font).value<QFont>();
    EXPECT_TRUE(QFontInfo(drawn).family().startsWith(family)) << QFontInfo(drawn).family().toStdString();
    EXPECT_EQ(QFontInfo(drawn).pixelSize(), 16);

    themes.showFontsButton->click();
    ASSERT_NE(themes.fontDialog(), nullptr);
    EXPECT_TRUE(themes.fontDialog()->currentFont().family().startsWith(family)); // "[foundry]" may follow
    EXPECT_EQ(themes.fontDialog()->currentFont().pointSize(), 16);
    themes.fontDialog()->reject();
}

TEST_F(PreferencesWindowTest, TypedExtensionsAreStoredNormalisedAndDetectedOnTheNextOpen) {
    // Extensions are split at white space, lowered, stripped of leading dots, put between two dots
    // and kept once: " .c  .H " becomes ".c. .h.", and a second c is dropped. A comma does not
    // split, inner dots stay, and empty input gives a lone dot.
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"c h", ".c. .h."}, {" .c  .H ", ".c. .h."}, {"c\th c", ".c. .h."},    {"html", ".html."},
        {"", "."},          {"c,h", ".c,h."},        {"..tar.gz", ".tar.gz."},
    };
    for (const auto &one : cases)
        EXPECT_EQ(AdvancedViewController::normalizedExtensions(QString::fromUtf8(one.typed)),
                  QString::fromUtf8(one.stored))
            << one.typed;
    EXPECT_EQ(AdvancedViewController::shownExtensions(QStringLiteral(".c. .h.")), QStringLiteral("c h"));

    AdvancedViewController &advanced = pane<AdvancedViewController>();
    EXPECT_FALSE(advanced.fileExtensionValueTextField->isEnabled());
    // The encodings: UTF-8 first and chosen, a separator, then the whole table with a separator
    // between groups.
    QComboBox *encodings = advanced.openDocumentWithTextEncodingPopUp;
    EXPECT_EQ(encodings->itemData(0).toLongLong(), 4);
    EXPECT_EQ(encodings->currentIndex(), 0);
    EXPECT_TRUE(encodings->itemText(1).isEmpty() && !encodings->itemData(1).isValid());
    // Runs ahead of i by 2, for UTF-8 and the first separator, plus 1 for each change of group so
    // far. If the group first changes at i = 5, the separator is at 7 and table[5] at 8. The count
    // check after the loop proves nothing follows the last entry.
    int index = 2;
    const QList<StringEncoding> &table = Misc::allStringEncodings();
    for (qsizetype i = 0; i < table.size(); ++i, ++index) {
        SCOPED_TRACE(table[i].name.toStdString());
        if (i > 0 && table[i].group != table[i - 1].group) {
            EXPECT_TRUE(encodings->itemText(index).isEmpty() && !encodings->itemData(index).isValid());
            ++index;
        }
        EXPECT_EQ(encodings->itemText(index), table[i].name);
        EXPECT_EQ(encodings->itemData(index).toLongLong(), qint64(table[i].encoding));
    }
    EXPECT_EQ(encodings->count(), index);
    EXPECT_GE(encodings->findText(QStringLiteral("Central European (DOS Latin 2)")), 0);

    const int python = advanced.fileExtensionPopUp->findText(QStringLiteral("Python"));
    ASSERT_GT(python, 0);
    advanced.fileExtensionPopUp->setCurrentIndex(python);
    Q_EMIT advanced.fileExtensionPopUp->activated(python);
    EXPECT_TRUE(advanced.fileExtensionValueTextField->isEnabled());
    // Replaces Python's shown extensions; without it the typed ones would join them.
    advanced.fileExtensionValueTextField->selectAll();
    QTest::keyClicks(advanced.fileExtensionValueTextField, QStringLiteral("py .Snake"));
    EXPECT_EQ(Defaults().dictionaryForKey(Prefs::syntaxExtensions).value(QStringLiteral("Python")),
              QVariant(QStringLiteral(".py. .snake.")));

    // Opened after the edit and without a restart, so detection has to use the extensions just
    // typed; .Snake matches script.snake because it was stored in lower case.
    Documents::Document *document = open(files.write(QStringLiteral("script.snake"), "x = 1\n"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->syntaxType(), std::optional(SyntaxType::python));
}

} // namespace
