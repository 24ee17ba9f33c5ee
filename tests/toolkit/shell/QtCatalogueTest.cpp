// Qt's own words from Qt's catalogue for a language: an entry's context menu
// with its key names, and what a screen reader reads of it, in the language;
// the program's own words unchanged in every language.
#include "EntryMenuWords.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/Desktop.h"
#include "toolkit/shell/ErrorMessageBox.h"

#include <QAccessible>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An entry as a window of its own; start-up's catalogue back afterwards.
class QtCatalogueTest : public testing::Test {
protected:
    QtCatalogueTest() : entry_(std::make_unique<TEdit>(nullptr)) {
        entry_->SetText("11,5");
        entry_->show();
    }
    ~QtCatalogueTest() override { Application->UseQtCatalogue(QLocale::system()); }

    std::unique_ptr<TEdit> entry_;
};

TEST_F(QtCatalogueTest, TheEntryMenuSpeaksTheFirstLanguageWithACatalogue) {
    struct LanguageCase {
        const char* locale;
        const char* words;
    };
    // Swedish has no catalogue, nor has C: Qt's own English.
    const LanguageCase cases[] = {
        {"de_DE", "de"}, {"de_AT", "de"}, {"en_US", "en"}, {"fr_FR", "fr"},
        {"fr_CA", "fr"}, {"es_ES", "es"}, {"sv_SE", "en"}, {"C", "en"},
    };
    for (const LanguageCase& c : cases) {
        Application->UseQtCatalogue(QLocale(QString::fromLatin1(c.locale)));
        const ShownMenu shown = OpenEntryMenu(*entry_);
        const QStringList expected = ExpectedItems(*EntryMenuIn(c.words));
        EXPECT_EQ(shown.texts, expected) << c.locale;
        EXPECT_EQ(shown.accessibleNames, WithoutMnemonics(expected)) << c.locale;
    }
}

// What a screen reader offers to do with an entry is named in the language too.
TEST_F(QtCatalogueTest, TheEntrysActionsAreNamedInTheLanguage) {
    Application->UseQtCatalogue(QLocale(QStringLiteral("de")));
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(entry_.get())->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->localizedActionName(QAccessibleActionInterface::setFocusAction()),
              QStringLiteral("Fokus setzen"));
}

// Every catalogue there is gives the entry the menu of Qt's own line edit.
TEST_F(QtCatalogueTest, EveryCatalogueGivesTheLineEditsMenu) {
    const QStringList catalogues = QDir(QtCatalogueFolder()).entryList({QStringLiteral("qtbase_*.qm")});
    for (const char* needed : {"qtbase_de.qm", "qtbase_en.qm", "qtbase_es.qm", "qtbase_fr.qm"})
        ASSERT_TRUE(catalogues.contains(QString::fromLatin1(needed)))
            << needed << " in " << QtCatalogueFolder().toStdString();
    QLineEdit lineEdit;
    for (const QString& catalogue : catalogues) {
        const QString language = catalogue.mid(7).chopped(3);
        Application->UseQtCatalogue(QLocale(language));
        const std::unique_ptr<QMenu> menu(lineEdit.createStandardContextMenu());
        QStringList lineEditItems;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) lineEditItems.push_back(action->text());
        EXPECT_EQ(OpenEntryMenu(*entry_).texts, lineEditItems) << language.toStdString();
    }
}

// The error box's caption, text and button are the program's own: "OK"
// where Qt's Spanish says "Aceptar".
TEST_F(QtCatalogueTest, TheErrorBoxKeepsItsOwnWords) {
    Application->UseQtCatalogue(QLocale(QStringLiteral("es")));
    const TErrorMessageBox box(QStringLiteral("Pitchmoment"), QStringLiteral("Division durch Null"), nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Pitchmoment"));
    EXPECT_EQ(box.Text(), QStringLiteral("Division durch Null"));
    EXPECT_EQ(box.OkButton()->text(), QStringLiteral("OK"));
    const QDialogButtonBox standard(QDialogButtonBox::Ok);
    EXPECT_EQ(standard.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Aceptar"));
}

// A right-to-left catalogue would turn Qt's widgets around; the window keeps
// its left-to-right design.
TEST_F(QtCatalogueTest, ARightToLeftCatalogueLeavesTheWindowLeftToRight) {
    for (const char* language : {"he", "ar"}) {
        Application->UseQtCatalogue(QLocale(QString::fromLatin1(language)));
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight) << language;
        EXPECT_EQ(entry_->layoutDirection(), Qt::LeftToRight) << language;
        EXPECT_NE(OpenEntryMenu(*entry_).texts, ExpectedItems(*EntryMenuIn("en"))) << language << " has no catalogue";
    }
}

}  // namespace
